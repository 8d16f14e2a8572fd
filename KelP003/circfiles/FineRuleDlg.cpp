// The fine rule tree; see FineRuleDlg.h.
#include "circfiles/FineRuleDlg.h"

#include "KELCPNT/FineRule.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/LType.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LFineSch.h"
#include "VUMAX32/LFinevnt.h"
#include "VUMAX32/LMemtype.h"

#include <new>

namespace
{

// Lets the operator attach a fine schedule to places in a tree built from the borrower category,
// membership type and loan type tables. BuildTree counts the existing rules, inserts the entries
// and then has RefreshItem give each one the icon for its GetRuleState. Selecting an entry runs
// the same state search, which leaves the rule view on the rule found so that its schedule can be
// shown. Save and OnDelete change the rule table, then the per-event counters, then the icons, and
// last the buttons. That order matters, because states are worked out from the counters and
// buttons from the icons.
constexpr unsigned IDS_EVENT_RENEWAL = 15318;
constexpr unsigned IDS_EVENT_NEW = 15319;
constexpr unsigned IDS_EVENT_OVERDUE = 15320;
constexpr unsigned IDS_LEGEND_NONE = 15321;
constexpr unsigned IDS_LEGEND_APPLIES = 15322;
constexpr unsigned IDS_LEGEND_INHERITED = 15323;
constexpr unsigned IDS_LEGEND_NOT_ALLOWED = 15324;
constexpr unsigned IDS_NO_RULE = 15325;
constexpr unsigned IDS_ASK_DELETE = 15326;
constexpr unsigned IDS_DELETE = 15327;
constexpr unsigned IDS_NOT_SAVED = 15328;
constexpr unsigned IDS_SAVE = 15338;

// The schedule combo starts disabled and is switched by EnableEditing. The inherited combo also
// starts disabled and is not switched there, so it serves for display.
const DLGITEM s_aItems[] = {
    {.nID = IDC_FINERULE_TREE, .nKind = DLG_TREEVIEW, .pszText = "Rules", .pszTip = "Rule tree", .cx = 220,
     .cy = 160},
    {.nID = IDC_FINERULE_SCHEDULE, .nKind = DLG_COMBO, .pszText = "Schedule",
     .pszTip = "Fine schedule for selected rule", .dwStyle = CBS_DROPDOWNLIST | WS_DISABLED},
    {.nID = IDC_FINERULE_INHERITED, .nKind = DLG_COMBO, .pszText = "Inherited",
     .pszTip = "Fine schedule inherited from a higher level in the tree", .dwStyle = CBS_DROPDOWNLIST | WS_DISABLED},
    {.nID = IDC_FINERULE_LEGEND, .nKind = DLG_LISTVIEW, .pszText = "Legend", .dwStyle = LVS_REPORT | WS_DISABLED,
     .cy = 56},
    {.nID = IDC_FINERULE_EDIT, .nKind = DLG_BUTTON, .pszText = "&Edit", .pszTip = "Edit:Save"},
    {.nID = IDC_FINERULE_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete the selected rule"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Close", .pszTip = "Close"},
    // Kept for its id; there is no help behind it.
    {.nID = IDC_FINERULE_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg(IDD_FINERULE, "Fine rule: File: Circulation: Kel", s_aItems);

// The event types in tree order and their root texts.
struct SEvent
{
    const char* pszEvent;
    unsigned nText;
};
// The position in this table is also the index into m_anByBLC and m_anByMemtype: "O" is 0, "N" is
// 1, "M" is 2. A further event type needs the loops that run to 3 and both counter arrays enlarged
// with it.
constexpr SEvent s_aEvents[] = {{"O", IDS_EVENT_OVERDUE}, {"N", IDS_EVENT_NEW}, {"M", IDS_EVENT_RENEWAL}};

// The comparison is exact, so callers pass a trimmed code. "N" gives 1, and a code not in the
// table gives -1, which Counter turns into a null pointer.
int EventIndex(const CText& strEvent)
{
    for (int i = 0; i < 3; ++i)
        if (strEvent == s_aEvents[i].pszEvent)
            return i;
    return -1;
}

// Unused codes are stored as spaces as wide as their field. Trimming makes them empty, which is
// how the tests below recognise a level that is not set.
CText Trimmed(const CText& str) { return str.AllTrim(); }

// The state image of a state (GetRuleState).
int ImageOfState(int nState)
{
    // State and image numbers do not coincide: state 1 (own rule) is image 2, state 0 (inherited)
    // is image 1, state 2 (not allowed) is image 3, and -1 falls to the default, image 0.
    switch (nState)
    {
    case 1: return CFineRuleNode::ImageApplies;
    case 0: return CFineRuleNode::ImageInherited;
    case 2: return CFineRuleNode::ImageNotAllowed;
    default: return CFineRuleNode::ImageNone;
    }
}

} // namespace

CFineRuleDlg::CFineRuleDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD_FINERULE, pParent, 1, pPermission)
{
    MapCommand(IDC_FINERULE_EDIT, BN_CLICKED, &CFineRuleDlg::OnEditSave);
    MapCommand(IDC_FINERULE_DELETE, BN_CLICKED, &CFineRuleDlg::OnDelete);
    MapMessage(WM_NOTIFY, &CFineRuleDlg::OnNotify);
    m_btnEdit.SetType(CPermission::RightModify);
    m_btnDelete.SetType(CPermission::RightDelete);
}

// Defined here and not in the header because the unique_ptr members hold classes that the header
// only forward declares; destroying them needs the complete types included above.
CFineRuleDlg::~CFineRuleDlg() = default;

void CFineRuleDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FINERULE_LEGEND, m_cLegend);
    DDX_Control(pDX, IDC_FINERULE_EDIT, m_btnEdit);
    DDX_Control(pDX, IDC_FINERULE_DELETE, m_btnDelete);
    DDX_Control(pDX, IDC_FINERULE_TREE, m_cTree);
    DDX_Control(pDX, IDC_FINERULE_SCHEDULE, m_cSchedule);
    DDX_Control(pDX, IDC_FINERULE_INHERITED, m_cInherited);
}

