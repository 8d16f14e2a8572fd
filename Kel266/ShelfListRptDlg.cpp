// The shelf list dialog and its template.
#include "ShelfListRptDlg.h"

#include "Kel266Ids.h"
#include "ShelfListCopyView.h"
#include "ShelfListTempView.h"

#include "QORDB32/Icon.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LMultipl.h"
#include "VUMAX32/LNote.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPublish.h"

#include <initializer_list>
#include <strings.h>

namespace
{

// The constructor registers views under these names and GetView finds them by the same names, so
// both sides share one constant.
constexpr const char* kShelfList = "SHELFLIST";
constexpr const char* kExtract = "COPYCALL_EXTRACT";
constexpr const char* kGmdTable = "PHYSICAL GMD";
constexpr const char* kParts = "MULOWNER";
constexpr int kMaxGmds = 50;

// Order matters for the radios: All carries WS_GROUP and Range follows it directly, which makes
// All index 0 and Range index 1 for DDX_Radio. The range edits start disabled until their Range is
// chosen, and Print starts disabled until Check finds the needs met. The call-number edits have
// fixed limits (3, 40 and 5 characters), while the accession number edits have none here because
// InitDialog takes theirs from the REFNO field.
const DLGITEM s_aItems26601[] = {
    {.nID = IDC_266_FORMAT, .nKind = DLG_COMBO, .pszText = "Format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST | CBS_SORT, .x = 40, .y = 4, .cx = 114, .cy = 13, .nLabelCx = 34},
    {.nID = IDC_266_ANIMATE, .nKind = DLG_STATIC, .pszText = "", .x = 4, .y = 21, .cx = 10, .cy = 8},
    {.nID = IDC_266_CALL_GROUP, .nKind = DLG_GROUPBOX, .pszText = "Call numbers", .x = 4, .y = 32, .cx = 150,
     .cy = 94},
    {.nID = IDC_CALL_ALL, .nKind = DLG_RADIO, .pszText = "All", .pszTip = "Do NOT limit the report by call number",
     .dwStyle = WS_GROUP, .x = 10, .y = 43, .cx = 46, .cy = 12},
    {.nID = IDC_CALL_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszTip = "Limit the report by call number",
     .x = 64, .y = 43, .cx = 60, .cy = 12},
    {.nID = IDC_266_CALL_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .x = 64, .y = 58, .cx = 38, .cy = 9},
    {.nID = IDC_266_CALL_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .x = 108, .y = 58, .cx = 38, .cy = 9},
    {.nID = IDC_266_LOCATION_LABEL, .nKind = DLG_STATIC, .pszText = "Location", .x = 6, .y = 71, .cx = 56, .cy = 9},
    {.nID = IDC_CALL_LOC_FROM, .nKind = DLG_EDIT, .pszTip = "Start of the location range",
     .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 64, .y = 69, .cx = 38, .cy = 13, .nLimit = 3},
    {.nID = IDC_CALL_LOC_TO, .nKind = DLG_EDIT, .pszTip = "End of the location range",
     .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 108, .y = 69, .cx = 38, .cy = 13, .nLimit = 3},
    {.nID = IDC_266_CLASS_LABEL, .nKind = DLG_STATIC, .pszText = "Classification", .x = 6, .y = 89, .cx = 56,
     .cy = 9},
    {.nID = IDC_CALL_CLAS_FROM, .nKind = DLG_EDIT, .pszTip = "Start of the classification range",
     .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 64, .y = 87, .cx = 38, .cy = 13, .nLimit = 40},
    {.nID = IDC_CALL_CLAS_TO, .nKind = DLG_EDIT, .pszTip = "End of the classification range",
     .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 108, .y = 87, .cx = 38, .cy = 13, .nLimit = 40},
    {.nID = IDC_266_SUFFIX_LABEL, .nKind = DLG_STATIC, .pszText = "Suffix", .x = 6, .y = 107, .cx = 56, .cy = 9},
    {.nID = IDC_CALL_SUFFIX_FROM, .nKind = DLG_EDIT, .pszTip = "Start of the suffix range",
     .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 64, .y = 105, .cx = 38, .cy = 13, .nLimit = 5},
    {.nID = IDC_CALL_SUFFIX_TO, .nKind = DLG_EDIT, .pszTip = "End of the suffix range",
     .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 108, .y = 105, .cx = 38, .cy = 13, .nLimit = 5},
    {.nID = IDC_266_WITHPARTS, .nKind = DLG_CHECK, .pszText = "Limit to resources with parts",
     .pszTip = "Limit the report to include only resource with parts", .x = 4, .y = 132, .cx = 150, .cy = 12},

    {.nKind = DLG_STATIC, .pszText = "Restrictions", .x = 160, .y = 4, .cx = 156, .cy = 9},
    {.nKind = DLG_GROUPBOX, .pszText = "GMD", .x = 160, .y = 14, .cx = 156, .cy = 60},
    {.nID = IDC_266_GMD, .nKind = DLG_LISTBOX, .pszTip = "Limit report to selected GMD's", .dwStyle = LBS_MULTIPLESEL,
     .x = 166, .y = 25, .cx = 144, .cy = 44},
    {.nID = IDC_266_DATE_GROUP, .nKind = DLG_GROUPBOX, .pszText = "Dates accessioned", .dwStyle = WS_DISABLED,
     .x = 160, .y = 78, .cx = 156, .cy = 48},
    {.nID = IDC_266_DATE_ALL, .nKind = DLG_RADIO, .pszText = "All",
     .pszTip = "Do NOT limit the report by date accessioned", .dwStyle = WS_GROUP, .x = 166, .y = 89, .cx = 46,
     .cy = 12},
    {.nID = IDC_266_DATE_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszTip = "Limit the report by date accessioned",
     .x = 220, .y = 89, .cx = 60, .cy = 12},
    {.nID = IDC_266_DATE_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .dwStyle = WS_DISABLED, .x = 166,
     .y = 108, .cx = 22, .cy = 9},
    {.nID = IDC_266_DATE_FROM, .nKind = DLG_DATEEDIT, .pszTip = "The first date of the date accessioned range",
     .dwStyle = WS_DISABLED, .x = 188, .y = 106, .cx = 52, .cy = 13},
    {.nID = IDC_266_DATE_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .dwStyle = WS_DISABLED, .x = 246, .y = 108,
     .cx = 14, .cy = 9},
    {.nID = IDC_266_DATE_TO, .nKind = DLG_DATEEDIT, .pszTip = "The last date of the date accessioned range",
     .dwStyle = WS_DISABLED, .x = 260, .y = 106, .cx = 52, .cy = 13},
    {.nID = IDC_266_REFNO_GROUP, .nKind = DLG_GROUPBOX, .pszText = "Accession numbers", .dwStyle = WS_DISABLED,
     .x = 160, .y = 130, .cx = 156, .cy = 48},
    {.nID = IDC_266_REFNO_ALL, .nKind = DLG_RADIO, .pszText = "All",
     .pszTip = "Do NOT limit the report by accession number range", .dwStyle = WS_GROUP, .x = 166, .y = 141,
     .cx = 46, .cy = 12},
    {.nID = IDC_266_REFNO_RANGE, .nKind = DLG_RADIO, .pszText = "Range",
     .pszTip = "Limit the report by accession number range", .x = 220, .y = 141, .cx = 60, .cy = 12},
    {.nID = IDC_266_REFNO_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .dwStyle = WS_DISABLED, .x = 166,
     .y = 160, .cx = 22, .cy = 9},
    {.nID = IDC_266_REFNO_FROM, .nKind = DLG_EDIT, .pszTip = "The beginning of the accession number range",
     .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 188, .y = 158, .cx = 52, .cy = 13},
    {.nID = IDC_266_REFNO_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .dwStyle = WS_DISABLED, .x = 246, .y = 160,
     .cx = 14, .cy = 9},
    {.nID = IDC_266_REFNO_TO, .nKind = DLG_EDIT, .pszTip = "The end of the accession number range",
     .dwStyle = ES_UPPERCASE | WS_DISABLED, .x = 260, .y = 158, .cx = 52, .cy = 13},

    {.nID = IDC_266_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Print: Output report now",
     .dwStyle = BS_DEFPUSHBUTTON | WS_DISABLED, .x = 160, .y = 184, .cx = 50, .cy = 14},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel", .x = 214, .y = 184, .cx = 50,
     .cy = 14},
    {.nID = IDC_266_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 268, .y = 184, .cx = 48,
     .cy = 14},
};
// Registers the template during static initialization, ahead of a dialog being built with
// IDD_SHELFLIST. The size leaves a margin of 4 units: the rightmost controls end at 160 + 156 =
// 316 of 320, the lowest at 184 + 14 = 198 of 202.
const CDlgTemplateReg s_reg26601(IDD_SHELFLIST, "Shelf List: Reports: Kel", s_aItems26601, 320, 202);

bool Is(const char* pszName, const char* pszAlias)
{
    // The null test must come first, since strcasecmp may not be given a null pointer. Letter case
    // is ignored.
    return pszName && strcasecmp(pszName, pszAlias) == 0;
}

CText EditText(const CEdit& edit)
{
    CText str;
    edit.GetWindowText(str);
    return str;
}

} // namespace

