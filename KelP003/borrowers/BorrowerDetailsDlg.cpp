// The Borrower Details frame; see BorrowerDetailsDlg.h.
#include "borrowers/BorrowerDetailsDlg.h"

#include "borrowers/BorrowerAddressPage.h"
#include "borrowers/BorrowerContractPage.h"
#include "borrowers/BorrowerFindDlg.h"
#include "borrowers/BorrowerGroupDlg.h"
#include "borrowers/BorrowerLimitsPage.h"
#include "borrowers/BorrowerOtherPage.h"
#include "borrowers/BorrowerPage.h"
#include "borrowers/BorrowerSpecialPage.h"
#include "borrowers/ChangeBarcodeDlg.h"
#include "borrowers/FilteredBorrBarcode.h"
#include "borrowers/FilteredBorrName.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/LType.h"
#include "QORDB32/LUdborr.h"
#include "QORDB32/PlaceOverArea.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LAdvhist.h"
#include "VUMAX32/LAdvinv.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBkfails.h"
#include "VUMAX32/LBooking.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LBorrhol.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LContled.h"
#include "VUMAX32/LContlin.h"
#include "VUMAX32/LDept.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LFinelog.h"
#include "VUMAX32/LILL.h"
#include "VUMAX32/LLevel.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LMemtype.h"
#include "VUMAX32/LNonStud.h"
#include "VUMAX32/LPercirc.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LReserve.h"
#include "VUMAX32/LRoll.h"
#include "VUMAX32/LSDI.h"
#include "VUMAX32/LSchyr.h"
#include "VUMAX32/LSeesub.h"
#include "VUMAX32/LSubhead.h"
#include "outside/FingerprintMonitor.h"
#include "win/Wnd.h"

#include <chrono>
#include <memory>

// Set by OpenFiles to whether the membership type table has a first record, so it stays false
// until that table has been opened. It is a global, so the last frame to open its files decides it
// for the whole program.
bool g_bMembershipTypes = false;

namespace
{

constexpr unsigned IDS_BARCODE_EXISTS_1 = 15121;  // "Unable to change barcode.  Barcode "
constexpr unsigned IDS_BARCODE_EXISTS_2 = 15122;  // " already exists."
constexpr unsigned IDS_CHANGE_BARCODE = 15124;    // caption "Change Barcode"
// The three paragraphs of one question: ChangeBarcodeTo joins them with blank lines and asks it
// when the new barcode occurs in the loan history.
constexpr unsigned IDS_REUSE_1 = 15140;
constexpr unsigned IDS_REUSE_2 = 15141;
constexpr unsigned IDS_REUSE_3 = 15142;
constexpr unsigned IDS_FILE_IN_USE = 15143;
constexpr unsigned IDS_NO_MONITOR = 15144;
constexpr unsigned IDS_NO_MONITOR_INTERFACE = 15145;
constexpr unsigned IDS_MONITOR_ERROR = 15146;
constexpr unsigned IDS_NOT_CHANGED = 15148;

// Another workstation holds the borrower table's logical lock only while it
// checks and writes a barcode.
constexpr std::chrono::milliseconds kBarcodeLockWait{1200};

constexpr int kFindListLines = 5;
constexpr int kFindListSetting = 1000;
// Has an effect only because the list box in s_items15106 carries LBS_USETABSTOPS.
const int s_anTabStops[] = {65};

// Build bit 0x02: the compact template.
constexpr unsigned kBuildCompact = 0x02;
// Build bit 0x200: names are also sought with a comma after the first one
// or two letters.
constexpr unsigned kBuildNameComma = 0x200;

// The toolbar, the find area and the pages; the thumbs differ by template.
#define KEL_BORROWER_DETAILS_ITEMS(PAGES_CY, ...)                                                              \
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a new borrower",                 \
     .dwStyle = WS_DISABLED, .x = 4, .y = 4, .cx = 40, .cy = 14},                                                  \
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit",                                             \
     .pszTip = "Edit this borrower's data:Save this borrower's data", .dwStyle = WS_DISABLED, .x = 46, .y = 4,    \
     .cx = 40, .cy = 14},                                                                                         \
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Remove this borrower",           \
     .dwStyle = WS_DISABLED, .x = 88, .y = 4, .cx = 40, .cy = 14},                                                 \
    {.nID = CBorrowerDetailsDlg::IDC_PREVIOUS, .nKind = DLG_BUTTON, .pszText = "&Previous",                        \
     .pszTip = "Display the previous borrower", .dwStyle = WS_DISABLED, .x = 136, .y = 4, .cx = 44, .cy = 14},     \
    {.nID = CBorrowerDetailsDlg::IDC_NEXT, .nKind = DLG_BUTTON, .pszText = "&Next",                                \
     .pszTip = "Display the next borrower", .dwStyle = WS_DISABLED, .x = 182, .y = 4, .cx = 40, .cy = 14},         \
    {.nID = CBorrowerDetailsDlg::IDC_GROUP, .nKind = DLG_BUTTON, .pszText = "&Group",                              \
     .pszTip = "Display the Group information for this borrower", .dwStyle = WS_DISABLED, .x = 230, .y = 4,       \
     .cx = 56, .cy = 14},                                                                                         \
    {.nID = CBorrowerDetailsDlg::IDC_MOVE, .nKind = DLG_BUTTON, .pszText = "&Move",                                \
     .pszTip = "Cut loans from this borrower:Paste loans to this borrower", .dwStyle = WS_DISABLED, .x = 290,     \
     .y = 4, .cx = 40, .cy = 14},                                                                                 \
    {.nID = CBorrowerDetailsDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 376,    \
     .y = 4, .cx = 40, .cy = 14},                                                                                 \
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszTip = "The Borrower Name or Barcode to be found",             \
     .dwStyle = ES_AUTOHSCROLL, .x = 4, .y = 23, .cx = 150, .cy = 12},                                            \
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Find", .pszTip = "Find", .dwStyle = BS_DEFPUSHBUTTON,  \
     .x = 158, .y = 22, .cx = 40, .cy = 14},                                                                      \
    {.nID = CBorrowerDetailsDlg::IDC_ORDER_NAME, .nKind = DLG_RADIO, .pszText = "Name",                            \
     .pszTip = "Display borrowers in Name order", .dwStyle = WS_GROUP, .x = 206, .y = 24, .cx = 40, .cy = 10},     \
    {.nID = CBorrowerDetailsDlg::IDC_ORDER_BARCODE, .nKind = DLG_RADIO, .pszText = "Barcode",                      \
     .pszTip = "Display borrowers in Barcode Order", .x = 250, .y = 24, .cx = 50, .cy = 10},                       \
    {.nID = CBorrowerDetailsDlg::IDC_FIND_AREA, .nKind = DLG_CUSTOM, .x = 4, .y = 40, .cx = 412, .cy = 56},      \
    {.nID = CBorrowerDetailsDlg::IDC_TYPE_TEXT, .nKind = DLG_STATIC, .pszText = "",                               \
     .dwStyle = SS_CENTER | CTS_HIDDEN, .x = 4, .y = 100, .cx = 412, .cy = 10},                                     \
    __VA_ARGS__,                                                                                                  \
    {.nKind = DLG_PAGES, .x = 4, .y = 132, .cx = 412, .cy = PAGES_CY}

