// The loan activity report dialog and its template.
#include "LoanActivityDlg.h"

#include "CopyCallActivity.h"
#include "Kel267Ids.h"
#include "LoanActivityTemp.h"
#include "LoanBarcodeActivity.h"
#include "LoanHisResActivity.h"
#include "ResBRLKActivity.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "QORDB32/Icon.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/LType.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LSubhead.h"

#include <strings.h>

namespace
{

constexpr const char* kCallGroup = "Call numbers";
constexpr const char* kDateGroup = "Loan Dates";
constexpr const char* kYearGroup = "Years of publication";
constexpr const char* kGMDGroup = "General material designation";
constexpr const char* kLoanCatGroup = "Resource loan category";
constexpr const char* kTopicGroup = "Topic";
constexpr const char* kAverageGroup = "Loans per Copy";
// The smallest average a group needs by default. One loan over 1000 copies just reaches it, and an
// average of 0 does not. PreReport has the same value as a number, so the two must change
// together.
constexpr const char* kAverageFromDefault = "0.001";
// Retrieve compares the upper box with 9999.0 to tell a default from a choice, so a new default
// has to be changed there too.
constexpr const char* kAverageToDefault = "9999.0";

// A placed template in two columns: the call numbers and loan dates on the
// left, the restrictions on the right.
const DLGITEM s_aItems26701[] = {
    {.nID = IDC_267_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST, .x = 70, .y = 6, .cx = 160, .cy = 12, .nLabelCx = 64},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the report is printed",
     .dwStyle = CBS_DROPDOWNLIST, .x = 70, .y = 22, .cx = 160, .cy = 12, .nLabelCx = 64},
    {.nID = IDC_267_ANIMATE, .nKind = DLG_STATIC, .pszText = "", .x = 300, .y = 6, .cx = 30, .cy = 14},

    {.nID = IDC_267_CALL_GROUP, .nKind = DLG_GROUPBOX, .pszText = kCallGroup, .x = 4, .y = 40, .cx = 166, .cy = 88},
    {.nID = IDC_CALL_ALL, .nKind = DLG_RADIO, .pszText = "All", .pszTip = "Do NOT limit the report by call number",
     .dwStyle = WS_GROUP, .x = 10, .y = 52, .cx = 44, .cy = 10},
    {.nID = IDC_CALL_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszTip = "Limit the report by call number",
     .x = 62, .y = 52, .cx = 50, .cy = 10},
    {.nID = IDC_267_CALL_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .dwStyle = WS_DISABLED, .x = 66,
     .y = 66, .cx = 44, .cy = 8},
    {.nID = IDC_267_CALL_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .dwStyle = WS_DISABLED, .x = 116, .y = 66,
     .cx = 44, .cy = 8},
    {.nID = IDC_267_LOCATION_LABEL, .nKind = DLG_STATIC, .pszText = "Location", .dwStyle = WS_DISABLED, .x = 10,
     .y = 78, .cx = 54, .cy = 8},
    {.nID = IDC_CALL_LOC_FROM, .nKind = DLG_EDIT,
     .pszTip = "Limit the report by call number - start of location range",
     .dwStyle = ES_UPPERCASE | WS_DISABLED | WS_GROUP, .x = 66, .y = 76, .cx = 46, .cy = 12, .nLimit = 3},
    {.nID = IDC_CALL_LOC_TO, .nKind = DLG_EDIT, .pszTip = "Limit the report by call number - end of location range",
     .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 116, .y = 76, .cx = 46, .cy = 12, .nLimit = 3},
    {.nID = IDC_267_CLASS_LABEL, .nKind = DLG_STATIC, .pszText = "Classification", .dwStyle = WS_DISABLED, .x = 10,
     .y = 94, .cx = 54, .cy = 8},
    {.nID = IDC_CALL_CLAS_FROM, .nKind = DLG_EDIT,
     .pszTip = "Limit the report by call number - start of classification range",
     .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 66, .y = 92, .cx = 46, .cy = 12, .nLimit = 40},
    {.nID = IDC_CALL_CLAS_TO, .nKind = DLG_EDIT,
     .pszTip = "Limit the report by call number - end of classification range",
     .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 116, .y = 92, .cx = 46, .cy = 12, .nLimit = 40},
    {.nID = IDC_267_SUFFIX_LABEL, .nKind = DLG_STATIC, .pszText = "Suffix", .dwStyle = WS_DISABLED, .x = 10,
     .y = 110, .cx = 54, .cy = 8},
    {.nID = IDC_CALL_SUFFIX_FROM, .nKind = DLG_EDIT,
     .pszTip = "Limit the report by call number - start of classification suffix range",
     .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 66, .y = 108, .cx = 46, .cy = 12, .nLimit = 5},
    {.nID = IDC_CALL_SUFFIX_TO, .nKind = DLG_EDIT,
     .pszTip = "Limit the report by call number - end of classification suffix range",
     .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 116, .y = 108, .cx = 46, .cy = 12, .nLimit = 5},

