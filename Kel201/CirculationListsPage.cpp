/*
 * Shows one periodical's circulation lists beside the borrowers of the selected list, and lets the
 * user add, remove and reorder them. ShowPeriodical puts the periodical's key on the views,
 * FillLists rebuilds the list box and picks a row, and ShowList then narrows the borrower views to
 * that row, so it has to come after FillLists. Lists and places exist only as the numbers LIST and
 * SEQUENCE in the entries; moving or inserting rewrites them under a logical lock and in a
 * transaction. Adding and moving lists walk m_work, which leaves the position of m_entries alone.
 */
#include "CirculationListsPage.h"

#include "AddToListDlg.h"
#include "IssuesIds.h"
#include "Kel201Ids.h"
#include "PeriodicalDetailsDlg.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Permission.h"
#include "QORDB32/PlaceOverArea.h"
#include "QORDB32/RecordLock.h"
#include "win/Wnd.h"

#include <chrono>

namespace
{

// Another desk changing the lists holds the lock for a moment only.
constexpr std::chrono::milliseconds kLockWait{1000};
// The highest place that fits the two characters PlaceText writes.
constexpr long kMaxPlace = 99;

const DLGITEM s_aItemsCirculationLists[] = {
    {.nID = IDC_CIRC_LISTS, .nKind = DLG_LISTBOX, .pszTip = "The circulation lists",
     .dwStyle = LBS_NOTIFY | WS_VSCROLL, .x = 4, .y = 2, .cx = 74, .cy = 150},
    {.nID = IDC_CIRC_LIST_UP, .nKind = DLG_BUTTON, .pszText = "Up", .pszTip = "Move the list up", .x = 4, .y = 156,
     .cx = 30, .cy = 14},
    {.nID = IDC_CIRC_LIST_DOWN, .nKind = DLG_BUTTON, .pszText = "Down", .pszTip = "Move the list down", .x = 36,
     .y = 156, .cx = 42, .cy = 14},
    {.nID = IDC_CIRC_FIND_AREA, .nKind = DLG_CUSTOM, .x = 92, .y = 2, .cx = 312, .cy = 150},
    {.nID = IDC_CIRC_BORROWER_UP, .nKind = DLG_BUTTON, .pszText = "Up", .pszTip = "Move the borrower up", .x = 84,
     .y = 156, .cx = 30, .cy = 14},
    {.nID = IDC_CIRC_BORROWER_DOWN, .nKind = DLG_BUTTON, .pszText = "Down", .pszTip = "Move the borrower down",
     .x = 116, .y = 156, .cx = 42, .cy = 14},
};
const CDlgTemplateReg s_regCirculationLists(IDD_CIRCULATION_PAGE, "Circulation", s_aItemsCirculationLists, 410, 190);

const DLGITEM s_aFindItems[] = {
    {.nID = IDC_FIND_LIST, .nKind = DLG_LISTBOX, .pszTip = "Select a borrower",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_HSCROLL},
};
const CDlgTemplateReg s_regFind(IDD_LIST_BORROWERS, "Borrowers", s_aFindItems);

// All LIST prefixes on this page are made here, so its views search with the same form of the
// number.
CText ListKey(long nList)
{
    return CText().FromLong(nList, 10);
}

} // namespace

CCirculationListsPage::CCirculationListsPage(CPeriodicalDetailsDlg* pParent, int nTab, CThumbButton* pButton)
    : CFileMainDlg(IDD_CIRCULATION_PAGE, pParent, 2, nTab, pButton, pParent ? pParent->GetPermission() : nullptr),
      m_pDetails(pParent)
{
    MapCommand(IDC_CIRC_LISTS, LBN_SELCHANGE, &CCirculationListsPage::OnListSelected);
    // Up and down share one handler; the step is handed to Skip, so -1 means the previous record
    // and 1 the next.
    AddCommand(IDC_CIRC_LIST_UP, IDC_CIRC_LIST_UP, BN_CLICKED, [this](UINT) { OnMoveList(-1); });
    AddCommand(IDC_CIRC_LIST_DOWN, IDC_CIRC_LIST_DOWN, BN_CLICKED, [this](UINT) { OnMoveList(1); });
    AddCommand(IDC_CIRC_BORROWER_UP, IDC_CIRC_BORROWER_UP, BN_CLICKED, [this](UINT) { OnMoveBorrower(-1); });
    AddCommand(IDC_CIRC_BORROWER_DOWN, IDC_CIRC_BORROWER_DOWN, BN_CLICKED, [this](UINT) { OnMoveBorrower(1); });
}

