/*
 * Runs the periodical details frame: it keeps the current record, makes one page per tab and tells
 * the shown page which periodical to display. Redraw refreshes m_sPerCode from the view and then
 * tells the page, so the code has to be current before a page is told. Toolbar clicks go first to
 * the shown page, if it keeps items of its own, and otherwise to the base dialog, whose edit cycle
 * uses the validating and saving methods here. Both of those choose their work by m_nCurrentTab.
 * Writes to the periodical record are made inside a log scope and are skipped when the log does
 * not open.
 */
#include "PeriodicalDetailsDlg.h"

#include "AddPeriodicalDlg.h"
#include "CirculationListsPage.h"
#include "IssuesPage.h"
#include "AllArticlesPage.h"
#include "ArticlesHeldPage.h"
#include "Kel201Ids.h"
#include "PerBindDlg.h"
#include "PerSubs.h"
#include "PerSubSubcriptionDlg.h"
#include "PeriodicalPage.h"
#include "PricingPage.h"
#include "SetupPage.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "KelDlg/FindDlg.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Permission.h"
#include "QORDB32/PlaceOverArea.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LMultipl.h"
#include "outside/PositionCataloguing.h"

#include <memory>

namespace
{

// One bit of the component's build word. It chooses the template, the starting order, the default
// formula, whether LOCATION is saved and whether the Circulation tab can be reached.
constexpr unsigned kBuildAlternativePeriodicalDetails = 0x200;

// Placed templates: the toolbar, the find edit and the order, the find
// list's place, the tab buttons in the template's order and the page area.
#define KEL201_TOOLBAR                                                                                                \
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a new item", .dwStyle = WS_DISABLED,   \
     .x = 4, .y = 4, .cx = 40, .cy = 14},                                                                             \
        {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit/Save",                                        \
         .pszTip = "Edit the selected item's data:Save the data", .dwStyle = WS_DISABLED, .x = 46, .y = 4, .cx = 44,  \
         .cy = 14},                                                                                                   \
        {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete the selected item",       \
         .dwStyle = WS_DISABLED, .x = 92, .y = 4, .cx = 40, .cy = 14},                                                \
        {.nID = IDC_BIND, .nKind = DLG_BUTTON, .pszText = "", .pszTip = "Bind issues", .dwStyle = BS_ICON,            \
         .x = 140, .y = 4, .cx = 20, .cy = 14},                                                                       \
        {.nID = IDC_POSITION_CATALOGUING, .nKind = DLG_BUTTON, .pszText = "", .pszTip = "Position cataloguing",        \
         .dwStyle = BS_ICON, .x = 162, .y = 4, .cx = 20, .cy = 14},                                                   \
        {.nID = IDC_PREVIOUS, .nKind = DLG_BUTTON, .pszText = "<", .pszTip = "Display the previous periodical",       \
         .x = 329, .y = 4, .cx = 20, .cy = 14},                                                                       \
        {.nID = IDC_NEXT, .nKind = DLG_BUTTON, .pszText = ">", .pszTip = "Display the next periodical", .x = 351,     \
         .y = 4, .cx = 20, .cy = 14},                                                                                 \
        {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "Help", .x = 381, .y = 4, .cx = 40, .cy = 14},          \
        {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Find", .pszTip = "The periodical to find", .x = 30,    \
         .y = 23, .cx = 130, .cy = 12, .nLabelCx = 24},                                                               \
        {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Find", .x = 164, .y = 22, .cx = 36, .cy = 14},         \
        {.nID = IDC_ORDER_COMBO, .nKind = DLG_COMBO, .pszText = "Order",                                              \
         .pszTip = "Order to be used in displaying periodicals", .dwStyle = CBS_DROPDOWNLIST, .x = 240, .y = 23,      \
         .cx = 90, .cy = 12, .nLabelCx = 34},                                                                         \
        {.nID = IDC_FIND_AREA, .nKind = DLG_CUSTOM, .x = 4, .y = 40, .cx = 417, .cy = 44}

// Buttons stand 60 units apart and are 57 wide, which leaves a gap of 3. Slot 6 starts at 4 + 360
// = 364 and ends at 421, level with the right edge of the page area. They start disabled;
// EnableBrowse turns them on.
#define KEL201_TAB(id, text, tip, slot)                                                                               \
    {.nID = id, .nKind = DLG_BUTTON, .pszText = text, .pszTip = tip, .dwStyle = WS_DISABLED, .x = 4 + 60 * (slot),    \
     .y = 88, .cx = 57, .cy = 14}

#define KEL201_TAB_PERIODICAL(slot) KEL201_TAB(IDC_TAB_PERIODICAL, "Periodical", "Display the periodical data", slot)
#define KEL201_TAB_ORDERING(slot) KEL201_TAB(IDC_TAB_ORDERING, "Ordering", "Display the subscription data", slot)
#define KEL201_TAB_CIRCULATION(slot) KEL201_TAB(IDC_TAB_CIRCULATION, "Circulation", "Display the circulation list", slot)
#define KEL201_TAB_SETUP(slot) KEL201_TAB(IDC_TAB_SETUP, "Setup", "Display the issue setup and generation data", slot)
#define KEL201_TAB_ISSUES(slot) KEL201_TAB(IDC_TAB_ISSUES, "Issues", "Display the expected issues", slot)
#define KEL201_TAB_HELD(slot) KEL201_TAB(IDC_TAB_ARTICLES_HELD, "Articles Held", "Display the articles that are held", slot)
#define KEL201_TAB_ALL(slot) KEL201_TAB(IDC_TAB_ALL_ARTICLES, "All Articles", "Display all articles", slot)

#define KEL201_BOTTOM                                                                                                 \
    {.nKind = DLG_PAGES, .x = 4, .y = 104, .cx = 417, .cy = 212},                                                     \
        {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close", .x = 371, .y = 320, .cx = 50, .cy = 14}

const DLGITEM s_aDetailsItems[] = {
    KEL201_TOOLBAR,
    KEL201_TAB_PERIODICAL(0), KEL201_TAB_ORDERING(1), KEL201_TAB_CIRCULATION(2), KEL201_TAB_SETUP(3),
    KEL201_TAB_ISSUES(4), KEL201_TAB_HELD(5), KEL201_TAB_ALL(6),
    KEL201_BOTTOM,
};
// Circulation takes the last slot here. EnableBrowse hides that button in this build, and at the
// end of the row it leaves no hole between the others.
const DLGITEM s_aDetailsItemsAlt[] = {
    KEL201_TOOLBAR,
    KEL201_TAB_PERIODICAL(0), KEL201_TAB_ORDERING(1), KEL201_TAB_SETUP(2), KEL201_TAB_ISSUES(3),
    KEL201_TAB_HELD(4), KEL201_TAB_ALL(5), KEL201_TAB_CIRCULATION(6),
    KEL201_BOTTOM,
};
constexpr const char* kCaption = "Periodical Details: Periodicals: Kel";
const CDlgTemplateReg s_regDetails(IDD_PERIODICAL_DETAILS, kCaption, s_aDetailsItems, 425, 338);
const CDlgTemplateReg s_regDetailsAlt(IDD_PERIODICAL_DETAILS_ALT, kCaption, s_aDetailsItemsAlt, 425, 338);

const DLGITEM s_aFindItemsPeriodicalDetails[] = {
    // The whole of the frame's find area, which the list is moved into.
    {.nID = IDC_FIND_LIST, .nKind = DLG_LISTBOX, .pszTip = "Select a periodical to be detailed below",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_HSCROLL, .x = 0, .y = 0, .cx = 417, .cy = 44},
};
const CDlgTemplateReg s_regFindPeriodicalDetails(IDD_PERIODICAL_FIND, "Periodicals", s_aFindItemsPeriodicalDetails);

// Gives the position of a tab in kTabs, or -1 for an unknown ID. The same position is used in
// m_aPages, m_aContracts and m_aTabButtons, so those arrays must stay in step with kTabs.
int TabIndex(int nTab)
{
    for (std::size_t i = 0; i < CPeriodicalDetailsDlg::kTabs.size(); ++i)
        if (CPeriodicalDetailsDlg::kTabs[i] == nTab)
            return static_cast<int>(i);
    return -1;
}

} // namespace

// Asked afresh at each use and not stored, so the build word has to stay the same while a dialog
// lives: the constructor picks the template by it and EnableBrowse later hides a button by it.
bool CPeriodicalDetailsDlg::IsAlternativeBuild()
{
    return (CQorComponent::m_nCurrentBuild & kBuildAlternativePeriodicalDetails) != 0;
}

CPeriodicalDetailsDlg::CPeriodicalDetailsDlg(CWnd* pParent, CPermission* pPermission)
    : CFileMainDlg(IsAlternativeBuild() ? IDD_PERIODICAL_DETAILS_ALT : IDD_PERIODICAL_DETAILS, pParent, 1, pPermission)
{
    // All the tab buttons share one handler, which tells them apart by the control ID it is
    // passed.
    for (int nTab : kTabs)
        AddCommand(nTab, nTab, BN_CLICKED, [this](UINT nID) { OnTab(nID); });
    MapCommand(IDC_NEXT, BN_CLICKED, &CFileMainDlg::OnNext);
    MapCommand(IDC_PREVIOUS, BN_CLICKED, &CFileMainDlg::OnPrevious);
    MapCommand(IDC_ORDER_COMBO, CBN_SELCHANGE, &CPeriodicalDetailsDlg::OnOrder);
    MapCommand(IDC_POSITION_CATALOGUING, BN_CLICKED, &CPeriodicalDetailsDlg::OnPositionCataloguing);
    MapCommand(IDC_BIND, BN_CLICKED, &CPeriodicalDetailsDlg::OnBind);
    // These two keys come back through OnCommand, which passes them to the Issues page while that
    // tab is shown and otherwise leaves them without effect here.
    AddAccelerator(AccelControl, 'P', ID_ISSUES_PRINT);
    AddAccelerator(AccelControl, 'R', ID_ISSUES_RECEIVE);
}

CPeriodicalDetailsDlg::~CPeriodicalDetailsDlg()
{
    // The loop takes the slots by reference so that each one is cleared once its page is gone.
    // m_pPeriodicalPage, m_pOrderingPage and m_pSetupPage point to the same objects and must not
    // be deleted as well.
    for (CQorDlg*& pPage : m_aPages)
    {
        if (pPage && pPage->IsOpen())
            pPage->DestroyWindow();
        delete pPage;
        pPage = nullptr;
    }
}

CQorDlg* CPeriodicalDetailsDlg::GetPage(int nTab) const
{
    const int i = TabIndex(nTab);
    return i < 0 ? nullptr : m_aPages[i];
}

// Contracts are kept beside the pages and not cast from them, because the Circulation and Issues
// pages supply theirs through GetContract. The result is null for an unknown tab and for a page
// that has not been made yet.
IPeriodicalPage* CPeriodicalDetailsDlg::GetPageContract(int nTab) const
{
    const int i = TabIndex(nTab);
    return i < 0 ? nullptr : m_aContracts[i];
}

// nTab must be one of kTabs: a reference is returned, so there is no way to answer that no such
// button exists.
CThumbButton& CPeriodicalDetailsDlg::GetTabButton(int nTab)
{
    return m_aTabButtons[TabIndex(nTab)];
}

// The tab buttons are bound by their position in kTabs, not by their place in the row, so both
// templates can share this code.
void CPeriodicalDetailsDlg::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    for (std::size_t i = 0; i < kTabs.size(); ++i)
        DDX_Control(pDX, kTabs[i], m_aTabButtons[i]);
    DDX_Control(pDX, IDC_BIND, m_btnBind);
    DDX_Control(pDX, IDC_POSITION_CATALOGUING, m_btnPosition);
    DDX_Control(pDX, IDC_ORDER_COMBO, m_cbOrder);
}