    {.nID = IDC_267_DATE_GROUP, .nKind = DLG_GROUPBOX, .pszText = kDateGroup, .x = 4, .y = 134, .cx = 166, .cy = 62},
    {.nID = IDC_267_DATES_ALL, .nKind = DLG_RADIO, .pszText = "All", .pszTip = "Do NOT limit report by loan date",
     .dwStyle = WS_GROUP, .x = 10, .y = 146, .cx = 44, .cy = 10},
    {.nID = IDC_267_DATES_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszTip = "Limit report by loan date",
     .x = 62, .y = 146, .cx = 50, .cy = 10},
    {.nID = IDC_267_DATE_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From",
     .pszTip = "Limit report by loan date - start of date range", .dwStyle = WS_DISABLED, .x = 10, .y = 162, .cx = 30,
     .cy = 8},
    {.nID = IDC_267_DATE_FROM, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED | WS_GROUP, .x = 44, .y = 160, .cx = 70,
     .cy = 12},
    {.nID = IDC_267_DATE_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To",
     .pszTip = "Limit report by loan date - end of date range", .dwStyle = WS_DISABLED, .x = 10, .y = 178, .cx = 30,
     .cy = 8},
    {.nID = IDC_267_DATE_TO, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED, .x = 44, .y = 176, .cx = 70, .cy = 12},

    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Restrictions", .x = 178, .y = 40, .cx = 80, .cy = 8},
    {.nID = IDC_267_YEAR_GROUP, .nKind = DLG_GROUPBOX, .pszText = kYearGroup, .x = 176, .y = 50, .cx = 160, .cy = 30},
    {.nID = IDC_267_YEAR_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .x = 182, .y = 64, .cx = 20, .cy = 8},
    {.nID = IDC_267_YEAR_FROM, .nKind = DLG_EDIT, .pszTip = "Limit report by year of publication - start of year range",
     .x = 204, .y = 62, .cx = 40, .cy = 12, .nLimit = 4},
    {.nID = IDC_267_YEAR_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .x = 252, .y = 64, .cx = 14, .cy = 8},
    {.nID = IDC_267_YEAR_TO, .nKind = DLG_EDIT, .pszTip = "Limit report by year of publication - end of year range",
     .x = 268, .y = 62, .cx = 40, .cy = 12, .nLimit = 4},
    {.nID = IDC_267_GMD_GROUP, .nKind = DLG_GROUPBOX, .pszText = kGMDGroup, .x = 176, .y = 84, .cx = 160, .cy = 30},
    {.nID = IDC_267_GMD, .nKind = DLG_COMBO, .pszTip = "Limit report to this item type", .dwStyle = CBS_DROPDOWNLIST,
     .x = 182, .y = 97, .cx = 148, .cy = 12},
    {.nID = IDC_267_LOANCAT_GROUP, .nKind = DLG_GROUPBOX, .pszText = kLoanCatGroup, .x = 176, .y = 118, .cx = 160,
     .cy = 30},
    {.nID = IDC_267_LOANCAT, .nKind = DLG_COMBO, .pszTip = "Limit report to this resource loan category",
     .dwStyle = CBS_DROPDOWNLIST, .x = 182, .y = 131, .cx = 148, .cy = 12},
    {.nID = IDC_267_TOPIC_GROUP, .nKind = DLG_GROUPBOX, .pszText = kTopicGroup, .x = 176, .y = 152, .cx = 160,
     .cy = 30},
    {.nID = IDC_267_TOPIC, .nKind = DLG_COMBO, .pszTip = "Limit report to this topic", .dwStyle = CBS_DROPDOWNLIST,
     .x = 182, .y = 165, .cx = 148, .cy = 12},
    {.nID = IDC_267_AVERAGE_GROUP, .nKind = DLG_GROUPBOX, .pszText = kAverageGroup, .x = 176, .y = 186, .cx = 160,
     .cy = 30},
    {.nID = IDC_267_AVERAGE_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .x = 182, .y = 200, .cx = 20,
     .cy = 8},
    {.nID = IDC_267_AVERAGE_FROM, .nKind = DLG_EDIT, .pszTip = "Limit report by loan count - start of count range",
     .x = 204, .y = 198, .cx = 40, .cy = 12, .nLimit = 10},
    {.nID = IDC_267_AVERAGE_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .x = 252, .y = 200, .cx = 14, .cy = 8},
    {.nID = IDC_267_AVERAGE_TO, .nKind = DLG_EDIT, .pszTip = "Limit report by loan count - end of count range",
     .x = 268, .y = 198, .cx = 40, .cy = 12, .nLimit = 10},