// ID is given bare, as the macro adds the class name. Every thumb is 56 wide, so a step of 59 (4,
// 63, 122) leaves a gap of 3 between neighbours.
#define KEL_THUMB(ID, TEXT, TIP, X, Y, STYLE)                                                                     \
    {.nID = CBorrowerDetailsDlg::ID, .nKind = DLG_BUTTON, .pszText = TEXT, .pszTip = TIP, .dwStyle = STYLE,        \
     .x = X, .y = Y, .cx = 56, .cy = 14}

// Only the Borrower thumb starts enabled; the others wait for EnablePageButtons. The page area
// ends at 132 + 140 = 272, which leaves 4 units below it in a dialog 276 high, so the two heights
// must change together.
const DLGITEM s_items15113[] = {KEL_BORROWER_DETAILS_ITEMS(140,
    KEL_THUMB(IDC_THUMB_BORROWER, "Borrower", "Display the main Borrower data page", 4, 114, 0)
    , KEL_THUMB(IDC_THUMB_ADDRESS, "Address", "Display the borrower Address data page", 63, 114, WS_DISABLED)
    , KEL_THUMB(IDC_THUMB_LIMITS, "Limits", "Display the special borrowing Limits data page", 122, 114, WS_DISABLED)
    , KEL_THUMB(IDC_THUMB_OTHER, "Other", "Display the borrower Image data page", 181, 114, WS_DISABLED)
    , KEL_THUMB(IDC_THUMB_SPECIAL, "Special", "Display the Special data page", 240, 114, WS_DISABLED)
    , KEL_THUMB(IDC_THUMB_CONTRACT, "Contract", "Display the Contract data page", 299, 114, WS_DISABLED))};
// The compact layout hides Other and Contract. InitDialog shows Other again, at 237, just right of
// Special (178 + 56 = 234). Contract stays hidden and its place lies inside the find area, so it
// would cover the list if it were shown. The page area is 138 high and the dialog 274, again 4
// units below.
const DLGITEM s_items15128[] = {KEL_BORROWER_DETAILS_ITEMS(138,
    KEL_THUMB(IDC_THUMB_BORROWER, "Borrower", "Display the main Borrower data page", 4, 114, 0)
    , KEL_THUMB(IDC_THUMB_ADDRESS, "Address", "Display the borrower Address data page", 63, 114, WS_DISABLED)
    , KEL_THUMB(IDC_THUMB_LIMITS, "Limits", "Display the special borrowing Limits data page", 122, 114, WS_DISABLED)
    , KEL_THUMB(IDC_THUMB_OTHER, "Other", "Display the borrower Image data page", 237, 114,
                WS_DISABLED | CTS_HIDDEN)
    , KEL_THUMB(IDC_THUMB_SPECIAL, "Special", "Display the Special data page", 178, 114, WS_DISABLED)
    , KEL_THUMB(IDC_THUMB_CONTRACT, "Contract", "Display the Contract data page", 252, 47,
                WS_DISABLED | CTS_HIDDEN))};
const CDlgTemplateReg s_reg15113(IDD_BORROWER_DETAILS, "Borrower Details: Circulation: Kel", s_items15113, 420, 276);
const CDlgTemplateReg s_reg15128(IDD_BORROWER_DETAILS_ALT, "Borrower Details: Circulation: Kel", s_items15128, 420,
                                 274);