// Stops with 0 at the first view that does not open, before any index is set. The index views go
// through MustUseIfOpen, unlike the data views above them.
int CPeriodicalDetailsDlg::OpenFiles()
{
    for (CDBViewOuter* pView : std::initializer_list<CDBViewOuter*>{&m_period, &m_borrow, &m_issues, &m_freq, &m_pervar,
                                                                    &m_percirc})
        if (!pView->MustUse(1, 1))
            return 0;
    for (CDBViewOuter* pView : std::initializer_list<CDBViewOuter*>{&m_byTitle, &m_byCode, &m_byItemCode})
        if (!pView->MustUseIfOpen(1, 1))
            return 0;
    if (!m_checkItemCode.Use(0, 1))
        return 0;
    // The numbers 0, 1 and 2 for title, code and item code are shared with the find list's indexes
    // and with the positions in the order combo. Changing one set means changing all three.
    SetIndex(0, &m_byTitle);
    SetIndex(1, &m_byCode);
    SetIndex(2, &m_byItemCode);
    return 1;
}

// The list reads through three views of its own, numbered as in OpenFiles, so an index number
// means the same order in the frame and in the list. A find view that does not open does not stop
// the dialog from being made.
CWnd* CPeriodicalDetailsDlg::CreateFindDlg()
{
    auto* pFind = new CFindDlg(IDD_PERIODICAL_FIND, this, 0, nullptr);
    for (CDBViewOuter* pView : std::initializer_list<CDBViewOuter*>{&m_findByTitle, &m_findByCode, &m_findByItemCode})
        (void)pView->Use(0, 1);
    pFind->SetIndex(0, &m_findByTitle);
    pFind->SetIndex(1, &m_findByCode);
    pFind->SetIndex(2, &m_findByItemCode);
    pFind->SetListField("PERCODE_ITEMCODE_TITLE");
    pFind->SetNumLines(5);
    const int aStops[] = {48};
    pFind->SetTabStops(1, aStops);
    pFind->SetHorizontalExtent(1000);
    pFind->SetHeadings(CText(IDS_201_HEAD_PERIODICALS, true).c_str());
    pFind->Create(this);
    // The list sits in the place the template keeps for it.
    PlaceOverArea(*this, IDC_FIND_AREA, *pFind);
    return pFind;
}