CShelfListRptDlg::CShelfListRptDlg(CWnd* pParent, CPermission* pPermission)
    : CCallRangeDlg(IDD_SHELFLIST, pParent, kShelfListPrefix, "", 1, pPermission)
{
    // Each handler is bound to one control and one notification. The call-number controls go
    // straight to the handlers of CCallRangeDlg; only dates and accession numbers need handlers of
    // this class.
    MapCommand(IDC_266_REFNO_ALL, BN_CLICKED, &CShelfListRptDlg::OnRefnoAll);
    MapCommand(IDC_266_REFNO_RANGE, BN_CLICKED, &CShelfListRptDlg::OnRefnoRange);
    MapCommand(IDC_266_DATE_ALL, BN_CLICKED, &CShelfListRptDlg::OnDateAll);
    MapCommand(IDC_266_DATE_RANGE, BN_CLICKED, &CShelfListRptDlg::OnDateRange);
    MapCommand(IDC_CALL_ALL, BN_CLICKED, &CCallRangeDlg::OnAllCallRadio);
    MapCommand(IDC_CALL_RANGE, BN_CLICKED, &CCallRangeDlg::OnRangeCallRadio);
    MapCommand(IDC_CALL_LOC_FROM, EN_UPDATE, &CCallRangeDlg::OnUpdateLocFrom);
    MapCommand(IDC_CALL_CLAS_FROM, EN_UPDATE, &CCallRangeDlg::OnUpdateClasFrom);
    MapCommand(IDC_CALL_LOC_TO, EN_UPDATE, &CCallRangeDlg::OnUpdateLocTo);
    MapCommand(IDC_CALL_CLAS_TO, EN_UPDATE, &CCallRangeDlg::OnUpdateClasTo);
    MapCommand(IDC_266_DATE_FROM, EN_UPDATE, &CShelfListRptDlg::OnUpdateDateFrom);
    MapCommand(IDC_266_DATE_TO, EN_UPDATE, &CShelfListRptDlg::OnUpdateDateTo);
    MapCommand(IDC_266_PRINT, BN_CLICKED, &CReportDlg::OnReport);

    AddView("LLOCATN", new CLLocatn);
    AddView("LNOTE", new CLNote);
    AddView("LPUBLISH", new CLPublish);
    // Two separate objects of one class, so that walking the copies of a location for BARCODE
    // doesn't move the position of the listing the report is stepping through.
    AddView(kShelfList, new CShelfListCopyView);
    AddView(kExtract, new CShelfListCopyView);
    AddView("PHYSICAL OVERFLOW", new CLOverFlw);
    AddView("PHYSICAL BIBRES", new CLBibres);
    AddView(kGmdTable, new CLGMD);
    AddView("PHYSICAL AUTCAT", new CLAutCat);
    AddView("PHYSICAL AUTHOR", new CLAuthor);
    AddView(kParts, new CMulOwner);
    AddView("PERIODICAL", new CPeriodTitle);
    m_pList = std::make_unique<CShelfListTempView>();
    m_pClass = std::make_unique<CShelfClassTempView>();
    m_cPrint.SetType(CPermission::RightPrint);
    // These point at members of this object, so they are valid only as long as the dialog is.
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CShelfListRptDlg::~CShelfListRptDlg()
{
    // The body runs before the unique_ptr members are destroyed, so both tables still exist here.
    // Each is closed before it is erased. The catch keeps a CQorException from leaving the
    // destructor, which would end the program.
    try
    {
        for (CTempView* pTable : {static_cast<CTempView*>(m_pList.get()), static_cast<CTempView*>(m_pClass.get())})
        {
            pTable->Close();
            (void)pTable->EraseTable(1);
        }
    }
    catch (const CQorException&)
    {
        // The temporary folder goes with the session in any case.
    }
}

CShelfListCopyView* CShelfListRptDlg::GetCopies(bool bExtract)
{
    // The cast gives null when the view is absent or of another class, so callers test the result
    // before use.
    return dynamic_cast<CShelfListCopyView*>(GetView(bExtract ? kExtract : kShelfList));
}

void CShelfListRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CCallRangeDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_266_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_266_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_266_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_266_GMD, m_cGmdList);
    DDX_Control(pDX, IDC_266_WITHPARTS, m_cWithParts);
    DDX_Control(pDX, IDC_266_DATE_FROM, m_cDateFrom);
    DDX_Control(pDX, IDC_266_DATE_TO, m_cDateTo);
    DDX_Control(pDX, IDC_266_REFNO_FROM, m_cRefnoFrom);
    DDX_Control(pDX, IDC_266_REFNO_TO, m_cRefnoTo);
    // Each choice becomes 0 for All, 1 for Range and -1 when neither button is set. The rest of
    // the class tests these three values, so a button added to a group would shift them.
    DDX_Radio(pDX, IDC_CALL_ALL, m_nCallChoice);
    DDX_Radio(pDX, IDC_266_REFNO_ALL, m_nRefnoChoice);
    DDX_Radio(pDX, IDC_266_DATE_ALL, m_nDateChoice);
}