CCirculationListsPage::~CCirculationListsPage() = default;

// Caps the place before formatting it: 7 stays 7, while 120 becomes 99. Entries beyond the cap
// therefore share the place 99.
CText CCirculationListsPage::PlaceText(long nPlace)
{
    return CText().FromLong(nPlace > kMaxPlace ? kMaxPlace : nPlace, 2);
}

void CCirculationListsPage::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CIRC_LISTS, m_lbLists);
    DDX_Control(pDX, IDC_CIRC_LIST_UP, m_btnListUp);
    DDX_Control(pDX, IDC_CIRC_LIST_DOWN, m_btnListDown);
    DDX_Control(pDX, IDC_CIRC_BORROWER_UP, m_btnUp);
    DDX_Control(pDX, IDC_CIRC_BORROWER_DOWN, m_btnDown);
}

int CCirculationListsPage::OpenFiles()
{
    if (!m_entries.MustUseIfOpen(1, 1) || !m_work.MustUseIfOpen(1, 1))
        return 0;
    // The mode makes m_lists walk lists, where the other views of the same class walk entries; it
    // is set before the view is opened.
    m_lists.SetMode(9);
    if (!m_lists.Use(0, 1) || !m_borrowers.Use(0, 1))
        return 0;
    for (CLPercirc* pView : {&m_entries, &m_lists})
        pView->SetKeyPrefix(0, m_sPerCode.c_str());
    // List 0 is only the starting point; ShowList replaces this prefix with the selected list.
    m_entries.SetKeyPrefix(1, ListKey(0).c_str());
    SetIndex(0, &m_entries);
    return 1;
}

CWnd* CCirculationListsPage::CreateFindDlg()
{
    (void)m_findEntries.Use(0, 1);
    // The find list has a view of its own with the same two prefixes as m_entries. Whoever changes
    // the prefixes of one must change the other, as ShowList and ShowPeriodical do.
    m_findEntries.SetKeyPrefix(0, m_sPerCode.c_str());
    m_findEntries.SetKeyPrefix(1, ListKey(0).c_str());
    auto* pFind = new CFindDlg(IDD_LIST_BORROWERS, this, 0, nullptr);
    pFind->SetIndex(0, &m_findEntries);
    pFind->SetField("BARCODE_NAME_ROLLCLASS");
    pFind->SetSearchKeyLength(5);
    const int aStops[] = {60};
    pFind->SetTabStops(1, aStops);
    pFind->SetHorizontalExtent(1000);
    pFind->SetHeadings(CText(IDS_201_HEAD_CIRC_BORROWERS, true).c_str());
    pFind->Create(this);
    // The list takes the area's place.
    PlaceOverArea(*this, IDC_CIRC_FIND_AREA, *pFind, true);
    return pFind;
}

int CCirculationListsPage::InitDialog()
{
    if (!CFileMainDlg::InitDialog())
        return 0;
    m_btnListUp.SetIconName("IDI_BAR_ARROW_RIGHT_UP");
    m_btnUp.SetIconName("IDI_BAR_ARROW_RIGHT_UP");
    m_btnListDown.SetIconName("IDI_BAR_ARROW_RIGHT_DOWN");
    m_btnDown.SetIconName("IDI_BAR_ARROW_RIGHT_DOWN");
    return 1;
}

void CCirculationListsPage::PostInitDialog()
{
    CFileMainDlg::PostInitDialog();
    m_lbLists.SetView(&m_lists);
    m_lbLists.SetField("LIST_TEXT");
    m_lbLists.SetHeadings(CText(IDS_201_HEAD_CIRC_LISTS, true).c_str());
    FillLists(-1);
}

// ---- showing -------------------------------------------------------------------------------

bool CCirculationListsPage::IsShownTab() const
{
    return m_pDetails && m_pDetails->GetCurrentTab() == IDC_TAB_CIRCULATION && IsWindowVisible();
}