int CPeriodicalDetailsDlg::InitDialog()
{
    if (!CFileMainDlg::InitDialog())
        return 0;
    // Every tab has its own page, made in this order.
    const int aTabs[] = {IDC_TAB_ALL_ARTICLES, IDC_TAB_ARTICLES_HELD, IDC_TAB_ORDERING, IDC_TAB_CIRCULATION,
                         IDC_TAB_SETUP,        IDC_TAB_ISSUES,        IDC_TAB_PERIODICAL};
    // The order of making differs from the order in kTabs, so each page's slot is looked up and
    // the loop counter is not used for it.
    for (const int nTab : aTabs)
    {
        const int i = TabIndex(nTab);
        if (nTab == IDC_TAB_PERIODICAL)
        {
            m_pPeriodicalPage = new CPeriodicalPage(this, nTab, &m_aTabButtons[i]);
            m_aPages[i] = m_pPeriodicalPage;
            m_aContracts[i] = m_pPeriodicalPage;
        }
        else if (nTab == IDC_TAB_ORDERING)
        {
            m_pOrderingPage = new CPerSubs(this, nTab, &m_aTabButtons[i]);
            m_aPages[i] = m_pOrderingPage;
            m_aContracts[i] = m_pOrderingPage;
        }
        else if (nTab == IDC_TAB_CIRCULATION)
        {
            auto* pLists = new CCirculationListsPage(this, nTab, &m_aTabButtons[i]);
            m_aPages[i] = pLists;
            m_aContracts[i] = pLists->GetContract();
        }
        else if (nTab == IDC_TAB_ISSUES)
        {
            auto* pIssues = new CIssuesPage(this, nTab, &m_aTabButtons[i]);
            m_aPages[i] = pIssues;
            m_aContracts[i] = pIssues->GetContract();
        }
        else if (nTab == IDC_TAB_SETUP)
        {
            m_pSetupPage = new CSetupPage(this, nTab, &m_aTabButtons[i]);
            m_aPages[i] = m_pSetupPage;
            m_aContracts[i] = m_pSetupPage;
        }
        else
        {
            // The cast gives both branches of the conditional the common base type; two unrelated
            // derived pointers would not compile here.
            CArticlesPage* pArticles = nTab == IDC_TAB_ALL_ARTICLES
                                           ? static_cast<CArticlesPage*>(new CAllArticlesPage(this, nTab, &m_aTabButtons[i]))
                                           : new CArticlesHeldPage(this, nTab, &m_aTabButtons[i]);
            m_aPages[i] = pArticles;
            m_aContracts[i] = pArticles;
        }
        m_aPages[i]->Create(this);
        m_tab.AddPage(m_aPages[i]);
    }
    // The tab control and m_nCurrentTab are changed together here and in OnTab. Redraw,
    // SetControls, ValidRecord and Save go by m_nCurrentTab, so a mismatch would send them to a
    // page that is not in front.
    m_tab.ShowPage(IDC_TAB_PERIODICAL);
    m_nCurrentTab = IDC_TAB_PERIODICAL;
    m_cbOrder.AddString(CText(IDS_201_ORDER_TITLE, true).c_str());
    m_cbOrder.AddString(CText(IDS_201_ORDER_CODE, true).c_str());
    m_cbOrder.AddString(CText(IDS_201_ORDER_ITEMCODE, true).c_str());
    // This build opens in item code order, so the index is changed, the first record in that order
    // is fetched and the find list is moved to match. The other build stays on index 0, by title,
    // and just has the combo show it.
    if (IsAlternativeBuild())
    {
        m_cbOrder.SetCurSel(2);
        ChangeIndex(2);
        OnGoTop();
        PositionFindDlg(0);
    }
    else
        m_cbOrder.SetCurSel(0);
    return 1;
}

