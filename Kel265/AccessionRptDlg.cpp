// The accession register dialog and its template.
#include "AccessionRptDlg.h"

#include "AccessionDateTable.h"
#include "AccessionRegisterView.h"
#include "Kel265Ids.h"

#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LLocatn.h"
#include "QORDB32/LOverFlw.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LPublish.h"
#include "VUMAX32/LSubhead.h"

#include <cstring>

namespace
{

// The three plain captions serve twice, as the text of a group box and as the pszGroup of the
// controls that belong to it. Using one constant for both keeps the two equal when a caption is
// reworded.
constexpr const char* kNumbers = "Accession numbers";
constexpr const char* kNumberRange = "Accession number range";
constexpr const char* kDates = "Accession dates";
constexpr const char* kDateRange = "Accession date range";
constexpr const char* kBarcodes = "Barcodes";
constexpr const char* kBarcodeRange = "Barcode range";

// The order of the radios matters. Each "All" carries WS_GROUP and is followed by its "Range", so
// DDX_Radio numbers them 0 and 1, and the next WS_GROUP ends the group. The From and To controls
// start disabled because no radio is chosen at first, and Print starts disabled until Check finds
// the choices complete. The limit of 14 characters equals the width of BARCODE and REFNO in the
// date table.
const DLGITEM s_aItems26501[] = {
    {.nID = IDC_265_FORMAT_TIP, .nKind = DLG_STATIC, .pszText = "{Tip}", .pszTip = "Select a report format", .dwStyle = CTS_HIDDEN},
    {.nID = IDC_265_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .dwStyle = CBS_DROPDOWNLIST | CBS_SORT},
    {.nID = IDC_265_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDC_265_NUMBER_BOX, .nKind = DLG_GROUPBOX, .pszText = kNumbers},
    {.nID = IDC_265_NUMBER_ALL, .nKind = DLG_RADIO, .pszText = "All", .pszTip = "Do NOT limit the report by accession number",
     .dwStyle = WS_GROUP, .pszGroup = kNumbers},
    {.nID = IDC_265_NUMBER_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszTip = "Limit the report by accession number",
     .pszGroup = kNumbers},
    {.nID = IDC_265_NUMBER_RANGE_BOX, .nKind = DLG_GROUPBOX, .pszText = kNumberRange, .dwStyle = WS_DISABLED | CTS_HIDDEN},
    {.nID = IDC_265_NUMBER_FROM_LABEL, .nKind = DLG_STATIC,
     .pszText = "From", .pszTip = "Limit the report by accession number - start of alphanumeric range", .dwStyle = WS_DISABLED,
     .pszGroup = kNumbers},
    {.nID = IDC_265_NUMBER_FROM, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED, .pszGroup = kNumbers,
     .nLimit = 14},
    {.nID = IDC_265_NUMBER_TO_LABEL, .nKind = DLG_STATIC,
     .pszText = "To", .pszTip = "Limit the report by accession number - end of alphanumeric range", .dwStyle = WS_DISABLED,
     .pszGroup = kNumbers},
    {.nID = IDC_265_NUMBER_TO, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED, .pszGroup = kNumbers,
     .nLimit = 14},
    {.nID = IDC_265_DATE_BOX, .nKind = DLG_GROUPBOX, .pszText = kDates},
    {.nID = IDC_265_DATE_ALL, .nKind = DLG_RADIO, .pszText = "All", .pszTip = "Do NOT limit the report by accession date",
     .dwStyle = WS_GROUP, .pszGroup = kDates},
    {.nID = IDC_265_DATE_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszTip = "Limit the report by accession date",
     .pszGroup = kDates},
    {.nID = IDC_265_DATE_RANGE_BOX, .nKind = DLG_GROUPBOX, .pszText = kDateRange, .dwStyle = WS_DISABLED | CTS_HIDDEN},
    {.nID = IDC_265_DATE_FROM_LABEL, .nKind = DLG_STATIC,
     .pszText = "From", .pszTip = "Limit the report by accession date - start of date range", .dwStyle = WS_DISABLED,
     .pszGroup = kDates},
    {.nID = IDC_265_DATE_FROM, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED, .pszGroup = kDates},
    {.nID = IDC_265_DATE_TO_LABEL, .nKind = DLG_STATIC,
     .pszText = "To", .pszTip = "Limit the report by accession date - end of date range", .dwStyle = WS_DISABLED,
     .pszGroup = kDates},
    {.nID = IDC_265_DATE_TO, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED, .pszGroup = kDates},
    {.nID = IDC_265_BARCODE_BOX, .nKind = DLG_GROUPBOX, .pszText = kBarcodes},
    {.nID = IDC_265_BARCODE_ALL, .nKind = DLG_RADIO, .pszText = "All", .pszTip = "Do NOT limit the report by Barcode",
     .dwStyle = WS_GROUP, .pszGroup = kBarcodes},
    {.nID = IDC_265_BARCODE_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszTip = "Limit the report by Barcode",
     .pszGroup = kBarcodes},
    {.nID = IDC_265_BARCODE_RANGE_BOX, .nKind = DLG_GROUPBOX, .pszText = kBarcodeRange, .dwStyle = WS_DISABLED | CTS_HIDDEN},
    {.nID = IDC_265_BARCODE_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .dwStyle = WS_DISABLED,
     .pszGroup = kBarcodes},
    {.nID = IDC_265_BARCODE_FROM, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED, .pszGroup = kBarcodes,
     .nLimit = 14},
    {.nID = IDC_265_BARCODE_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .dwStyle = WS_DISABLED,
     .pszGroup = kBarcodes},
    {.nID = IDC_265_BARCODE_TO, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE | WS_DISABLED, .pszGroup = kBarcodes,
     .nLimit = 14},
    {.nID = IDC_265_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Print: Output report now",
     .dwStyle = BS_DEFPUSHBUTTON | BS_ICON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    {.nID = IDC_265_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
// A static object, used for what its constructor does: it ties the item list and the window title
// to IDD_ACCESSION, the id that the dialog's constructor passes to its base class.
const CDlgTemplateReg s_reg26501(IDD_ACCESSION, "Accession Register: Reports: Kel", s_aItems26501);

} // namespace

CAccessionRptDlg::CAccessionRptDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_ACCESSION, pParent, kAccessionPrefix, "", 1, pPermission)
{
    MapCommand(IDC_265_NUMBER_ALL, BN_CLICKED, &CAccessionRptDlg::OnNumberAll);
    MapCommand(IDC_265_NUMBER_RANGE, BN_CLICKED, &CAccessionRptDlg::OnNumberRange);
    MapCommand(IDC_265_DATE_ALL, BN_CLICKED, &CAccessionRptDlg::OnDateAll);
    MapCommand(IDC_265_DATE_RANGE, BN_CLICKED, &CAccessionRptDlg::OnDateRange);
    MapCommand(IDC_265_BARCODE_ALL, BN_CLICKED, &CAccessionRptDlg::OnBarcodeAll);
    MapCommand(IDC_265_BARCODE_RANGE, BN_CLICKED, &CAccessionRptDlg::OnBarcodeRange);
    // The date fields report each edit through EN_UPDATE, so that changes made while typing are
    // noticed, not just those present when the field is left.
    MapCommand(IDC_265_DATE_FROM, EN_UPDATE, &CAccessionRptDlg::OnUpdateDateFrom);
    MapCommand(IDC_265_DATE_TO, EN_UPDATE, &CAccessionRptDlg::OnUpdateDateTo);
    MapCommand(IDC_265_PRINT, BN_CLICKED, &CReportDlg::OnReport);

    AddView("LLOCATN", new CLLocatn);
    // Register() finds this view again by the same alias and casts it to this class, so the alias
    // and the class have to change together.
    AddView(kAccessionAlias, new CAccessionRegisterView);
    AddView("PHYSICAL OVERFLOW", new CLOverFlw);
    AddView("PHYSICAL BIBRES", new CLBibres);
    AddView("PHYSICAL GMD", new CLGMD);
    AddView("PHYSICAL AUTCAT", new CLAutCat);
    AddView("PHYSICAL AUTHOR", new CLAuthor);
    AddView("PHYSICAL SUBHEAD", new CLSubhead);
    AddView("PHYSICAL SUBCAT", new CLSubCat);
    AddView("PHYSICAL PUBLISH", new CLPublish);
    m_cPrint.SetType(CPermission::RightPrint);
    // The base class works with the format list and the animation through these pointers. They
    // point at members of this dialog, which DoDataExchange attaches to their windows.
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CAccessionRptDlg::~CAccessionRptDlg()
{
    // PostReport normally removes the table. This covers a dialog destroyed while one is still
    // held, so that no temporary file stays on disk. The table is closed before its files are
    // erased.
    if (m_pDateTable)
    {
        m_pDateTable->Close();
        (void)m_pDateTable->EraseTable(1);
    }
}

void CAccessionRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_265_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_265_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_265_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_265_DATE_FROM, m_cDateFrom);
    DDX_Control(pDX, IDC_265_DATE_TO, m_cDateTo);
    // Each radio value is 0 for All, 1 for Range and -1 when neither is chosen. Check and
    // PreReport rely on these numbers.
    DDX_Radio(pDX, IDC_265_NUMBER_ALL, m_nNumbers);
    DDX_Radio(pDX, IDC_265_DATE_ALL, m_nDates);
    DDX_Radio(pDX, IDC_265_BARCODE_ALL, m_nBarcodes);
}

int CAccessionRptDlg::InitDialog()
{
    const int nResult = CReportDlg::InitDialog();
    // The icon is sent after the base class has initialised the dialog, since the message needs
    // m_cPrint to be attached to its window.
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    return nResult;
}

CText CAccessionRptDlg::ItemText(int nID)
{
    return GetDlgItemText(nID);
}

bool CAccessionRptDlg::IsChecked(int nID) { return IsDlgButtonChecked(nID) == BST_CHECKED; }

// An id with no control in the dialog is passed over, so a list may be applied whole.
void CAccessionRptDlg::EnableIds(std::initializer_list<int> ids, bool b)
{
    for (int nID : ids)
        if (CWnd* pWnd = GetDlgItem(nID))
            pWnd->EnableWindow(b);
}

void CAccessionRptDlg::EnableNumberRange(bool b)
{
    EnableIds({IDC_265_NUMBER_RANGE_BOX, IDC_265_NUMBER_FROM_LABEL, IDC_265_NUMBER_FROM, IDC_265_NUMBER_TO_LABEL,
               IDC_265_NUMBER_TO},
              b);
}

void CAccessionRptDlg::EnableDateRange(bool b)
{
    EnableIds({IDC_265_DATE_RANGE_BOX, IDC_265_DATE_FROM_LABEL, IDC_265_DATE_FROM, IDC_265_DATE_TO_LABEL,
               IDC_265_DATE_TO},
              b);
}

void CAccessionRptDlg::EnableBarcodeRange(bool b)
{
    EnableIds({IDC_265_BARCODE_RANGE_BOX, IDC_265_BARCODE_FROM_LABEL, IDC_265_BARCODE_FROM,
               IDC_265_BARCODE_TO_LABEL, IDC_265_BARCODE_TO},
              b);
}

void CAccessionRptDlg::OnNumberRange()
{
    // The fields are enabled before the focus moves, because a disabled window cannot take the
    // keyboard focus. OnDateRange and OnBarcodeRange keep the same order.
    EnableNumberRange(true);
    GetDlgItem(IDC_265_NUMBER_FROM)->SetFocus();
}

void CAccessionRptDlg::OnDateRange()
{
    EnableDateRange(true);
    GetDlgItem(IDC_265_DATE_FROM)->SetFocus();
}

void CAccessionRptDlg::OnBarcodeRange()
{
    EnableBarcodeRange(true);
    GetDlgItem(IDC_265_BARCODE_FROM)->SetFocus();
}

// Enabling the dialog again must not open fields the user has not asked for: the From and To
// fields come back only where their Range radio is checked. With dates on All, for example, a call
// with 1 enables the date radios but leaves both date fields disabled. The range labels and boxes
// keep the state they had.
void CAccessionRptDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    m_cReportCombo.CWnd::EnableWindow(b);
    EnableIds({IDC_265_NUMBER_ALL, IDC_265_NUMBER_RANGE, IDC_265_DATE_ALL, IDC_265_DATE_RANGE, IDC_265_BARCODE_ALL,
               IDC_265_BARCODE_RANGE},
              b);
    EnableIds({IDC_265_NUMBER_FROM, IDC_265_NUMBER_TO}, b && IsChecked(IDC_265_NUMBER_RANGE));
    EnableIds({IDC_265_DATE_FROM, IDC_265_DATE_TO}, b && IsChecked(IDC_265_DATE_RANGE));
    EnableIds({IDC_265_BARCODE_FROM, IDC_265_BARCODE_TO}, b && IsChecked(IDC_265_BARCODE_RANGE));
    // Print follows the busy flag and not bEnable, so it stays off during a run even if the other
    // controls are enabled.
    m_cPrint.Enable(!m_bBusy);
}