    {.nID = IDC_267_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Print: Output report now",
     .dwStyle = BS_ICON | BS_DEFPUSHBUTTON | WS_DISABLED, .x = 176, .y = 224, .cx = 50, .cy = 14},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel", .x = 230, .y = 224, .cx = 50,
     .cy = 14},
    {.nID = IDC_267_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 284, .y = 224, .cx = 50,
     .cy = 14},
};
// Registered during static initialisation, before any dialog is made. The size leaves a margin of
// 6 units round the items: the right-hand groups end at 176 + 160 = 336 of 342, the buttons at 224
// + 14 = 238 of 244.
const CDlgTemplateReg s_reg26701(IDD_LOANACTIVITY, "Loan Activity: Reports: Kel", s_aItems26701, 342, 244);

CText EditText(const CEdit& edit)
{
    CText str;
    edit.GetWindowText(str);
    return str;
}

// The non-empty parts, each followed by a blank, without the last blank.
CText JoinedCallNumber(const CText& strLocation, const CText& strClass, const CText& strSuffix)
{
    // Location "REF", no class and suffix "SMI" give "REF SMI", with no double blank for the
    // missing class. Three empty parts give an empty text, which Retrieve takes as an open end of
    // the range.
    CText str;
    for (const CText* p : {&strLocation, &strClass, &strSuffix})
        if (!p->IsEmpty())
            str += *p + " ";
    str.MakeTrim();
    return str;
}

} // namespace

// The topic table object is made here, but its file only in InitDialog. The command map and the
// views are set up before any window exists, so nothing here may touch a control's window.
CLoanActivityDlg::CLoanActivityDlg(CWnd* pParent, CPermission* pPermission)
    : CCallRangeDlg(static_cast<int>(IDD_LOANACTIVITY), pParent, kLoanActivityPrefix, "", 1, pPermission),
      m_pTopicTable(std::make_unique<CLoanActivityTemp>())
{
    MapCommand(IDC_CALL_ALL, BN_CLICKED, &CCallRangeDlg::OnAllCallRadio);
    MapCommand(IDC_CALL_RANGE, BN_CLICKED, &CCallRangeDlg::OnRangeCallRadio);
    MapCommand(IDC_CALL_LOC_FROM, EN_UPDATE, &CCallRangeDlg::OnUpdateLocFrom);
    MapCommand(IDC_CALL_CLAS_FROM, EN_UPDATE, &CCallRangeDlg::OnUpdateClasFrom);
    MapCommand(IDC_CALL_LOC_TO, EN_UPDATE, &CCallRangeDlg::OnUpdateLocTo);
    MapCommand(IDC_CALL_CLAS_TO, EN_UPDATE, &CCallRangeDlg::OnUpdateClasTo);
    MapCommand(IDC_267_DATE_FROM, EN_UPDATE, &CLoanActivityDlg::OnUpdateFromDate);
    MapCommand(IDC_267_DATE_TO, EN_UPDATE, &CLoanActivityDlg::OnUpdateToDate);
    MapCommand(IDC_267_DATES_ALL, BN_CLICKED, &CLoanActivityDlg::OnAllDatesRadio);
    MapCommand(IDC_267_DATES_RANGE, BN_CLICKED, &CLoanActivityDlg::OnRangeDatesRadio);
    MapCommand(IDC_267_AVERAGE_FROM, EN_KILLFOCUS, &CLoanActivityDlg::OnKillFocusAverageFrom);
    MapCommand(IDC_267_PRINT, BN_CLICKED, &CReportDlg::OnReport);

    AddView("LLOCATN", new CLLocatn);
    AddView("LSUBHEAD", new CLSubhead);
    AddView("LTYPE", new CLType);
    AddView("LGMD", new CLGMD);
    // The aliases registered from here on are looked up again by PreReport and UndoCriteria, which
    // cast four of the views to their concrete classes. Another class under one of those aliases
    // makes the cast null, and PreReport then refuses the run.
    AddView(kResActivityAlias, new CResBRLKActivity);
    AddView(kCopyActivityAlias, new CCopyCallActivity);
    AddView(kTopCatCodeAlias, new CTopCatCode);
    AddView("LAUTHOR", new CLAuthor);
    AddView("LAUTCAT", new CLAutCat);
    AddView(kCopyBRLKAlias, new CCopyBRLK);
    AddView(kLoanHisResAlias, new CLoanHisResActivity);
    AddView(kLoanBarcodeAlias, new CLoanBarcodeActivity);
    AddView("LOVERFLW", new CLOverFlw);
    m_cPrint.SetType(CPermission::RightPrint);
    // The base class gets pointers to this dialog's own members. They are attached to their
    // windows later, in DoDataExchange.
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CLoanActivityDlg::~CLoanActivityDlg()
{
    // Destructors are noexcept by default, so an exception that left this one would end the
    // process. The block also runs when InitDialog could not create the table. The table is closed
    // before its file is erased.
    try
    {
        m_pTopicTable->Close();
        m_pTopicTable->EraseTable(1);
    }
    catch (const CException&)
    {
        // A destructor cannot report; the file lies in the process's own
        // temporary folder, which goes with the process.
    }
}

void CLoanActivityDlg::DoDataExchange(CDataExchange* pDX)
{
    CCallRangeDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_267_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_267_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_267_ANIMATE, m_cAnimate);
    m_dates.Exchange(pDX);
    DDX_Control(pDX, IDC_267_YEAR_FROM, m_cYearFrom);
    DDX_Control(pDX, IDC_267_YEAR_TO, m_cYearTo);
    DDX_Control(pDX, IDC_267_AVERAGE_FROM, m_cAverageFrom);
    DDX_Control(pDX, IDC_267_AVERAGE_TO, m_cAverageTo);
    DDX_Control(pDX, IDC_267_TOPIC, m_cTopic);
    DDX_Control(pDX, IDC_267_LOANCAT, m_cLoanCategory);
    DDX_Control(pDX, IDC_267_GMD, m_cGMD);
    // m_nCallRadio is the index in the group that starts at IDC_CALL_ALL: 0 for All, 1 for Range,
    // -1 for neither. The template's WS_GROUP styles mark where the group starts and ends, so
    // moving items there can change the numbering.
    DDX_Radio(pDX, IDC_CALL_ALL, m_nCallRadio);
}