void CPeriodicalDetailsDlg::PostInitDialog()
{
    // Messages queued while the pages were being made are handled here, ahead of the base's own
    // PostInitDialog. IncNoClose and DecNoClose must stay paired around the pump.
    IncNoClose();
    PumpWaitingMessages();
    DecNoClose();
    m_btnBind.SetIconName("IDI_BAR_BIND");
    m_btnPosition.SetIconName("IDI_BAR_BINOCULARS");
    CFileMainDlg::PostInitDialog();
    if (GetState() != StateEmpty)
        EnableBrowse(true);
    // Cleared before the page is told below, since CPerSubs::SetControls returns at once while the
    // dialog counts as initialising.
    m_bInitialising = false;
    // The pages came after the base showed the first record: the shown
    // page is told now.
    TellPage(m_nCurrentTab, GetState() == StateEmpty || !GetView() ? -1 : GetView()->RecNo(), true);
    if (IPeriodicalPage* pPage = GetPageContract(m_nCurrentTab))
        pPage->SetControls(GetState());
}

// Three of the pages follow a record number, the others the periodical code. A tab placed in the
// wrong group can go without news: CPerSubs, for one, has an empty ShowPeriodical. The default
// case ignores nRecNo and relies on m_sPerCode being up to date.
void CPeriodicalDetailsDlg::TellPage(int nTab, long nRecNo, bool bForce)
{
    IPeriodicalPage* pPage = GetPageContract(nTab);
    if (!pPage)
        return;
    switch (nTab)
    {
    case IDC_TAB_PERIODICAL:
    case IDC_TAB_ORDERING:
    case IDC_TAB_SETUP:
        pPage->ShowRecord(nRecNo, bForce);
        break;
    default:
        pPage->ShowPeriodical(m_sPerCode.c_str(), bForce);
        break;
    }
}

void CPeriodicalDetailsDlg::OnTab(UINT nID)
{
    const int nTab = static_cast<int>(nID);
    // A record number of -1 stands for no periodical.
    const long nRecNo = GetState() == StateEmpty || !GetView() ? -1 : GetView()->RecNo();
    m_tab.ShowPage(nTab);
    m_nCurrentTab = nTab;
    // The record pages are told without force, so one that already shows this record may skip the
    // work, as CPerSubs does. SetControls then puts back the Edit/Save caption, which the page
    // just left may have changed. Of the other pages, all but Circulation are forced to read
    // again.
    if (nTab == IDC_TAB_PERIODICAL || nTab == IDC_TAB_ORDERING || nTab == IDC_TAB_SETUP)
    {
        TellPage(nTab, nRecNo, false);
        SetControls(GetState());
    }
    else
        TellPage(nTab, nRecNo, nTab != IDC_TAB_CIRCULATION);
    UpdateAddDeleteButtons();
}

// Takes the periodical code from the view before the page is told, because TellPage passes
// m_sPerCode on. With no record the code becomes six blanks and the record number -1.
void CPeriodicalDetailsDlg::Redraw()
{
    IncNoClose();
    const int nState = GetState();
    m_sPerCode = nState == StateEmpty ? CText("      ") : GetView()->GetString("PERCODE", 0);
    const long nRecNo = nState == StateEmpty ? -1 : GetView()->RecNo();
    // The Setup page is left alone while its record is being edited. Any other shown page is told,
    // with force in the edit state, so it loads the record even if it has shown that number
    // before.
    if (!(m_nCurrentTab == IDC_TAB_SETUP && nState == StateEdit))
        TellPage(m_nCurrentTab, nRecNo, nState == StateEdit);
    // The message box runs its own message loop, and it is still inside the IncNoClose pair that
    // spans the whole method. Afterwards just the shown tab's button stays enabled.
    if (nState == StateEmpty)
    {
        MessageBoxA(CText(IDS_201_NO_RECORDS, true).c_str(), CText(IDS_201_EMPTY_FILE, true).c_str(),
                    MB_OK | MB_ICONINFORMATION);
        EnableBrowse(false);
    }
    DecNoClose();
}

// The base goes first and the shown page last, so a page can override the button states and the
// caption set in between. Binding and reordering are for browsing only, and position cataloguing
// also needs a resource code in BRLK.
void CPeriodicalDetailsDlg::SetControls(int nState)
{
    CFileMainDlg::SetControls(nState);
    if (!IsOpen())
        return;
    const bool bBrowse = nState == StateBrowse;
    m_btnBind.EnableWindow(bBrowse);
    m_cbOrder.EnableWindow(bBrowse);
    m_btnPosition.EnableWindow(bBrowse && GetView() && !GetView()->GetString("BRLK").IsEmpty());
    // Pages that take the toolbar over rename the button for their own state.
    if (CWnd* pEditSave = GetDlgItem(IDC_FM_EDITSAVE))
        pEditSave->SetWindowText(nState == StateEdit ? "&Save" : "&Edit");
    // With no periodical only the shown tab stays within reach.
    EnableBrowse(nState != StateEmpty);
    if (IPeriodicalPage* pPage = GetPageContract(m_nCurrentTab))
        pPage->SetControls(nState);
}