// Works out whether Print may be used. Numbers and dates each need All, or a From value; To may
// stay empty, as PreReport fills it in. With Range chosen and From empty, the need points at the
// From field. Barcodes add no need, because an empty barcode range simply leaves that filter off.
void CAccessionRptDlg::Check()
{
    // Brings the radio values up to date first; the tests below read the members, not the buttons.
    UpdateData(TRUE);
    // A group with no radio chosen counts as a range; its tip asks for the
    // choice, as its From is disabled until Range is chosen.
    CPrintNeeds needs = FormatNeeds();
    (void)needs.Need(m_nNumbers == 0 || !ItemText(IDC_265_NUMBER_FROM).IsEmpty(),
                     m_nNumbers == 1 ? std::vector<int>{IDC_265_NUMBER_FROM}
                                     : std::vector<int>{IDC_265_NUMBER_ALL, IDC_265_NUMBER_RANGE});
    (void)needs.Need(m_nDates == 0 || !ItemText(IDC_265_DATE_FROM).IsEmpty(),
                     m_nDates == 1 ? std::vector<int>{IDC_265_DATE_FROM}
                                   : std::vector<int>{IDC_265_DATE_ALL, IDC_265_DATE_RANGE});
    EnablePrint(m_cPrint, needs);
}

// Null when the alias has no view or the view is of another class, so each caller tests the
// result.
CAccessionRegisterView* CAccessionRptDlg::Register()
{
    return dynamic_cast<CAccessionRegisterView*>(GetView(kAccessionAlias));
}