int CLoanActivityDlg::InitDialog()
{
    // The dialog cannot work without its topic table: it never shows.
    if (!m_pTopicTable->CreateAndIndex())
    {
        MessageBoxA(CText(IDS_267_NOTEMPFILE, true), CText(IDS_267_FILEOPEN, true), MB_OK | MB_ICONEXCLAMATION);
        // Ends with a result of its own, 3, and returns before the base class initialises or a
        // list is filled.
        EndDialog(3);
        return 1;
    }
    // The base result is kept and returned last, after the icon, the lists and the average
    // defaults are in place.
    const int nResult = CCallRangeDlg::InitDialog();
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    for (CLookUpCombo* pList : std::initializer_list<CLookUpCombo*>{&m_cGMD, &m_cLoanCategory, &m_cTopic})
    {
        pList->SetOption(1);
        pList->Fill();
    }
    m_cAverageFrom.SetWindowText(kAverageFromDefault);
    m_cAverageTo.SetWindowText(kAverageToDefault);
    return nResult;
}

void CLoanActivityDlg::OnKillFocusAverageFrom()
{
    // A typed "0" goes back to the default as soon as the box loses the focus. PreReport repeats
    // the test, because Enter can press the default Print button while the focus is still in this
    // box.
    if (EditText(m_cAverageFrom).AsDouble() == 0.0)
        m_cAverageFrom.SetWindowText(kAverageFromDefault);
}

// Switches the criteria controls together, but leaves those that depend on another answer to their
// own rules: the call-number boxes, the date boxes and the Print button.
void CLoanActivityDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    // The calls qualified with CWnd:: switch the window itself and pass by any override in the
    // control's class.
    m_cReportCombo.CWnd::EnableWindow(b);
    EnableCallNumber(bEnable);
    for (CCtrlWnd* pControl : std::initializer_list<CCtrlWnd*>{&m_dates.AllRadio(), &m_dates.RangeRadio(), &m_cYearFrom,
                                                                &m_cYearTo, &m_cGMD, &m_cLoanCategory, &m_cTopic,
                                                                &m_cAverageFrom, &m_cAverageTo})
        pControl->CWnd::EnableWindow(b);
    // With "All" dates chosen the two date boxes stay disabled even when the rest of the dialog is
    // enabled again.
    m_dates.EnableDates(b && m_dates.IsRange());
    // This can only turn the button off: an enabled button is disabled while busy, and a disabled
    // one is left alone whatever bEnable says. Turning it on is left to Check through EnablePrint.
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

