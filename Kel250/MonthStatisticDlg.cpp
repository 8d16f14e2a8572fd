// The monthly loan statistics dialog, its two templates and its side of the
// report run. The build behind "MONTHYEAR" is in MonthStatisticCount.cpp.
#include "MonthStatisticDlg.h"

#include "Kel250Ids.h"
#include "MonthStatisticView.h"
#include "MonthView.h"

#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"

#include <strings.h>

namespace
{

// These captions serve twice: as the text of a group box and as the pszGroup of the controls
// inside it. Sharing one constant keeps the two equal when a caption changes.
constexpr const char* kFrom = "From";
constexpr const char* kTo = "To";
constexpr const char* kOther = "Other";
constexpr const char* kWho = "Who";
constexpr const char* kInclude = "Include";
constexpr const char* kYear = "Scholastic year";
constexpr const char* kSex = "Sex";

// Must equal kFirstYear in MonthStatisticCount.cpp: PostInitDialog fills the year lists from this
// one, and YearOf turns a list index back into a year with the other. Index 30 is 2020 on both
// sides.
constexpr int kFirstYearMonthStatistic = 1990; // the first entry of the year lists

// The rows both templates share at the top: format, output, the notes, the
// period and the classification mode with Loans and Renewals beside it.
#define KEL250_TOP_ITEMS                                                                                               \
    {.nID = IDC_250_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",       \
     .dwStyle = CBS_DROPDOWNLIST, .x = 66, .y = 4, .cx = 140, .cy = 13, .nLabelCx = 60},                              \
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the report is printed",     \
     .dwStyle = CBS_DROPDOWNLIST, .x = 66, .y = 20, .cx = 140, .cy = 13, .nLabelCx = 60},                             \
    {.nID = IDC_250_ANIMATE, .nKind = DLG_STATIC, .pszText = "", .x = 214, .y = 4, .cx = 16, .cy = 12},               \
    {.nID = IDC_250_INFO_ICON, .nKind = DLG_ICON, .x = 4, .y = 37, .cx = 22, .cy = 22},                               \
    {.nKind = DLG_STATIC, .pszText = "This report may take a long time before it begins to print.", .x = 28,        \
     .y = 37, .cx = 240, .cy = 9},                                                                                     \
    {.nKind = DLG_STATIC, .pszText = "A maximum of 12 months can be selected for reporting.", .x = 28, .y = 47,      \
     .cx = 240, .cy = 9},                                                                                              \
    {.nKind = DLG_GROUPBOX, .pszText = kFrom, .x = 4, .y = 62, .cx = 130, .cy = 44},                                 \
    {.nID = IDC_250_FROM_MONTH, .nKind = DLG_COMBO, .pszText = "Month", .pszTip = "Month to begin reporting",        \
     .dwStyle = CBS_DROPDOWNLIST, .x = 38, .y = 73, .cx = 92, .cy = 13, .pszGroup = kFrom, .nLabelCx = 30},          \
    {.nID = IDC_250_FROM_YEAR, .nKind = DLG_COMBO, .pszText = "Year", .pszTip = "Year to begin reporting",           \
     .dwStyle = CBS_DROPDOWNLIST, .x = 38, .y = 89, .cx = 92, .cy = 13, .pszGroup = kFrom, .nLabelCx = 30},          \
    {.nKind = DLG_GROUPBOX, .pszText = kTo, .x = 138, .y = 62, .cx = 130, .cy = 44},                                 \
    {.nID = IDC_250_TO_MONTH, .nKind = DLG_COMBO, .pszText = "Month", .pszTip = "Month to stop reporting",           \
     .dwStyle = CBS_DROPDOWNLIST, .x = 172, .y = 73, .cx = 90, .cy = 13, .pszGroup = kTo, .nLabelCx = 30},           \
    {.nID = IDC_250_TO_YEAR, .nKind = DLG_COMBO, .pszText = "Year", .pszTip = "Year to stop reporting",              \
     .dwStyle = CBS_DROPDOWNLIST, .x = 172, .y = 89, .cx = 90, .cy = 13, .pszGroup = kTo, .nLabelCx = 30},           \
    {.nKind = DLG_GROUPBOX, .pszText = kOther, .x = 4, .y = 110, .cx = 130, .cy = 40},                               \
    {.nID = IDC_250_CLASSES, .nKind = DLG_COMBO, .pszText = "Classifications",                                        \
     .pszTip = "Whether to include all or only numeric classifications", .dwStyle = CBS_DROPDOWNLIST, .x = 10,      \
     .y = 131, .cx = 118, .cy = 13, .pszGroup = kOther},                                                               \
    {.nKind = DLG_GROUPBOX, .pszText = kInclude, .x = 138, .y = 110, .cx = 130, .cy = 40},                           \
    {.nID = IDC_250_LOANS, .nKind = DLG_CHECK, .pszText = "Loans", .pszTip = "Include loans in the statistical report", \
     .x = 144, .y = 121, .cx = 100, .cy = 12, .pszGroup = kInclude},                                                   \
    {.nID = IDC_250_RENEWALS, .nKind = DLG_CHECK, .pszText = "Renewals",                                              \
     .pszTip = "Include renewals in the statistical report", .x = 144, .y = 135, .cx = 100, .cy = 12,                 \
     .pszGroup = kInclude}

// The scholastic-year and sex groups, with extra styles (hidden and
// disabled in the short template).
#define KEL250_RESTRICTION_ITEMS(STYLE)                                                                                \
    {.nKind = DLG_GROUPBOX, .pszText = kYear, .dwStyle = (STYLE), .x = 4, .y = 184, .cx = 130, .cy = 44},            \
    {.nID = IDC_250_YEAR_ALL, .nKind = DLG_RADIO, .pszText = "All", .pszTip = "Do NOT limit report by scholastic year", \
     .dwStyle = WS_GROUP | (STYLE), .x = 10, .y = 195, .cx = 44, .cy = 12, .pszGroup = kYear},                       \
    {.nID = IDC_250_YEAR_SELECT, .nKind = DLG_RADIO, .pszText = "Select", .pszTip = "Limit report to a scholastic year", \
     .dwStyle = (STYLE), .x = 60, .y = 195, .cx = 56, .cy = 12, .pszGroup = kYear},                                  \
    {.nID = IDC_250_YEAR_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From",                                          \
     .pszTip = "Beginning of scholastic year range to restrict report to", .dwStyle = WS_DISABLED | WS_GROUP | (STYLE), \
     .x = 10, .y = 212, .cx = 20, .cy = 9, .pszGroup = kYear},                                                         \
    {.nID = IDC_250_YEAR_FROM, .nKind = DLG_EDIT, .pszTip = "Beginning of scholastic year range to restrict report to", \
     .dwStyle = ES_UPPERCASE | WS_DISABLED | (STYLE), .x = 32, .y = 210, .cx = 26, .cy = 13, .pszGroup = kYear,      \
     .nLimit = 2},                                                                                                     \
    {.nID = IDC_250_YEAR_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To",                                              \
     .pszTip = "End of scholastic year range to restrict report to", .dwStyle = WS_DISABLED | (STYLE), .x = 64,       \
     .y = 212, .cx = 14, .cy = 9, .pszGroup = kYear},                                                                  \
    {.nID = IDC_250_YEAR_TO, .nKind = DLG_EDIT, .pszTip = "End of scholastic year range to restrict report to",       \
     .dwStyle = ES_UPPERCASE | WS_DISABLED | (STYLE), .x = 80, .y = 210, .cx = 26, .cy = 13, .pszGroup = kYear,      \
     .nLimit = 2},                                                                                                     \
    {.nKind = DLG_GROUPBOX, .pszText = kSex, .dwStyle = (STYLE), .x = 138, .y = 184, .cx = 130, .cy = 44},           \
    {.nID = IDC_250_SEX_ALL, .nKind = DLG_RADIO, .pszText = "All", .pszTip = "Do NOT limit the report by borrower's gender", \
     .dwStyle = WS_GROUP | (STYLE), .x = 144, .y = 195, .cx = 44, .cy = 12, .pszGroup = kSex},                       \
    {.nID = IDC_250_SEX_SELECT, .nKind = DLG_RADIO, .pszText = "Select",                                              \
     .pszTip = "Limit the report by borrower's gender", .dwStyle = (STYLE), .x = 194, .y = 195, .cx = 56, .cy = 12,   \
     .pszGroup = kSex},                                                                                                \
    {.nID = IDC_250_SEX_LABEL, .nKind = DLG_STATIC, .pszText = "Sex",                                                 \
     .pszTip = "Select the borrower's gender to restrict the report to", .dwStyle = WS_DISABLED | WS_GROUP | (STYLE), \
     .x = 144, .y = 212, .cx = 20, .cy = 9, .pszGroup = kSex},                                                         \
    {.nID = IDC_250_SEX, .nKind = DLG_COMBO, .pszTip = "Select the borrower's gender to restrict the report to",      \
     .dwStyle = CBS_DROPDOWNLIST | WS_DISABLED | (STYLE), .x = 168, .y = 210, .cx = 94, .cy = 13, .pszGroup = kSex}

// Y is the top of the button row, which differs between the templates. Both template heights are Y
// + 24: 18 for the buttons and 6 below them, so 234 gives 258 and 156 gives 180. Print starts
// disabled and waits for Check.
#define KEL250_BUTTONS(Y)                                                                                              \
    {.nID = IDC_250_PRINT, .nKind = DLG_BUTTON, .pszText = "&Print", .pszTip = "Output report now",                   \
     .dwStyle = BS_ICON | WS_DISABLED, .x = 68, .y = (Y), .cx = 42, .cy = 18},                                         \
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel", .x = 114, .y = (Y), .cx = 42,   \
     .cy = 18},                                                                                                        \
    {.nID = IDC_250_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 160, .y = (Y), .cx = 42,    \
     .cy = 18}

// The full form: it alone has the four borrower type boxes, and its year and sex groups get no
// extra style. Code that touches the type boxes asks HasTypes first.
const DLGITEM s_aItems25000[] = {
    KEL250_TOP_ITEMS,
    {.nKind = DLG_GROUPBOX, .pszText = kWho, .x = 4, .y = 154, .cx = 264, .cy = 26},
    {.nID = IDC_250_STUDENT, .nKind = DLG_CHECK, .pszText = "Student", .pszTip = "Include student borrowers in the report",
     .x = 10, .y = 165, .cx = 60, .cy = 12, .pszGroup = kWho},
    {.nID = IDC_250_STAFF, .nKind = DLG_CHECK, .pszText = "Staff", .pszTip = "Include staff borrowers in the report",
     .x = 76, .y = 165, .cx = 60, .cy = 12, .pszGroup = kWho},
    {.nID = IDC_250_EXTERNAL, .nKind = DLG_CHECK, .pszText = "External",
     .pszTip = "Include external borrowers in the report", .x = 142, .y = 165, .cx = 60, .cy = 12, .pszGroup = kWho},
    {.nID = IDC_250_INSTITUTION, .nKind = DLG_CHECK, .pszText = "Institution",
     .pszTip = "Include institution borrowers in the report", .x = 208, .y = 165, .cx = 56, .cy = 12,
     .pszGroup = kWho},
    KEL250_RESTRICTION_ITEMS(0),
    KEL250_BUTTONS(234),
};
const CDlgTemplateReg s_reg25000(IDD_MONTHSTAT, "Monthly loan statistics: Reports: Circulation: Kel", s_aItems25000,
                                 272, 258);

// The short form has no borrower type boxes. Its year and sex controls still exist, hidden and
// disabled, because DoDataExchange binds them for both templates; their rows start at y 184, below
// the template's height of 180.
const DLGITEM s_aItems25001[] = {
    KEL250_TOP_ITEMS,
    KEL250_RESTRICTION_ITEMS(CTS_HIDDEN | WS_DISABLED),
    KEL250_BUTTONS(156),
};
const CDlgTemplateReg s_reg25001(IDD_MONTHSTAT_SHORT, "Monthly loan statistics: Reports: Circulation: Kel",
                                 s_aItems25001, 272, 180);

// Makes the text the same way as Text in MonthStatisticCount.cpp. IsBorrowerIncluded compares the
// chosen sex with such a text, so the entries InitDialog adds have to come from the same string
// ids.
CText MonthStatisticText(UINT nID)
{
    return CText(nID, true);
}

} // namespace