void CFineRuleDlg::FillLegend()
{
    struct SLegend
    {
        unsigned nText;
        int nImage;
    };
    // The rows are in reading order, not in image order: row 1 shows image 2 (applies) and row 2
    // shows image 1 (inherited).
    static constexpr SLegend s_aLegend[] = {
        {IDS_LEGEND_NONE, CFineRuleNode::ImageNone},
        {IDS_LEGEND_APPLIES, CFineRuleNode::ImageApplies},
        {IDS_LEGEND_INHERITED, CFineRuleNode::ImageInherited},
        {IDS_LEGEND_NOT_ALLOWED, CFineRuleNode::ImageNotAllowed},
    };
    m_cLegend.DeleteAllItems();
    // The map is rebuilt with the rows, since Size compares the list against it.
    m_mapLegendPositions.clear();
    for (int i = 0; i < 4; ++i)
    {
        const int nRow = m_cLegend.InsertItem(i, CText(s_aLegend[i].nText, true), s_aLegend[i].nImage);
        m_mapLegendPositions[i] = nRow;
    }
}

int CFineRuleDlg::InitDialog()
{
    // The order in which the icons are added fixes their index and must follow the enum in
    // CFineRuleNode: red 0 for none, yellow 1 for inherited, green 2 for applies, blue 3 for not
    // allowed.
    m_images.Create(16, 16, ILC_MASK, 4, 4);
    for (const char* pszIcon : {"IDI_RED", "IDI_YELLOW", "IDI_GREEN", "IDI_BLUE"})
        m_images.Add(LoadIcon(nullptr, pszIcon));
    m_cLegend.SetImageList(&m_images, LVSIL_SMALL);
    // The column is added only when there is none, so that a repeated run does not add a second
    // one.
    if (m_cLegend.GetColumnCount() == 0)
        m_cLegend.InsertColumn(0, "Legend", 0, 220);
    FillLegend();
    if (!CQorDlg::InitDialog())
        return 0;
    // A table that cannot be opened is reported and makes initialization return 0. The later
    // methods use these views without testing for null, so they rely on this block having
    // succeeded.
    try
    {
        m_pRules = std::make_unique<CLFinevnt>();
        m_pSchedules = std::make_unique<CLFineSch>();
        m_pBorrCats = std::make_unique<CLBorrCat>();
        m_pMemtypes = std::make_unique<CLMemtype>();
        m_pLoanTypes = std::make_unique<CLType>();
        m_pRules->MustUse(1, 1);
        m_pSchedules->MustUse(0, 1);
        m_pBorrCats->MustUse(0, 1);
        m_pMemtypes->MustUse(0, 1);
        m_pLoanTypes->MustUse(0, 1);
    }
    catch (const CException& e)
    {
        e.ReportError();
        return 0;
    }
    m_btnEdit.SetIconName("IDI_BAR_EDIT");
    m_btnDelete.SetIconName("IDI_BAR_DELETE");
    return 1;
}