// Collects what the dialog still lacks before it can print: a format, a call-number choice and a
// complete date choice. EnablePrint then sets the Print button from the list.
void CLoanActivityDlg::Check()
{
    CPrintNeeds needs = FormatNeeds();
    // The boxes are looked at only once Range is chosen. With neither radio chosen, the missing
    // radio is the one call-number need recorded.
    if (!IsAllCalls() && needs.Need(m_cRangeCall.GetCheck() == BST_CHECKED, {IDC_CALL_ALL, IDC_CALL_RANGE}))
    {
        bool bAny = false;
        // One filled box of the six is enough, so a range may be open at either end: a location in
        // the "To" column alone will do. Boxes holding only blanks count as empty.
        for (const CEdit* pEdit : {&m_cLocFrom, &m_cClasFrom, &m_cSuffixFrom, &m_cLocTo, &m_cClasTo, &m_cSuffixTo})
            bAny = bAny || !EditText(*pEdit).AllTrim().IsEmpty();
        (void)needs.Need(bAny, {IDC_CALL_LOC_FROM, IDC_CALL_CLAS_FROM, IDC_CALL_SUFFIX_FROM});
    }
    (void)m_dates.NeedComplete(needs);
    EnablePrint(m_cPrint, needs);
}

// Takes the filters and the call-number restriction off the views again. PreReport uses it when a
// topic has no titles, PostReport after a run. If one of the four views is not there, none is
// changed.
void CLoanActivityDlg::UndoCriteria()
{
    auto* pCopies = dynamic_cast<CCopyCallActivity*>(GetView(kCopyActivityAlias));
    auto* pTitles = dynamic_cast<CResBRLKActivity*>(GetView(kResActivityAlias));
    auto* pHistory = dynamic_cast<CLoanHisResActivity*>(GetView(kLoanHisResAlias));
    auto* pLoans = dynamic_cast<CLoanBarcodeActivity*>(GetView(kLoanBarcodeAlias));
    if (!pCopies || !pTitles || !pHistory || !pLoans)
        return;
    // Besides turning the filter off, this makes the copy view drop its tallies and group counts.
    // The loan category and the view pointers stay in it until the next PreReport sets them.
    pCopies->SetFilter(0);
    pCopies->SetRestrictTo("");
    pTitles->SetFilter(0);
    pHistory->SetFilter(0);
    pLoans->SetFilter(0);
}

// During a run the answer is the one StartRun stored, so GetDBFile cannot switch between the copy
// view and the topic table because the list changed meanwhile.
bool CLoanActivityDlg::HasTopic()
{
    return InRun() ? m_bRunTopic : !m_cTopic.GetField("SUBCODE").IsEmpty();
}

// The last step of PreReport, with the criteria already in the views. The base class may still
// refuse, and then nothing is stored for the run.
bool CLoanActivityDlg::StartRun()
{
    if (!CCallRangeDlg::PreReport())
        return false;
    // Both answers have to be taken from the controls before the run counts as started: from then
    // on HasTopic returns m_bRunTopic itself.
    m_bRunTopic = HasTopic();
    m_bRunAllCalls = IsAllCalls();
    // Has the criteria text fixed now, while Retrieve still builds it from the controls; during
    // the run Retrieve leaves the answer to the report base.
    FixRunAnswers({"CRITERIA"});
    return true;
}