// An empty key stands for no restriction, the same call PreReport makes when all accession numbers
// are wanted.
void CAccessionRptDlg::LiftRestriction()
{
    if (CAccessionRegisterView* pView = Register())
        pView->SetRestrictTo(pView->Key(""));
}

// Turns the choices into limits on the register view, then moves to the first copy to learn
// whether there is anything to print. False stops the run. The limits must all be in place before
// GoTop, since its result decides between printing and the "nothing" message.
bool CAccessionRptDlg::PreReport()
{
    UpdateData(TRUE);
    CAccessionRegisterView* pView = Register();
    if (!pView)
        return false;
    // Anything but All is handled as a range, an unchosen group (-1) included.
    if (m_nNumbers != 0)
    {
        const CText strFrom = ItemText(IDC_265_NUMBER_FROM);
        CText strTo = ItemText(IDC_265_NUMBER_TO);
        // An empty To means a single number: From "A100" alone becomes A100 to A100. The value is
        // also written into the field, because Retrieve builds the printed criteria from the
        // controls and would otherwise show an open end.
        if (strTo.IsEmpty())
        {
            strTo = strFrom;
            SetDlgItemText(IDC_265_NUMBER_TO, strTo);
        }
        pView->SetRestrictTo(pView->Key(strFrom), pView->Key(strTo));
    }
    else
        pView->SetRestrictTo(pView->Key(""));
    if (m_nDates != 0)
    {
        CDate from, to;
        (void)m_cDateFrom.GetWindowText(from);
        (void)m_cDateTo.GetWindowText(to);
        // The same rule for dates: a lone From of 5 March limits the report to that one day, and
        // the field shows it.
        if (to.IsEmpty())
        {
            to = from;
            m_cDateTo.SetWindowText(to);
        }
        (void)pView->SetDates(from, to);
        // Has to follow SetDates, which decides whether the range is usable. If From is empty, the
        // range stays off despite the true.
        pView->SetDateRange(true);
    }
    else
        pView->SetDateRange(false);
    // Reads the button itself. With neither radio chosen the range branch runs, and
    // SetBarcodeRange then refuses the empty bounds.
    if (IsChecked(IDC_265_BARCODE_ALL))
        (void)pView->SetBarcodeRange(false);
    else
    {
        const CText strFrom = ItemText(IDC_265_BARCODE_FROM);
        CText strTo = ItemText(IDC_265_BARCODE_TO);
        if (strTo.IsEmpty())
        {
            strTo = strFrom;
            SetDlgItemText(IDC_265_BARCODE_TO, strTo);
        }
        // Stored before the range is switched on, as SetBarcodeRange looks at the stored bounds.
        pView->SetBarcodes(strFrom, strTo);
        (void)pView->SetBarcodeRange(true);
    }
    // Given to the view before GoTop, so that a long search for the first matching copy can
    // already be aborted.
    pView->SetAbortPtr(GetAbortPtr());
    // Titles are remembered for this run only (AccessionRegisterView.h).
    pView->RememberTitles(true);
    if (pView->GoTop())
    {
        if (CReportDlg::PreReport())
            return true;
        // The base class has refused the run, so the remembered titles are dropped here.
        pView->RememberTitles(false);
        return false;
    }
    // No copy matches: the titles and the number restriction are undone before returning, and the
    // user's entries stay in the dialog to be corrected.
    pView->RememberTitles(false);
    MessageBoxA(CText(IDS_265_NOTHING, true), CText(IDS_265_REPORT, true), MB_OK | MB_ICONEXCLAMATION);
    LiftRestriction();
    return false;
}