// With bEnable false the shown tab's button stays enabled: with Ordering in front, for example,
// Ordering is on and the other six are off.
void CPeriodicalDetailsDlg::EnableBrowse(bool bEnable)
{
    if (!IsOpen())
        return;
    for (std::size_t i = 0; i < kTabs.size(); ++i)
        m_aTabButtons[i].EnableWindow(bEnable || kTabs[i] == m_nCurrentTab);
    // This has to follow the loop on each call, because the loop enables Circulation along with
    // the rest.
    if (IsAlternativeBuild())
    {
        CThumbButton& circulation = GetTabButton(IDC_TAB_CIRCULATION);
        circulation.EnableWindow(FALSE);
        circulation.ShowWindow(SW_HIDE);
    }
}

// Setup and Pricing have nothing to add or delete, so both buttons go off there. On Subscriptions
// they are switched on when the dialog and the sub-page are both browsing, and left as they are
// when either is not. On the remaining tabs nothing is touched. Call it after m_nCurrentTab or the
// shown sub-page has changed.
void CPeriodicalDetailsDlg::UpdateAddDeleteButtons()
{
    const bool bSubscriptions = m_nCurrentTab == IDC_TAB_ORDERING && m_pOrderingPage
                                && m_pOrderingPage->GetShownSubPage() == IDC_SUBTAB_SUBSCRIPTIONS;
    if (m_nCurrentTab == IDC_TAB_SETUP || (m_nCurrentTab == IDC_TAB_ORDERING && !bSubscriptions))
    {
        EnableButton(IDC_FM_ADD, false, CPermission::RightAdd);
        EnableButton(IDC_FM_DELETE, false, CPermission::RightDelete);
    }
    else if (bSubscriptions)
    {
        CPerSubSubcriptionDlg* pSubs = m_pOrderingPage->GetSubscriptionsPage();
        if (pSubs && GetState() == StateBrowse && pSubs->GetState() == StateBrowse)
        {
            EnableButton(IDC_FM_ADD, true, CPermission::RightAdd);
            EnableButton(IDC_FM_DELETE, true, CPermission::RightDelete);
        }
    }
}

// Returns true when the shown page has taken the click, and false to let the base act on the
// periodical itself. Periodical, Setup and Pricing are not delegated. All Articles takes Delete
// and Edit/Save but not Add, so Add pressed there goes on to the base.
bool CPeriodicalDetailsDlg::DelegateToolbar(int nID)
{
    IPeriodicalPage* pPage = GetPageContract(m_nCurrentTab);
    if (!pPage)
        return false;
    const bool bSubscriptions = m_nCurrentTab == IDC_TAB_ORDERING && m_pOrderingPage
                                && m_pOrderingPage->GetShownSubPage() == IDC_SUBTAB_SUBSCRIPTIONS;
    const bool bPageItems = m_nCurrentTab == IDC_TAB_ISSUES || m_nCurrentTab == IDC_TAB_CIRCULATION
                            || m_nCurrentTab == IDC_TAB_ARTICLES_HELD || bSubscriptions
                            || (m_nCurrentTab == IDC_TAB_ALL_ARTICLES && nID != IDC_FM_ADD);
    if (!bPageItems)
        return false;
    if (nID == IDC_FM_ADD)
        pPage->OnAddItem();
    else if (nID == IDC_FM_DELETE)
        pPage->OnDeleteItem();
    else
        pPage->OnEditSaveItem();
    return true;
}

BOOL CPeriodicalDetailsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int nID = LOWORD(wParam);
    // Delegation comes before the base handler. The other way round, Delete pressed on the
    // Subscriptions page could be taken as deleting the whole periodical.
    if (HIWORD(wParam) == BN_CLICKED && (nID == IDC_FM_ADD || nID == IDC_FM_DELETE || nID == IDC_FM_EDITSAVE)
        && DelegateToolbar(nID))
        return TRUE;
    if (CFileMainDlg::OnCommand(wParam, lParam))
        return TRUE;
    // A high word of 1 with a zero lParam marks a command that came from an accelerator key. It is
    // sent on unchanged, so the Issues page sees the same command.
    if (HIWORD(wParam) == 1 && lParam == 0 && (nID == ID_ISSUES_PRINT || nID == ID_ISSUES_RECEIVE)
        && m_nCurrentTab == IDC_TAB_ISSUES)
        if (CQorDlg* pIssues = GetPage(IDC_TAB_ISSUES))
        {
            pIssues->SendMessage(WM_COMMAND, wParam, 0);
            return TRUE;
        }
    return FALSE;
}