// Turns the answers in the dialog into filters and restrictions on the views. No loans are counted
// here: the copy view does that when the first group is tested. False means that no report is to
// be run.
bool CLoanActivityDlg::PreReport()
{
    // The boxes are read after this call, so the run uses whatever it leaves in them.
    PreReportCallNumber();
    const CText strLocFrom = EditText(m_cLocFrom);
    const CText strClasFrom = EditText(m_cClasFrom);
    const CText strSuffixFrom = EditText(m_cSuffixFrom);
    const CText strLocTo = EditText(m_cLocTo);
    const CText strClasTo = EditText(m_cClasTo);
    const CText strSuffixTo = EditText(m_cSuffixTo);

    // A lone year is the whole range.
    CText strYearFrom = EditText(m_cYearFrom);
    CText strYearTo = EditText(m_cYearTo);
    // "1995" in the first box alone becomes 1995 to 1995. The value is also written back to the
    // box, because Retrieve reads the boxes again for the criteria text.
    if (!strYearFrom.IsEmpty() && strYearTo.IsEmpty())
    {
        strYearTo = strYearFrom;
        m_cYearTo.SetWindowText(strYearTo);
    }
    else if (strYearFrom.IsEmpty() && !strYearTo.IsEmpty())
    {
        // Retrieve prints the years only when the first box is filled, so a lone end year has to
        // be copied there to appear in the text.
        strYearFrom = strYearTo;
        m_cYearFrom.SetWindowText(strYearFrom);
    }

    auto* pTitles = dynamic_cast<CResBRLKActivity*>(GetView(kResActivityAlias));
    auto* pHistory = dynamic_cast<CLoanHisResActivity*>(GetView(kLoanHisResAlias));
    auto* pLoans = dynamic_cast<CLoanBarcodeActivity*>(GetView(kLoanBarcodeAlias));
    auto* pCopies = dynamic_cast<CCopyCallActivity*>(GetView(kCopyActivityAlias));
    CDBViewOuter* pTopics = GetView(kTopCatCodeAlias);
    // COPYBRLK and the topic view are tested here although only a topic run reads them.
    // FillTopicTable would otherwise just return and leave the topic table empty.
    if (!pTitles || !pHistory || !pLoans || !pCopies || !pTopics || !GetView(kCopyBRLKAlias))
        return false;
    // The filters of the previous run go off first, so that no view is filtered by a mixture of
    // old and new criteria while the values below are set.
    pHistory->SetFilter(0);
    pLoans->SetFilter(0);
    pTitles->SetFilter(0);
    pCopies->SetFilter(0);

    CDate dateFrom;
    CDate dateTo;
    m_dates.GetRange(dateFrom, dateTo);
    pHistory->SetDateRange(dateFrom, dateTo);
    pHistory->SetFilter(1);
    pLoans->SetDateRange(dateFrom, dateTo);
    pLoans->SetFilter(1);

    pTitles->SetGMD(m_cGMD.GetField("GMDCODE"));
    pTitles->SetYearRange(strYearFrom, strYearTo);
    pTitles->SetFilter(1);

    // The list's code without a choice is a blank; its field is empty.
    pCopies->SetLoanCategory(m_cLoanCategory.GetField("LOANTYPE"));
    // The copy view cannot see that the other views' filters have changed. Its own setters make it
    // forget its tallies, so they must be called before every run, even with the same pointers;
    // without them a new date range or GMD could be answered with old counts.
    pCopies->SetResourceView(pTitles);
    pCopies->SetLoanHistoryView(pHistory);
    pCopies->SetLoanView(pLoans);

    double dAverageFrom = EditText(m_cAverageFrom).AsDouble();
    if (dAverageFrom == 0.0)
    {
        // The number and the text in the box are set together, so the range applied and the range
        // printed agree.
        dAverageFrom = 0.001;
        m_cAverageFrom.SetWindowText(kAverageFromDefault);
    }
    // Both ends belong to the range: 3 loans and renewals over 2 copies average 1.5, which passes
    // both "1.5 to 2" and "1 to 1.5".
    pCopies->SetAverageRange(dAverageFrom, EditText(m_cAverageTo).AsDouble());
    // Comes after the criteria, because the copy view keeps its filter on only if it already has a
    // loan category or one of the three views.
    pCopies->SetFilter(1);

    if (IsAllCalls())
    {
        // Empty keys stand for no limit in InCallRange.
        m_strLowerKey.Empty();
        m_strUpperKey.Empty();
        pCopies->SetRestrictTo("");
    }
    else
    {
        m_strLowerKey = pCopies->Key(strLocFrom, strClasFrom, strSuffixFrom);
        m_strUpperKey = pCopies->Key(strLocTo, strClasTo, strSuffixTo);
        // The trailing blanks must go, since the upper key is compared as a prefix. With "REF" and
        // "500" as the end, "REF500" also takes in "REF500.12"; padded with blanks it would shut
        // that number out, as "." sorts after a blank.
        m_strUpperKey.MakeTrim();
        pCopies->SetRestrictTo(m_strLowerKey, m_strUpperKey);
    }
    // Lets Cancel stop the tally walks inside the copy view, which can run long before the first
    // line is printed.
    pCopies->SetAbortPtr(GetAbortPtr());

    // Without a topic the copy view itself is what the report walks, and the topic table is not
    // touched.
    if (!HasTopic())
        return StartRun();
    // The table's own filter asks this view about the group of each record, so the loan criteria
    // set above hold for a topic run too.
    m_pTopicTable->SetLinkedView(pCopies);
    m_pTopicTable->SetAbortPtr(GetAbortPtr());
    pTopics->SetRestrictTo(pTopics->Key(m_cTopic.GetCode(0)));
    // Leaves the view on the topic's first title, which is where FillTopicTable starts. Code added
    // after this must not move it.
    if (!pTopics->GoTop())
    {
        MessageBoxA(CText(IDS_267_NOTHING, true), CText(IDS_267_REPORT, true), MB_OK | MB_ICONEXCLAMATION);
        // The criteria are already in the views at this point, so they are taken off again before
        // the run is refused.
        UndoCriteria();
        return false;
    }
    // The table lasts as long as the dialog and still holds the records of an earlier topic run.
    // It is emptied here and filled in GetDBFile, when the report asks for its data.
    m_pTopicTable->Zap();
    m_pTopicTable->ForgetLookup();
    return StartRun();
}