// Returns the dialog and the register view to their state before any choice, so that nothing from
// this run limits the next one.
void CAccessionRptDlg::PostReport()
{
    // Loads the other exchanged values from the controls first, so that writing back below changes
    // only the radios.
    UpdateData(TRUE);
    // DDX_Radio clears every button of a group when its value is -1.
    m_nNumbers = m_nDates = m_nBarcodes = -1;
    UpdateData(FALSE);
    // These texts are not part of the data exchange, so they are emptied one by one.
    for (int nID : {IDC_265_NUMBER_FROM, IDC_265_NUMBER_TO, IDC_265_BARCODE_FROM, IDC_265_BARCODE_TO})
        SetDlgItemText(nID, "");
    m_cDateFrom.SetWindowText(CDate());
    m_cDateTo.SetWindowText(CDate());
    // An index of -1 removes the selection from the format list.
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    EnableNumberRange(false);
    EnableDateRange(false);
    EnableBarcodeRange(false);
    LiftRestriction();
    if (CAccessionRegisterView* pView = Register())
    {
        (void)pView->SetDates(CDate(), CDate());
        // The empty dates just stored also mark the range as unusable, so it cannot come on again
        // until SetDates gets a From date.
        pView->SetDateRange(false);
        (void)pView->SetBarcodeRange(false);
        pView->RememberTitles(false);
    }
    if (m_pDateTable)
    {
        m_pDateTable->Close();
        (void)m_pDateTable->EraseTable(1);
        // Letting go of the table makes the next run build its own. If it were kept, GetDBFile
        // would hand out copies chosen by the old limits.
        m_pDateTable.reset();
    }
    CReportDlg::PostReport();
}