// The pointer leads into the member arrays, so CountRule changes the counter through it while
// GetRuleState only reads it.
int* CFineRuleDlg::Counter(const CText& strEvent, bool bByBLC)
{
    const int i = EventIndex(strEvent);
    if (i < 0)
        return nullptr;
    return bByBLC ? &m_anByBLC[i] : &m_anByMemtype[i];
}

// A rule counts on one side only: by borrower category if it has one, otherwise by membership
// type. A rule set on the event itself has neither and is not counted, so it blocks neither kind.
// Pass 1 for a rule added and -1 for one removed.
void CFineRuleDlg::CountRule(const CText& strEvent, const CText& strBLC, const CText& strMemtype, int nStep)
{
    int* pCounter = nullptr;
    if (!Trimmed(strBLC).IsEmpty())
        pCounter = Counter(Trimmed(strEvent), true);
    else if (!Trimmed(strMemtype).IsEmpty())
        pCounter = Counter(Trimmed(strEvent), false);
    if (pCounter)
        *pCounter += nStep;
}

// The node is owned by m_vecNodes, while both maps hold plain pointers to it. If the tree refuses
// the item, the node is freed on return and nothing is recorded.
HTREEITEM CFineRuleDlg::AddEntry(const char* pszText, HTREEITEM hParent, const CText& strEvent, const CText& strBLC,
                                 const CText& strMemtype, const CText& strRLC)
{
    auto pNode = std::make_unique<CFineRuleNode>(strEvent, strBLC, strMemtype, strRLC);
    HTREEITEM hItem = m_cTree.InsertItem(pszText, -1, -1, hParent, TVI_LAST);
    if (!hItem)
        return nullptr;
    m_mapItemNode[hItem] = pNode.get();
    m_mapNodeItem[pNode.get()] = hItem;
    m_vecNodes.push_back(std::move(pNode));
    return hItem;
}