// Refills the box and selects the row of list nList, or the first row if nList is negative or not
// found. With lists 0, 1 and 3, asking for 3 gives row 2 and asking for 2 gives row 0. An empty
// box gets -1, no selection.
void CCirculationListsPage::FillLists(long nList)
{
    m_lbLists.Refill();
    int nRow = m_lbLists.GetCount() > 0 ? 0 : -1;
    for (int i = 0; nList >= 0 && i < m_lbLists.GetCount(); ++i)
        if (m_lists.GoTo(m_lbLists.GetRecNo(i)) && m_lists.GetLong("LIST") == nList)
            nRow = i;
    // Setting the selection from code sends no LBN_SELCHANGE, so OnListSelected does not run and
    // callers call ShowList themselves to change the borrowers.
    m_lbLists.SetCurSel(nRow);
    // The search above moved m_lists from row to row; this puts it back on the selected one.
    if (nRow >= 0)
        (void)m_lists.GoTo(m_lbLists.GetRecNo(nRow));
}

// Returns 0 both for list 0 and when no row is selected, so a caller that must tell them apart
// checks GetSelRecNo first. It also moves m_lists to the selected record.
long CCirculationListsPage::SelectedList()
{
    const long nRecNo = m_lbLists.GetSelRecNo();
    if (nRecNo <= 0 || !m_lists.GoTo(nRecNo))
        return 0;
    return m_lists.GetLong("LIST");
}

void CCirculationListsPage::ShowList()
{
    const CText strList = ListKey(SelectedList());
    m_entries.SetKeyPrefix(1, strList.c_str());
    m_findEntries.SetKeyPrefix(1, strList.c_str());
    // GoTop both tests for entries and moves to the first borrower. Only the empty state is turned
    // back into browse; other states stay as they are.
    if (!m_entries.GoTop())
        SetState(StateEmpty);
    else if (GetState() == StateEmpty)
        SetState(StateBrowse);
    PositionFindDlg(0);
    Redraw();
    SetControls(GetState());
}

// Reloads only when the code differs or bForce is set, which keeps the selected list when the same
// periodical is shown again. The controls are refreshed either way. A null code counts as empty.
void CCirculationListsPage::ShowPeriodical(const char* pszPerCode, bool bForce)
{
    const CText strCode = pszPerCode ? pszPerCode : "";
    if (bForce || strCode != m_sPerCode)
    {
        // m_work is left out because it gets its prefixes just before a walk and loses them
        // afterwards.
        for (CLPercirc* pView : {&m_findEntries, &m_entries, &m_lists})
            pView->SetKeyPrefix(0, strCode.c_str());
        m_sPerCode = strCode;
        FillLists(-1);
        ShowList();
    }
    SetControls(GetState());
}

void CCirculationListsPage::OnListSelected()
{
    // ShowList would move m_entries away from the record being edited.
    if (GetState() == StateEdit)
        return;
    ShowList();
}

void CCirculationListsPage::Redraw()
{
    if (!IsOpen())
        return;
    CNoCloseScope noClose(*this);
    UpdateData(TRUE);
    UpdateData(FALSE);
}

void CCirculationListsPage::SetControls(int nState)
{
    CFileMainDlg::SetControls(nState);
    if (!IsOpen() || !m_pDetails || m_pDetails->IsInitialising())
        return;
    const bool bEdit = nState == StateEdit;
    // These buttons belong to the details dialog, not to this page, so they are changed only while
    // this tab is the one on show.
    if (IsShownTab())
    {
        m_pDetails->EnableButton(IDC_FM_ADD, !bEdit, CPermission::RightAdd);
        m_pDetails->EnableButton(IDC_FM_DELETE, nState == StateBrowse, CPermission::RightDelete);
        m_pDetails->EnableButton(IDC_FM_EDITSAVE, nState != StateEmpty, CPermission::RightModify);
        if (CWnd* pButton = m_pDetails->GetDlgItem(IDC_FM_EDITSAVE))
            pButton->SetWindowText(bEdit ? "&Save" : "&Edit");
        if (auto* pEditSave = GetDlgItemAs<CQorButton>(m_pDetails, IDC_FM_EDITSAVE))
        {
            pEditSave->SetIconName(bEdit ? "IDI_BAR_SAVE" : "IDI_BAR_EDIT");
            pEditSave->ChangeTip(bEdit ? 1 : 0);
            pEditSave->SetTip(bEdit ? " (Ctrl+S)" : " (Ctrl+E)", TRUE);
        }
        // Enter means Save while editing and Add on an empty list; in other states the default
        // button is left as it was.
        m_pDetails->SetDefID(bEdit ? IDC_FM_EDITSAVE : nState == StateEmpty ? IDC_FM_ADD : m_pDetails->GetDefID());
        // The find dialog is locked for the length of an edit and released on browse. The empty
        // state changes nothing here.
        if (bEdit)
            m_pDetails->LockFindDlg();
        else if (nState == StateBrowse)
            m_pDetails->UnlockFindDlg();
    }
    // Borrowers can be moved only during an edit, matching the test in OnMoveBorrower. The list
    // arrows are not tied to the state.
    m_btnUp.EnableWindow(bEdit);
    m_btnDown.EnableWindow(bEdit);
}