// Copies the register view's current selection into a new temporary table. It must run after
// PreReport has set the limits, as it takes whatever the view lets through. It also moves the
// view's current record. The dialog owns the result; callers borrow the pointer, which is good
// until PostReport or the destructor.
CAccessionDateTable* CAccessionRptDlg::BuildDateTable()
{
    CAccessionRegisterView* pView = Register();
    if (!pView)
        return nullptr;
    auto pTable = std::make_unique<CAccessionDateTable>();
    if (!pTable->CreateDateTable())
    {
        // Creation may fail after the table file exists, for example at the index, so the partial
        // files are removed before giving up.
        pTable->Close();
        (void)pTable->EraseTable(1);
        return nullptr;
    }
    // GoTop and Skip return zero when there is no further copy, so an empty selection gives an
    // empty table, not a null result.
    for (int bOn = pView->GoTop(); bOn; bOn = pView->Skip(1))
    {
        if (!pTable->AppendBlank())
            break;
        // Only the three index fields are copied. The barcode is also what the table's
        // "CopyBarcode->" names use to find the full copy record.
        pTable->Replace("BARCODE", pView->GetString("BARCODE", 1));
        pTable->Replace("RECEIVED", pView->GetDate("RECEIVED"));
        pTable->Replace("REFNO", pView->GetString("REFNO", 1));
        pTable->ReplaceRecord();
    }
    // The rows were added in the register's accession-number order; index 1 makes the layout read
    // them by date.
    pTable->SetOrderTo(1);
    m_pDateTable = std::move(pTable);
    return m_pDateTable.get();
}