void CFineRuleDlg::BuildTree()
{
    // The tree of an earlier run goes first.
    m_cTree.DeleteAllItems();
    // The maps are emptied before the vector that owns the nodes, so that no lookup can return a
    // node already freed.
    m_mapItemNode.clear();
    m_mapNodeItem.clear();
    m_vecNodes.clear();
    for (int i = 0; i < 3; ++i)
        m_anByBLC[i] = m_anByMemtype[i] = 0;
    // With no current event, the first SetEvent call cannot return early and restricts both combos
    // anew.
    m_sEvent.Empty();

    // Levels that an entry does not use are filled with spaces to the field's width, because the
    // node's codes are later joined into a title, passed to Key and written to the record as they
    // are.
    const CText strNoBLC(m_pBorrCats->GetFieldLength("BORRCAT"), ' ');
    const CText strNoMemtype(m_pMemtypes->GetFieldLength("CODE"), ' ');
    const CText strNoRLC(m_pLoanTypes->GetFieldLength("LOANTYPE"), ' ');

    // The counting must be finished before the first RefreshItem, because GetRuleState decides
    // from these totals whether an entry is allowed.
    for (int b = m_pRules->GoTop(); b; b = m_pRules->Skip(1))
        CountRule(m_pRules->GetString("EVENTID"), m_pRules->GetString("BLC"), m_pRules->GetString("MEMTYPE"), 1);

    m_cTree.SetImageList(&m_images, TVSIL_NORMAL);
    m_cTree.SetIndent(0);
    for (const SEvent& event : s_aEvents)
    {
        const CText strEvent(event.pszEvent);
        // Only overdue entries get a third level. With 2 borrower categories, 3 membership types
        // and 4 loan types, the overdue root has 5 children with 4 entries each, 26 entries with
        // the root, while the other two events have 6 each: 38 in all.
        const bool bOverdue = strEvent == "O";
        HTREEITEM hRoot =
            AddEntry(CText(event.nText, true), TVI_ROOT, strEvent, strNoBLC, strNoMemtype, strNoRLC);
        auto addLoanTypes = [&](HTREEITEM hParent, const CText& strBLC, const CText& strMemtype) {
            for (int b = m_pLoanTypes->GoTop(); b; b = m_pLoanTypes->Skip(1))
                AddEntry(m_pLoanTypes->GetString("DESC"), hParent, strEvent, strBLC, strMemtype,
                         m_pLoanTypes->GetString("LOANTYPE", 0));
        };
        for (int b = m_pBorrCats->GoTop(); b; b = m_pBorrCats->Skip(1))
        {
            const CText strBLC = m_pBorrCats->GetString("BORRCAT", 0);
            HTREEITEM hCat = AddEntry(m_pBorrCats->GetString("DESC"), hRoot, strEvent, strBLC, strNoMemtype, strNoRLC);
            if (bOverdue)
            {
                // The category view is put back on its own record after the inner loop, so that
                // the Skip of the outer loop goes on from this category.
                const long nAt = m_pBorrCats->RecNo();
                addLoanTypes(hCat, strBLC, strNoMemtype);
                m_pBorrCats->GoTo(nAt);
            }
        }
        for (int b = m_pMemtypes->GoTop(); b; b = m_pMemtypes->Skip(1))
        {
            const CText strMemtype = m_pMemtypes->GetString("CODE", 0);
            HTREEITEM hType =
                AddEntry(m_pMemtypes->GetString("DESC"), hRoot, strEvent, strNoBLC, strMemtype, strNoRLC);
            if (bOverdue)
                addLoanTypes(hType, strNoBLC, strMemtype);
        }
    }
    // States are computed once the whole tree stands. New nodes carry image -1, which no state
    // maps to, so every entry gets its icon in this pass.
    for (HTREEITEM hRoot = m_cTree.GetRootItem(); hRoot; hRoot = m_cTree.GetNextSiblingItem(hRoot))
        RefreshItem(hRoot, true, true);
}

void CFineRuleDlg::PostInitDialog()
{
    BeginWaitCursor();
    try
    {
        BuildTree();
    }
    catch (...)
    {
        // The wait cursor is taken back before the exception goes on, as the normal end of the
        // method is not reached.
        EndWaitCursor();
        throw;
    }
    m_cSchedule.Refill();
    m_cInherited.Refill();
    // Selecting the first root brings a TVN_SELCHANGED notification, and OnSelChanged then fills
    // the combos and sets the buttons. The tree must therefore be built first.
    m_cTree.SelectItem(m_cTree.GetRootItem());
    GotoDlgCtrl(&m_cTree);
    EndWaitCursor();
    CQorDlg::PostInitDialog();
}

// Returns null for an item that has no node, including the null item when nothing is selected;
// callers test for it.
CFineRuleNode* CFineRuleDlg::NodeOf(HTREEITEM hItem) const
{
    auto it = m_mapItemNode.find(hItem);
    return it == m_mapItemNode.end() ? nullptr : it->second;
}

HTREEITEM CFineRuleDlg::ItemOf(const CFineRuleNode* pNode) const
{
    auto it = m_mapNodeItem.find(pNode);
    return it == m_mapNodeItem.end() ? nullptr : it->second;
}