int CShelfListRptDlg::InitDialog()
{
    const int nResult = CCallRangeDlg::InitDialog();
    // A zero from the base ends the set-up at once, before controls or views are touched.
    if (!nResult)
        return nResult;
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    // The registered views are the base's to open; the width is wanted now.
    (void)OpenViews();
    CDBViewOuter* pCopies = GetView(kShelfList);
    // The edits accept as many characters as the REFNO field is long. A listing that is missing or
    // not open gives 0.
    const int nWidth = pCopies && pCopies->IsOpen() ? pCopies->GetFieldLength("REFNO") : 0;
    m_cRefnoFrom.LimitText(nWidth);
    m_cRefnoTo.LimitText(nWidth);
    return nResult;
}

void CShelfListRptDlg::PostInitDialog()
{
    // The second table isn't tried when the first fails. A failure closes the dialog with result
    // 3, but the base's PostInitDialog still runs at the end in both cases.
    if (!m_pList->CreateTempTable() || !m_pClass->CreateTempTable())
    {
        MessageBoxA(CText(IDS_266_TABLEFAILED, true), CText(IDS_266_FILEOPEN, true), MB_OK | MB_ICONEXCLAMATION);
        EndDialog(3);
    }
    else
    {
        (void)OpenViews();
        m_cGmdList.ResetContent();
        // Rows are added in the order of the view, and PreReport later uses a row's index as the
        // record's distance from the top. The list box must therefore stay unsorted, and no record
        // may be left out here.
        if (CDBViewOuter* pGmd = GetView(kGmdTable); pGmd && pGmd->IsOpen())
            for (int bOn = pGmd->GoTop(); bOn; bOn = pGmd->Skip(1))
                m_cGmdList.AddString(pGmd->GetString("DESC", 1));
    }
    CCallRangeDlg::PostInitDialog();
}