// The items have no positions and the registration below gives no size: CreateFindDlg lays the
// dialog over IDC_FIND_AREA once it has been created.
const DLGITEM s_items15106[] = {
    {.nID = 2013, .nKind = DLG_LISTBOX, .pszText = "Borrowers", .pszTip = "Select the borrower to be displayed below",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL},
    {.nID = 2014, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg15106(IDD_BORROWER_FIND, "Borrowers", s_items15106);

// Opens a view; a failure is reported and answers false.
bool OpenView(CDBViewOuter& view, bool bIfOpen)
{
    try
    {
        // Any answer but 0 counts as open. An answer of 0 gives false without a message; only an
        // exception is reported.
        return (bIfOpen ? view.MustUseIfOpen(1, 1) : view.MustUse(1, 1)) != 0;
    }
    catch (const CException& ex)
    {
        ex.ReportError();
        return false;
    }
}

// The key of a typed text cut to its length, so that the seek finds the
// first key beginning with it (as the file dialog's own find does).
CText TypedKey(CDBViewOuter& view, const CText& strTyped)
{
    // If Key makes a 30 character key of the typed "SMI", it is cut to its first 3 characters, so
    // the trailing part no longer has to match. The cut is made on the key and not on the typed
    // text, so whatever Key changed in the letters is kept. An empty text, or one at least as long
    // as the key, leaves the key whole.
    CText strKey = view.Key(strTyped.c_str());
    if (!strTyped.IsEmpty() && strTyped.GetLength() < strKey.GetLength())
        strKey = strKey.Left(strTyped.GetLength());
    return strKey;
}

} // namespace

// ---- construction -------------------------------------------------------------

UINT CBorrowerDetailsDlg::TemplateId()
{
    // Runs while the constructor is still choosing the base's template, so it may use nothing of
    // the object, only the static build number. InitDialog tests the same bit to show the Other
    // thumb, so the build must not change between the two.
    return (CQorComponent::m_nCurrentBuild & kBuildCompact) ? IDD_BORROWER_DETAILS_ALT : IDD_BORROWER_DETAILS;
}

// Only builds the view objects and maps the commands. No view is opened here; that is left to
// OpenFiles, which can fail and say so.
CBorrowerDetailsDlg::CBorrowerDetailsDlg(CWnd* pParent, CPermission* pPermission)
    : CFileMainDlg(TemplateId(), pParent, 1, pPermission)
{
    m_pBorrow = std::make_unique<CLBorrow>();
    m_pUdborr = std::make_unique<CLUdborr>();
    m_pFamily = std::make_unique<CLFamily>();
    m_pNonStud = std::make_unique<CLNonStud>();
    m_pLoan = std::make_unique<CLLoan>();
    m_pLoanBorrower = std::make_unique<CLoanBorrower>();
    m_pLoanhis = std::make_unique<CLLoanhis>();
    m_pLoanHisBorr = std::make_unique<CLoanHisBorr>();
    m_pReserve = std::make_unique<CLReserve>();
    m_pRsvBorrower = std::make_unique<CRsvBorrower>();
    m_pBooking = std::make_unique<CLBooking>();
    m_pAdvbook = std::make_unique<CLAdvbook>();
    m_pAdvBorrower = std::make_unique<CAdvBorrower>();
    m_pAdvhist = std::make_unique<CLAdvhist>();
    m_pAdvinv = std::make_unique<CLAdvinv>();
    m_pFineled = std::make_unique<CLFineled>();
    m_pBorrCat = std::make_unique<CLBorrCat>();
    m_pType = std::make_unique<CLType>();
    m_pLucodes = std::make_unique<CLLucodes>();
    m_pBkfails = std::make_unique<CLBkfails>();
    m_pILL = std::make_unique<CLILL>();
    m_pContled = std::make_unique<CLContled>();
    m_pContlin = std::make_unique<CLContlin>();
    m_pPercirc = std::make_unique<CLPercirc>();
    m_pSDI = std::make_unique<CLSDI>();
    m_pAuthor = std::make_unique<CLAuthor>();
    m_pSubhead = std::make_unique<CLSubhead>();
    m_pPeriod = std::make_unique<CLPeriod>();
    m_pSeesub = std::make_unique<CLSeesub>();
    m_pDept = std::make_unique<CLDept>();
    m_pMemtype = std::make_unique<CLMemtype>();
    m_pSchyr = std::make_unique<CLSchyr>();
    m_pRoll = std::make_unique<CLRoll>();
    m_pFineled2 = std::make_unique<CLFineled>();
    m_pFinelog = std::make_unique<CLFinelog>();
    m_pBorrhol = std::make_unique<CLBorrhol>();
    m_pLevel = std::make_unique<CLLevel>();
    m_pName = std::make_unique<CBorrFName>();
    m_pBarcode = std::make_unique<CBorrFBarcode>();
    // A second view in barcode order, for the check and the change of a barcode. FindHolder moves
    // it freely without moving m_pBarcode, which may be the view the frame is showing.
    m_pBarcode2 = std::make_unique<CBorrFBarcode>();
    m_pInCode = std::make_unique<CBorrInCode>();
    m_pMaster = std::make_unique<CBorrMaster>();
    m_pFilteredBarcode = std::make_unique<CFilteredBorrBarcode>();
    m_pFilteredName = std::make_unique<CFilteredBorrName>();

    MapCommand(IDC_GROUP, BN_CLICKED, &CBorrowerDetailsDlg::OnGroup);
    MapCommand(IDC_CHANGE_BARCODE, BN_CLICKED, &CBorrowerDetailsDlg::OnChangeBarcode);
    MapCommand(IDC_CHANGE_TYPE, BN_CLICKED, &CBorrowerDetailsDlg::OnChangeType);
    // Each thumb is mapped as a range of one id because the range form hands the id to the
    // handler, and OnPage needs it to know which page is wanted.
    for (int nThumb : {IDC_THUMB_BORROWER, IDC_THUMB_ADDRESS, IDC_THUMB_LIMITS, IDC_THUMB_OTHER, IDC_THUMB_SPECIAL,
                       IDC_THUMB_CONTRACT})
        MapCommandRange(nThumb, nThumb, BN_CLICKED, &CBorrowerDetailsDlg::OnPage);
    MapCommand(IDC_NEXT, BN_CLICKED, &CFileMainDlg::OnNext);
    MapCommand(IDC_PREVIOUS, BN_CLICKED, &CFileMainDlg::OnPrevious);
    // 0 and 1 are the numbers under which OpenFiles and CreateFindDlg register the name and
    // barcode views; all three places must agree.
    AddCommand(IDC_ORDER_NAME, IDC_ORDER_NAME, BN_CLICKED, [this](UINT) { ChangeIndex(0); });
    AddCommand(IDC_ORDER_BARCODE, IDC_ORDER_BARCODE, BN_CLICKED, [this](UINT) { ChangeIndex(1); });
}

CBorrowerDetailsDlg::~CBorrowerDetailsDlg()
{
    // Done in the destructor's body, while the views and thumb buttons the pages point to still
    // exist; the frame's members go only after it.
    DeletePages();
}

// Safe to call repeatedly: InitDialog uses it to clear the pages of an earlier run and the
// destructor to clear the last ones.
void CBorrowerDetailsDlg::DeletePages()
{
    // Takes the member by reference, whatever its page type, and clears it before the window is
    // destroyed. A message handled during the destruction then finds null in GetPage instead of a
    // page half gone.
    auto drop = [](auto*& pPage) {
        CBorrowerDataPage* pGoing = pPage;
        pPage = nullptr;
        if (!pGoing)
            return;
        // The page's window may already have gone with the frame, its parent, while the object
        // remains; then only the object is left to delete.
        if (pGoing->IsOpen())
            pGoing->DestroyWindow();
        // Deleted through the base class, which is right because the destructor of
        // CBorrowerDataPage is virtual.
        delete pGoing;
    };
    drop(m_pBorrowerPage);
    drop(m_pAddressPage);
    drop(m_pLimitsPage);
    drop(m_pOtherPage);
    drop(m_pSpecialPage);
    drop(m_pContractPage);
}

BOOL CBorrowerDetailsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Add, Edit/Save and Delete go through the virtual operations, so that
    // a derived dialog may replace them, ahead of the base's own handlers.
    if (HIWORD(wParam) == BN_CLICKED)
        switch (LOWORD(wParam))
        {
        // Answering TRUE here keeps the click from the base, whose own handlers would otherwise
        // run as well or instead.
        case IDC_FM_ADD: OnAddCommand(); return TRUE;
        case IDC_FM_EDITSAVE: OnEditSaveCommand(); return TRUE;
        case IDC_FM_DELETE: OnDeleteCommand(); return TRUE;
        default: break;
        }
    return CFileMainDlg::OnCommand(wParam, lParam);
}

