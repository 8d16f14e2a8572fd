// The subscription ordering report dialog and its template.
#include "PerSubscriptionOrderDlg.h"

#include "Kel215Ids.h"
#include "OrderIssueSchedule.h"
#include "SubOrderSuppView.h"
#include "SubOrderView.h"
#include "SubRenewalView.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "QORDB32/Icon.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LIssues.h"
#include "VUMAX32/LOrdhist.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPersub.h"
#include "VUMAX32/LPervar.h"
#include "VUMAX32/LSubdis.h"
#include "VUMAX32/LSupplr.h"
#include "VUMAX32/Operator.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <strings.h>

namespace
{

// Runs the subscription ordering dialog: it lists subscriptions due for renewal, prints orders for
// them and then renews them in the database. OnGenerate fills the list, and PreReport copies the
// rows into an order table that GetDBFile and Retrieve serve to the report by name. After
// printing, PostReport validates the rows and, on a Yes, has ProcessSubscriptions renew them one
// by one and write the order history. The list is the shared state: its first column holds code
// and number at fixed positions, and the later steps cut their keys from that text.
constexpr const char* kSupplierGroup = "Supplier";
// How long a renewal waits for another desk's hold on the issues' numbering.
constexpr unsigned kIssuesLockWaitMs = 200;
constexpr const char* kDateGroup = "Renewal date";
constexpr const char* kTypeGroup = "Periodical Type";

// Each group constant is both the caption of its box and the pszGroup of the controls inside, so
// the two cannot drift apart. WS_GROUP on the first radio button starts a new set of exclusive
// choices. Generate, Print and the list buttons start disabled until Check finds their needs met.
const DLGITEM s_aItems21501[] = {
    {.nID = IDC_215_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format",
     .pszTip = "Select the report format to print", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the report is printed",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_215_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nKind = DLG_GROUPBOX, .pszText = kSupplierGroup},
    {.nID = IDC_215_ALL_SUPPLIERS, .nKind = DLG_RADIO, .pszText = "All Suppliers", .pszTip = "Include all suppliers",
     .dwStyle = WS_GROUP, .pszGroup = kSupplierGroup},
    {.nID = IDC_215_ONE_SUPPLIER, .nKind = DLG_RADIO, .pszText = "One Supplier",
     .pszTip = "Only include subscriptions for the selected supplier", .pszGroup = kSupplierGroup},
    {.nID = IDC_215_SUPPLIER, .nKind = DLG_EDIT, .pszTip = "Supplier to restrict by", .dwStyle = ES_UPPERCASE,
     .pszGroup = kSupplierGroup},
    {.nID = IDC_215_SEARCH, .nKind = DLG_BUTTON, .pszText = "Search",
     .pszTip = "Search for a supplier to restrict by", .dwStyle = BS_ICON, .pszGroup = kSupplierGroup},
    {.nKind = DLG_GROUPBOX, .pszText = kDateGroup},
    {.nID = IDC_215_ORDER_BY, .nKind = DLG_CHECK, .pszText = "Order By",
     .pszTip = "Exclude subscriptions that do not meet the date range", .pszGroup = kDateGroup},
    {.nKind = DLG_STATIC,
     .pszText = "From\nThe renewal due date that a subscription must be after to be included", .pszGroup = kDateGroup},
    {.nID = IDC_215_DATE_FROM, .nKind = DLG_DATEEDIT, .pszGroup = kDateGroup},
    {.nKind = DLG_STATIC, .pszText = "To\nThe renewal due date that a subscription must be before to be included",
     .pszGroup = kDateGroup},
    {.nID = IDC_215_DATE_TO, .nKind = DLG_DATEEDIT, .pszGroup = kDateGroup},
    {.nID = IDC_215_TYPE_GROUP, .nKind = DLG_GROUPBOX, .pszText = kTypeGroup},
    {.nID = IDC_215_ALL_TYPES, .nKind = DLG_RADIO, .pszText = "All Periodicals",
     .pszTip = "Include all Periodical types", .dwStyle = WS_GROUP, .pszGroup = kTypeGroup},
    {.nID = IDC_215_MAGAZINES, .nKind = DLG_RADIO, .pszText = "Magazines Only", .pszTip = "Include Magazines only",
     .pszGroup = kTypeGroup},
    {.nID = IDC_215_NEWSPAPERS, .nKind = DLG_RADIO, .pszText = "Newspaper Only",
     .pszTip = "Include Newspapers only", .pszGroup = kTypeGroup},
    {.nID = IDC_215_GENERATE, .nKind = DLG_BUTTON, .pszText = "Generate", .pszTip = "Generate subscription list",
     .dwStyle = WS_DISABLED},
    {.nID = IDC_215_LIST, .nKind = DLG_LISTVIEW, .pszTip = "List of subscriptions"},
    {.nID = IDC_215_DELETE, .nKind = DLG_BUTTON, .pszText = "Delete",
     .pszTip = "Delete the selected subscriptions from the list", .dwStyle = BS_ICON | WS_DISABLED},
    {.nID = IDC_215_SELECT_ALL, .nKind = DLG_BUTTON, .pszText = "Select All",
     .pszTip = "Select all of the subscriptions", .dwStyle = BS_ICON | WS_DISABLED},
    {.nID = IDC_215_INVERT, .nKind = DLG_BUTTON, .pszText = "Invert", .pszTip = "Invert the selections",
     .dwStyle = BS_ICON | WS_DISABLED},
    {.nID = IDC_215_DESCRIPTIONS, .nKind = DLG_LISTBOX, .dwStyle = CTS_HIDDEN | WS_DISABLED},
    {.nID = IDC_215_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Print",
     .dwStyle = BS_ICON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Cancel"},
    {.nID = IDC_215_HELP, .nKind = DLG_BUTTON, .pszText = "Help", .pszTip = "Help"},
};
// A static object, so the template is registered under IDD_PERSUBORDER during static
// initialisation, before the constructor passes that id to CReportDlg.
const CDlgTemplateReg s_reg21501(IDD_PERSUBORDER, "Order Subscriptions: Reports: Periodicals: Kel", s_aItems21501);

// Three views of one class, each with its own position among the suppliers. PreReport and
// PostReport switch their filters together, while GetDBFile and Retrieve pair each alias with its
// own report names.
const char* const kSupplierAliases[] = {"SUPPCODE", "SUPPCODE_DEL", "SUPPCODE_FIN"};

// Sums of money in the report: rounded to cents, two decimals.
CText Money(double dSum)
{
    // Rounds at the cent before formatting: 12.346 becomes 1234.6, then 1235, and prints as
    // "12.35".
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.2f", std::round(dSum * 100.0) / 100.0);
    return CText(sz);
}

// The comparers of one list column; the index in kSortColumns is the column number. OnSortColumn
// tells the current direction by comparing these pointers, so the two of a pair must differ.
struct SSortColumn
{
    PFNLVCOMPARE pfnAsc;
    PFNLVCOMPARE pfnDesc;
};
// Column 3 keeps the date comparison of the other date columns; its texts
// are no dates and compare equal.
const SSortColumn kSortColumns[] = {
    {ListCtrlColumn0Asc, ListCtrlColumn0Desc},         {ListCtrlColumn1Asc, ListCtrlColumn1Desc},
    {ListCtrlColumn2Asc, ListCtrlColumn2Desc},         {ListCtrlColumn3DateAsc, ListCtrlColumn3DateDesc},
    {ListCtrlColumn4DateAsc, ListCtrlColumn4DateDesc}, {ListCtrlColumn5DateAsc, ListCtrlColumn5DateDesc},
};

} // namespace

// Connects the controls, registers the report's views under the aliases that GetView is later
// asked for, and creates the working views owned by the dialog. The static casts on GetView
// results elsewhere rely on the classes registered here, so an alias and its class must change
// together with those casts.
CPerSubscriptionOrderDlg::CPerSubscriptionOrderDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_PERSUBORDER, pParent, kSubOrderPrefix, "", 1, pPermission)
{
    // Print goes straight to the base class; this dialog adds its own work in PreReport and
    // PostReport.
    MapCommand(IDC_215_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_215_GENERATE, BN_CLICKED, &CPerSubscriptionOrderDlg::OnGenerate);
    MapCommand(IDC_215_ALL_SUPPLIERS, BN_CLICKED, &CPerSubscriptionOrderDlg::OnAllSuppliers);
    MapCommand(IDC_215_ONE_SUPPLIER, BN_CLICKED, &CPerSubscriptionOrderDlg::OnOneSupplier);
    MapCommand(IDC_215_ORDER_BY, BN_CLICKED, &CPerSubscriptionOrderDlg::OnOrderBy);
    MapCommand(IDC_215_DELETE, BN_CLICKED, &CPerSubscriptionOrderDlg::OnDelete);
    MapCommand(IDC_215_SELECT_ALL, BN_CLICKED, &CPerSubscriptionOrderDlg::OnSelectAll);
    MapCommand(IDC_215_INVERT, BN_CLICKED, &CPerSubscriptionOrderDlg::OnInvert);
    MapCommand(IDC_215_SUPPLIER, EN_UPDATE, &CPerSubscriptionOrderDlg::OnUpdateSupplier);
    MapCommand(IDC_215_SEARCH, BN_CLICKED, &CPerSubscriptionOrderDlg::OnSearchSupplier);
    MapCommand(IDC_215_DATE_FROM, EN_UPDATE, &CPerSubscriptionOrderDlg::OnUpdateDateFrom);
    MapCommand(IDC_215_DATE_TO, EN_UPDATE, &CPerSubscriptionOrderDlg::OnUpdateDateTo);
    MapMessage(WM_NOTIFY, &CPerSubscriptionOrderDlg::OnNotify);

    for (const char* pszAlias : kSupplierAliases)
        AddView(pszAlias, new CSubOrderSuppView);
    AddView("SUPPCODE_SUP", new CSuppCode);
    AddView("SUPPNAME", new CSuppName);
    AddView("LPERIOD", new CLPeriod);
    AddView("LOVERFLW", new CLOverFlw);
    AddView(kRenewalAlias, new CSubRenewalView);
    AddView("PERIODITEMCODE", new CPeriodItemCode);
    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;

    // Two views of the order table: the first is filled and hands the lines to the report, the
    // second goes to the supplier views in PreReport. Separate views keep separate positions, so
    // reading through one does not move the other.
    m_pOrderView = std::make_unique<CSubOrderView>();
    m_pOrderView2 = std::make_unique<CSubOrderView>();
    m_pPersub = std::make_unique<CLPersub>();
    m_pPeriod = std::make_unique<CPeriodCode>();
    m_pPervar = std::make_unique<CLPervar>();
    m_pIssues = std::make_unique<CLIssues>();
    m_pSubdis = std::make_unique<CLSubdis>();
    m_pFineled = std::make_unique<CLFineled>();
    m_pOrdhist = std::make_unique<CLOrdhist>();
}

// Closes both views of the order table before erasing it, and erases only if the main view was
// open, which covers a dialog whose table could not be created. The catch is needed because an
// exception leaving a destructor ends the program.
CPerSubscriptionOrderDlg::~CPerSubscriptionOrderDlg()
{
    try
    {
        m_pOrderView2->Close();
        if (m_pOrderView->IsOpen())
        {
            m_pOrderView->Close();
            (void)m_pOrderView->EraseTable(1);
        }
    }
    catch (const CQorException&)
    {
    }
}

// Tests the single bit 0x200 of the current build: 0x201 gives true, 0x100 gives false. The answer
// sets the first supplier choice, shows or hides the periodical types and names the second key
// part in SumLines.
bool CPerSubscriptionOrderDlg::IsOrderingBuild() const
{
    return (CQorComponent::m_nCurrentBuild & 0x200) != 0;
}

void CPerSubscriptionOrderDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_215_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_215_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_215_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_215_ALL_SUPPLIERS, m_cAllSuppliers);
    DDX_Control(pDX, IDC_215_ONE_SUPPLIER, m_cOneSupplier);
    DDX_Control(pDX, IDC_215_SUPPLIER, m_cSupplier);
    DDX_Control(pDX, IDC_215_SEARCH, m_cSearch);
    DDX_Control(pDX, IDC_215_ORDER_BY, m_cOrderBy);
    DDX_Control(pDX, IDC_215_DATE_FROM, m_cDateFrom);
    DDX_Control(pDX, IDC_215_DATE_TO, m_cDateTo);
    DDX_Control(pDX, IDC_215_TYPE_GROUP, m_cTypeGroup);
    DDX_Control(pDX, IDC_215_ALL_TYPES, m_cAllTypes);
    DDX_Control(pDX, IDC_215_MAGAZINES, m_cMagazines);
    DDX_Control(pDX, IDC_215_NEWSPAPERS, m_cNewspapers);
    DDX_Control(pDX, IDC_215_GENERATE, m_cGenerate);
    DDX_Control(pDX, IDC_215_LIST, m_cList);
    DDX_Control(pDX, IDC_215_DELETE, m_cDelete);
    DDX_Control(pDX, IDC_215_SELECT_ALL, m_cSelectAll);
    DDX_Control(pDX, IDC_215_INVERT, m_cInvert);
    DDX_Control(pDX, IDC_215_DESCRIPTIONS, m_cDescriptions);
}