// Applies to a copy's key the limits PreReport gave the copy view, because the topic run reads
// copies through COPYBRLK, which has no call-number restriction.
bool CLoanActivityDlg::InCallRange(const CText& strKey) const
{
    // The lower end is compared over the whole key, the upper end only over its own length. With
    // "REF500" as the upper end, "REF500.12" is cut to "REF500" and is in, while "REF501" is out.
    if (!m_strLowerKey.IsEmpty() && strKey < m_strLowerKey)
        return false;
    return m_strUpperKey.IsEmpty() || strKey.Left(m_strUpperKey.GetLength()) <= m_strUpperKey;
}

// Writes one record for each call number and title under the chosen topic. The outer loop takes
// the topic's titles, the inner one the copies of each title. Loans and averages play no part
// here; they are tested when the table is read through its filter.
void CLoanActivityDlg::FillTopicTable()
{
    CDBViewOuter* pTopics = GetView(kTopCatCodeAlias);
    CDBViewOuter* pCopies = GetView(kCopyBRLKAlias);
    CDBViewOuter* pCallView = GetView(kCopyActivityAlias);
    CLoanActivityTemp& table = *m_pTopicTable;
    if (!pTopics || !pCopies || !pCallView || !table.IsOpen())
        return;
    const bool bAll = AllCalls();
    // While filling, the table's own filter (its records' groups in the copy
    // view) must not hide a record that is already there.
    table.SetFilterActive(false);
    try
    {
        // The table is written in one transaction, not a commit per record.
        CDBTransaction transaction(table, "fill the loan activity topic table");
        // Goes on from where PreReport's GoTop left the view instead of going to the top again.
        // Once the walk has reached the end, another call in the same run has no titles left to
        // add.
        for (int bTopic = !pTopics->IsEof(); bTopic; bTopic = pTopics->Skip(1))
        {
            const CText strBrlk = pTopics->GetString("BRLK", 0);
            pCopies->SetRestrictTo(pCopies->Key(strBrlk));
            for (int bCopy = pCopies->GoTop(); bCopy; bCopy = pCopies->Skip(1))
            {
                // The key is made by the call-number view from trimmed fields, just as PreReport
                // made the two limits, so the padding is the same on both sides of the comparison.
                if (!bAll && !InCallRange(pCallView->Key(pCopies->GetString("LOCATION", 1),
                                                         pCopies->GetString("DEWCLASS", 1),
                                                         pCopies->GetString("DEWSUFFIX", 1))))
                    continue;
                // Read untrimmed, so the fields keep their full widths: 3 + 40 + 5 = 48
                // characters. With the 7 of BRLK that makes the 55-character group key of the copy
                // view.
                const CText strCall = pCopies->GetString("LOCATION", 0) + pCopies->GetString("DEWCLASS", 0) +
                                      pCopies->GetString("DEWSUFFIX", 0);
                // Three copies of a title under one call number give one record: the second and
                // third find the first one's. A copy of the same title under another number gets
                // its own.
                if (table.Seek(table.Key(strCall, strBrlk)))
                    continue;
                if (!table.AppendBlank())
                    continue;
                table.Replace("BRLK", strBrlk);
                table.Replace("CALLNUM", strCall);
                table.ReplaceRecord();
            }
            // The view goes back to unrestricted after every title, so nothing of the last title's
            // key is left when the loop ends.
            pCopies->SetRestrictTo("");
        }
        transaction.Commit();
    }
    catch (...)
    {
        // The transaction object is already destroyed when this handler runs. The restriction and
        // the filter are put back for the next user of the views, and the error goes on to the
        // caller.
        pCopies->SetRestrictTo("");
        table.SetFilterActive(true);
        throw;
    }
    table.SetFilterActive(true);
    // What the table remembered from lookups made before or during the filling must not answer for
    // the finished records.
    table.ForgetLookup();
}

// Finds the data a layout asks for by name. The base class is asked first; only the alias
// LOANACTIVITY, in any case, is answered here, by the copy view or by the topic table. Any other
// name gives null.
CDBViewOuter* CLoanActivityDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CCallRangeDlg::GetDBFile(pszName))
        return pView;
    if (!pszName || strcasecmp(pszName, kLoanActivityAlias) != 0)
        return nullptr;
    if (!HasTopic())
        return GetView(kCopyActivityAlias);
    // Filled before GoTop, which then stops on the first record the table's filter lets through.
    FillTopicTable();
    (void)m_pTopicTable->GoTop();
    // The table still belongs to the dialog; the caller must not delete it.
    return m_pTopicTable.get();
}