void CShelfListRptDlg::Enable(int nID, bool bEnable)
{
    // An id without a window is passed over, so callers can list ids freely.
    if (CWnd* pWnd = GetDlgItem(nID))
        pWnd->EnableWindow(bEnable);
}

void CShelfListRptDlg::EnableAccessionRange(int bEnable)
{
    // The radio choice is read back first, because this runs straight from a click and
    // m_nRefnoChoice would still hold the old value. The group box follows bEnable alone; the
    // fields also need Range. With bEnable 1 and choice 0, the box is enabled and the edits are
    // not.
    UpdateData(TRUE);
    Enable(IDC_266_REFNO_GROUP, bEnable != 0);
    for (int nID : {IDC_266_REFNO_FROM_LABEL, IDC_266_REFNO_FROM, IDC_266_REFNO_TO_LABEL, IDC_266_REFNO_TO})
        Enable(nID, bEnable != 0 && m_nRefnoChoice == 1);
}

void CShelfListRptDlg::EnableDateRange(int bEnable)
{
    // Works as EnableAccessionRange does, with m_nDateChoice deciding about the four date fields.
    UpdateData(TRUE);
    Enable(IDC_266_DATE_GROUP, bEnable != 0);
    for (int nID : {IDC_266_DATE_FROM_LABEL, IDC_266_DATE_FROM, IDC_266_DATE_TO_LABEL, IDC_266_DATE_TO})
        Enable(nID, bEnable != 0 && m_nDateChoice == 1);
}

void CShelfListRptDlg::OnRefnoRange()
{
    // The edit must be enabled before it gets the focus, as a disabled window can't take keyboard
    // input.
    EnableAccessionRange(1);
    m_cRefnoFrom.SetFocus();
}

void CShelfListRptDlg::OnDateRange()
{
    EnableDateRange(1);
    m_cDateFrom.SetFocus();
}

void CShelfListRptDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    // The qualified call goes to CWnd's own EnableWindow and so passes by an override in the
    // combo's class.
    m_cReportCombo.CWnd::EnableWindow(b);
    for (int nID : {IDC_CALL_ALL, IDC_CALL_RANGE, IDC_266_GMD, IDC_266_WITHPARTS, IDC_266_DATE_ALL, IDC_266_DATE_RANGE,
                    IDC_266_REFNO_ALL, IDC_266_REFNO_RANGE})
        Enable(nID, b);
    // The three groups come after the radios and decide about their own fields, so switching the
    // dialog back on doesn't enable the edits of a group set to All.
    EnableCallNumber(bEnable);
    EnableDateRange(bEnable);
    EnableAccessionRange(bEnable);
    // Print can only be turned off here, or left as it is. One that is already disabled is not
    // enabled again, because that depends on the needs Check collects.
    if (m_cPrint.GetNative() && m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

// Works out whether each of the three groups is answered, then passes the result, together with
// the format's needs, to EnablePrint. For a group that is not answered, the ids given are the
// controls where the user can supply the answer.
void CShelfListRptDlg::Check()
{
    UpdateData(TRUE);
    bool bCall = m_nCallChoice == 0;
    // One filled edit out of the six is enough, so a call-number range may be open at either end.
    for (CEdit* pEdit : {&m_cLocFrom, &m_cClasFrom, &m_cSuffixFrom, &m_cLocTo, &m_cClasTo, &m_cSuffixTo})
        bCall = bCall || !EditText(*pEdit).IsEmpty();
    // Unlike call numbers, these two ranges are judged by From alone: a filled To with an empty
    // From doesn't meet the need.
    const bool bRefno = m_nRefnoChoice == 0 || !EditText(m_cRefnoFrom).IsEmpty();
    const bool bDate = m_nDateChoice == 0 || !EditText(m_cDateFrom).IsEmpty();
    // Nothing chosen in a group asks for the choice; Range for its From.
    CPrintNeeds needs = FormatNeeds();
    (void)needs.Need(bCall, m_nCallChoice == 1 ? std::vector<int>{IDC_CALL_LOC_FROM, IDC_CALL_CLAS_FROM, IDC_CALL_SUFFIX_FROM}
                                               : std::vector<int>{IDC_CALL_ALL, IDC_CALL_RANGE});
    (void)needs.Need(bDate, m_nDateChoice == 1 ? std::vector<int>{IDC_266_DATE_FROM}
                                               : std::vector<int>{IDC_266_DATE_ALL, IDC_266_DATE_RANGE});
    (void)needs.Need(bRefno, m_nRefnoChoice == 1 ? std::vector<int>{IDC_266_REFNO_FROM}
                                                 : std::vector<int>{IDC_266_REFNO_ALL, IDC_266_REFNO_RANGE});
    EnablePrint(m_cPrint, needs);
}

// Turns the inputs into settings of the two copy views, then tries the listing with GoTop. Only
// when a copy is found does the base prepare the run. The order matters: ends are completed first,
// GMD codes are collected before the filters are switched on, and the filters are on before the
// listing is tried.
bool CShelfListRptDlg::PreReport()
{
    // 1. The inputs, a missing end of a range taken from the other.
    UpdateData(TRUE);
    CDate dateFrom;
    CDate dateTo;
    (void)m_cDateFrom.GetWindowText(dateFrom);
    (void)m_cDateTo.GetWindowText(dateTo);
    if (!dateFrom.IsEmpty() && dateTo.IsEmpty())
    {
        // A single date gives a range of one day. It is also written to the control, because
        // Retrieve reads the controls for the criteria text and would otherwise print an empty
        // end.
        dateTo = dateFrom;
        m_cDateTo.SetWindowText(dateTo);
    }
    else if (dateFrom.IsEmpty() && !dateTo.IsEmpty())
    {
        dateFrom = dateTo;
        m_cDateFrom.SetWindowText(dateFrom);
    }
    CText strRefnoFrom = EditText(m_cRefnoFrom);
    CText strRefnoTo = EditText(m_cRefnoTo);
    if (!strRefnoFrom.IsEmpty() && strRefnoTo.IsEmpty())
    {
        // A single number works as a prefix: A12 alone becomes A12 to A12, and PassFilter then
        // accepts A12 as well as A123.
        strRefnoTo = strRefnoFrom;
        m_cRefnoTo.SetWindowText(strRefnoTo);
    }
    else if (strRefnoFrom.IsEmpty() && !strRefnoTo.IsEmpty())
    {
        strRefnoFrom = strRefnoTo;
        m_cRefnoFrom.SetWindowText(strRefnoFrom);
    }

    // 2. The views; the extract of a location has no range of its own.
    CDBViewOuter* pGmd = GetView(kGmdTable);
    CShelfListCopyView* pList = GetCopies(false);
    CShelfListCopyView* pExtract = GetCopies(true);
    if (!pGmd || !pList || !pExtract)
        return false;
    // Clears what an earlier run may have left on the extract. GetDBFile sets a location prefix on
    // it when BARCODE is asked for.
    pExtract->SetRestrictTo("", nullptr);
    pExtract->SetKeyPrefix(0, nullptr);

    // 3. The GMDs chosen, at most the first 50.
    m_vecGmdCodes.clear();
    m_strGmdCriteria.Empty();
    if (m_cGmdList.GetSelCount() > 0)
    {
        m_strGmdCriteria = CText(IDS_266_INCLUDINGGMD, true) + ": ";
        // The view is moved in step with the list box: nAt is the row it stands on, and each
        // selected row skips the difference. With rows 2 and 5 selected, the skips are 2 and then
        // 3; row 0 needs none. A failed skip ends the collection.
        int bOn = pGmd->GoTop();
        int nAt = 0;
        for (int i = 0; i < m_cGmdList.GetCount() && static_cast<int>(m_vecGmdCodes.size()) < kMaxGmds && bOn; ++i)
        {
            if (m_cGmdList.GetSel(i) <= 0)
                continue;
            if (i > nAt)
                bOn = pGmd->Skip(i - nAt);
            nAt = i;
            if (!bOn)
                break;
            // The code is read in two forms: this one is what PassFilter compares with a copy's
            // own code, read with the same second argument, and the next one goes into the printed
            // text.
            m_vecGmdCodes.push_back(pGmd->GetString("GMDCODE", 0));
            m_strGmdCriteria += pGmd->GetString("GMDCODE", 1) + ", ";
        }
        // Removes the last two characters, the comma and blank after the final code, or the colon
        // and blank when no code was collected.
        m_strGmdCriteria = m_strGmdCriteria.Left(m_strGmdCriteria.GetLength() - 2);
    }

    // 4.-9. Both copy views alike; the call-number range on the listing only.
    for (CShelfListCopyView* pView : {pList, pExtract})
        pView->m_pGmdCodes = &m_vecGmdCodes;
    if (m_nCallChoice != 0)
    {
        // The edits are read after this call, so a change it makes to them reaches both keys. Only
        // the high key is trimmed.
        PreReportCallNumber();
        const CText strLow = pList->Key(EditText(m_cLocFrom), EditText(m_cClasFrom), EditText(m_cSuffixFrom));
        const CText strHigh =
            pList->Key(EditText(m_cLocTo), EditText(m_cClasTo), EditText(m_cSuffixTo)).Trim();
        pList->SetRestrictTo(strLow, strHigh);
    }
    else
        pList->SetRestrictTo("", nullptr);
    for (CShelfListCopyView* pView : {pList, pExtract})
    {
        pView->m_bWithParts = m_cWithParts.GetCheck() == BST_CHECKED ? 1 : 0;
        // With All chosen, empty bounds are passed even if the edits still hold text from an
        // earlier Range, so that text can't restrict the report.
        if (m_nDateChoice != 0)
            pView->SetAccessionDates(dateFrom, dateTo);
        else
            pView->SetAccessionDates(CDate(), CDate());
        if (m_nRefnoChoice != 0)
            pView->SetAccessionNumbers(strRefnoFrom, strRefnoTo);
        else
            pView->SetAccessionNumbers("", "");
        // Must be the last setting, since SetFilterActive looks at the others to decide whether
        // the filter is needed at all.
        pView->SetFilterActive(1);
    }
    // Lets PassFilter see a cancel while the listing is searched, which can take long when few
    // copies pass.
    pList->SetAbortPtr(GetAbortPtr());

    // 10. A copy must qualify.
    if (pList->GoTop())
    {
        // The base prepares the run only after a copy was found, so an empty report ends with the
        // message below instead.
        if (!CCallRangeDlg::PreReport())
            return false;
        // Fixes the criteria text now, while the edits, the buttons and m_strGmdCriteria still
        // describe this run; Retrieve then gives the fixed answer until the run ends.
        FixRunAnswers({"CRITERIA"});
        return true;
    }
    MessageBoxA(CText(IDS_266_NOTHING, true), CText(IDS_266_REPORT, true), MB_OK | MB_ICONEXCLAMATION);
    pList->SetFilterActive(0);
    pList->SetRestrictTo("", nullptr);
    return false;
}

void CShelfListRptDlg::PostReport()
{
    // Reads all exchanged members first, so that writing them back changes only the three radio
    // choices. The value -1 leaves both buttons of a group clear.
    UpdateData(TRUE);
    m_nCallChoice = -1;
    m_nRefnoChoice = -1;
    m_nDateChoice = -1;
    UpdateData(FALSE);
    // The two date controls are cast because the elements of a braced list in a range for must all
    // have one type.
    for (CEdit* pEdit : {&m_cLocFrom, &m_cClasFrom, &m_cSuffixFrom, &m_cLocTo, &m_cClasTo, &m_cSuffixTo,
                         static_cast<CEdit*>(&m_cDateFrom), static_cast<CEdit*>(&m_cDateTo), &m_cRefnoFrom,
                         &m_cRefnoTo})
        pEdit->SetWindowText("");
    // An index of -1 removes the selection from the combo, so a format must be chosen again.
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    m_cWithParts.SetCheck(BST_UNCHECKED);
    OnAllCallRadio();
    // All was only the way to empty the range: no choice is made.
    m_cAllCall.SetCheck(BST_UNCHECKED);
    UpdateData(TRUE);
    // With the choices back at -1, these enable the group boxes and disable the range fields.
    EnableAccessionRange(1);
    EnableDateRange(1);
    if (CShelfListCopyView* pList = GetCopies(false))
    {
        // Undoes what the run put on the listing: its filter, its call-number range and the unique
        // setting a request for SHELFLIST_UNIQUE leaves behind.
        pList->SetFilterActive(0);
        pList->SetRestrictTo("", nullptr);
        pList->SetUnique(0);
    }
    CCallRangeDlg::PostReport();
}

// Answers a report's request for a table by name. The base is asked first; the names below are
// made from the listing. PARTITEM, BARCODE and PERIODICALS share m_pList under orders 1, 2 and 3,
// so each request replaces the rows of the one before and returns the same pointer. PARTITEM and
// BARCODE depend on the listing's current record, so it must stand on the wanted copy.
CDBViewOuter* CShelfListRptDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CCallRangeDlg::GetDBFile(pszName))
        return pView;
    CShelfListCopyView* pList = GetCopies(false);
    if (!pList)
        return nullptr;
    if (Is(pszName, "PARTITEM"))
    {
        // Asked for every copy listed, and most titles have no parts: the
        // table is emptied only when the last title's parts are in it.
        m_pList->SetOrderTo(1);
        EmptyList();
        if (CDBViewOuter* pParts = GetView(kParts))
        {
            // Limits the parts view to the title of the copy the listing stands on. The prefix is
            // taken off again after the loop, so that the view isn't left confined to one title.
            pParts->SetKeyPrefix(0, pList->GetString("BRLK", 0));
            for (int bOn = pParts->GoTop(); bOn; bOn = pParts->Skip(1))
            {
                if (!m_pList->AppendBlank())
                    break;
                // Set as soon as a row exists, before its fields are filled, so a fill that breaks
                // off is still cleared by the next request.
                m_bListHolds = true;
                m_pList->Replace("BRLK", pParts->GetString("OWNED", 1));
                m_pList->Replace("TITLE", pParts->GetString("OWNED_TITLE", 1));
                m_pList->ReplaceRecord();
            }
            pParts->SetKeyPrefix(0, nullptr);
        }
        // An empty table stands on no record already.
        if (m_bListHolds)
            (void)m_pList->GoTop();
        return m_pList.get();
    }
    if (Is(pszName, "SHELFLIST_UNIQUE"))
    {
        // No new table is made: the listing itself is returned, and the setting stays on it until
        // PostReport sets it back to 0.
        pList->SetUnique(3);
        return pList;
    }
    if (Is(pszName, "BARCODE"))
    {
        m_pList->SetOrderTo(2);
        EmptyList();
        if (CShelfListCopyView* pExtract = GetCopies(true))
        {
            // Collects the copies in the current copy's location. The extract has the same GMD,
            // parts, date and number limits as the listing but not its call-number range: with
            // classes 100 to 200 asked for, a copy in class 510 of that location is still
            // included.
            pExtract->SetKeyPrefix(0, pList->GetString("LOCATION", 0));
            for (int bOn = pExtract->GoTop(); bOn; bOn = pExtract->Skip(1))
            {
                if (!m_pList->AppendBlank())
                    break;
                m_bListHolds = true;
                m_pList->Replace("BRLK", pExtract->GetString("BRLK", 1));
                m_pList->Replace("TITLE", pExtract->GetString("ResBRLK->TITLE", 1));
                m_pList->Replace("BARCODE", pExtract->GetString("BARCODE", 1));
                m_pList->ReplaceRecord();
            }
            pExtract->SetKeyPrefix(0, nullptr);
        }
        return m_pList.get();
    }
    if (Is(pszName, "SHELFLIST_CLASSN_ORDER"))
    {
        m_pClass->SetOrderTo(1);
        // This table is used for nothing else, so it is emptied and refilled from scratch on each
        // request, and its rows survive requests that refill m_pList.
        m_pClass->Zap();
        m_pClass->ReIndex(-1, nullptr);
        // The walk moves the listing itself, so a caller that needs its former place must position
        // it again.
        for (int bOn = pList->GoTop(); bOn; bOn = pList->Skip(1))
        {
            if (!m_pClass->AppendBlank())
                break;
            m_pClass->Replace("BARCODE", pList->GetString("BARCODE", 1));
            m_pClass->Replace("DEWCLASS", pList->GetString("DEWCLASS", 1));
            m_pClass->Replace("DEWSUFFIX", pList->GetString("DEWSUFFIX", 1));
            m_pClass->ReplaceRecord();
        }
        return m_pClass.get();
    }
    if (Is(pszName, "PERIODICALS"))
    {
        m_pList->SetOrderTo(3);
        EmptyList();
        for (int bOn = pList->GoTop(); bOn; bOn = pList->Skip(1))
        {
            // Tested before a row is appended, so copies whose title has no periodical leave no
            // blank rows. This walk moves the listing too.
            const CText strTitle = pList->GetString("ResBRLK->PeriodBRLK->TITLE", 1);
            if (strTitle.IsEmpty())
                continue;
            if (!m_pList->AppendBlank())
                break;
            m_bListHolds = true;
            m_pList->Replace("BRLK", pList->GetString("BRLK", 1));
            m_pList->Replace("TITLE", strTitle);
            m_pList->Replace("BARCODE", pList->GetString("BARCODE", 1));
            m_pList->Replace("COPYDATE", pList->GetDate("FULLPDATE"));
            m_pList->ReplaceRecord();
        }
        return m_pList.get();
    }
    return nullptr;
}