void CBorrowerDetailsDlg::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_THUMB_BORROWER, m_btnBorrower);
    DDX_Control(pDX, IDC_THUMB_ADDRESS, m_btnAddress);
    DDX_Control(pDX, IDC_THUMB_LIMITS, m_btnLimits);
    DDX_Control(pDX, IDC_THUMB_OTHER, m_btnOther);
    DDX_Control(pDX, IDC_THUMB_SPECIAL, m_btnSpecial);
    DDX_Control(pDX, IDC_THUMB_CONTRACT, m_btnContract);
    DDX_Control(pDX, IDC_TYPE_TEXT, m_stTypeText);
    DDX_Control(pDX, IDC_GROUP, m_btnGroup);
}

// Null for an id that is no thumb and for a page not built yet. Redraw relies on the second case,
// since the base shows the first record before InitDialog has made the pages.
CBorrowerDataPage* CBorrowerDetailsDlg::GetPage(int nThumb) const
{
    switch (nThumb)
    {
    case IDC_THUMB_BORROWER: return m_pBorrowerPage;
    case IDC_THUMB_ADDRESS: return m_pAddressPage;
    case IDC_THUMB_LIMITS: return m_pLimitsPage;
    case IDC_THUMB_OTHER: return m_pOtherPage;
    case IDC_THUMB_SPECIAL: return m_pSpecialPage;
    case IDC_THUMB_CONTRACT: return m_pContractPage;
    default: return nullptr;
    }
}

// The window is created before the page set gets the page. The object still belongs to the frame,
// and DeletePages deletes it.
void CBorrowerDetailsDlg::AddPage(CBorrowerDataPage* pPage)
{
    pPage->Create(this);
    m_tabPages.AddPage(pPage);
}

int CBorrowerDetailsDlg::InitDialog()
{
    // When the base fails no page is built, so the page members may not be taken for granted after
    // a 0.
    if (!CFileMainDlg::InitDialog())
        return 0;
    m_btnGroup.SetIconName("IDI_BAR_PEOPLE");
    DeletePages(); // those of an earlier run
    // Pages are child windows, destroyed with the frame; the order is the
    // one the page set knows them in.
    m_pAddressPage = new CBorrowerAddressPage(this, IDC_THUMB_ADDRESS, &m_btnAddress);
    AddPage(m_pAddressPage);
    m_pLimitsPage = new CBorrowerLimitsPage(this, IDC_THUMB_LIMITS, &m_btnLimits);
    AddPage(m_pLimitsPage);
    m_pOtherPage = new CBorrowerOtherPage(this, IDC_THUMB_OTHER, &m_btnOther);
    AddPage(m_pOtherPage);
    m_pSpecialPage = new CBorrowerSpecialPage(this, IDC_THUMB_SPECIAL, &m_btnSpecial);
    AddPage(m_pSpecialPage);
    m_pContractPage = new CBorrowerContractPage(this, IDC_THUMB_CONTRACT, &m_btnContract);
    AddPage(m_pContractPage);
    m_pBorrowerPage = new CBorrowerPage(this, IDC_THUMB_BORROWER, &m_btnBorrower);
    AddPage(m_pBorrowerPage);
    // The compact template creates this thumb hidden. SW_SHOWNA shows it without making it active.
    if (CQorComponent::m_nCurrentBuild & kBuildCompact)
        m_btnOther.ShowWindow(SW_SHOWNA);
    m_tabPages.ShowPage(IDC_THUMB_BORROWER);
    // Any index other than 1 checks Name.
    CheckRadioButton(IDC_ORDER_NAME, IDC_ORDER_BARCODE, GetCurrentIndex() == 1 ? IDC_ORDER_BARCODE : IDC_ORDER_NAME);
    // The base showed the first record before the pages were there.
    m_pBorrowerPage->Load(CurrentRecNo(), true);
    // Applied again now that the pages exist, so that the field editing, the thumbs of the
    // sub-pages and the Change buttons follow the frame's state too.
    SetControls(GetState());
    return 1;
}

void CBorrowerDetailsDlg::PostInitDialog()
{
    {
        // What came in while the dialog was being built is handled first.
        CNoCloseScope noClose(*this);
        PumpWaitingMessages();
    }
    // Set only after the waiting messages have been handled, so their handlers still find the
    // frame not initialised.
    m_bInitialised = true;
    CFileMainDlg::PostInitDialog();
    // In any state but browse this disables the thumbs of the other pages and leaves that of the
    // page shown as it is.
    EnablePageButtons(GetState() == StateBrowse);
}

// ---- views ----------------------------------------------------------------------