// ---- the toolbar --------------------------------------------------------------------------

void CCirculationListsPage::OnEditSaveItem()
{
    OnEditsave();
}

void CCirculationListsPage::ShowBusy()
{
    MessageBoxA(CText(IDS_201_LISTS_BUSY, true).c_str(), CText(IDS_201_CIRCULATION_LISTS, true).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
}

void CCirculationListsPage::OnAddItem()
{
    if (GetState() == StateEdit || !m_pDetails || m_pDetails->GetState() == CFileMainDlg::StateEmpty)
        return;
    // GoBottom below moves m_lists, so the position is kept and restored.
    const long nRecNo = m_lists.RecNo();
    // One more than the highest LIST, or 0 without lists. Lists 0 to 2 give 3.
    const long nLists = m_lists.GoBottom() ? m_lists.GetLong("LIST") + 1 : 0;
    if (nRecNo > 0)
        (void)m_lists.GoTo(nRecNo);
    const long nOffered = m_lbLists.GetSelRecNo() > 0 ? SelectedList() : 0;
    // Outside browse there is no current borrower to insert beside; -1 makes before and after fall
    // through to the end of the list.
    const long nCurrent = GetState() == StateBrowse ? m_entries.RecNo() : -1;
    CAddToListDlg add(this);
    add.SetLists(nLists, nOffered);
    if (add.DoModal() != IDOK)
        return;
    const long nList = add.GetList();

    CWaitScope wait(*this);
    // Taken after the dialog has closed, so other desks don't wait while the user chooses. The
    // places are read from here on, under the lock, so another desk that takes the same lock
    // cannot renumber them in between.
    CHeldLogicalLock lock(m_entries, kLockWait);
    if (!lock.IsHeld())
    {
        ShowBusy();
        return;
    }
    m_work.SetKeyPrefix(0, m_sPerCode.c_str());
    m_work.SetKeyPrefix(1, ListKey(nList).c_str());
    // Holds for an empty list, where nothing needs renumbering.
    long nPlace = 1;
    long nFirstRenumbered = 0;  // the record the renumbering starts at; 0 none
    if (m_work.GoTop())
    {
        // With places 1, 2, 3 and the current borrower at 2, inserting before gives the new entry
        // 2 and renumbers from the current one, so 2 and 3 become 3 and 4. Inserting after gives
        // it 3, and only the old 3 becomes 4.
        switch (add.GetInsert())
        {
        case CAddToListDlg::InsertBefore:
        case CAddToListDlg::InsertAfter:
            if (nCurrent > 0 && m_work.GoTo(nCurrent) && m_work.GetLong("LIST") == nList)
            {
                nPlace = m_work.GetString("SEQUENCE").AllTrim().AsLong();
                if (add.GetInsert() == CAddToListDlg::InsertAfter)
                {
                    ++nPlace;
                    // When the current borrower is the last, Skip fails and there is nothing to
                    // renumber.
                    nFirstRenumbered = m_work.Skip(1) ? m_work.RecNo() : 0;
                }
                else
                    nFirstRenumbered = nCurrent;
                break;
            }
            // The current borrower is missing or on another list than the one chosen, so there is
            // no neighbour and the entry goes to the end.
            [[fallthrough]];
        case CAddToListDlg::InsertAtEnd:
            (void)m_work.GoBottom();
            nPlace = m_work.GetString("SEQUENCE").AllTrim().AsLong() + 1;
            break;
        default:
            // Inserting at the start: nPlace stays 1 and the renumbering begins with the first
            // record, on which GoTop left the view.
            nFirstRenumbered = m_work.RecNo();
            break;
        }
    }
    bool bAdded = false;
    {
        CDBTransaction transaction("add to a circulation list");
        if (nFirstRenumbered > 0 && m_work.GoTo(nFirstRenumbered))
        {
            // The record numbers are gathered before a place is changed. The view is ordered by
            // SEQUENCE, so rewriting it during the walk could make Skip miss a record or meet it
            // twice.
            std::vector<long> aRecNos;
            for (int bOn = 1; bOn; bOn = m_work.Skip(1))
                aRecNos.push_back(m_work.RecNo());
            CLogFileScope log(m_work, (m_sPerCode + m_work.GetString("BORRCODE")).c_str());
            if (log.IsOpen())
            {
                long nNext = nPlace;
                for (long nRecNo : aRecNos)
                {
                    if (!m_work.GoTo(nRecNo))
                        continue;
                    CRecordLock recordLock(m_work);
                    if (!recordLock.IsLocked() || m_work.IsDeleted())
                        continue;
                    // nNext advances only for a record that is rewritten, so the new places run on
                    // without gaps: with nPlace 2, the old places 2, 5 and 6 become 3, 4 and 5.
                    m_work.Replace("SEQUENCE", PlaceText(++nNext));
                    m_work.ReplaceRecord();
                }
                log.Close();
            }
        }
        bAdded = AppendLogged(m_entries, m_sPerCode.c_str(), [&] {
            m_entries.Replace("PERCODE", m_sPerCode);
            m_entries.Replace("LIST", nList);
            m_entries.Replace("SEQUENCE", PlaceText(nPlace));
            m_entries.Replace("BORRCODE", add.GetBarcode());
        });
        // Renumbering and new entry stand or fall together: if the append fails, the shifted
        // places are not committed either.
        if (bAdded)
            transaction.Commit();
    }
    // Remembered now because ShowList moves m_entries to the top of the list.
    const long nNew = bAdded ? m_entries.RecNo() : 0;
    lock.Release();
    m_work.ClearKeyPrefixes();
    if (!bAdded)
        return;
    SetState(StateBrowse);
    SetControls(StateBrowse);
    // The entry may have started a new list, so the box is refilled and not just reselected.
    FillLists(nList);
    ShowList();
    if (m_entries.GoTo(nNew))
    {
        PositionFindDlg(0);
        Redraw();
    }
}

// Returns 0 to keep the record and 1 once it has been deleted.
int CCirculationListsPage::PreDelete()
{
    if (MessageBoxA(CText(IDS_201_ARE_YOU_SURE, true).c_str(), CText(IDS_201_DELETE, true).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    CWaitScope wait(*this);
    CRecordLock lock(m_entries);
    // Tested after locking: another desk may have deleted the record while the question was on
    // screen.
    if (!lock.IsLocked() || m_entries.IsDeleted())
        return 0;
    CLogFileScope log(m_entries, (m_sPerCode + m_entries.GetString("BORRCODE")).c_str());
    if (!log.IsOpen())
        return 0;
    m_entries.Delete();
    return 1;
}

void CCirculationListsPage::OnDeleteItem()
{
    OnDelete();
    // While the list still has a borrower, its row in the box stays valid and no refill is needed.
    if (m_entries.RecNo() > 0 && m_entries.GoTop())
        return;
    // The list is gone: the next list (or the last) is shown.
    const long nRecNo = m_lbLists.GetSelRecNo();
    // Stays -1 when no neighbouring list is found, which makes FillLists take the first row, if
    // there is one.
    long nNext = -1;
    if (nRecNo > 0 && m_lists.GoTo(nRecNo))
    {
        // The neighbour is looked up before the refill drops the old row. After emptying list 1 of
        // 0, 1 and 2, list 2 is shown; after emptying list 2, GoBottom gives list 1.
        if (m_lists.Skip(1) || m_lists.GoBottom())
            nNext = m_lists.GetLong("LIST");
    }
    FillLists(nNext);
    ShowList();
}

// ---- moving -------------------------------------------------------------------------------

void CCirculationListsPage::OnMoveBorrower(int nStep)
{
    // A move exchanges the SEQUENCE of two neighbours and touches no other entry. Moving a
    // borrower at place 2 down past one at place 5 leaves them at 5 and 2.
    if (GetState() != StateEdit)
        return;
    CWaitScope wait(*this);
    CHeldLogicalLock lock(m_entries, kLockWait);
    if (!lock.IsHeld())
    {
        ShowBusy();
        return;
    }
    const long nCurrent = m_entries.RecNo();
    // Both places are read before either is written, since the first write overwrites one of them.
    const CText strPlace = m_entries.GetString("SEQUENCE", 0);
    // At either end of the list there is no neighbour, so the position is restored and nothing is
    // written.
    if (!m_entries.Skip(nStep) || m_entries.RecNo() == nCurrent)
    {
        (void)m_entries.GoTo(nCurrent);
        return;
    }
    const long nNeighbour = m_entries.RecNo();
    const CText strOther = m_entries.GetString("SEQUENCE", 0);
    {
        CDBTransaction transaction("move a borrower");
        CLogFileScope log(m_entries, CText(IDS_201_SWAPPING_BORROWERS, true).c_str());
        if (log.IsOpen())
        {
            {
                // The inner block gives up the neighbour's lock before the view goes back to the
                // current record.
                CRecordLock neighbourLock(m_entries);
                if (neighbourLock.IsLocked())
                {
                    m_entries.Replace("SEQUENCE", strPlace);
                    m_entries.ReplaceRecord();
                }
            }
            (void)m_entries.GoTo(nCurrent);
            // The record being edited is held by this page already.
            if (IsRecordLocked())
            {
                m_entries.Replace("SEQUENCE", strOther);
                m_entries.ReplaceRecord();
            }
            else
            {
                CRecordLock currentLock(m_entries);
                if (currentLock.IsLocked())
                {
                    m_entries.Replace("SEQUENCE", strOther);
                    m_entries.ReplaceRecord();
                }
            }
            log.Close();
            transaction.Commit();
        }
    }
    (void)nNeighbour;
    (void)m_entries.GoTo(nCurrent);
    // The order has changed, so the find list is set on the moved borrower again.
    PositionFindDlg(0);
}

void CCirculationListsPage::OnMoveList(int nStep)
{
    const int nRow = m_lbLists.GetCurSel();
    if (nRow < 0 || (nStep < 0 && nRow == 0))
        return;
    const long nSelected = m_lbLists.GetRecNo(nRow);
    if (!m_lists.GoTo(nSelected))
        return;
    const long nA = m_lists.GetLong("LIST");
    // The last list has no successor, and moving it down ends here.
    if (!m_lists.Skip(nStep) || m_lists.RecNo() == nSelected)
        return;
    const long nB = m_lists.GetLong("LIST");
    CWaitScope wait(*this);
    CHeldLogicalLock lock(m_entries, kLockWait);
    if (!lock.IsHeld())
    {
        ShowBusy();
        return;
    }
    // Used only for the log title, which names the higher list first in both directions.
    // Exchanging lists 2 and 3 gives 3 and 2, written as 4 and 3 because the title counts from 1.
    const long nFirst = nStep < 0 ? nA : nB;
    const long nSecond = nStep < 0 ? nB : nA;
    // Returns the record numbers of one list's entries and clears the prefixes, so that m_work is
    // no longer tied to that list when the records are visited by number.
    auto collect = [&](long nList) {
        std::vector<long> aRecNos;
        m_work.SetKeyPrefix(0, m_sPerCode.c_str());
        m_work.SetKeyPrefix(1, ListKey(nList).c_str());
        for (int bOn = m_work.GoTop(); bOn; bOn = m_work.Skip(1))
            aRecNos.push_back(m_work.RecNo());
        m_work.ClearKeyPrefixes();
        return aRecNos;
    };
    // Both lists must be collected before either is rewritten. Once the entries of list 2 carry
    // the number 3, a walk over list 3 could not tell them from its own.
    const std::vector<long> aA = collect(nA);
    const std::vector<long> aB = collect(nB);
    {
        CDBTransaction transaction("exchange circulation lists");
        const CText strTitle = CText(IDS_201_SWAPPING_LIST, true) + " " + CText().FromLong(nFirst + 1) + " " +
                               CText(IDS_201_AND, true) + " " + CText().FromLong(nSecond + 1);
        CLogFileScope log(m_work, strTitle.c_str());
        if (log.IsOpen())
        {
            // The entries of nA get nB and those of nB get nA. SEQUENCE is untouched, so the
            // borrowers keep their order within each list.
            for (const auto& [aRecNos, nTo] : {std::pair{aA, nB}, std::pair{aB, nA}})
                for (long nRecNo : aRecNos)
                {
                    if (!m_work.GoTo(nRecNo))
                        continue;
                    // Locked one record at a time; the lock ends with the loop step.
                    CRecordLock recordLock(m_work);
                    if (!recordLock.IsLocked() || m_work.IsDeleted())
                        continue;
                    m_work.Replace("LIST", nTo);
                    m_work.ReplaceRecord();
                }
            log.Close();
            transaction.Commit();
        }
    }
    // The writing is done, so other desks need not wait for the refill.
    lock.Release();
    // The selection moves with the list.
    FillLists(nB);
    ShowList();
}