// The base class is asked first, so views added in the constructor are found there. The date table
// is built only when a layout names its alias, which must match in case, so other layouts do not
// pay for the copying.
CDBViewOuter* CAccessionRptDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CReportDlg::GetDBFile(pszName))
        return pView;
    if (!pszName || std::strcmp(pszName, kAccessionDateAlias) != 0)
        return nullptr;
    // A second request in the same run gets the table already built.
    if (m_pDateTable)
        return m_pDateTable.get();
    return BuildDateTable();
}

// Composes the "CRITERIA" text from the controls as they stand, so it has to be read before
// PostReport clears them. Every other name goes to the base class.
CText CAccessionRptDlg::Retrieve(const char* pszName)
{
    if (!pszName || std::strcmp(pszName, "CRITERIA") != 0)
        return CReportDlg::Retrieve(pszName);
    CText str;
    // The number line is always present. Dates and barcodes add a line each unless All is checked:
    // all numbers, a date range and all barcodes give two lines.
    if (IsChecked(IDC_265_NUMBER_ALL))
        str = CText(IDS_265_ALL_NUMBERS, true);
    else
        str = CText(IDS_265_NUMBERS_FROM, true) + " " + ItemText(IDC_265_NUMBER_FROM) + " " + CText(IDS_265_TO, true) +
              " " + ItemText(IDC_265_NUMBER_TO);
    if (!IsChecked(IDC_265_DATE_ALL))
        str += "\n" + CText(IDS_265_ACCESSIONED_FROM, true) + " " + ItemText(IDC_265_DATE_FROM) + " To " +
               ItemText(IDC_265_DATE_TO);
    if (!IsChecked(IDC_265_BARCODE_ALL))
        str += "\n" + CText(IDS_265_BARCODES_FROM, true) + " " + ItemText(IDC_265_BARCODE_FROM) + " To " +
               ItemText(IDC_265_BARCODE_TO);
    return str;
}