int CBorrowerDetailsDlg::OpenFiles()
{
    // The first view that does not open ends the whole opening with 0. The plain tables come
    // first, then the views that are opened with MustUseIfOpen.
    for (CDBViewOuter* pView :
         {m_pBorrow.get(), m_pUdborr.get(), m_pFamily.get(), m_pNonStud.get(), m_pLoan.get(), m_pLoanhis.get(),
          m_pLoanHisBorr.get(), m_pReserve.get(), m_pBooking.get(), m_pAdvbook.get(), m_pAdvhist.get(),
          m_pAdvinv.get(), m_pBkfails.get(), m_pILL.get(), m_pFineled.get(), m_pFinelog.get(), m_pBorrCat.get(),
          m_pType.get(), m_pLucodes.get(), m_pContled.get(), m_pContlin.get(), m_pPercirc.get(), m_pSDI.get(),
          m_pAuthor.get(), m_pSubhead.get(), m_pPeriod.get(), m_pSeesub.get(), m_pDept.get(), m_pMemtype.get()})
        if (!OpenView(*pView, false))
            return 0;
    // Has to stand after the loop above, which opens the table it reads.
    g_bMembershipTypes = m_pMemtype->GoTop() != 0;
    for (CDBViewOuter* pView : {m_pSchyr.get(), m_pRoll.get(), m_pFineled2.get(), m_pBorrhol.get(), m_pLevel.get()})
        if (!OpenView(*pView, false))
            return 0;
    for (CDBViewOuter* pView : {m_pLoanBorrower.get(), m_pRsvBorrower.get(), m_pAdvBorrower.get(), m_pBarcode.get(),
                                m_pName.get(), static_cast<CDBViewOuter*>(m_pBarcode2.get()), m_pInCode.get(), m_pMaster.get()})
        if (!OpenView(*pView, true))
            return 0;
    // The master lookup offers only borrowers without a master.
    const CText strNoMaster(std::string(static_cast<size_t>(m_pBorrow->GetFieldLength("MASTER")), ' '));
    // The master value is set before the view is opened. It is blanks over the full field length,
    // for instance 10 spaces for a field of 10, to match a stored field that is empty but padded.
    m_pFilteredBarcode->SetMaster(strNoMaster.c_str());
    if (!OpenView(*m_pFilteredBarcode, true))
        return 0;
    m_pFilteredName->SetMaster(strNoMaster.c_str());
    if (!OpenView(*m_pFilteredName, true))
        return 0;
    // From here on GetCurrentIndex answers 1 for barcode order, which PreFind and InitDialog test
    // for. The frame is given plain pointers; the views remain owned by the members.
    SetIndex(0, m_pName.get());
    SetIndex(1, m_pBarcode.get());
    return 1;
}

CWnd* CBorrowerDetailsDlg::CreateFindDlg()
{
    // The list reads through the frame's own order views, so that a change
    // of order (SetFindDlgDB) gives it the view the frame shows.
    auto* pFind = new CBorrowerFindDlg(IDD_BORROWER_FIND, this);
    // The same numbers as in OpenFiles. With the two swapped, the list would run in the other
    // order than the frame.
    pFind->SetIndex(0, m_pName.get());
    pFind->SetIndex(1, m_pBarcode.get());
    pFind->SetListField("BARCODE_NAME_ROLLCLASS");
    pFind->SetNumLines(kFindListLines);
    pFind->SetTabStops(static_cast<int>(std::size(s_anTabStops)), s_anTabStops);
    pFind->SetSetting(kFindListSetting);
    // The views, the field and the tab stops are set before the window is made, and it is placed
    // afterwards, since placing needs a window.
    pFind->Create(this);
    PlaceOverArea(*this, IDC_FIND_AREA, *pFind, true);
    return pFind;
}

// ---- showing the record ------------------------------------------------------------

long CBorrowerDetailsDlg::CurrentRecNo() const
{
    // -1 is the "none" of the pages' Load. It must differ from 0, which a page holds in
    // m_nLoadedRecNo while nothing has been loaded. RecNo is reached only when there is a view.
    CDBViewOuter* pView = GetView();
    return GetState() == StateEmpty || !pView ? -1 : pView->RecNo();
}

// Brings the type, the barcode and the page shown in line with the frame's current record. Only
// the current page is loaded; the others catch up in OnPage, when they are next shown and find
// that the record number differs.
void CBorrowerDetailsDlg::Redraw()
{
    CNoCloseScope noClose(*this);
    CWaitScope wait(*this);
    const long nRecNo = CurrentRecNo();
    CDBViewOuter* pView = GetView();
    // Must come before the text is set below, because SetBorrowerType makes m_strTypeText.
    SetBorrowerType(pView ? pView->GetString("INTEXT").c_str() : "");
    if (GetState() == StateEmpty || !pView)
    {
        // Without a record the barcode is blanks over the full field length rather than an empty
        // text.
        m_strBarcode = CText(std::string(static_cast<size_t>(m_pBorrow->GetFieldLength("BARCODE")), ' '));
        m_stTypeText.SetWindowText("");
    }
    else
    {
        m_strBarcode = pView->GetString("BARCODE", 0);
        m_stTypeText.SetWindowText(m_strTypeText.c_str());
    }
    // Forced, because the record number may be the same while the contents have changed, as after
    // a save; without it the page would keep its old fields.
    if (CBorrowerDataPage* pPage = GetPage(m_nCurrentPage))
        pPage->Load(nRecNo, true);
    if (GetState() == StateEmpty)
        ShowNoRecords();
}

// Works out which borrower data apply from the first letter of the type. The description comes
// from the view's current record and not from pszType, so the view must stand on the borrower the
// type belongs to. Without a record nothing changes, and the flags of the last borrower remain.
void CBorrowerDetailsDlg::SetBorrowerType(const char* pszType)
{
    CDBViewOuter* pView = GetView();
    if (!pView || pView->RecNo() <= 0)
        return;
    m_strTypeText = "[" + pView->GetString("INTEXT_DESC").AllTrim() + "]";
    // A null type is taken as an empty one.
    m_strBorrowerType = CText(pszType ? pszType : "").AllTrim();
    // An empty type counts as 'D', so it gets the student fields.
    const char cType = m_strBorrowerType.IsEmpty() ? 'D' : m_strBorrowerType.c_str()[0];
    m_bInstitution = cType == 'I';
    m_bSex = cType != 'I';
    m_bDepartment = cType == 'F';
    const bool bStudent = cType != 'F' && cType != 'E' && cType != 'I';
    m_bStudentCode = m_bBirthDate = m_bScholasticYear = m_bRollClass = m_bParentPhones = bStudent;
}

void CBorrowerDetailsDlg::SetControls(int nState)
{
    // The base goes first, so that the settings below, which depend on the page shown, have the
    // last word on the buttons.
    CFileMainDlg::SetControls(nState);
    // The type is worked out again here because the state can change without a Redraw.
    if (CDBViewOuter* pView = GetView())
        SetBorrowerType(pView->GetString("INTEXT").c_str());
    switch (nState)
    {
    case StateEmpty:
        EnableBrowseCommands(false);
        EnablePageButtons(false);
        EnablePageEdit(false);
        m_bBrowsing = false;
        m_stTypeText.ShowWindow(SW_HIDE);
        break;
    case StateBrowse:
        EnableBrowseCommands(true);
        EnablePageButtons(true);
        EnablePageEdit(false);
        m_bBrowsing = true;
        m_stTypeText.ShowWindow(SW_SHOWNA);
        break;
    // Editing, and any other state that is neither empty nor browse: moving to other records is
    // off, but the thumbs stay on so that all pages can be filled in before the save. The type
    // text is left shown or hidden as it was.
    default:
        EnableBrowseCommands(false);
        EnablePageButtons(true);
        EnablePageEdit(true);
        m_bBrowsing = false;
        break;
    }
    // A list sub-page shown keeps the toolbar of its own state.
    if (!m_bLeavingPage && m_nCurrentPage == IDC_THUMB_OTHER && m_pOtherPage && m_pOtherPage->IsListSubPage())
        m_pOtherPage->ApplySubPageCommands();
}