int CPerSubscriptionOrderDlg::InitDialog()
{
    // The table comes first because the second order view is opened on it further down. Without it
    // the dialog ends with result 3 and none of the later set-up runs.
    if (!m_pOrderView->CreateOrderTable())
    {
        MessageBoxA(CText(IDS_215_NO_TEMP, true), CText(IDS_215_CAPTION, true), MB_OK | MB_ICONEXCLAMATION);
        EndDialog(3);
        return 0;
    }
    // Column i takes its heading from IDS_215_COLUMN0 + i, so the six string ids must be
    // consecutive. OnGenerate fills the same six columns and kSortColumns has one entry for each,
    // so a new column has to be added in all three places.
    static const int aWidths[] = {60, 60, 120, 67, 70, 70};
    for (int i = 0; i < 6; ++i)
        m_cList.InsertColumn(i, CText(IDS_215_COLUMN0 + static_cast<UINT>(i), true), 0, aWidths[i]);
    int nResult = CReportDlg::InitDialog();

    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    m_cSearch.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_SEARCH")));
    m_cDelete.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_DELETE")));
    m_cSelectAll.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_SELECT_ALL")));
    m_cInvert.SendMessage(BM_SETIMAGE, IMAGE_ICON,
                          reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_INVERT_SELECTION")));

    // The ordering build starts with One Supplier and an open code field, other builds with All
    // Suppliers and a locked one. ResetInputs sets the same state again, so a change belongs in
    // both.
    const bool bOrdering = IsOrderingBuild();
    m_cAllSuppliers.SetCheck(bOrdering ? BST_UNCHECKED : BST_CHECKED);
    m_cOneSupplier.SetCheck(bOrdering ? BST_CHECKED : BST_UNCHECKED);
    m_cSupplier.SetReadOnly(bOrdering ? FALSE : TRUE);
    m_cSearch.EnableWindow(bOrdering ? TRUE : FALSE);

    // The chain stops at the first view that does not open, and the dialog then reports 0 to its
    // caller. The controls below are set up in either case.
    if (nResult)
    {
        // Generate and the supplier look-up read their views before any
        // Print, so the registered views are opened here as well.
        const bool bOpen = m_pPersub->MustUse(1, 1) && m_pPervar->MustUse(1, 1) && m_pPeriod->MustUse(1, 1) &&
                           m_pIssues->MustUse(1, 1) && m_pSubdis->MustUse(1, 1) && m_pFineled->MustUse(1, 1) &&
                           m_pOrdhist->MustUse(1, 1) && m_pOrderView2->MustUse(1, 1) && OpenViews();
        if (!bOpen)
            nResult = 0;
    }
    // Order By starts unchecked, so both dates start locked; OnOrderBy opens them.
    m_cDateFrom.SetReadOnly(TRUE);
    m_cDateTo.SetReadOnly(TRUE);

    // Outside the ordering build the type choice is hidden, yet All Periodicals is still checked
    // below. OnGenerate depends on that: with all types checked it asks for magazines and
    // newspapers alike.
    const int nShow = bOrdering ? SW_SHOW : SW_HIDE;
    for (CWnd* pWnd : {static_cast<CWnd*>(&m_cTypeGroup), static_cast<CWnd*>(&m_cAllTypes),
                       static_cast<CWnd*>(&m_cMagazines), static_cast<CWnd*>(&m_cNewspapers)})
        pWnd->ShowWindow(nShow);
    m_cMagazines.SetCheck(BST_UNCHECKED);
    m_cNewspapers.SetCheck(BST_UNCHECKED);
    m_cAllTypes.SetCheck(BST_CHECKED);
    return nResult;
}

void CPerSubscriptionOrderDlg::PostInitDialog()
{
    // The supplier field gets its two look-up views by the aliases registered in the constructor,
    // one for codes and one for names. InitDialog has tried to open the registered views by then.
    m_cSupplier.SetDescField("SUPNAME");
    m_cSupplier.SetCodeField("SUPCODE");
    m_cSupplier.SetCodeView(GetView("SUPPCODE_SUP"));
    m_cSupplier.SetCodeView2(GetView("SUPPNAME"));
    m_cSupplier.SetButton(IDC_215_SEARCH);
    m_cSupplier.SetFindTemplate(IDD_PERSUBORDER_FIND);
    m_cSupplier.SetFindHeadings(CText(IDS_215_HEAD_SUPPLIERS, true).c_str());
    m_cSupplier.SetOption1(1);
    m_cSupplier.SetOption2(1);
    // Six blanks stand for no supplier; Check and OnGenerate trim them to an empty code.
    m_cSupplier.SetCode("      ");
    CReportDlg::PostInitDialog();
}

// Locks the code field but keeps its text, so a return to One Supplier finds the code still there.
// OnGenerate passes that text on as well, together with the flag for all suppliers.
void CPerSubscriptionOrderDlg::OnAllSuppliers()
{
    m_cSupplier.SetReadOnly(TRUE);
    m_cSearch.EnableWindow(FALSE);
}

void CPerSubscriptionOrderDlg::OnOneSupplier()
{
    m_cSupplier.SetReadOnly(FALSE);
    m_cSearch.EnableWindow(TRUE);
}

// The dates can be typed only while Order By is checked. Their texts stay when it is unchecked;
// OnGenerate then passes them with the date range switched off.
void CPerSubscriptionOrderDlg::OnOrderBy()
{
    const BOOL bReadOnly = m_cOrderBy.GetCheck() == BST_CHECKED ? FALSE : TRUE;
    m_cDateFrom.SetReadOnly(bReadOnly);
    m_cDateTo.SetReadOnly(bReadOnly);
}

// Gathers what is still missing and sets the buttons from it. The order matters: bEnable is read
// before the need for list rows is added, since otherwise an empty list would also block Generate,
// the very button that fills it.
void CPerSubscriptionOrderDlg::Check()
{
    CPrintNeeds needs = FormatNeeds();
    if (m_cAllSuppliers.GetCheck() != BST_CHECKED)
    {
        // Only a code with something other than blanks counts, the same test OnGenerate makes
        // before it starts.
        CText strCode;
        m_cSupplier.GetWindowText(strCode);
        (void)needs.Need(!strCode.AllTrim().IsEmpty(), {IDC_215_SUPPLIER});
    }
    // One valid date is enough, since OnGenerate copies it to the other field. When neither is
    // valid, the && skips the order test, so only the missing dates are reported.
    if (m_cOrderBy.GetCheck() == BST_CHECKED &&
        needs.Need(m_cDateFrom.IsValid() || m_cDateTo.IsValid(), {IDC_215_DATE_FROM, IDC_215_DATE_TO}))
    {
        // The order is tested only with both dates present. Equal dates pass, because the test is
        // that To is not before From: 1 May to 1 May is a range of one day.
        CDate from, to;
        (void)m_cDateFrom.GetWindowText(from);
        (void)m_cDateTo.GetWindowText(to);
        (void)needs.Need(from.IsEmpty() || to.IsEmpty() || !(to < from), ReportDlgText(kReportDlgDateOrder),
                         {IDC_215_DATE_TO});
    }
    // Generate waits for the same; Print then for its lines.
    const BOOL bEnable = needs.IsMet() ? TRUE : FALSE;
    (void)needs.Need(m_cList.GetItemCount() > 0, CText(IDS_215_NEEDS_LINES, true), {IDC_215_GENERATE});
    EnablePrint(m_cPrint, needs);
    // With rows in the list the three list buttons follow the needs and Generate keeps the state
    // it has. With an empty list Generate follows the needs and the list buttons go off, having
    // nothing to work on.
    if (m_cList.GetItemCount() > 0)
    {
        m_cDelete.EnableWindow(bEnable);
        m_cSelectAll.EnableWindow(bEnable);
        m_cInvert.EnableWindow(bEnable);
    }
    else
    {
        m_cGenerate.EnableWindow(bEnable);
        m_cDelete.EnableWindow(FALSE);
        m_cSelectAll.EnableWindow(FALSE);
        m_cInvert.EnableWindow(FALSE);
    }
}

void CPerSubscriptionOrderDlg::EnableWindow(int bEnable)
{
    CReportDlg::EnableWindow(bEnable);
    const BOOL b = bEnable ? TRUE : FALSE;
    for (CWnd* pWnd : {static_cast<CWnd*>(&m_cAllSuppliers), static_cast<CWnd*>(&m_cOneSupplier),
                       static_cast<CWnd*>(&m_cSearch), static_cast<CWnd*>(&m_cOrderBy),
                       static_cast<CWnd*>(&m_cGenerate), static_cast<CWnd*>(&m_cDelete),
                       static_cast<CWnd*>(&m_cSelectAll), static_cast<CWnd*>(&m_cInvert)})
        pWnd->EnableWindow(b);
    m_cSupplier.SetReadOnly(!b);
    m_cDateFrom.SetReadOnly(!b);
    m_cDateTo.SetReadOnly(!b);
    // Touched only while Print is enabled, so this call cannot switch on a Print that Check has
    // disabled.
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(IsBusy() ? FALSE : TRUE);
    // The types need both the caller's wish and the ordering build; elsewhere they stay disabled
    // as well as hidden.
    const BOOL bTypes = b && IsOrderingBuild() ? TRUE : FALSE;
    m_cAllTypes.EnableWindow(bTypes);
    m_cMagazines.EnableWindow(bTypes);
    m_cNewspapers.EnableWindow(bTypes);
}

// Reads the criteria from the controls, hands them to the renewal view and lists the records that
// pass. It writes nothing to the database; the rows are what printing and renewal work from later.
void CPerSubscriptionOrderDlg::OnGenerate()
{
    CText strCode;
    m_cSupplier.GetWindowText(strCode);
    strCode = strCode.AllTrim();
    CDate from, to;
    (void)m_cDateFrom.GetWindowText(from);
    (void)m_cDateTo.GetWindowText(to);
    const bool bAll = m_cAllSuppliers.GetCheck() == BST_CHECKED;
    // One Supplier without a code returns before the list is cleared, so rows already there
    // survive.
    if (!bAll && strCode.IsEmpty())
        return;
    // A single date becomes a range of one day: only To filled with 31 May gives From 31 May as
    // well. The copy is written back to the field so that the screen shows the range in use.
    if (from.IsEmpty() && !to.IsEmpty())
    {
        from = to;
        m_cDateFrom.SetWindowText(from);
    }
    else if (to.IsEmpty() && !from.IsEmpty())
    {
        to = from;
        m_cDateTo.SetWindowText(to);
    }

    // Cleared before the view is read, so a search that finds nothing leaves an empty list, and
    // Check at the end sets the buttons to match.
    m_cList.DeleteAllItems();
    auto* pView = static_cast<CSubRenewalView*>(GetView(kRenewalAlias));
    const bool bAllTypes = m_cAllTypes.GetCheck() == BST_CHECKED;
    pView->SetAllSuppliers(bAll);
    pView->SetDateRange(m_cOrderBy.GetCheck() == BST_CHECKED);
    pView->SetDates(from, to);
    pView->SetSupplier(strCode);
    pView->SetMagazines(bAllTypes || m_cMagazines.GetCheck() == BST_CHECKED);
    pView->SetNewspapers(bAllTypes || m_cNewspapers.GetCheck() == BST_CHECKED);
    // All criteria are set before the filter goes on. It goes off again after either branch below,
    // because this registered view outlives the call.
    pView->SetFilter(true);
    if (!pView->GoTop())
        MessageBoxA(CText(IDS_215_NONE, true), CText(IDS_215_CAPTION, true), MB_OK);
    else
        do
        {
            // A subscription that renews automatically is listed however often it was renewed; any
            // other only while RENEWED is below 1. ProcessRow adds 1 to RENEWED, so a subscription
            // of the second kind does not come back. Both kinds need at least one copy and a start
            // date.
            if ((pView->GetBool("RENEWAUTO") || pView->GetLong("RENEWED") < 1) && pView->GetLong("COPIES") > 0 &&
                !pView->GetDate("START").IsEmpty())
            {
                // The first column doubles as the row's key. The code is padded to six characters,
                // so code ABC with number 5 reads "ABC   -5": the code at positions 0 to 5, the
                // dash at 6 and the number from 7. FillOrderTable, RowName, RowKey and ProcessRow
                // cut the text at these positions, so the format cannot change here alone.
                char szNumber[16];
                std::snprintf(szNumber, sizeof szNumber, "%ld", pView->GetLong("SUBNUMBER"));
                const int nRow = m_cList.InsertItem(m_cList.GetItemCount(),
                                                    pView->GetString("PERCODE", 0).Pad(6) + "-" + szNumber);
                m_cList.SetItemText(nRow, 1, pView->GetString("PeriodCode->ITEMCODE"));
                m_cList.SetItemText(nRow, 2, pView->GetString("PeriodCode->TITLE"));
                m_cList.SetItemText(nRow, 3, pView->GetString("DESC_SUB"));
                m_cList.SetItemText(nRow, 4, pView->GetDate("START").Export(-2));
                m_cList.SetItemText(nRow, 5, pView->GetDate("FINISH").Export(-2));
                m_cList.SetItemData(nRow, static_cast<DWORD_PTR>(pView->RecNo()));
                m_cList.SetSelected(nRow, true);
            }
        } while (pView->Skip());
    pView->SetFilter(false);
    Check();
}

// Takes rows out of the list without touching the subscriptions. Printing and renewal walk every
// row whether selected or not, so deleting a row is the way to leave a subscription out.
void CPerSubscriptionOrderDlg::OnDelete()
{
    m_cList.DeleteSelected();
    Check();
}

void CPerSubscriptionOrderDlg::OnSelectAll()
{
    m_cList.SelectAll();
    Check();
}

void CPerSubscriptionOrderDlg::OnInvert()
{
    m_cList.InvertSelection();
    Check();
}

void CPerSubscriptionOrderDlg::OnSortColumn(int nCol)
{
    // The column number comes from a notification, so it is checked before it is used as an index.
    if (nCol < 0 || nCol >= static_cast<int>(std::size(kSortColumns)))
        return;
    const SSortColumn& column = kSortColumns[nCol];
    // The first click on a column sorts ascending, the next click on the same column descending. A
    // click on another column finds a different pointer in m_pfnSort and starts ascending again.
    m_pfnSort = m_pfnSort == column.pfnAsc ? column.pfnDesc : column.pfnAsc;
    CWaitScope wait(*this);
    // The list passes itself as the sort parameter, which is what the comparers receive besides
    // the two items.
    m_cList.SortItems(m_pfnSort, reinterpret_cast<LPARAM>(&m_cList));
}

// Other controls send WM_NOTIFY too, and their structures are only sure to begin with an NMHDR. So
// the id and the code in hdr are tested first, and iSubItem is read only once both show a column
// click in this list.
LRESULT CPerSubscriptionOrderDlg::OnNotify(WPARAM, LPARAM lParam)
{
    const auto* pNm = reinterpret_cast<const NMLISTVIEW*>(lParam);
    if (pNm && pNm->hdr.idFrom == static_cast<UINT_PTR>(IDC_215_LIST) && pNm->hdr.code == LVN_COLUMNCLICK)
        OnSortColumn(pNm->iSubItem);
    return 0;
}

// Rebuilds the order table from the rows on screen, reading prices, dates and texts afresh from
// the subscriptions, so that the print shows the stored values and not the list's copies.
void CPerSubscriptionOrderDlg::FillOrderTable()
{
    // Emptied first, since the same table serves every Print of this dialog and would otherwise
    // keep the earlier lines.
    m_pOrderView->Zap();
    m_pOrderView->ReIndex(-1, nullptr);
    // A view of its own, so the walk does not move m_pPersub.
    CLPersub subs;
    if (!subs.MustUse(1, 1))
        return;
    for (int nRow = 0; nRow < m_cList.GetItemCount(); ++nRow)
    {
        // From "ABC   -5" this takes the code "ABC   " and the number "5"; the key is then the six
        // characters of the code followed by " 5". For number 12 the last two places are "12".
        const CText strRow = m_cList.GetItemText(nRow, 0);
        const CText strCode = strRow.Left(6);
        const CText strNumber = strRow.Mid(7, 2);
        // The subscription key holds the number right-aligned in two places.
        const CText strKey = strCode.Pad(6) + strNumber.AllTrim().LPad(2);
        // A subscription that has gone, or has no copies left since the list was made, gets no
        // line in the order. Its row stays in the list.
        if (!subs.Seek(strKey) || subs.GetLong("COPIES") <= 0)
            continue;
        if (!m_pOrderView->AppendBlank())
            continue;
        m_pOrderView->Lock(0, -1);
        m_pOrderView->Replace("PERCODE", strCode);
        m_pOrderView->Replace("START", subs.GetDate("START"));
        m_pOrderView->Replace("FINISH", subs.GetDate("FINISH"));
        m_pOrderView->Replace("COPIES", subs.GetLong("COPIES"));
        m_pOrderView->Replace("UNITP", subs.GetDouble("UNIT_PRICE"));
        m_pOrderView->Replace("MQP", subs.GetDouble("MONTH_QUARTER_PRICE"));
        m_pOrderView->Replace("TOTALCOST", subs.GetDouble("COST"));
        m_pOrderView->Replace("TITLE", subs.GetString("PeriodCode->TITLE"));
        m_pOrderView->Replace("ITEMCODE", subs.GetString("PeriodCode->ITEMCODE"));
        m_pOrderView->Replace("SUPCODE", subs.GetString("PeriodCode->SUPCODE"));
        m_pOrderView->Replace("BORRCODE", subs.GetString("BORRCODE"));
        m_pOrderView->Replace("DISSCODE", subs.GetString("DISSCODE_6"));
        // Stored in the two-place form of the subscription key, so 5 is written as " 5".
        m_pOrderView->Replace("SUBNUMBER", strNumber.AllTrim().LPad(2));
        m_pOrderView->ReplaceRecord();
        m_pOrderView->Unlock(-1);
    }
}

// Prepares the data before the base class starts the report. A false result stops the printing.
bool CPerSubscriptionOrderDlg::PreReport()
{
    // GetDBFile leaves its last key prefixes and unique setting on this view, so they are taken
    // off before the table is filled and tested.
    m_pOrderView->ClearKeyPrefixes();
    m_pOrderView->SetUnique(0);
    FillOrderTable();
    // Each supplier view gets the order view before its filter goes on, and the table is already
    // filled by then.
    for (const char* pszAlias : kSupplierAliases)
    {
        auto* pView = static_cast<CSubOrderSuppView*>(GetView(pszAlias));
        pView->SetOrderView(m_pOrderView2.get());
        pView->SetFilter(true);
    }
    // No first record means that no listed row gave an order line, so there is nothing to print.
    if (m_pOrderView->GoTop())
        return CReportDlg::PreReport();
    MessageBoxA(CText(IDS_215_NOTHING, true), CText(IDS_215_REPORT, true), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Runs after the report: it takes off the restrictions set for printing, then offers to renew what
// was printed. The base class gets its turn whether or not the renewal went ahead.
void CPerSubscriptionOrderDlg::PostReport()
{
    for (const char* pszAlias : kSupplierAliases)
        static_cast<CSubOrderSuppView*>(GetView(pszAlias))->SetFilter(false);
    m_pOrderView->ClearKeyPrefixes();
    m_pOrderView->SetUnique(0);
    // ValidateSubscriptions returns true when it found errors, so the question appears only when
    // there are none. With errors, or on a No, nothing is renewed and the inputs keep their
    // values.
    if (!ValidateSubscriptions() &&
        MessageBoxA(CText(IDS_215_PROCEED, true), CText(IDS_215_REPORT, true), MB_YESNO) == IDYES)
    {
        ProcessSubscriptions();
        ResetInputs();
    }
    CReportDlg::PostReport();
}

namespace
{

// "CODE  -n": the periodical code as stored and the number as listed.
CText RowName(const CText& strRow)
{
    return strRow.Left(6) + "-" + strRow.Mid(7, 2);
}

// The subscription key of a row: the code and the number right-aligned.
CText RowKey(const CText& strRow)
{
    // Gives the same key that FillOrderTable builds for itself, so a change to the key has to be
    // made in both.
    return strRow.Left(6).Pad(6) + strRow.Mid(7, 2).AllTrim().LPad(2);
}

} // namespace

// Returns true when something is wrong, not when all is well. The faults of all rows are collected
// into one message, so the user sees them together before any subscription is changed.
bool CPerSubscriptionOrderDlg::ValidateSubscriptions()
{
    CText strErrors;
    CDBViewOuter* pSuppliers = GetView("SUPPCODE_SUP");
    for (int nRow = 0; nRow < m_cList.GetItemCount(); ++nRow)
    {
        const CText strRow = m_cList.GetItemText(nRow, 0);
        const CText strName = RowName(strRow) + " ";
        // Without the record the tests below would have nothing of this row to read, so the
        // missing subscription is the only fault reported for it.
        if (!m_pPersub->Seek(RowKey(strRow)))
        {
            strErrors += "\r\n\r\n" + strName + CText(IDS_215_NOT_FOUND, true);
            continue;
        }
        const auto Add = [&](UINT nText) { strErrors += "\r\n" + strName + CText(nText, true); };
        if (m_pPersub->GetString("PeriodCode->FORMULA").IsEmpty())
            Add(IDS_215_NO_FORMULA);
        if (m_pPersub->GetString("PeriodCode->TIMEUNIT").IsEmpty())
            Add(IDS_215_NO_TIMEUNIT);
        // CanSchedule reads the record m_pPeriod stands on, so the Seek has to come before it. A
        // missing time unit was already reported above and is kept out of this test, so it does
        // not produce a second message.
        if (m_pPersub->GetLong("PeriodCode->UNITS") == 0)
            Add(IDS_215_NO_UNITS);
        else if (m_pPeriod->Seek(m_pPeriod->Key(strRow.Left(6).AllTrim())) &&
                 !m_pPersub->GetString("PeriodCode->TIMEUNIT").IsEmpty() &&
                 !COrderIssueSchedule::CanSchedule(*m_pPeriod))
            Add(IDS_215_NEVER_ENDS);
        const CText strSupplier = m_pPersub->GetString("PeriodCode->SUPCODE");
        if (strSupplier.IsEmpty())
            Add(IDS_215_NO_SUPPLIER);
        else if (!pSuppliers->Seek(pSuppliers->Key(strSupplier)))
            Add(IDS_215_SUPPLIER_MISSING);
        if (m_pPersub->GetDate("START").IsEmpty())
            Add(IDS_215_NO_START);
        // Either a length or a SUBUNIT of at least 1 is enough; only a row with neither is
        // reported.
        if (m_pPersub->GetString("SUBLNGTH").IsEmpty() && m_pPersub->GetLong("SUBUNIT") < 1)
            Add(IDS_215_NO_LENGTH);
        if (m_pPersub->GetString("PAYMENT").IsEmpty())
            Add(IDS_215_NO_PAYMENT);
    }
    if (strErrors.IsEmpty())
        return false;
    MessageBoxA(CText(IDS_215_ERRORS, true) + strErrors, CText(IDS_215_REPORT, true), MB_OK);
    return true;
}

// Renews one row: locks, issue dates, then all writes in one transaction. False means the row was
// not renewed and stays in the list. bStop is set only when a record cannot be found; a lock or
// log that fails leaves it alone, so the caller goes on to the next row. m_pPersub stays on the
// row's subscription, which the caller relies on for its record number.
bool CPerSubscriptionOrderDlg::ProcessRow(int nRow, bool& bStop, CText& strNotPosted)
{
    const CText strRow = m_cList.GetItemText(nRow, 0);
    const CText strCode = strRow.Left(6).AllTrim();
    const long nNumber = strRow.Mid(7, 2).AllTrim().AsLong();
    CLPersub& sub = *m_pPersub;
    CDBViewOuter& period = *m_pPeriod;
    if (!sub.Seek(RowKey(strRow)) || !period.Seek(period.Key(strCode)))
    {
        bStop = true;
        return false;
    }
    const bool bIssues = sub.GetBool("GENISSUES");
    // Both dates are read before START is overwritten below; the issues are made for the period
    // from this START to this FINISH.
    const CDate start = sub.GetDate("START");
    const CDate finish = sub.GetDate("FINISH");

    // The gate: every lock and change log the renewal needs, or no change.
    bool bPeriodLocked = false;
    bool bIssuesLocked = false;
    bool bSubLocked = false;
    // Optional, so that each log can be opened inside the gate and closed early by Release.
    std::optional<CLogFileScope> subLog;
    std::optional<CLogFileScope> issueLog;
    // Gives back in the reverse order of taking: logs first, then the subscription, the issues'
    // numbering and the periodical. The flags and the empty optionals let it run after a gate that
    // stopped halfway.
    const auto Release = [&] {
        issueLog.reset();
        subLog.reset();
        if (bSubLocked)
            sub.Unlock(-1);
        if (bIssuesLocked)
            m_pIssues->LogicalUnlock();
        if (bPeriodLocked)
            period.Unlock(-1);
    };
    bool bGate = true;
    // The periodical and the issues' numbering are held only when issues are to be written; a
    // plain renewal needs just the subscription and its log.
    if (bIssues)
    {
        bGate = bPeriodLocked = period.Lock(0, -1) != 0;
        // Another desk holds the issues' numbering only for the moment it
        // adds; the window repaints while this one waits.
        bIssuesLocked = bGate && WaitRepainting([&] { return m_pIssues->LogicalLock(1) != 0; }, kIssuesLockWaitMs);
        bGate = bGate && bIssuesLocked;
    }
    // The && takes this lock only if the earlier ones were had, and bSubLocked stays false
    // otherwise, so Release does not unlock what was never locked.
    bGate = bGate && (bSubLocked = sub.Lock(0, -1) != 0);
    if (bGate)
        bGate = subLog.emplace(sub, (strRow.Left(6).Pad(6) + strRow.Mid(7, 2).Pad(2)).c_str()).IsOpen();
    if (bIssues && bGate)
        bGate = issueLog.emplace(*m_pIssues, strCode.c_str()).IsOpen();
    if (!bGate)
    {
        Release();
        return false;
    }

    std::vector<COrderIssueSchedule::SIssue> vecIssues;
    // Read after the gate, so when issues are written the periodical is already locked and its
    // next numbers cannot be taken by another desk in between.
    SIssueNumbers numbers = COrderIssueSchedule::StartNumbers(period);
    if (bIssues)
    {
        CWaitScope wait(*this);
        // Finding a key is not enough: the stored CODE must equal the variable asked for, or the
        // formula is told that there is no such variable.
        const CIssueSchedule::FindVariable fnFind = [this](const CText& strVar, long& nLength) {
            if (!m_pPervar->Seek(m_pPervar->Key(strVar.c_str())) || m_pPervar->GetString("CODE", 0) != strVar)
                return false;
            nLength = m_pPervar->GetLong("LENGTH");
            return true;
        };
        (void)COrderIssueSchedule::Schedule(period, start, finish, fnFind,
                                            {CText(IDS_215_WINTER, true), CText(IDS_215_SPRING, true),
                                             CText(IDS_215_SUMMER, true), CText(IDS_215_AUTUMN, true)},
                                            numbers, vecIssues);
        // The hidden list box is emptied for each row, so it holds the descriptions of the row
        // handled last.
        m_cDescriptions.ResetContent();
        for (const auto& issue : vecIssues)
            m_cDescriptions.AddString(issue.strDescription);
    }

    // Stays true when no payment has to be posted. A payment that fails without an exception does
    // not undo the renewal; the row's name goes into strNotPosted for the closing message.
    bool bPaid = true;
    try
    {
        // The renewal, its issues, the periodical's numbers and the payment are committed
        // together. An exception on the way skips the Commit, and the row counts as not renewed.
        CDBTransaction transaction("renew the subscription");
        // Both dates are read before either field is written, because each moves up one place.
        // With RENEWDATE 1 January and NEXT_RENEWAL 1 July, START becomes 1 January and RENEWDATE
        // 1 July.
        const CDate nextRenewal = sub.GetDate("NEXT_RENEWAL");
        const CDate renewDate = sub.GetDate("RENEWDATE");
        sub.Replace("START", renewDate);
        sub.Replace("RENEWDATE", nextRenewal);
        sub.Replace("RENEWED", sub.GetLong("RENEWED") + 1);
        // The renewal's length becomes the current one. PostOrderHistory reads these two fields
        // afterwards, so its quantity is that of the renewed period.
        sub.Replace("SUBLNGTH", sub.GetString("RENEWLNGTH"));
        sub.Replace("SUBUNIT", sub.GetLong("RENEWUNIT"));
        sub.ReplaceRecord();

        if (bIssues)
        {
            // Each issue is written with at least one copy, even if the subscription holds 0.
            const long nCopies = std::max(1L, sub.GetLong("COPIES"));
            for (const auto& issue : vecIssues)
            {
                // An issue already written for this subscription stays alone.
                const CText strKey = strCode.Pad(6) + issue.date.DtoS();
                // Several subscriptions to one periodical can have an issue on the same date, so
                // every record with this code and date is walked and its SUBNUMBER compared. A
                // separate view does the looking, which leaves m_pIssues where it is for the
                // append.
                bool bExists = false;
                CLIssues existing;
                if (existing.MustUse(0, 1))
                    for (int bOn = existing.Seek(strKey); bOn && existing.GetKey().Left(strKey.GetLength()) == strKey;
                         bOn = existing.Skip())
                        bExists = bExists || existing.GetLong("SUBNUMBER") == nNumber;
                if (bExists || !m_pIssues->AppendBlank())
                    continue;
                m_pIssues->Replace("PERCODE", strCode);
                m_pIssues->Replace("ISSUE", issue.date);
                m_pIssues->Replace("DESC", issue.strDescription);
                m_pIssues->Replace("COPIES", nCopies);
                m_pIssues->Replace("SUBNUMBER", nNumber);
                m_pIssues->ReplaceRecord();
            }
            // Schedule has moved the numbers past the last issue, and here they become the
            // periodical's next ones. That happens only for a subscription whose DESC is the
            // library text, and only the numbers that the formula uses are written.
            if (sub.GetString("DESC") == CText(IDS_215_LIBRARY, true) &&
                (numbers.bVolume || numbers.bFolio || numbers.bIssue))
            {
                CLogFileScope log(period, strCode.c_str());
                if (log.IsOpen())
                {
                    if (numbers.bVolume || numbers.bFolio)
                        period.Replace("FOVOLCHG", numbers.changeDate);
                    if (numbers.bFolio)
                        period.Replace("NEXTFOLIO", static_cast<long>(numbers.nFolio));
                    if (numbers.bVolume)
                        period.Replace("NEXTVOL", static_cast<long>(numbers.nVolume));
                    if (numbers.bIssue)
                        period.Replace("NXTISSNUM", static_cast<long>(numbers.nIssue));
                    period.ReplaceRecord();
                    log.Close();
                }
            }
        }

        const CText strPayment = sub.GetString("PAYMENT", 0);
        const CText strBorrower = sub.GetString("BORRCODE");
        const double dCost = sub.GetDouble("COST");
        // PAYMENT "B" with a borrower and GENFINE set writes a debit for the borrower; PAYMENT "D"
        // with a DISSCODE adds the cost to that record's SPENT. In other cases nothing is posted
        // and bPaid stays true.
        if (!strBorrower.IsEmpty() && sub.GetBool("GENFINE") && strPayment == "B")
        {
            // The fine is written even unlogged.
            CLogFileScope log(*m_pFineled, (strBorrower + " PER SUBS").c_str());
            if (!log.IsOpen())
                log.Close();
            bPaid = m_pFineled->AppendBlank();
            if (bPaid)
            {
                m_pFineled->Replace("CONTEXT", "A");
                m_pFineled->Replace("BORRCODE", strBorrower);
                m_pFineled->Replace("MEMBER", strBorrower);
                m_pFineled->Replace("DATE", CDate::GetSysDate());
                m_pFineled->Replace("DESC", CText(IDS_215_FINE_DESC, true) + " " + sub.GetString("PeriodCode->TITLE"));
                m_pFineled->Replace("DEBIT", dCost);
                m_pFineled->ReplaceRecord();
            }
            log.Close();
        }
        else if (!sub.GetString("DISSCODE").IsEmpty() && strPayment == "D")
        {
            // Assumed to have failed until SPENT is written, so a missing record, a log that does
            // not open and a lock that is not had all end in the same report to the user.
            bPaid = false;
            if (m_pSubdis->Seek(m_pSubdis->Key(sub.GetString("DISSCODE_6"))))
            {
                CLogFileScope log(*m_pSubdis, sub.GetString("DISSCODE").c_str());
                if (log.IsOpen())
                {
                    CRecordLock lock(*m_pSubdis);
                    if (lock.IsLocked())
                    {
                        // Read and added to while the record is locked, so that two desks cannot
                        // both start from the same sum: 120.00 with a cost of 35.50 becomes
                        // 155.50.
                        m_pSubdis->Replace("SPENT", m_pSubdis->GetDouble("SPENT") + dCost);
                        m_pSubdis->ReplaceRecord();
                        bPaid = true;
                    }
                }
            }
        }
        transaction.Commit();
    }
    catch (const CQorException&)
    {
        // The locks and logs go back here too, or the failed row would keep other desks out.
        Release();
        return false;
    }
    if (!bPaid)
        strNotPosted += "\r\n" + RowName(strRow);
    Release();
    return true;
}

void CPerSubscriptionOrderDlg::ProcessSubscriptions()
{
    // Record numbers are kept for the order history and row numbers for the deletion, because the
    // rows are gone from the list once their renewal is finished.
    std::vector<long> vecRenewed;
    std::vector<int> vecRenewedRows;
    CText strNotPosted;
    bool bStop = false;
    for (int nRow = 0; nRow < m_cList.GetItemCount() && !bStop; ++nRow)
        if (ProcessRow(nRow, bStop, strNotPosted))
        {
            vecRenewedRows.push_back(nRow);
            // ProcessRow leaves m_pPersub on the subscription it has just renewed, so the number
            // has to be taken before the next row moves it.
            vecRenewed.push_back(m_pPersub->RecNo());
        }
    PostOrderHistory(vecRenewed);
    // From the last row to the first, since deleting a row moves up those below it. With rows 1
    // and 3 renewed, 3 goes first and then 1; the other way round, old row 3 would have become row
    // 2.
    for (auto it = vecRenewedRows.rbegin(); it != vecRenewedRows.rend(); ++it)
        m_cList.DeleteItem(*it);
    CText strMessage;
    // Whatever is left was not renewed, either because it failed or because the loop stopped
    // before it, and is named to the user.
    if (m_cList.GetItemCount() > 0)
    {
        strMessage = CText(IDS_215_ROWS_LEFT, true);
        for (int nRow = 0; nRow < m_cList.GetItemCount(); ++nRow)
            strMessage += "\r\n" + RowName(m_cList.GetItemText(nRow, 0));
    }
    // The empty line goes in only when the rows left were listed before this part.
    if (!strNotPosted.IsEmpty())
        strMessage += (strMessage.IsEmpty() ? "" : "\r\n\r\n") + CText(IDS_215_NOT_POSTED, true) + strNotPosted;
    if (!strMessage.IsEmpty())
        MessageBoxA(strMessage, CText(IDS_215_CAPTION, true), MB_OK | MB_ICONEXCLAMATION);
}

// Writes one order record for each renewed subscription. The renewals are already committed, so a
// failure here costs only the history entry and does not undo them.
void CPerSubscriptionOrderDlg::PostOrderHistory(const std::vector<long>& vecRenewed)
{
    const CDate today = CDate::GetSysDate();
    CLPersub sub;
    if (!sub.MustUse(0, 1))
        return;
    for (long nRecNo : vecRenewed)
    {
        // A subscription with a borrower gets no entry in the order history.
        if (!sub.GoTo(nRecNo) || !sub.GetString("BORRCODE").IsEmpty())
            continue;
        // Multiplied first, divided last, so weekly and monthly orders of
        // any periodical count whole issues.
        const long nCopies = sub.GetLong("COPIES");
        const long nUnits = sub.GetLong("SUBUNIT");
        const long nPerYear = sub.GetLong("PeriodCode->SUBNO");
        const CText strLength = sub.GetString("SUBLNGTH");
        // For one copy, 6 months and 4 issues a year, 1 * 6 * 4 / 12 gives 2; dividing 6 by 12
        // first would give 0 in whole numbers. Weeks work the same with 52: 2 copies, 26 weeks and
        // 12 a year give 624 / 52 = 12. A length starting with neither W nor M counts just the
        // copies.
        long nQuantity = nCopies;
        if (strLength.Left(1) == "W")
            nQuantity = nCopies * nUnits * nPerYear / 52;
        else if (strLength.Left(1) == "M")
            nQuantity = nCopies * nUnits * nPerYear / 12;
        const CText strTitle = sub.GetString("PERCODE") + "-" + sub.GetString("SUBNUMBER");
        CLogFileScope log(*m_pOrdhist, strTitle.c_str());
        if (!log.IsOpen())
            continue;
        // Each entry has its own transaction and its own catch, so one that fails does not stop
        // those after it.
        try
        {
            CDBTransaction transaction("record the order");
            if (m_pOrdhist->AppendBlank())
            {
                m_pOrdhist->Replace("BRLK", sub.GetString("PeriodCode->BRLK"));
                m_pOrdhist->Replace("DATE", today);
                m_pOrdhist->Replace("COST", sub.GetDouble("COST"));
                m_pOrdhist->Replace("QUANTITY", nQuantity);
                m_pOrdhist->ReplaceRecord();
            }
            transaction.Commit();
        }
        catch (const CQorException&)
        {
        }
        log.Close();
    }
}

// Puts the supplier and date inputs back as InitDialog sets them and clears the report format,
// ready for another order. The chosen periodical type and any rows still in the list are left
// alone.
void CPerSubscriptionOrderDlg::ResetInputs()
{
    m_cReportCombo.SetCurSel(-1);
    m_pPersub->ClearKeyPrefixes();
    m_pOrderView->ClearKeyPrefixes();
    const bool bOrdering = IsOrderingBuild();
    m_cAllSuppliers.SetCheck(bOrdering ? BST_UNCHECKED : BST_CHECKED);
    m_cOneSupplier.SetCheck(bOrdering ? BST_CHECKED : BST_UNCHECKED);
    m_cSupplier.SetReadOnly(bOrdering ? FALSE : TRUE);
    m_cSearch.EnableWindow(bOrdering ? TRUE : FALSE);
    // An empty CDate clears the field.
    m_cDateFrom.SetWindowText(CDate());
    m_cDateTo.SetWindowText(CDate());
    m_cDateFrom.SetReadOnly(TRUE);
    m_cDateTo.SetReadOnly(TRUE);
    m_cOrderBy.SetCheck(BST_UNCHECKED);
    m_cSupplier.SetCode("      ");
}

// Answers the report's requests for a data source by name, ignoring case. The base class is asked
// first; the names below are those of order lines restricted to what is being printed. Null means
// that the name is unknown.
CDBViewOuter* CPerSubscriptionOrderDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CReportDlg::GetDBFile(pszName))
        return pView;
    if (!pszName)
        return nullptr;
    CSubOrderView* pOrder = m_pOrderView.get();
    // Every line name returns the same order view, so each request clears the restriction of the
    // one before it. The supplier is the one on which the named supplier view stands now, so that
    // view must be positioned before the lines are asked for.
    const auto Restrict = [&](const char* pszSupplierAlias, int nUnique) -> CDBViewOuter* {
        pOrder->ClearKeyPrefixes();
        pOrder->SetUnique(nUnique);
        pOrder->SetKeyPrefix(0, GetView(pszSupplierAlias)->GetString("SUPCODE"));
        return pOrder;
    };
    if (strcasecmp(pszName, "SUPPLIER_SUBSCRIPTIONS") == 0)
        return Restrict("SUPPCODE", 32);
    if (strcasecmp(pszName, "SUPPLIER_SUBSCRIPTIONS_DEL") == 0)
        return Restrict("SUPPCODE_DEL", 0);
    if (strcasecmp(pszName, "SUPPLIER_SUBSCRIPTIONS_FIN") == 0)
        return Restrict("SUPPCODE_FIN", 0);
    if (strcasecmp(pszName, "SUBSCRIPTIONS") == 0)
    {
        CDBViewOuter* pPeriodical = GetView("PERIODITEMCODE");
        pOrder->ClearKeyPrefixes();
        pOrder->SetUnique(0);
        // Key part 0 is the supplier and part 1 the periodical, in the order of the index.
        pOrder->SetKeyPrefix(0, pPeriodical->GetString("PeriodCode->SUPCODE"));
        pOrder->SetKeyPrefix(1, pPeriodical->GetString("PERCODE"));
        return pOrder;
    }
    return nullptr;
}

// Adds up one field over the lines of the current supplier or, when combined, over the lines that
// also share its periodical and both dates. If such a group has lines of 2 and 3 copies and the
// supplier one more line of 4, the combined sum is 5 and the supplier's 9.
double CPerSubscriptionOrderDlg::SumLines(const char* pszField, bool bCombined)
{
    // A view of its own, because the sum is asked for while the report is walking m_pOrderView and
    // must not move it.
    CSubOrderView lines;
    if (!lines.MustUse(1, 1))
        return 0;
    // After a supplier's lines the main view stands past them; the totals
    // printed there are those of the supplier being printed.
    const CText strSupplier = m_pOrderView->RecNo() >= 0 ? m_pOrderView->GetString("SUPCODE")
                                                          : GetView("SUPPCODE")->GetString("SUPCODE");
    lines.SetKeyPrefix(0, strSupplier);
    if (bCombined)
    {
        // The second key part is the code the build's index holds.
        lines.SetKeyPrefix(1, m_pOrderView->GetString(IsOrderingBuild() ? "ITEMCODE" : "PERCODE"));
        // The dates enter the key as text, in the form DtoS gives.
        lines.SetKeyPrefix(2, m_pOrderView->GetDate("START").DtoS());
        lines.SetKeyPrefix(3, m_pOrderView->GetDate("FINISH").DtoS());
    }
    // Stays 0 when no line matches.
    double dSum = 0;
    if (lines.GoTop())
        do
            dSum += lines.GetDouble(pszField);
        while (lines.Skip());
    return dSum;
}

CText CPerSubscriptionOrderDlg::SupplierName(const char* pszAlias)
{
    return GetView(pszAlias)->GetString("SUPNAME");
}

// Supplies the report's named values that are not plain fields. The totals are worked out anew at
// each request from the position the views have at that moment, so the same name gives another sum
// under the next supplier. Names not known here go to the base class.
CText CPerSubscriptionOrderDlg::Retrieve(const char* pszName)
{
    // Passed on before the comparisons, since strcasecmp must not be given a null pointer.
    if (!pszName)
        return CReportDlg::Retrieve(pszName);
    if (strcasecmp(pszName, "OPERATOR_NAME") == 0)
    {
        COperator operators;
        if (!operators.UseIfOpen(0, 1))
            return CText();
        // Without an open operator table, a positive record number or a matching record, the name
        // prints empty and the report goes on.
        const long nRecNo = CQorControl::GetOperatorRecNo();
        if (nRecNo <= 0 || !operators.GoTo(nRecNo))
            return CText();
        return operators.GetString("NAME");
    }
    if (strcasecmp(pszName, "SUPPLIER_NAME") == 0)
        return SupplierName("SUPPCODE");
    if (strcasecmp(pszName, "SUPPLIER_NAME_DEL") == 0)
        return SupplierName("SUPPCODE_DEL");
    if (strcasecmp(pszName, "SUPPLIER_NAME_FIN") == 0)
        return SupplierName("SUPPCODE_FIN");
    if (strcasecmp(pszName, "COMBINED_TOTALCOST") == 0)
        return Money(SumLines("TOTALCOST", true));
    // The copies are summed as double like the money, so they are rounded back to a whole number
    // before printing.
    if (strcasecmp(pszName, "COMBINED_COPIES") == 0)
        return CText().FromLong(std::lround(SumLines("COPIES", true)), 0);
    if (strcasecmp(pszName, "TOTALCOPIES") == 0)
        return CText().FromLong(std::lround(SumLines("COPIES", false)), 0);
    if (strcasecmp(pszName, "TOTALCOST") == 0)
        return Money(SumLines("TOTALCOST", false));
    return CReportDlg::Retrieve(pszName);
}