// Puts the dialog back to its opening state after a run, so that the next report starts without
// leftover criteria, and takes the filters off the views.
void CLoanActivityDlg::PostReport()
{
    for (CEdit* pEdit : {&m_cLocFrom, &m_cClasFrom, &m_cSuffixFrom, &m_cLocTo, &m_cClasTo, &m_cSuffixTo,
                         static_cast<CEdit*>(&m_dates.DateFrom()), static_cast<CEdit*>(&m_dates.DateTo()), &m_cYearFrom,
                         &m_cYearTo})
        pEdit->SetWindowText("");
    // An index of -1 leaves the combo box with no choice, so a format has to be picked again
    // before the next print.
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    m_cAverageFrom.SetWindowText(kAverageFromDefault);
    m_cAverageTo.SetWindowText(kAverageToDefault);
    // A drop-down list keeps its choice through WM_CLEAR: the choice is
    // taken back outright.
    m_cGMD.ClearSelection();
    m_cLoanCategory.ClearSelection();
    m_cTopic.ClearSelection();
    // Neither radio of either group chosen, as the dialog opens.
    m_nCallRadio = -1;
    // Setting m_nCallRadio changes only the variable; the buttons on the screen have to be cleared
    // themselves.
    for (CButton* pRadio : {&m_cAllCall, &m_cRangeCall})
        pRadio->SetCheck(BST_UNCHECKED);
    m_dates.Reset();
    EnableCallNumber(1);
    UndoCriteria();
    CCallRangeDlg::PostReport();
}

// Builds the criteria text printed with the report from the controls, one line for each criterion.
// Other names go to the base class.
CText CLoanActivityDlg::Retrieve(const char* pszName)
{
    // During a run, the answers as the report base fixed them.
    if (InRun())
        return CReportDlg::Retrieve(pszName);
    if (!pszName || CText(pszName) != "CRITERIA")
        return CCallRangeDlg::Retrieve(pszName);
    CText strText;
    if (IsAllCalls())
        strText += CText(IDS_267_ALLCALL, true) + "\n\n";
    else
    {
        // An open end gets words of its own. No start and an end of "REF 600" read "From first
        // call number to REF 600"; a start of "REF 500" and no end read "Call numbers from REF 500
        // to Last".
        const CText strFrom = JoinedCallNumber(EditText(m_cLocFrom), EditText(m_cClasFrom), EditText(m_cSuffixFrom));
        const CText strTo = JoinedCallNumber(EditText(m_cLocTo), EditText(m_cClasTo), EditText(m_cSuffixTo));
        if (strFrom.IsEmpty())
            strText += CText(IDS_267_FIRSTCALL, true) + " ";
        else
            strText += CText(IDS_267_CALLFROM, true) + " " + strFrom + " " + CText(IDS_267_TO, true) + " ";
        strText += strTo.IsEmpty() ? CText(IDS_267_LAST, true) : strTo;
        strText += "\n";
    }
    // A list without a choice gives an empty field, and its line is then left out; the GMD and the
    // loan category below work the same way.
    if (const CText strTopic = m_cTopic.GetField("SUBNAME"); !strTopic.IsEmpty())
        strText += CText(IDS_267_TOPIC, true) + " " + strTopic + "\n";
    if (const CText strGMD = m_cGMD.GetField("DESC"); !strGMD.IsEmpty())
        strText += CText(IDS_267_GMD, true) + " " + strGMD + "\n";
    // Testing the first year is enough for a run, since PreReport has filled in whichever of the
    // two was missing.
    if (const CText strYearFrom = EditText(m_cYearFrom); !strYearFrom.IsEmpty())
        strText += CText(IDS_267_PUBLISHED, true) + " " + strYearFrom + " " + CText(IDS_267_TO, true) + " " +
                   EditText(m_cYearTo) + "\n";
    if (const CText strCategory = m_cLoanCategory.GetField("DESC"); !strCategory.IsEmpty())
        strText += CText(IDS_267_LOANCATEGORY, true) + ": " + strCategory + "\n";
    if (!m_dates.IsAll())
        strText += CText(IDS_267_LOANSFROM, true) + " " + m_dates.From().Export(-2) + " " +
                   CText(IDS_267_TO, true) + " " + m_dates.To().Export(-2) + "\n";
    // Kept as text: the test below compares numbers, but the line shows the limits as they stand
    // in the boxes, so "1.50" is printed as "1.50".
    const CText strAverageFrom = EditText(m_cAverageFrom);
    const CText strAverageTo = EditText(m_cAverageTo);
    if (strAverageFrom.AsDouble() != 0.0 || strAverageTo.AsDouble() != 9999.0)
        strText += CText(IDS_267_AVERAGE, true) + " " + strAverageFrom + " " + CText(IDS_267_TO, true) + " " +
                   strAverageTo + "\n";
    return strText;
}