// ---- pages and commands ---------------------------------------------------------------

void CBorrowerDetailsDlg::OnPage(UINT nThumb)
{
    const int nNew = static_cast<int>(nThumb);
    // Nothing has been touched yet at this point, so a thumb without a page leaves the current
    // page and its toolbar as they were.
    CBorrowerDataPage* pNew = GetPage(nNew);
    if (!pNew)
        return;
    const long nRecNo = CurrentRecNo();
    // Leaving a sub-page list that is being edited keeps that edit's toolbar.
    const bool bLeavingListEdit = m_nCurrentPage == IDC_THUMB_OTHER && m_pOtherPage->IsListSubPage() &&
                                  m_pOtherPage->GetSubPageState(m_pOtherPage->GetCurrentSubPage()) == StateEdit;
    if (!bLeavingListEdit)
    {
        // m_nCurrentPage is still the page being left, so SetControls resets that page and the
        // toolbar. The flag stops it from applying the commands of a list sub-page that is about
        // to go out of sight.
        m_bLeavingPage = true;
        SetControls(GetState());
        m_bLeavingPage = false;
        // Makes Find the button that Enter presses again, in case the page left had set another.
        SetDefID(IDC_FM_FIND);
    }
    if (nNew == IDC_THUMB_OTHER)
    {
        if (m_pOtherPage->IsListSubPage())
        {
            // The toolbar follows the state of the list and not that of the frame. An empty list
            // allows only Add, a list being browsed allows all three, and one being edited allows
            // only Edit/Save.
            const int nSub = m_pOtherPage->GetSubPageState(m_pOtherPage->GetCurrentSubPage());
            EnableButton(IDC_FM_ADD, nSub != StateEdit, CPermission::RightAdd);
            EnableButton(IDC_FM_DELETE, nSub == StateBrowse, CPermission::RightDelete);
            EnableButton(IDC_FM_EDITSAVE, nSub != StateEmpty, CPermission::RightModify);
        }
        else
        {
            // Borrowers are not added or deleted from this page. Edit/Save keeps what SetControls
            // gave it.
            EnableButton(IDC_FM_ADD, false, 0);
            EnableButton(IDC_FM_DELETE, false, 0);
        }
    }
    m_tabPages.ShowPage(nNew);
    m_nCurrentPage = nNew;
    // Reads m_nCurrentPage, so it has to come after the assignment above; before it, the rules of
    // the page left would be applied.
    UpdatePageCommands();
    switch (nNew)
    {
    case IDC_THUMB_ADDRESS:
        // After a change of type the address page is read again although the record is the same,
        // since an unforced Load would skip it. Clearing the flag makes the next visit an ordinary
        // one.
        pNew->Load(nRecNo, m_bTypeChanged);
        m_bTypeChanged = false;
        // The page shown takes the frame's editing (SetControls above went
        // to the page left).
        EnablePageEdit(GetState() == StateEdit);
        break;
    case IDC_THUMB_BORROWER:
        pNew->Load(nRecNo, false);
        // UpdatePageCommands does nothing for the Borrower page, so the full SetControls is needed
        // to give back the Add, Delete and Group that other pages take away. It also passes the
        // editing state on to this page, now the current one.
        SetControls(GetState());
        break;
    default: pNew->Load(nRecNo, false); break;
    }
    // Comes last, so that the sub-page settles its own commands over everything set above.
    if (nNew == IDC_THUMB_OTHER)
        m_pOtherPage->ApplySubPageCommands();
}

void CBorrowerDetailsDlg::EnablePageButtons(bool bOn)
{
    for (CThumbButton* pThumb : {&m_btnAddress, &m_btnBorrower, &m_btnLimits, &m_btnOther, &m_btnSpecial})
    {
        // When the thumbs are switched off, that of the page shown is passed over and keeps its
        // look.
        if (!bOn && pThumb->GetDlgCtrlID() == m_nCurrentPage)
            continue;
        pThumb->EnableWindow(bOn);
    }
    // Whatever bOn says, the Contract thumb is left disabled.
    m_btnContract.EnableWindow(FALSE);
}

// Takes away the commands that have no place on the page shown. It must therefore run after
// anything that enables them, as in EnableBrowseCommands and OnPage. On the Borrower page it
// changes nothing.
void CBorrowerDetailsDlg::UpdatePageCommands()
{
    if (m_nCurrentPage == IDC_THUMB_OTHER)
    {
        EnableButton(IDC_GROUP, false, 0);
        EnableButton(IDC_MOVE, false, 0);
    }
    else if (m_nCurrentPage != IDC_THUMB_BORROWER)
    {
        EnableButton(IDC_FM_ADD, false, 0);
        EnableButton(IDC_FM_DELETE, false, 0);
        EnableButton(IDC_GROUP, false, 0);
        // Unlike Group, Move stays usable on these pages, but only while browsing.
        EnableButton(IDC_MOVE, GetState() == StateBrowse, 0);
    }
}

void CBorrowerDetailsDlg::EnableBrowseCommands(bool bOn)
{
    EnableButton(IDC_GROUP, bOn, 0);
    EnableButton(IDC_NEXT, bOn, 0);
    EnableButton(IDC_PREVIOUS, bOn, 0);
    // The order buttons follow the frame's state and not bOn: with no records bOn is false and
    // Next and Previous go off, yet the order can still be chosen. Only an edit locks it.
    EnableButton(IDC_ORDER_NAME, GetState() != StateEdit, 0);
    EnableButton(IDC_ORDER_BARCODE, GetState() != StateEdit, 0);
    UpdatePageCommands();
    // The tests for null are needed because the state can be set before InitDialog has built the
    // pages.
    if (m_pSpecialPage)
        m_pSpecialPage->EnableThumbs(bOn);
    if (m_pOtherPage)
        m_pOtherPage->EnableThumbs(bOn);
    if (m_pBorrowerPage)
        m_pBorrowerPage->EnableChangeButtons(bOn);
}