// Apart from its result, this moves the rule view. After 1 or 0 the view stands on the rule found,
// and callers read FINECODE from it at once. After 2 no search was made, so the view's record says
// nothing about this entry.
int CFineRuleDlg::GetRuleState(CFineRuleNode* pNode)
{
    const CText strEvent = Trimmed(pNode->m_sEvent);
    const CText strBLC = Trimmed(pNode->m_sBLC);
    const CText strMemtype = Trimmed(pNode->m_sMemtype);
    const CText strRLC = Trimmed(pNode->m_sRLC);
    if (!strBLC.IsEmpty() || !strMemtype.IsEmpty())
    {
        const int* pByBLC = Counter(strEvent, true);
        const int* pByMemtype = Counter(strEvent, false);
        // One rule of the other kind is enough to block an entry. If "O" has a single rule by
        // borrower category, m_anByBLC[0] is 1 and each membership type entry under "O", with the
        // loan types below it, gives 2. The event roots have neither code and are never blocked.
        if ((!strMemtype.IsEmpty() && pByBLC && *pByBLC > 0) || (!strBLC.IsEmpty() && pByMemtype && *pByMemtype > 0))
            return 2;
    }
    // The locator's own search for this entry's codes: what it finds is what
    // a charge for these codes would find.
    if (!CFineRule::SeekRule(*m_pRules, strEvent, strBLC, strMemtype, strRLC))
        return -1;
    // The search may return a rule set at a higher level, so all four codes are compared. For an
    // entry with event "O", category "A" and loan type "B", a found rule with a blank loan type
    // differs in RLC and the state is 0, inherited.
    const bool bOwn = Trimmed(m_pRules->GetString("EVENTID")) == strEvent &&
                      Trimmed(m_pRules->GetString("BLC")) == strBLC &&
                      Trimmed(m_pRules->GetString("MEMTYPE")) == strMemtype &&
                      Trimmed(m_pRules->GetString("RLC")) == strRLC;
    return bOwn ? 1 : 0;
}

// bSelf updates the entry's own icon and bChildren goes down through all levels below it. The tree
// is touched only when the image differs from the one kept in the node, and that kept image is
// what UpdateButtons and OnDelete go by.
void CFineRuleDlg::RefreshItem(HTREEITEM hItem, bool bSelf, bool bChildren)
{
    if (bSelf)
    {
        if (CFineRuleNode* pNode = NodeOf(hItem))
        {
            const int nImage = ImageOfState(GetRuleState(pNode));
            if (nImage != pNode->m_nStateImage)
            {
                pNode->m_nStateImage = nImage;
                m_cTree.SetItemImage(hItem, nImage, nImage);
            }
        }
    }
    if (bChildren)
        for (HTREEITEM hChild = m_cTree.GetChildItem(hItem); hChild; hChild = m_cTree.GetNextSiblingItem(hChild))
            RefreshItem(hChild, true, true);
}

// The whole event is redone and not just the changed entry: a rule can be inherited by entries
// below it, and the first or last rule of one kind changes what is allowed for the other. Other
// events keep their icons, as a rule belongs to one event. A null node refreshes nothing.
void CFineRuleDlg::RefreshEvent(CFineRuleNode* pNode)
{
    for (HTREEITEM hRoot = m_cTree.GetRootItem(); hRoot; hRoot = m_cTree.GetNextSiblingItem(hRoot))
    {
        const CFineRuleNode* pRoot = NodeOf(hRoot);
        if (pRoot && pNode && pRoot->m_sEvent == pNode->m_sEvent)
            RefreshItem(hRoot, true, true);
    }
}

// Combo and tree are switched in opposite directions. With the tree disabled the operator cannot
// move to another entry during an edit, so Save finds the entry on which the edit began.
void CFineRuleDlg::EnableEditing(bool bEnable)
{
    m_cSchedule.EnableWindow(bEnable);
    m_cTree.EnableWindow(!bEnable);
}

// Works from the icon kept in the node and not from a new search, so after a change RefreshEvent
// has to run first. Not allowed disables both buttons, an own rule enables both, and an inherited
// or missing rule, or a null node, leaves only Edit.
void CFineRuleDlg::UpdateButtons(CFineRuleNode* pNode)
{
    bool bEdit = true;
    bool bDelete = false;
    if (pNode && pNode->m_nStateImage == CFineRuleNode::ImageNotAllowed)
        bEdit = false;
    else if (pNode && pNode->m_nStateImage == CFineRuleNode::ImageApplies)
        bDelete = true;
    m_btnEdit.Enable(bEdit);
    m_btnDelete.Enable(bDelete);
}