// Builds the objects but not yet the temporary tables on disk, which InitDialog creates. The
// template id settles m_bTypes once for the dialog's life: false for the short template, true for
// another id.
CMonthStatisticDlg::CMonthStatisticDlg(UINT nIDTemplate, CWnd* pParent, CPermission* pPermission)
    : CReportDlg(nIDTemplate, pParent, kMonthStatPrefix, "", 1, pPermission),
      m_bTypes(nIDTemplate != IDD_MONTHSTAT_SHORT)
{
    MapCommand(IDC_250_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_250_YEAR_ALL, BN_CLICKED, &CMonthStatisticDlg::OnScholasticAll);
    MapCommand(IDC_250_YEAR_SELECT, BN_CLICKED, &CMonthStatisticDlg::OnScholasticSelect);
    MapCommand(IDC_250_SEX_ALL, BN_CLICKED, &CMonthStatisticDlg::OnSexAll);
    MapCommand(IDC_250_SEX_SELECT, BN_CLICKED, &CMonthStatisticDlg::OnSexSelect);
    MapCommand(IDC_250_STUDENT, BN_CLICKED, &CMonthStatisticDlg::OnStudent);

    // The build asks GetView for these three names, so they must match its calls. The history is a
    // CLLoanhis itself: CountLoanHistory compares the exact type and reads that class in parts on
    // threads, while a derived class would be walked record by record.
    AddView("LLOAN", new CLLoan);
    AddView("LLOANHIS", new CLLoanhis);
    AddView("COPYBARCODE", new CCopyBarcode);
    // Used in two ways by the count: IsBorrowerIncluded seeks a borrower here when a loan record
    // lacks the sex or year it needs, and ReadBorrowerKinds walks it from top to end once many
    // borrowers have been met.
    m_pBorrowers = std::make_unique<CBorrBarcode>();
    m_pBorrowers->MustUse(0, 1);
    m_pMonthView = std::make_unique<CMonthView>();
    m_pStatView = std::make_unique<CMonthStatisticView>();

    m_cPrint.SetType(CPermission::RightPrint);
    // The base works with these two controls through pointers to members of this class. They are
    // set here, before DoDataExchange attaches the members to their windows.
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

// Frees the months, then closes both temporary tables and erases them. m_bTablesMade is set as
// soon as the month table exists, so a dialog that ended before that point erases nothing.
CMonthStatisticDlg::~CMonthStatisticDlg()
{
    m_aMonths.FreeAll();
    for (CTempView* pTable : {static_cast<CTempView*>(m_pMonthView.get()), static_cast<CTempView*>(m_pStatView.get())})
    {
        // Closed before the erase below, which removes the table itself.
        pTable->Close();
        if (m_bTablesMade)
            pTable->EraseTable(1);
    }
}

void CMonthStatisticDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_250_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_250_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_250_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_250_INFO_ICON, m_cInfoIcon);
    DDX_Control(pDX, IDC_250_FROM_MONTH, m_cFromMonth);
    DDX_Control(pDX, IDC_250_FROM_YEAR, m_cFromYear);
    DDX_Control(pDX, IDC_250_TO_MONTH, m_cToMonth);
    DDX_Control(pDX, IDC_250_TO_YEAR, m_cToYear);
    DDX_Control(pDX, IDC_250_CLASSES, m_cClasses);
    // The short template has no such controls to bind, so these members stay unattached there and
    // are used only behind HasTypes.
    if (HasTypes())
    {
        DDX_Control(pDX, IDC_250_STUDENT, m_cStudent);
        DDX_Control(pDX, IDC_250_STAFF, m_cStaff);
        DDX_Control(pDX, IDC_250_EXTERNAL, m_cExternal);
        DDX_Control(pDX, IDC_250_INSTITUTION, m_cInstitution);
    }
    DDX_Control(pDX, IDC_250_YEAR_FROM_LABEL, m_cYearFromLabel);
    DDX_Control(pDX, IDC_250_YEAR_FROM, m_cYearFrom);
    DDX_Control(pDX, IDC_250_YEAR_TO_LABEL, m_cYearToLabel);
    DDX_Control(pDX, IDC_250_YEAR_TO, m_cYearTo);
    DDX_Control(pDX, IDC_250_SEX_LABEL, m_cSexLabel);
    DDX_Control(pDX, IDC_250_SEX, m_cSex);
    DDX_Control(pDX, IDC_250_LOANS, m_cLoans);
    DDX_Control(pDX, IDC_250_RENEWALS, m_cRenewals);
    // A radio pair is exchanged through its first button, the one with WS_GROUP: 0 stands for All,
    // 1 for Select and -1 for neither. PostReport relies on -1 to clear both buttons. Select must
    // therefore follow All directly in the template's group.
    DDX_Radio(pDX, IDC_250_SEX_ALL, m_nSex);
    DDX_Radio(pDX, IDC_250_YEAR_ALL, m_nYear);
}