// Reaches only the page shown; a page out of sight keeps its setting, which is why OnPage sets it
// again for the page it brings up.
void CBorrowerDetailsDlg::EnablePageEdit(bool bEditable)
{
    if (CBorrowerDataPage* pPage = GetPage(m_nCurrentPage))
        pPage->SetEditable(bEditable);
}

// Add, Edit/Save and Delete share one rule: while a list sub-page of the Other page is shown they
// act on its list, otherwise on the borrower. The test of the current page comes first, so
// m_pOtherPage is used only when that page is up.
void CBorrowerDetailsDlg::OnAddCommand()
{
    if (m_nCurrentPage == IDC_THUMB_OTHER && m_pOtherPage->IsListSubPage())
        m_pOtherPage->OnSubPageAdd();
    else
        OnAdd();
}

void CBorrowerDetailsDlg::OnEditSaveCommand()
{
    if (m_nCurrentPage == IDC_THUMB_OTHER && m_pOtherPage->IsListSubPage())
        m_pOtherPage->OnSubPageEditSave();
    else
        OnEditsave();
}

void CBorrowerDetailsDlg::OnDeleteCommand()
{
    if (m_nCurrentPage == IDC_THUMB_OTHER && m_pOtherPage->IsListSubPage())
        m_pOtherPage->OnSubPageDelete();
    else
        OnDelete();
}

// ---- finding ----------------------------------------------------------------------------

int CBorrowerDetailsDlg::PreFind()
{
    // Answers 0 when the borrower has been found and shown here, and 1 to leave the search to the
    // caller.
    const CText strTyped = GetDlgItemText(IDC_FM_FINDEDIT);
    const CText strRearranged = CQorControl::m_sParams.Rearrange(strTyped.c_str());
    if (GetCurrentIndex() == 1)
    {
        // In barcode order the rearranged text is put back into the field, so that the ordinary
        // search that follows uses it.
        SetDlgItemText(IDC_FM_FINDEDIT, strRearranged.c_str());
        return 1;
    }
    // Name order: a whole barcode typed shows its holder.
    if (!strRearranged.IsEmpty() && m_pBarcode->Seek(m_pBarcode->Key(strRearranged.c_str())))
    {
        // The barcode view only supplies the record number; the frame's own view is then moved to
        // it, so the name order is kept.
        GetView()->GoTo(m_pBarcode->RecNo());
        Refresh();
        PositionFindDlg(0);
        return 0;
    }
    if ((CQorComponent::m_nCurrentBuild & kBuildNameComma) && !strTyped.IsEmpty())
    {
        CDBViewOuter* pView = GetView();
        // Find is off while the keys are tried, so it cannot be pressed a second time, and on
        // again before the result is shown.
        EnableButton(IDC_FM_FIND, false, 0);
        const std::string str = strTyped.str();
        // "SMITH" is tried as "SMITH", ",SMITH", "S,MITH" and "SM,ITH", in that order. The length
        // tests make sure something follows the comma: "AB" gives "AB", ",AB" and "A,B", and "A"
        // gives only "A" and ",A".
        std::vector<std::string> vecTries = {str, "," + str};
        if (str.size() > 1)
            vecTries.push_back(str.substr(0, 1) + "," + str.substr(1));
        if (str.size() > 2)
            vecTries.push_back(str.substr(0, 2) + "," + str.substr(2));
        bool bFound = false;
        // The first key that is found wins, so the text exactly as typed goes before the forms
        // with a comma. TypedKey cuts each one to its own length, so a beginning is enough.
        for (const std::string& strTry : vecTries)
            if (pView->Seek(TypedKey(*pView, CText(strTry)).c_str()))
            {
                bFound = true;
                break;
            }
        EnableButton(IDC_FM_FIND, true, 0);
        if (bFound)
        {
            OnFindRedraw(0, pView->RecNo());
            PositionFindDlg(1);
            return 0;
        }
    }
    return 1;
}

// ---- group --------------------------------------------------------------------------------

void CBorrowerDetailsDlg::OnGroup()
{
    CDBViewOuter* pView = GetView();
    if (!pView || pView->RecNo() <= 0)
        return;
    // Both ways through the rest of the method reach UnlockFindDlg at the end. A return added in
    // between would leave the list locked.
    LockFindDlg();
    CWaitScope wait(*this);
    CBorrowerGroupDlg dlg(pView->GetString("BARCODE", 0).c_str(), pView->GetString("MASTER", 0).c_str(), this);
    dlg.DoModal();
    // A result is the record number of a borrower picked in the group, and the frame moves to it.
    if (dlg.HasResult())
    {
        pView->GoTo(dlg.GetResult());
        Refresh();
        PositionFindDlg(0);
    }
    else
    {
        // Nobody was picked, but the group may have been changed: the view is put on its own
        // record again before the page shows the master.
        pView->GoTo(pView->RecNo());
        if (m_nCurrentPage == IDC_THUMB_BORROWER && m_pBorrowerPage)
            m_pBorrowerPage->ShowMaster();
    }
    UnlockFindDlg();
}

// ---- change of barcode --------------------------------------------------------------------

bool CBorrowerDetailsDlg::FindHolder(const CText& strBarcode)
{
    // A padded key: only that barcode, whole, counts.
    return m_pBarcode2->Seek(m_pBarcode2->Key(strBarcode.c_str())) &&
           m_pBarcode2->GetString("BARCODE").AllTrim() == strBarcode.AllTrim();
}

// Works as FindHolder does, but on the loan history: the comparison after the Seek makes sure the
// whole barcode is the same, spaces at the ends aside.
bool CBorrowerDetailsDlg::InLoanHistory(const CText& strBarcode)
{
    return m_pLoanHisBorr->Seek(m_pLoanHisBorr->Key(strBarcode.c_str())) &&
           m_pLoanHisBorr->GetString("BORRCODE").AllTrim() == strBarcode.AllTrim();
}

void CBorrowerDetailsDlg::ShowRecord(long nRecNo)
{
    // With a number of 0 or less the view stays where it is, but the frame and the list are still
    // brought up to date.
    if (CDBViewOuter* pView = GetView(); pView && nRecNo > 0)
        pView->GoTo(nRecNo);
    Refresh();
    PositionFindDlg(0);
}