void CFineRuleDlg::SetEvent(const CText& strEvent)
{
    // Entries of the same event share the combo contents, so moving between them does not restrict
    // the combos again.
    if (strEvent == m_sEvent)
        return;
    const char cEvent = strEvent.IsEmpty() ? 0 : strEvent.GetAt(0);
    m_cSchedule.SetFineType(cEvent);
    m_cInherited.SetFineType(cEvent);
    m_sEvent = strEvent;
}

LRESULT CFineRuleDlg::OnNotify(WPARAM, LPARAM lParam)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader && static_cast<int>(pHeader->idFrom) == IDC_FINERULE_TREE && pHeader->code == TVN_SELCHANGED)
        OnSelChanged();
    return 0;
}

void CFineRuleDlg::OnSelChanged()
{
    CFineRuleNode* pNode = NodeOf(m_cTree.GetSelectedItem());
    if (!pNode)
        return;
    // The combos are restricted to the event before a code is selected in them, because the code
    // has to be looked up among that event's schedules.
    SetEvent(pNode->m_sEvent);
    switch (GetRuleState(pNode))
    {
    // GetRuleState has just placed the rule view on the entry's own rule, so FINECODE is read from
    // there without another search. The other combo is cleared, so only one of the two shows a
    // schedule.
    case 1:
        m_cSchedule.SelectCode(m_pRules->GetString("FINECODE"));
        m_cInherited.ClearSelection();
        break;
    case 0:
        m_cInherited.SelectCode(m_pRules->GetString("FINECODE"));
        m_cSchedule.ClearSelection();
        break;
    default:
        m_cSchedule.ClearSelection();
        m_cInherited.ClearSelection();
        break;
    }
    UpdateButtons(pNode);
}

void CFineRuleDlg::OnEditSave()
{
    // The same button starts and ends an edit. The first click only switches the mode; the second
    // saves, and if Save returns false the mode, icon and enabled controls stay as they are so
    // that the operator can try again.
    if (!m_bEditMode)
    {
        m_bEditMode = true;
        m_btnEdit.SetIconName("IDI_BAR_SAVE");
        m_btnEdit.ChangeTip(1);
        EnableEditing(true);
        GotoDlgCtrl(&m_cSchedule);
        return;
    }
    if (!Save())
        return;
    m_bEditMode = false;
    m_btnEdit.SetIconName("IDI_BAR_EDIT");
    m_btnEdit.ChangeTip(0);
    EnableEditing(false);
    GotoDlgCtrl(&m_cTree);
}