// Creates the two temporary tables before anything else, then lets the base set up the dialog and
// fills what does not depend on the date. The lists of months, years and classifications follow in
// PostInitDialog.
int CMonthStatisticDlg::InitDialog()
{
    // Without its tables the dialog cannot report: it says so and ends.
    if (!m_pMonthView->CreateAndIndex())
    {
        MessageBoxA(MonthStatisticText(IDS_250_NOMONTHFILE), MonthStatisticText(IDS_250_FILEOPEN),
                    MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // Set between the two creations, not after both: if the second one fails, the destructor still
    // has the first table to erase.
    m_bTablesMade = true;
    if (!m_pStatView->CreateAndIndex())
    {
        MessageBoxA(MonthStatisticText(IDS_250_NOSTATFILE), MonthStatisticText(IDS_250_FILEOPEN),
                    MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const int nResult = CReportDlg::InitDialog();
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    m_cInfoIcon.SetIcon(LoadIcon(nullptr, IDI_ASTERISK));
    // The order of the two entries is free, since the choice is read back as text by ChosenSex and
    // not by index. None is selected at first, so GetCurSel gives -1 until the user picks one.
    m_cSex.ResetContent();
    m_cSex.AddString(MonthStatisticText(IDS_250_FEMALE));
    m_cSex.AddString(MonthStatisticText(IDS_250_MALE));
    return nResult;
}

// Sets the form to its starting state: the current month of the current year at both ends, all
// classifications, and all four types where the template has them. That period counts as 1 month,
// within the limit Check sets.
void CMonthStatisticDlg::PostInitDialog()
{
    const CDate today = CDate::GetSysDate();
    for (CComboBox* pList : {&m_cFromMonth, &m_cToMonth})
    {
        pList->ResetContent();
        // Only the month's name is wanted; day 1 and 1999 just complete a valid date. The entries
        // must stay in calendar order, as MonthOf takes index + 1: July is index 6 and comes back
        // as 7.
        for (int nMonth = 1; nMonth <= 12; ++nMonth)
            pList->AddString(CDate(1, nMonth, 1999).GetMonthStr());
        pList->SetCurSel(today.GetMonth() - 1);
    }
    for (CComboBox* pList : {&m_cFromYear, &m_cToYear})
    {
        pList->ResetContent();
        for (int nYear = kFirstYearMonthStatistic; nYear <= today.GetYear(); ++nYear)
            pList->AddString(CText().FromInt(nYear));
        // The last entry is the current year, because the loop above ends with it.
        pList->SetCurSel(pList->GetCount() - 1);
    }
    m_cClasses.ResetContent();
    // The order matters here: BuildStatistics takes index 1 as the numeric mode, in which copies
    // without a class or with an empty one are left out. In the other mode they get rows of their
    // own, \"?\" and a blank.
    m_cClasses.AddString(MonthStatisticText(IDS_250_ALLCLASSES));
    m_cClasses.AddString(MonthStatisticText(IDS_250_NUMERIC));
    m_cClasses.SetCurSel(0);
    if (HasTypes())
        for (CButton* pBox : {&m_cStudent, &m_cStaff, &m_cExternal, &m_cInstitution})
            pBox->SetCheck(BST_CHECKED);
    // Setting a check from code sends no click, so the handler is called directly to bring the
    // year controls in line with the Student box.
    OnStudent();
    CReportDlg::PostInitDialog();
}

bool CMonthStatisticDlg::IsChecked(int nID) const
{
    return IsDlgButtonChecked(nID) == BST_CHECKED;
}

// Tells the full template from the short one for the year and sex groups, which the short one
// creates hidden. An id without a control counts as not visible.
bool CMonthStatisticDlg::IsVisible(int nID) const
{
    CWnd* p = GetDlgItem(nID);
    return p && p->IsWindowVisible();
}

// Without type boxes every type counts as chosen. In the short template IsBorrowerIncluded thus
// passes the kinds D, F, E and I, and Check finds its type need met.
bool CMonthStatisticDlg::IsTypeChecked(int nID) const
{
    return !HasTypes() || IsChecked(nID);
}

// Ids without a control are skipped, so a caller may list controls that a template lacks.
void CMonthStatisticDlg::Enable(std::initializer_list<int> ids, bool bEnable)
{
    for (int nID : ids)
        if (CWnd* p = GetDlgItem(nID))
            p->EnableWindow(bEnable);
}

// The typed range stays in the disabled fields but has no effect: while All is checked,
// IsBorrowerIncluded makes no year test.
void CMonthStatisticDlg::OnScholasticAll()
{
    Enable({IDC_250_YEAR_FROM_LABEL, IDC_250_YEAR_FROM, IDC_250_YEAR_TO_LABEL, IDC_250_YEAR_TO}, false);
}

void CMonthStatisticDlg::OnScholasticSelect()
{
    Enable({IDC_250_YEAR_FROM_LABEL, IDC_250_YEAR_FROM, IDC_250_YEAR_TO_LABEL, IDC_250_YEAR_TO}, true);
    // Comes after the enabling, since a disabled window cannot take the focus.
    m_cYearFrom.SetFocus();
}

void CMonthStatisticDlg::OnSexAll()
{
    Enable({IDC_250_SEX_LABEL, IDC_250_SEX}, false);
}

void CMonthStatisticDlg::OnSexSelect()
{
    Enable({IDC_250_SEX_LABEL, IDC_250_SEX}, true);
    m_cSex.SetFocus();
}

// The scholastic year restricts students only (kind D in IsBorrowerIncluded), so its controls
// follow the Student box. Clearing the box leaves the All or Select choice as it is, and ticking
// it again brings the range fields back if Select was chosen.
void CMonthStatisticDlg::OnStudent()
{
    // The short template keeps its year group hidden and disabled.
    if (!HasTypes())
        return;
    const bool bStudent = IsChecked(IDC_250_STUDENT);
    Enable({IDC_250_YEAR_ALL, IDC_250_YEAR_SELECT}, bStudent);
    Enable({IDC_250_YEAR_FROM_LABEL, IDC_250_YEAR_FROM, IDC_250_YEAR_TO_LABEL, IDC_250_YEAR_TO},
           bStudent && IsChecked(IDC_250_YEAR_SELECT));
}

// Locks or unlocks the input controls one by one. The dialog's own window and Cancel are not
// touched here, so a Cancel click can still arrive while KeepScanning lets messages through during
// a build.
void CMonthStatisticDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    // The cast gives the list one common pointer type. The call below names CWnd's version, which
    // passes by any override of EnableWindow in a combo class.
    for (CComboBox* pList : {static_cast<CComboBox*>(&m_cReportCombo), &m_cFromMonth, &m_cFromYear, &m_cToMonth,
                             &m_cToYear, &m_cClasses})
        pList->CWnd::EnableWindow(b);
    m_cLoans.EnableWindow(b);
    m_cRenewals.EnableWindow(b);
    if (HasTypes())
        for (CButton* pBox : {&m_cStudent, &m_cStaff, &m_cExternal, &m_cInstitution})
            pBox->EnableWindow(b && IsVisible(IDC_250_STUDENT));
    // Unlocking must not enable everything: a control returns only if the choice it depends on
    // allows it. With Student unchecked the year controls stay disabled even when b is true.
    const bool bStudent = IsTypeChecked(IDC_250_STUDENT);
    if (IsVisible(IDC_250_YEAR_ALL))
    {
        Enable({IDC_250_YEAR_ALL, IDC_250_YEAR_SELECT}, b && bStudent);
        Enable({IDC_250_YEAR_FROM, IDC_250_YEAR_TO}, b && IsChecked(IDC_250_YEAR_SELECT) && bStudent);
    }
    if (IsVisible(IDC_250_SEX_ALL))
    {
        Enable({IDC_250_SEX_ALL, IDC_250_SEX_SELECT}, b);
        Enable({IDC_250_SEX}, b && IsChecked(IDC_250_SEX_SELECT));
    }
    // Print is looked at only while enabled, and then goes off if the dialog is busy. A disabled
    // Print is left so, as it is Check that weighs whether the form is complete.
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

// Gathers what the form still lacks and hands the result to EnablePrint. Each need names the
// controls it concerns. A result is used only where a second need makes sense once the first is
// met; elsewhere it is dropped on purpose.
void CMonthStatisticDlg::Check()
{
    // Both end months count: November 2023 to February 2024 is (2 - 11) + 12 * 1 + 1 = 4. A period
    // that ends before it starts gives 0 or less, March to January of one year -1, so the test for
    // at least 1 also catches reversed ends.
    const int nMonths = GetMonthCount();
    CPrintNeeds needs = FormatNeeds();
    (void)needs.Need(nMonths >= 1 && nMonths <= 12, CText(IDS_250_NEEDS_MONTHS, true),
                     {IDC_250_FROM_MONTH, IDC_250_TO_MONTH});
    const bool bStudent = IsTypeChecked(IDC_250_STUDENT);
    (void)needs.Need(bStudent || IsTypeChecked(IDC_250_STAFF) || IsTypeChecked(IDC_250_EXTERNAL) ||
                         IsTypeChecked(IDC_250_INSTITUTION),
                     {IDC_250_STUDENT, IDC_250_STAFF, IDC_250_EXTERNAL, IDC_250_INSTITUTION});
    // Asked in two steps: first for a choice between All and Select, as neither is checked after
    // PostReport, then for the start of the range. An empty end is accepted, since PreReport fills
    // it in. The hidden group of the short template is passed over.
    if (bStudent && IsVisible(IDC_250_YEAR_ALL) && !IsChecked(IDC_250_YEAR_ALL) &&
        needs.Need(IsChecked(IDC_250_YEAR_SELECT) || !CText(m_cYearFrom.GetWindowTextString()).IsEmpty(),
                   {IDC_250_YEAR_ALL, IDC_250_YEAR_SELECT}))
        (void)needs.Need(!CText(m_cYearFrom.GetWindowTextString()).IsEmpty(), {IDC_250_YEAR_FROM});
    // The same two steps for sex: a choice between the buttons, then an entry of the list, where
    // -1 means none selected. This does not depend on the Student box, because the sex test
    // applies to all borrower kinds.
    if (IsVisible(IDC_250_SEX_ALL) && !IsChecked(IDC_250_SEX_ALL) &&
        needs.Need(IsChecked(IDC_250_SEX_SELECT) || m_cSex.GetCurSel() >= 0, {IDC_250_SEX_ALL, IDC_250_SEX_SELECT}))
        (void)needs.Need(m_cSex.GetCurSel() >= 0, {IDC_250_SEX});
    (void)needs.Need(IsChecked(IDC_250_LOANS) || IsChecked(IDC_250_RENEWALS), {IDC_250_LOANS, IDC_250_RENEWALS});
    EnablePrint(m_cPrint, needs);
}

bool CMonthStatisticDlg::PreReport()
{
    // An empty end means a single year: with 3 as the start and no end, the range becomes 3 to 3.
    // It is written into the field itself, where both IsBorrowerIncluded and the CRITERIA text
    // read it.
    if (IsChecked(IDC_250_YEAR_SELECT) && CText(m_cYearTo.GetWindowTextString()).IsEmpty())
        m_cYearTo.SetWindowText(m_cYearFrom.GetWindowTextString().c_str());
    return CReportDlg::PreReport();
}

// Clears the choices after a run, so that Check asks for them again, and lets go of the counted
// data. The period and the classification mode are not changed here.
void CMonthStatisticDlg::PostReport()
{
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    m_cYearFrom.SetWindowText("");
    m_cYearTo.SetWindowText("");
    m_cSex.SetCurSel(-1);
    m_nSex = -1;
    m_nYear = -1;
    // Carries the two -1 values to the radio buttons through DoDataExchange, so it must follow the
    // assignments above.
    UpdateData(FALSE);
    Enable({IDC_250_YEAR_FROM_LABEL, IDC_250_YEAR_FROM, IDC_250_YEAR_TO_LABEL, IDC_250_YEAR_TO, IDC_250_SEX_LABEL,
            IDC_250_SEX},
           false);
    // The views hold pointers into the months: the month view to the array, the other to the rows
    // of one month. Both are set to null along with the freeing, so that neither reads freed rows.
    // The row pointers in m_aClassRows also end here; BuildStatistics clears them before the next
    // count.
    m_aMonths.FreeAll();
    m_pMonthView->SetMonths(nullptr);
    m_pStatView->SetRows(nullptr);
    m_cLoans.SetCheck(BST_UNCHECKED);
    m_cRenewals.SetCheck(BST_UNCHECKED);
    if (HasTypes())
        for (CButton* pBox : {&m_cStudent, &m_cStaff, &m_cExternal, &m_cInstitution})
            pBox->SetCheck(BST_CHECKED);
    OnStudent();
    CReportDlg::PostReport();
}

// Gives the report its data by alias, whatever the case of the letters. The base is asked first,
// so a name it knows never reaches the two aliases below.
CDBViewOuter* CMonthStatisticDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CReportDlg::GetDBFile(pszName))
        return pView;
    // Each request for this alias runs the whole count again, from emptied months.
    if (pszName && strcasecmp(pszName, kMonthsAlias) == 0)
        return BuildStatistics();
    // Depends on the month view's current record: its INDEX picks the month whose rows are shown.
    // The months must therefore be built and positioned first; with no current record the view
    // gets no rows.
    if (pszName && strcasecmp(pszName, kClassesAlias) == 0)
        return SelectMonthClassifications();
    return nullptr;
}

// Empty when nothing is selected. IsBorrowerIncluded then turns away every borrower it tests for
// sex.
CText CMonthStatisticDlg::ChosenSex() const
{
    CText str;
    if (const int n = m_cSex.GetCurSel(); n >= 0)
        m_cSex.GetLBText(n, str);
    return str;
}

// Composes two texts for the report from the state of the controls at the moment of the call.
// PostReport clears those controls, so the texts have to be fetched before it runs.
CText CMonthStatisticDlg::Retrieve(const char* pszName)
{
    if (pszName && strcasecmp(pszName, "CRITERIA") == 0)
    {
        CText str;
        if (IsChecked(IDC_250_LOANS))
            str += MonthStatisticText(IDS_250_WITHLOANS);
        if (IsChecked(IDC_250_RENEWALS))
        {
            // The joining word is needed only when the loans text stands before it; with renewals
            // alone the text starts directly.
            if (!str.IsEmpty())
                str += " " + MonthStatisticText(IDS_250_AND) + " ";
            str += MonthStatisticText(IDS_250_WITHRENEWALS) + "\n";
        }
        if (IsChecked(IDC_250_YEAR_SELECT))
            str += MonthStatisticText(IDS_250_FROMYEAR) + " " + CText(m_cYearFrom.GetWindowTextString()) + " " +
                   MonthStatisticText(IDS_250_TO) + " " + CText(m_cYearTo.GetWindowTextString());
        if (IsChecked(IDC_250_SEX_SELECT))
        {
            if (!str.IsEmpty())
                str += "\n";
            str += MonthStatisticText(IDS_250_FORSEX) + " : " + ChosenSex();
        }
        return str;
    }
    if (pszName && strcasecmp(pszName, "INCLUDING") == 0)
    {
        const bool bInstitution = IsTypeChecked(IDC_250_INSTITUTION);
        CText str;
        // With no type chosen the text stays empty, without the introductory word. The short
        // template never ends here, as IsTypeChecked is true for each type there.
        if (!IsTypeChecked(IDC_250_STUDENT) && !IsTypeChecked(IDC_250_STAFF) && !IsTypeChecked(IDC_250_EXTERNAL) &&
            !bInstitution)
            return str;
        str = MonthStatisticText(IDS_250_INCLUDING);
        const std::pair<int, UINT> aTypes[] = {
            {IDC_250_STUDENT, IDS_250_STUDENTS}, {IDC_250_STAFF, IDS_250_STAFF}, {IDC_250_EXTERNAL, IDS_250_EXTERNAL}};
        // Each of these three types brings its own comma, and institutions close the list without
        // one. Student and Institution give \"students,\" and then \"institutions\"; Student and
        // Staff leave a comma at the end, which is cut off below.
        for (auto [nID, nText] : aTypes)
            if (IsTypeChecked(nID))
                str += " " + MonthStatisticText(nText) + ",";
        if (bInstitution)
            str += " " + MonthStatisticText(IDS_250_INSTITUTIONS);
        if (str.Right(1) == ",")
            str = str.Left(str.GetLength() - 1);
        return str;
    }
    // Other names, and null, are left to the base.
    return CReportDlg::Retrieve(pszName);
}