// Returns 1 only when the record was really deleted. A refused question, a failed lock or a log
// that does not open each give 0.
int CPeriodicalDetailsDlg::PreDelete()
{
    const CText strQuestion = CText(IDS_201_ARE_YOU_SURE, true) + "  " + CText(IDS_201_ALL_DATA_DELETED, true);
    if (MessageBoxA(strQuestion.c_str(), CText(IDS_201_DELETE, true).c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    auto* pView = static_cast<CLPeriod*>(GetView());
    if (!pView || !pView->Lock(0, -1))
        return 0;
    // Once the lock is held, the unlock is reached whether or not the log opened or the delete
    // worked. It is done before the log scope ends.
    int nDeleted = 0;
    {
        CLogFileScope log(*pView, m_sPerCode.c_str());
        if (log.IsOpen())
            nDeleted = pView->Delete() ? 1 : 0;
        pView->Unlock(-1);
    }
    return nDeleted;
}

// Sets Add and Delete again for the shown tab after the edit cycle, so that they are off on Setup
// and Pricing.
void CPeriodicalDetailsDlg::PostEditSave()
{
    UpdateAddDeleteButtons();
}

void CPeriodicalDetailsDlg::OnCancel()
{
    // Raised before the base handles the cancel, so the Setup page can already see it in whatever
    // runs during closing.
    if (m_pSetupPage)
        m_pSetupPage->m_bClosing = true;
    CFileMainDlg::OnCancel();
}

void CPeriodicalDetailsDlg::OnOrder()
{
    // GetCurSel gives -1 when nothing is selected, which the range test drops. The combo position
    // is used directly as the index number.
    const int nIndex = m_cbOrder.GetCurSel();
    if (nIndex >= 0 && nIndex <= 2)
        ChangeIndex(nIndex);
}

void CPeriodicalDetailsDlg::OnPositionCataloguing()
{
    if (GetView())
        PositionCataloguing(GetView()->GetString("BRLK").c_str());
}

void CPeriodicalDetailsDlg::OnBind()
{
    if (!GetView() || GetState() == StateEmpty)
        return;
    CPerBindDlg bind(this, GetPermission(), GetView()->GetString("BRLK").c_str(),
                     GetView()->GetString("LOCATION").c_str());
    bind.DoModal();
}

void CPeriodicalDetailsDlg::PositionCataloguing(const char* pszBrlk)
{
    // Both components are tried, and success with the first does not stop the second. A component
    // that is absent or lacks the interface is passed over. The interface pointer comes from the
    // component, which is released at the end of each turn, so it must not be kept.
    for (const char* pszNumber : {"131", "110"})
    {
        std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent(pszNumber));
        if (!pComponent)
            continue;
        if (auto* pPosition = static_cast<IPositionCataloguing*>(pComponent->ConvertTo("IPositionCataloguing")))
            pPosition->Position(pszBrlk, 0);
    }
}

// ---- adding ------------------------------------------------------------------------------

int CPeriodicalDetailsDlg::PreAdd()
{
    // The dialog yields a record number, and the record is then filled in here. The method returns
    // 1 only when the defaults were written, and in that case the lock is left on. Every other way
    // out returns 0.
    CAddPeriodicalDlg add(this);
    add.SetIndex(0, &m_byTitle);
    add.SetField("TITLE");
    add.SetNumLines(7);
    add.SetSetting2(2000);
    if (add.DoModal() != IDOK)
        return 0;
    const long nRecNo = add.GetSelectedRecNo();
    CDBViewOuter* pView = GetView();
    if (!pView || nRecNo <= 0 || !pView->GoTo(nRecNo))
        return 0;
    // Here the user is just taken to the chosen record: the views and the find list move to it,
    // and 0 means that no adding follows.
    if (add.m_bGoTo)
    {
        (void)m_period.GoTo(nRecNo);
        (void)m_byCode.GoTo(nRecNo);
        GoTo(nRecNo);
        PositionFindDlg(0);
        return 0;
    }
    (void)m_byTitle.GoTo(nRecNo);
    const CText strCode = pView->GetString("PERCODE").AllTrim();
    // Locked before the defaults are written. Both ways out above this point return without a lock
    // to free.
    if (!pView->Lock(0, -1))
        return 0;
    bool bWritten = false;
    CLogFileScope log(*pView, strCode.c_str());
    if (log.IsOpen())
    {
        // Starting values: one copy, and a renewal date one year after the system date. Replace
        // fills the fields one by one and ReplaceRecord finishes the record, so it has to come
        // last.
        pView->Replace("PERCODE", strCode);
        pView->Replace("SUBCOPIES", 1L);
        pView->Replace("BRLK", "0000000");
        pView->Replace("RENEWAL", CDate::GetSysDate().AddYear(1));
        pView->Replace("ISSUES", "U");
        pView->ReplaceRecord();
        bWritten = true;
    }
    log.Close();
    // The log did not open, so nothing was written. The lock is given back, the dialog moves to
    // the record and no edit starts.
    if (!bWritten)
    {
        pView->Unlock(-1);
        GoTo(nRecNo);
        return 0;
    }
    if (m_pPeriodicalPage)
        m_pPeriodicalPage->FocusTitle();
    return 1;
}

// ---- validating and saving -------------------------------------------------------------------

namespace
{
int ShowInfo(CQorDlg& dlg, UINT nTextID)
{
    return dlg.MessageBoxA(CText(nTextID, true).c_str(), CText(IDS_201_PERIODICALS, true).c_str(),
                           MB_OK | MB_ICONINFORMATION);
}
} // namespace

// Each tab checks just the fields it saves, and a tab without checks passes. For Ordering that
// means Pricing, because DelegateToolbar has already sent the Subscriptions page's clicks
// elsewhere.
int CPeriodicalDetailsDlg::ValidRecord()
{
    if (m_nCurrentTab == IDC_TAB_SETUP)
        return m_pSetupPage && m_pSetupPage->CheckEntries() ? 1 : 0;
    if (m_nCurrentTab == IDC_TAB_ORDERING)
    {
        CPricingPage* pPricing = m_pOrderingPage ? m_pOrderingPage->GetPricingPage() : nullptr;
        if (!pPricing)
            return 1;
        GotoDlgCtrl(GetDlgItem(IDC_FM_EDITSAVE));
        // An ISSN may be blank, 8 characters as in 12345678, or 9 with the hyphen as in 1234-5678.
        // Spaces at the ends do not count. Seven characters are refused, and the focus goes back
        // to the field.
        const int nLength = pPricing->GetISSN().AllTrim().GetLength();
        if (nLength != 0 && nLength != 8 && nLength != 9)
        {
            ShowInfo(*this, IDS_201_ISSN_LENGTH);
            pPricing->GotoDlgCtrl(pPricing->GetDlgItem(IDC_PRICE_ISSN));
            return 0;
        }
        return 1;
    }
    if (m_nCurrentTab != IDC_TAB_PERIODICAL || !m_pPeriodicalPage)
        return 1;
    // A field still being typed into is committed first.
    GotoDlgCtrl(GetDlgItem(IDC_FM_EDITSAVE));
    // Copies the controls into the page's members, which the tests below read. If that fails, the
    // record counts as not valid.
    if (!m_pPeriodicalPage->UpdateData(TRUE))
        return 0;
    const CText strBrlk = m_pPeriodicalPage->GetResourceCode().AllTrim();
    // A resource code must not already be listed in CMulOwned. Without a code, every subscription
    // of this periodical must name a dissection or a borrower; the first one with both blank
    // refuses the save. If the table needed for a test cannot be opened, that test is passed over.
    if (!strBrlk.IsEmpty())
    {
        CMulOwned owned;
        if (owned.Use(0, 1) && owned.Seek(owned.Key(strBrlk.c_str())))
        {
            ShowInfo(*this, IDS_201_PART_OF_ANOTHER);
            return 0;
        }
    }
    else
    {
        CLPersub subs;
        if (subs.Use(0, 1))
        {
            // Limits the walk to the subscriptions of this periodical.
            subs.SetKeyPrefix(0, m_sPerCode.c_str());
            for (int bOn = subs.GoTop(); bOn; bOn = subs.Skip(1))
                if (subs.GetString("DISSCODE").IsEmpty() && subs.GetString("BORRCODE").IsEmpty())
                {
                    ShowInfo(*this, IDS_201_NEEDS_RESOURCE);
                    return 0;
                }
        }
    }
    const CText strItemCode = m_pPeriodicalPage->m_strItemCode.AllTrim();
    if (strItemCode.IsEmpty())
        return 1;
    // Opens the view again if it is closed. If that fails, the duplicate question is not asked and
    // the record is accepted.
    if (!m_checkItemCode.IsOpen() && !m_checkItemCode.Use(0, 1))
        return 1;
    // The prefix is padded to the key's width: only an equal item code is found.
    m_checkItemCode.SetKeyPrefix(0, m_pPeriodicalPage->m_strItemCode.c_str());
    int nValid = 1;
    // The periodical's own record is skipped, since it may hold the same item code already. The
    // first record of another periodical brings up the question, and the break keeps it to one
    // question however many share the code. Yes lets the duplicate stand; No refuses the save.
    for (int bOn = m_checkItemCode.GoTop(); bOn; bOn = m_checkItemCode.Skip(1))
    {
        if (m_checkItemCode.GetString("PERCODE", 0) == m_sPerCode)
            continue;
        nValid = MessageBoxA(CText(IDS_201_DUPLICATE_ITEMCODE, true).c_str(),
                             CText(IDS_201_DUPLICATE_ITEMCODE_CAPTION, true).c_str(), MB_YESNO) == IDYES
                     ? 1
                     : 0;
        break;
    }
    // The view is a member and outlives this call, so the prefix is taken off again on both
    // outcomes.
    m_checkItemCode.ClearKeyPrefixes();
    return nValid;
}

// Writes the fields of the shown tab and no others. After the Periodical page the dialog redraws,
// so the page is told about the record again. Tabs not named here save nothing through this
// method.
void CPeriodicalDetailsDlg::Save()
{
    if (m_nCurrentTab == IDC_TAB_PERIODICAL)
    {
        SavePeriodicalPage();
        Redraw();
    }
    else if (m_nCurrentTab == IDC_TAB_ORDERING)
        SavePricingPage();
    else if (m_nCurrentTab == IDC_TAB_SETUP)
        SaveSetupPage();
}

// SavePricingPage writes this only into a record whose FORMULA is empty, so a formula that is
// already there is kept.
CText CPeriodicalDetailsDlg::DefaultFormula()
{
    // The double-byte build says "year", "number" and "issue" in its script.
    return IsAlternativeBuild() ? CText("<YR4>\u5e74\u7b2c<ISS>\u671f") : CText("<YR4> <ISS>");
}

// Looks up the issue timing that fits a yearly count. In the "U" rows the number is the step
// between issues: 4 a year gives "M" with 3, as 12 / 3 = 4. In the "I" rows it is the number of
// issues in one unit, with as many days filled in: 24 a year gives "M" with 2 on days 1 and 15, as
// 12 * 2 = 24. Without an exact row, as for 10, it returns false and leaves timing unchanged.
bool CPeriodicalDetailsDlg::TimingFor(long nIssuesPerYear, STiming& timing)
{
    static const std::pair<long, STiming> s_aTimings[] = {
        {1, {"Y", "U", 1, {"", "", "", "", ""}}},
        {365, {"D", "U", 1, {"", "", "", "", ""}}},
        {12, {"M", "U", 1, {"", "", "", "", ""}}},
        {24, {"M", "I", 2, {"1", "15", "", "", ""}}},
        {36, {"M", "I", 3, {"10", "20", "30", "", ""}}},
        {48, {"M", "I", 4, {"7", "14", "21", "28", ""}}},
        {60, {"M", "I", 5, {"6", "12", "18", "24", "30"}}},
        {52, {"W", "U", 1, {"", "", "", "", ""}}},
        {104, {"W", "I", 2, {"0", "4", "", "", ""}}},
        {156, {"W", "I", 3, {"0", "2", "5", "", ""}}},
        {208, {"W", "I", 4, {"0", "2", "4", "6", ""}}},
        {260, {"W", "I", 5, {"1", "2", "3", "4", "5"}}},
        {26, {"W", "U", 2, {"", "", "", "", ""}}},
        {6, {"M", "U", 2, {"", "", "", "", ""}}},
        {4, {"M", "U", 3, {"", "", "", "", ""}}},
        {3, {"M", "U", 4, {"", "", "", "", ""}}},
        {2, {"M", "U", 6, {"", "", "", "", ""}}},
    };
    // Counts above 365 use the daily row, so 730 is treated as 365. Zero and negative counts match
    // no row.
    const long n = std::min(nIssuesPerYear, 365L);
    for (const auto& [nPerYear, rule] : s_aTimings)
        if (nPerYear == n)
        {
            timing = rule;
            return true;
        }
    return false;
}

void CPeriodicalDetailsDlg::SavePricingPage()
{
    CPricingPage* pPricing = m_pOrderingPage ? m_pOrderingPage->GetPricingPage() : nullptr;
    CDBViewOuter* pView = GetView();
    // UpdateData has to succeed before the page's getters are read below. When it fails nothing is
    // written, but the buttons are still set.
    if (!pPricing || !pView || !pPricing->UpdateData(TRUE))
    {
        UpdateAddDeleteButtons();
        return;
    }
    const long nIssues = pPricing->IssuesPerYear();
    CLogFileScope log(*pView, m_sPerCode.c_str());
    if (log.IsOpen())
    {
        pView->Replace("SUBNO", nIssues);
        pView->Replace("SUBSCOST", pPricing->GetCostPerYear());
        pView->Replace("COSTISSUE", pPricing->GetCostPerIssue());
        pView->Replace("LEADTIME", pPricing->GetLeadTime());
        pView->Replace("ISSN", pPricing->GetISSN());
        pView->Replace("COMMENT", pPricing->GetComment());
        if (pView->GetString("FORMULA").IsEmpty())
            pView->Replace("FORMULA", DefaultFormula());
        // Timing is filled in only while the record has none, so what was entered on the Setup tab
        // is not overwritten. With 52 issues a year, TIMEUNIT becomes "W", ISSUES "U" and UNITS 1.
        if (pView->GetString("TIMEUNIT").IsEmpty() && pView->GetLong("UNITS") <= 0 && nIssues >= 1)
        {
            STiming timing{};
            // A count without a row brings up a message. The timing fields then stay as they are,
            // and the other pricing fields are still written by ReplaceRecord.
            if (TimingFor(nIssues, timing))
            {
                pView->Replace("TIMEUNIT", timing.pszUnit);
                pView->Replace("ISSUES", timing.pszIssues);
                pView->Replace("UNITS", static_cast<long>(timing.nUnits));
                // Builds the field names UNIT1 to UNIT5. Unused days are written as blanks, so
                // nothing older is left behind in them.
                for (int i = 0; i < 5; ++i)
                    pView->Replace((CText("UNIT") + CText(std::to_string(i + 1))).c_str(), timing.apszDays[i]);
            }
            else
                MessageBoxA(CText(IDS_201_NO_TIMING, true).c_str(), CText(IDS_201_SETUP, true).c_str(), MB_OK);
        }
        pView->ReplaceRecord();
    }
    log.Close();
    UpdateAddDeleteButtons();
}

void CPeriodicalDetailsDlg::SavePeriodicalPage()
{
    CDBViewOuter* pView = GetView();
    // Reads the controls into the page's members first; if that fails the record is left as it
    // was.
    if (!m_pPeriodicalPage || !pView || !m_pPeriodicalPage->UpdateData(TRUE))
        return;
    CPeriodicalPage& page = *m_pPeriodicalPage;
    CLogFileScope log(*pView, m_sPerCode.c_str());
    if (log.IsOpen())
    {
        pView->Replace("TITLE", page.m_strTitle);
        pView->Replace("PREVTITLE", page.m_strPrevTitle);
        pView->Replace("NOTE", page.m_strNote);
        pView->Replace("CHANGED", page.GetChanged());
        pView->Replace("BRLK", page.GetResourceCode());
        // NEWISSUE and TRACK are kept as numbers on the page and written as true or false.
        pView->Replace("NEWISSUE", page.m_nNewIssue != 0);
        pView->Replace("SUPCODE", page.GetSupplierCode());
        pView->Replace("PSUPCODE", page.GetPrevSupplierCode());
        pView->Replace("PUBCODE", page.GetPublisherCode());
        pView->Replace("TRACK", page.m_nTrack != 0);
        pView->Replace("ORDERBY", page.m_strOrderBy);
        pView->Replace("ITEMCODE", page.m_strItemCode);
        // The other build leaves LOCATION in the record untouched.
        if (IsAlternativeBuild())
            pView->Replace("LOCATION", page.GetLocationCode());
        pView->ReplaceRecord();
    }
    log.Close();
}

void CPeriodicalDetailsDlg::SaveSetupPage()
{
    CDBViewOuter* pView = GetView();
    if (!m_pSetupPage || !pView || !m_pSetupPage->UpdateData(TRUE))
        return;
    CLogFileScope log(*pView, m_sPerCode.c_str());
    if (log.IsOpen())
    {
        // The Setup page sets its own fields in the view. The log scope and the final
        // ReplaceRecord are supplied here, so WriteEntries relies on its caller for both.
        m_pSetupPage->WriteEntries(*pView);
        pView->ReplaceRecord();
    }
    log.Close();
}