void CBorrowerDetailsDlg::OnChangeBarcode()
{
    CDBViewOuter* pView = GetView();
    if (GetState() != StateBrowse || !pView || pView->RecNo() <= 0)
        return;
    // Read before the change, because afterwards the record holds the new barcode, and the
    // fingerprints have to be removed under the old one.
    const CText strOld = pView->GetString("BARCODE", 0);
    CChangeBarcodeDlg dlg(this);
    dlg.DoModal();
    if (dlg.IsAccepted() != 1)
        return;
    CWaitScope wait(*this);
    ChangeBarcodeTo(strOld, dlg.GetBarcode());
}

// Answers true only when the barcode has been changed. Refusals, a No from the operator and
// failures give false, each after its own message or none.
bool CBorrowerDetailsDlg::ChangeBarcodeTo(const CText& strOld, const CText& strNew)
{
    CDBViewOuter* pView = GetView();
    // Kept because the checks below move m_pBarcode2; the change and the final ShowRecord need the
    // way back to this borrower.
    const long nRecNo = pView->RecNo();
    const CText strCaption(IDS_CHANGE_BARCODE, true);
    auto refuseBusy = [&] {
        MessageBoxA(CText(IDS_FILE_IN_USE, true).c_str(), strCaption.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    };
    auto refuseHeld = [&] {
        // FindHolder has left m_pBarcode2 on the borrower who has the barcode, so this may be
        // called only straight after it answered true. The frame then moves to that holder.
        const long nHolder = m_pBarcode2->RecNo();
        MessageBoxA((CText(IDS_BARCODE_EXISTS_1, true) + " " + strNew + CText(IDS_BARCODE_EXISTS_2, true)).c_str(),
                    strCaption.c_str(), MB_OK | MB_ICONEXCLAMATION);
        ShowRecord(nHolder);
        return false;
    };

    // The check and the change under the borrower table's logical lock, the
    // lock the add checks under too: no other workstation can give the
    // barcode to another borrower in between.
    CHeldLogicalLock lock(*m_pBarcode2, kBarcodeLockWait);
    if (!lock.IsHeld())
        return refuseBusy();
    // A barcode in use is refused outright, so this comes before the loan history, which only
    // raises a question.
    if (FindHolder(strNew))
        return refuseHeld();
    if (InLoanHistory(strNew))
    {
        // Nobody is kept waiting while the operator thinks it over; the
        // check is made again afterwards.
        lock.Release();
        const CText strQuestion = CText(IDS_REUSE_1, true) + "\r\n\r\n" + CText(IDS_REUSE_2, true) + "\r\n\r\n" +
                                  CText(IDS_REUSE_3, true);
        const int nAnswer =
            MessageBoxA(strQuestion.c_str(), strCaption.c_str(), MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION);
        // Done whatever the answer was, since the record may have been altered elsewhere while the
        // question was open.
        Refresh();
        PositionFindDlg(0);
        // Closing the question or pressing Enter on the default button, No, also ends here. The
        // lock has already been given back.
        if (nAnswer != IDYES)
            return false;
        if (!lock.Take(kBarcodeLockWait))
            return refuseBusy();
        if (FindHolder(strNew))
            return refuseHeld();
    }

    // FindHolder's seeks have moved this view off the borrower. Without this step the change would
    // be made to whatever record the last seek left it on.
    if (!m_pBarcode2->GoTo(nRecNo))
        return false;
    bool bChanged = false;
    {
        CLogFileScope log(*m_pBarcode2, m_strBarcode.c_str());
        // Without an open log nothing is changed.
        if (!log.IsOpen())
            return false;
        // The lambda sets bChanged while Guarded runs, and && reads it only after that. So it ends
        // up true only when both Guarded and ChangeBarcode answer true; a false from ChangeBarcode
        // is not covered up by Guarded's own success.
        bChanged = Guarded([&] { bChanged = m_pBarcode2->ChangeBarcode(strNew.c_str()); }) && bChanged;
        log.Close();
    }
    if (!bChanged)
    {
        MessageBoxA(CText(IDS_NOT_CHANGED, true).c_str(), strCaption.c_str(), MB_OK | MB_ICONEXCLAMATION);
        ShowRecord(nRecNo);
        return false;
    }
    // The barcode given is the one next in line for a new borrower, so it is drawn from the
    // counter and not offered again. Spaces do not count in the comparison. The number drawn is
    // not used, and a failure here does not undo the change. It is done while the lock is still
    // held.
    if (strNew.AllTrim() == CQorControl::m_sParams.GetNextBorr().AllTrim())
    {
        CText strTaken;
        Guarded([&] { CQorControl::m_sParams.GrabNextBorrower(strTaken); });
    }
    // Released before the redraw and the fingerprint work, so that other workstations do not wait
    // for them.
    lock.Release();
    ShowRecord(nRecNo);
    RemoveFingerprints(strOld.AllTrim().c_str());
    return true;
}

// Runs after the barcode has been changed, so a failure is reported but changes nothing of that;
// ChangeBarcodeTo still answers true.
void CBorrowerDetailsDlg::RemoveFingerprints(const char* pszBarcode)
{
    try
    {
        CMenuComponents menu;
        // Declared after menu and so destroyed before it.
        std::unique_ptr<CQorComponent> pMonitor(menu.GetComponent("1020"));
        // A missing monitor is thrown rather than shown here, so that it is reported by the same
        // handler as a failure of the removal itself.
        if (!pMonitor)
            throw CQorException(4, CText(IDS_NO_MONITOR, true).c_str(), CText(IDS_MONITOR_ERROR, true).c_str());
        // The cast is right only as long as the name asked for is that of the type cast to. The
        // interface belongs to the component and is not deleted here.
        auto* pInterface = static_cast<IFingerprintMonitor*>(pMonitor->ConvertTo("IFingerprintMonitor"));
        if (!pInterface)
            throw CQorException(4, CText(IDS_NO_MONITOR_INTERFACE, true).c_str(),
                                CText(IDS_MONITOR_ERROR, true).c_str());
        pInterface->RemoveBorrowerFingers(pszBarcode);
    }
    catch (const CException& ex)
    {
        ex.ReportError();
    }
}