void CShelfListRptDlg::EmptyList()
{
    // Zap and ReIndex are skipped when nothing was added since the last emptying, which saves work
    // when PARTITEM is asked for once per copy.
    if (!m_bListHolds)
        return;
    m_pList->Zap();
    m_pList->ReIndex(-1, nullptr);
    m_bListHolds = false;
}

CText CShelfListRptDlg::Retrieve(const char* pszName)
{
    // During a run, the answers as the report base fixed them.
    if (InRun())
        return CReportDlg::Retrieve(pszName);
    if (!pszName || CText(pszName) != "CRITERIA")
        return CCallRangeDlg::Retrieve(pszName);
    // Builds the criteria text from the controls, one line for each restriction in force; the
    // call-number line is there even when nothing restricts.
    CText str;
    if (m_cAllCall.GetCheck() == BST_CHECKED)
        str = CText(IDS_266_ALLCALL, true);
    else
    {
        // Trimming after each join avoids double blanks when a part is empty. With no location,
        // class 510 and suffix SMI, the steps give 510 and then 510 SMI; with location REF and no
        // class, REF SMI.
        const CText strStart = ((EditText(m_cLocFrom) + " " + EditText(m_cClasFrom)).AllTrim() + " " +
                                EditText(m_cSuffixFrom))
                                   .AllTrim();
        const CText strEnd =
            ((EditText(m_cLocTo) + " " + EditText(m_cClasTo)).AllTrim() + " " + EditText(m_cSuffixTo)).AllTrim();
        str = CText(IDS_266_CALLFROM, true) + " " + strStart + " " + CText(IDS_266_TO, true) + " " + strEnd;
    }
    // PreReport fills this text and empties it when no GMD is selected, so the line reflects the
    // last preparation, not the present selection.
    if (!m_strGmdCriteria.IsEmpty())
        str += "\n" + m_strGmdCriteria;
    if (m_cWithParts.GetCheck() == BST_CHECKED)
        str += "\n" + CText(IDS_266_WITHPARTS, true);
    // The test is for All not being checked, so the line also appears when neither button is. The
    // result of GetDlgItemAs is used without a test, so both All buttons must exist in the
    // template.
    if (GetDlgItemAs<CButton>(this, IDC_266_DATE_ALL)->GetCheck() != BST_CHECKED)
    {
        CDate from;
        CDate to;
        (void)m_cDateFrom.GetWindowText(from);
        (void)m_cDateTo.GetWindowText(to);
        str += "\n" + CText(IDS_266_ACCESSIONED, true) + " " + from.Export(-2) + " to " + to.Export(-2);
    }
    if (GetDlgItemAs<CButton>(this, IDC_266_REFNO_ALL)->GetCheck() != BST_CHECKED)
        str += "\n" + CText(IDS_266_ACCESSIONNUMBERS, true) + " " + EditText(m_cRefnoFrom) + " to " +
               EditText(m_cRefnoTo);
    return str;
}