bool CFineRuleDlg::Save()
{
    // Read before the combos may be refilled for another event.
    const CText strCode = m_cSchedule.GetCode();
    // No schedule chosen means there is nothing to write. Returning true still ends edit mode, and
    // an existing rule is left as it is.
    if (strCode.IsEmpty())
    {
        UpdateButtons(nullptr);
        return true;
    }
    CFineRuleNode* pNode = NodeOf(m_cTree.GetSelectedItem());
    if (!pNode)
        return false;
    SetEvent(pNode->m_sEvent);
    BeginWaitCursor();
    bool bWritten = false;
    try
    {
        // The state is searched afresh, which also places the rule view on the record that the
        // first branch changes.
        const int nState = GetRuleState(pNode);
        if (nState == 1)
        {
            // The log is opened before the record is locked, and the record is changed only when
            // both succeed and it is not deleted. Otherwise bWritten stays false and the operator
            // is told below.
            CLogFileScope log(*m_pRules, pNode->Title());
            if (log.IsOpen())
            {
                CRecordLock lock(*m_pRules, 1);
                if (lock.IsLocked() && !m_pRules->IsDeleted())
                {
                    // Only the schedule changes. The four codes that place the rule stay, so the
                    // counters need no correction in this branch.
                    m_pRules->Replace("FINECODE", strCode);
                    m_pRules->ReplaceRecord();
                    bWritten = true;
                }
            }
        }
        else
        {
            // The view may stand on an inherited rule: only a new record
            // that was appended under an open log is written.
            bWritten = AppendLogged(*m_pRules, pNode->Title(), [&] {
                // The node's codes are written at full field width, unused levels as spaces. The
                // new record then matches this entry on all four codes, and GetRuleState gives 1
                // for it.
                m_pRules->Replace("EVENTID", pNode->m_sEvent);
                m_pRules->Replace("BLC", pNode->m_sBLC);
                m_pRules->Replace("MEMTYPE", pNode->m_sMemtype);
                m_pRules->Replace("RLC", pNode->m_sRLC);
                m_pRules->Replace("FINECODE", strCode);
            });
            // Counted only after a successful write and before RefreshEvent. The first category
            // rule of "O" takes m_anByBLC[0] from 0 to 1, and the refresh then marks the
            // membership type entries as not allowed.
            if (bWritten)
                CountRule(pNode->m_sEvent, pNode->m_sBLC, pNode->m_sMemtype, 1);
        }
    }
    catch (const CException& e)
    {
        EndWaitCursor();
        e.ReportError();
        return false;
    }
    EndWaitCursor();
    if (!bWritten)
    {
        MessageBoxA(CText(IDS_NOT_SAVED, true), CText(IDS_SAVE, true), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    RefreshEvent(pNode);
    UpdateButtons(pNode);
    // The entry now has its own rule, so a schedule shown as inherited before the edit no longer
    // describes it.
    m_cInherited.ClearSelection();
    return true;
}

void CFineRuleDlg::OnDelete()
{
    CFineRuleNode* pNode = NodeOf(m_cTree.GetSelectedItem());
    if (!pNode)
        return;
    // Only a rule set at this very entry can be deleted here. An inherited one has to be deleted
    // at the entry where it is set.
    if (pNode->m_nStateImage != CFineRuleNode::ImageApplies)
    {
        MessageBoxA(CText(IDS_NO_RULE, true), CText(IDS_DELETE, true), MB_OK | MB_ICONERROR);
        return;
    }
    if (MessageBoxA(CText(IDS_ASK_DELETE, true), CText(IDS_DELETE, true), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Seeks the full key of the entry and not through SeekRule, which could stop at a rule of a
    // higher level.
    if (!m_pRules->Seek(m_pRules->Key(pNode->m_sEvent, pNode->m_sBLC, pNode->m_sMemtype, pNode->m_sRLC)))
        return;
    {
        // The inner block ends the lock and the log before the tree is refreshed. Each early
        // return in it leaves before the counter is lowered, so the counters still agree with the
        // table.
        CRecordLock lock(*m_pRules, 0);
        if (!lock.IsLocked() || m_pRules->IsDeleted())
            return;
        CLogFileScope log(*m_pRules, pNode->Title());
        if (!log.IsOpen())
            return;
        m_pRules->Delete();
        log.Close();
    }
    // Has to come before RefreshEvent. When the last category rule of an event goes, its counter
    // falls from 1 to 0 and the membership type entries become allowed again.
    CountRule(pNode->m_sEvent, pNode->m_sBLC, pNode->m_sMemtype, -1);
    RefreshEvent(pNode);
    m_cSchedule.ClearSelection();
    UpdateButtons(pNode);
    GotoDlgCtrl(&m_cTree);
}

void CFineRuleDlg::EndDialog(int nResult)
{
    // A request to close during an edit is ignored without a message; the edit has to be ended
    // with Save first.
    if (m_bEditMode)
        return;
    CQorDlg::EndDialog(nResult);
}

void CFineRuleDlg::Size(int nStep)
{
    CQorDlg::Size(nStep);
    // The legend's entries go back to their recorded rows, in order.
    bool bInPlace = m_cLegend.GetItemCount() == static_cast<int>(m_mapLegendPositions.size());
    // A row without an image counts as lost, as does a number of rows other than the recorded one.
    // The refill waits until the loop is over because FillLegend clears the map being walked here.
    for (const auto& [nItem, nRow] : m_mapLegendPositions)
        if (m_cLegend.GetItemImage(nRow) < 0)
            bInPlace = false;
    if (!bInPlace)
        FillLegend();
}
