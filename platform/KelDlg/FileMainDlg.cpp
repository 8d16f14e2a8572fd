// The file-maintenance base; states and transitions in FileMainDlg.h.
#include "KelDlg/FileMainDlg.h"

#include "KelDlg/FindDlg.h"
#include "KelDlg/KelDlgTexts.h"
#include "QORDB32/DBView.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorButton.h"

// Drives one dialog through browsing, editing and an empty state over whichever view
// m_apIndex[m_nCurIndex] points to. A command asks its Pre hook first, moves or locks the view,
// then settles the state, redraws, brings the find list into step and ends with its Post hook. The
// find list talks back by posted messages: a chosen record arrives in OnFindRedraw, which answers
// whether it was shown. State, record lock and find list must change together, so leaving editing
// goes through SetState, or through PostEndDialog when the dialog closes.
CFileMainDlg::CFileMainDlg(UINT nIDTemplate, CWnd* pParent, int nMode, CPermission* pPermission)
    : CQorDlg(nIDTemplate, pParent, nMode, pPermission), m_nMode(nMode)
{
    Construct();
}

CFileMainDlg::CFileMainDlg(UINT nIDTemplate, CWnd* pParent, int nMode, int nTab, CThumbButton* pButton,
                           CPermission* pPermission)
    : CQorDlg(nIDTemplate, pParent, nMode, pPermission, nTab, pButton), m_nMode(nMode)
{
    Construct();
}

void CFileMainDlg::Construct()
{
    // The handlers are bound here so that both constructors share one table. OnGoTop, OnNext and
    // OnPrevious get no binding; they run when called directly.
    MapCommand(IDC_FM_ADD, BN_CLICKED, &CFileMainDlg::OnAdd);
    MapCommand(IDC_FM_DELETE, BN_CLICKED, &CFileMainDlg::OnDelete);
    MapCommand(IDC_FM_EDITSAVE, BN_CLICKED, &CFileMainDlg::OnEditsave);
    MapCommand(IDC_FM_FIND, BN_CLICKED, &CFileMainDlg::OnFind);
    MapMessage(WM_FINDDLG_CHOSEN, &CFileMainDlg::OnFindRedraw);
}

CFileMainDlg::~CFileMainDlg()
{
    // The derived part (and with it the views) is gone here: only the find
    // list is ours to release. The record lock went in PostEndDialog.
    ReleaseFindDlg();
}

void CFileMainDlg::ReleaseFindDlg()
{
    // Both pointers are cleared before the window is destroyed, so code that runs during the
    // destruction finds no list and a second call does nothing. They point to one object, hence
    // the single delete.
    CWnd* pFind = m_pFindWnd;
    m_pFindWnd = nullptr;
    m_pFindDlg = nullptr;
    if (!pFind)
        return;
    if (auto* pDlg = dynamic_cast<CQorDlg*>(pFind); pDlg && pDlg->IsOpen())
        pDlg->DestroyWindow();
    delete pFind;
}

// ---- Set-up ----------------------------------------------------------------------

int CFileMainDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    if (!OpenFiles())
        return 0;
    // The returned window may be something other than a CFindDlg. Then m_pFindDlg is null and the
    // find-list helpers do nothing, while m_pFindWnd still owns the window.
    m_pFindWnd = CreateFindDlg();
    m_pFindDlg = dynamic_cast<CFindDlg*>(m_pFindWnd);
    if (CDBViewOuter* pView = GetView())
        pView->GoTop();
    m_nState = StateBrowse; // Refresh settles 1 or 2
    Refresh();
    // The list may have been filled before GoTop moved the view, so it is filled again around the
    // first record.
    PositionFindDlg(0);
    return 1;
}

void CFileMainDlg::OnCancel()
{
    if (m_nState == StateEdit)
    {
        // Leaves editing unsaved; a second Cancel closes.
        SetState(StateBrowse);
        // Going to the record the view already stands on fetches it again, so that Refresh draws
        // the stored values and not the abandoned ones.
        if (CDBViewOuter* pView = GetView(); pView && pView->RecNo() > 0)
            pView->GoTo(pView->RecNo());
        Refresh();
        PositionFindDlg(1);
        return;
    }
    CQorDlg::OnCancel();
}

void CFileMainDlg::EndDialog(int nResult)
{
    // The find list is a page of this dialog: it goes before the controls do.
    ReleaseFindDlg();
    CQorDlg::EndDialog(nResult);
}

BOOL CFileMainDlg::DestroyWindow()
{
    // The lock is released while the view can still be reached through GetView.
    UnlockRecord();
    ReleaseFindDlg();
    return CQorDlg::DestroyWindow();
}

void CFileMainDlg::PostEndDialog()
{
    // The state is set directly and not through SetState, because SetControls has no use for a
    // dialog that has ended.
    UnlockRecord();
    if (m_nState == StateEdit)
        m_nState = StateBrowse;
    CQorDlg::PostEndDialog();
}

// ---- State ---------------------------------------------------------------------------

void CFileMainDlg::SetState(int nState)
{
    if (m_nState == StateEdit && nState != StateEdit)
    {
        // The lock and the find list are released only on the way out of editing; moving between
        // states 1 and 2 touches neither.
        UnlockRecord();
        UnlockFindDlg();
    }
    m_nState = nState;
    SetControls(m_nState);
}

void CFileMainDlg::Refresh()
{
    CDBViewOuter* pView = GetView();
    // While editing, the state stands whatever the view says. Otherwise a missing, closed or
    // unpositioned view, or a deleted record, gives state 1. Redraw and SetControls then run with
    // the settled state.
    if (m_nState != StateEdit)
        m_nState = pView && pView->IsOpen() && pView->RecNo() > 0 && !pView->IsDeleted() ? StateBrowse : StateEmpty;
    Redraw();
    SetControls(m_nState);
}

bool CFileMainDlg::LockRecord()
{
    CDBViewOuter* pView = GetView();
    if (!pView || pView->RecNo() <= 0)
        return false;
    // Asking again for the record already held succeeds without a second lock, so one Unlock is
    // enough to match it.
    if (m_bRecordLocked && m_nLockedRecNo == pView->RecNo())
        return true;
    if (!pView->Lock(1, -1))
        return false;
    m_bRecordLocked = true;
    m_nLockedRecNo = pView->RecNo();
    return true;
}

void CFileMainDlg::UnlockRecord()
{
    if (!m_bRecordLocked)
        return;
    m_bRecordLocked = false;
    // Unlocks by the remembered number, since the view may have moved since the lock was taken.
    // The number is therefore reset after this call and not before. A closed view is not asked.
    if (CDBViewOuter* pView = GetView(); pView && pView->IsOpen())
        pView->Unlock(m_nLockedRecNo);
    m_nLockedRecNo = -1;
}

void CFileMainDlg::EnableButton(int nID, bool bEnable, unsigned nRight)
{
    CWnd* pControl = GetDlgItem(nID);
    if (!pControl)
        return;
    const CPermission* pPermission = GetPermission();
    // A right of 0 means that none is needed, as for Find, and a dialog without a permission
    // object grants everything. A missing right can only disable a control, never enable it.
    pControl->EnableWindow(bEnable && (nRight == 0 || !pPermission || pPermission->Get(nRight)));
}

// ---- Commands -----------------------------------------------------------------------

void CFileMainDlg::OnAdd()
{
    if (m_nState == StateEdit)
        return;
    // The base PreAdd answers 0, so Add does nothing until a derived dialog overrides it.
    if (!PreAdd())
        return;
    // PreAdd leaves the view on the new record, usually locked already.
    CDBViewOuter* pView = GetView();
    if (pView && pView->RecNo() > 0 && !LockRecord())
    {
        // Held by PreAdd's own lock in this same view: released with ours.
        m_bRecordLocked = true;
        m_nLockedRecNo = pView->RecNo();
    }
    // The list is refilled before it is locked so that it includes the new record. The state
    // becomes 3 before the snapshot, Redraw and Focus, so overrides of those see editing.
    PositionFindDlg(0);
    LockFindDlg();
    m_nState = StateEdit;
    TakeSnapshot();
    Redraw();
    SetControls(m_nState);
    Focus();
    PostAdd();
}

void CFileMainDlg::OnDelete()
{
    if (m_nState != StateBrowse)
        return;
    if (!PreDelete())
        return;
    if (CDBViewOuter* pView = GetView())
    {
        // The view is expected to stand still on the deleted record here. The number is kept to
        // recognise a Skip that reports success without leaving it. With records 5, 6 and 7 in
        // order, deleting 5 shows 6, while deleting 7 finds nothing after it and goes to the
        // bottom.
        const long nDeleted = pView->RecNo();
        // The next record, else the one before, else none (state 1).
        if (!pView->Skip(1) || pView->RecNo() == nDeleted)
            if (!pView->GoBottom())
                pView->GoTop();
    }
    Refresh();
    PositionFindDlg(0);
    PostDelete();
}

void CFileMainDlg::OnEditsave()
{
    if (m_nState == StateBrowse)
    {
        // PreEditSave and PostEditSave run for both halves of the button. An override tells them
        // apart by the state: the Pre hook sees 2 when editing starts and 3 when saving, while the
        // Post hook sees 3 after editing started.
        if (!PreEditSave())
            return;
        if (!LockRecord())
        {
            MessageBoxA(KelDlgText(IDS_FM_RECORD_IN_USE), KelDlgText(IDS_FM_EDIT), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // Show the record as it is now that nobody else can change it.
        CDBViewOuter* pView = GetView();
        // The view needs no null test, because LockRecord succeeds only with a view on a record.
        pView->GoTo(pView->RecNo());
        LockFindDlg();
        m_nState = StateEdit;
        TakeSnapshot();
        Redraw();
        SetControls(m_nState);
        Focus();
        PostEditSave();
    }
    else if (m_nState == StateEdit)
    {
        if (!PreEditSave())
            return;
        // A refused record leaves the dialog in state 3 with the lock still held, so the user can
        // correct it.
        if (!ValidRecord())
            return;
        // Save runs before SetState releases the lock, so nobody else can change the record
        // between the check and the write. The list is refilled afterwards because the saved
        // fields may alter a line's text or place.
        Save();
        SetState(StateBrowse);
        PositionFindDlg(0);
        Refresh();
        PostEditSave();
    }
}

void CFileMainDlg::OnFind()
{
    if (m_nState == StateEdit)
        return;
    CDBViewOuter* pView = GetView();
    if (!pView || !PreFind())
        return;
    const CText strTyped = GetDlgItemText(IDC_FM_FINDEDIT);
    // A search length set on the find list limits how much of the typed text counts; without one,
    // all of it does.
    const int nLength = m_pFindDlg && m_pFindDlg->GetSearchKeyLength() > 0 ? m_pFindDlg->GetSearchKeyLength()
                                                                            : strTyped.GetLength();
    const CText strPart = strTyped.Left(nLength);
    CText strKey = pView->Key(strPart);
    // A typed part seeks every key it begins, after the view's key prefix
    // (a file of one category's rules keeps its category code in front).
    const int nTyped = pView->Key().GetLength() + strPart.GetLength();
    // With a prefix of 2 characters and "AB" typed, nTyped is 4, so a key of 10 characters is cut
    // to its first 4. With nothing typed the key is sought uncut.
    if (!strPart.IsEmpty() && nTyped < strKey.GetLength())
        strKey = strKey.Left(nTyped);
    // When no key is at or after the one sought, the last record is shown.
    if (!pView->SeekSoft(strKey))
        pView->GoBottom();
    Refresh();
    PositionFindDlg(0);
    PostFind();
}

void CFileMainDlg::OnGoTop()
{
    if (m_nState == StateEdit || !PreGoTop())
        return;
    if (CDBViewOuter* pView = GetView())
        pView->GoTop();
    Refresh();
    PositionFindDlg(0);
    PostGoTop();
}

void CFileMainDlg::OnNext()
{
    CDBViewOuter* pView = GetView();
    // The hook is asked last, so it does not run for a step that the state or a missing view
    // already rules out.
    if (m_nState != StateBrowse || !pView || !PreNext())
        return;
    StepRecord(*pView, 1);
    PostNext();
}

void CFileMainDlg::OnPrevious()
{
    CDBViewOuter* pView = GetView();
    if (m_nState != StateBrowse || !pView || !PrePrevious())
        return;
    StepRecord(*pView, -1);
    PostPrevious();
}

// A step past either end stays on the record it started from.
void CFileMainDlg::StepRecord(CDBViewOuter& view, int nStep)
{
    const long nFrom = view.RecNo();
    if (!view.Skip(nStep))
        view.GoTo(nFrom);
    Refresh();
    PositionFindDlg(1);
}

LRESULT CFileMainDlg::OnFindRedraw(WPARAM, LPARAM lParam)
{
    const long nRecNo = static_cast<long>(lParam);
    bool bShown = false;
    if (m_nState != StateEdit && PreMove())
    {
        // GoTo refreshes the dialog whether or not the record was found, and PostMove follows in
        // both cases.
        bShown = GoTo(nRecNo) != 0;
        PostMove();
    }
    // The answer is posted even when the move was refused, with the record number returned in
    // lParam. On 0 the list goes back to the record last shown; without an answer its selection
    // would stay on a record the dialog does not show.
    if (m_pFindWnd)
        m_pFindWnd->PostMessage(WM_FINDDLG_REPLY, bShown ? 1 : 0, lParam);
    return 0;
}

// ---- Shared texts ---------------------------------------------------------------------

void CFileMainDlg::ShowNoRecords()
{
    MessageBoxA(KelDlgText(IDS_FM_NO_RECORDS), KelDlgText(IDS_FM_EMPTY_FILE), MB_OK | MB_ICONINFORMATION);
}

void CFileMainDlg::ShowCodeExists()
{
    MessageBoxA(KelDlgText(IDS_FM_CODE_EXISTS), KelDlgText(IDS_FM_ADD), MB_OK | MB_ICONEXCLAMATION);
}

void CFileMainDlg::ShowCodeBlank()
{
    MessageBoxA(KelDlgText(IDS_FM_CODE_BLANK), KelDlgText(IDS_FM_ADD), MB_OK | MB_ICONEXCLAMATION);
}

bool CFileMainDlg::AskDelete()
{
    return MessageBoxA(KelDlgText(IDS_FM_ARE_YOU_SURE), KelDlgText(IDS_FM_DELETE), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// ---- Virtual operations ----------------------------------------------------------------

void CFileMainDlg::SetIndex(int nIndex, CDBViewOuter* pView)
{
    // An index outside 0 to 5 is ignored. Storing a view neither makes it current nor refills the
    // find list; ChangeIndex or SetFindDlgDB does that.
    if (nIndex >= 0 && nIndex < kMaxIndexes)
        m_apIndex[nIndex] = pView;
}

void CFileMainDlg::Redraw() {}
void CFileMainDlg::Save() {}
int CFileMainDlg::ValidRecord() { return 1; }

void CFileMainDlg::SetControls(int nState)
{
    const bool bBrowse = nState == StateBrowse;
    const bool bEdit = nState == StateEdit;
    EnableButton(IDC_FM_ADD, !bEdit, CPermission::RightAdd);
    EnableButton(IDC_FM_DELETE, bBrowse, CPermission::RightDelete);
    // Enabled in both states because the same button starts and saves an edit. Refresh and
    // SetState run this method again, so a derived dialog's own enabling belongs in its override.
    EnableButton(IDC_FM_EDITSAVE, bBrowse || bEdit, CPermission::RightModify);
    EnableButton(IDC_FM_FIND, bBrowse, 0);
    if (CWnd* pFindEdit = GetDlgItem(IDC_FM_FINDEDIT))
        pFindEdit->EnableWindow(bBrowse);
    // The Edit/Save button says what it will do next.
    if (auto* pButton = GetDlgItemAs<CQorButton>(this, IDC_FM_EDITSAVE))
        pButton->ChangeTip(bEdit ? 1 : 0);
}

void CFileMainDlg::TakeSnapshot() {}
int CFileMainDlg::SnapshotChanged() { return 0; }

int CFileMainDlg::PreFind() { return 1; }
int CFileMainDlg::PreNext() { return 1; }
int CFileMainDlg::PrePrevious() { return 1; }
int CFileMainDlg::PreEditSave() { return 1; }
int CFileMainDlg::PreAdd() { return 0; }
// Like PreAdd it answers 0, so the base deletes nothing by itself.
int CFileMainDlg::PreDelete() { return 0; }
int CFileMainDlg::PreIndex1() { return 1; }
int CFileMainDlg::PreIndex2() { return 1; }
int CFileMainDlg::PreIndex3() { return 1; }
int CFileMainDlg::PreIndex4() { return 1; }
int CFileMainDlg::PreIndex5() { return 1; }
int CFileMainDlg::PreGoTop() { return 1; }
int CFileMainDlg::PreMove() { return 1; }
void CFileMainDlg::PostFind() {}
void CFileMainDlg::PostNext() {}
void CFileMainDlg::PostPrevious() {}
void CFileMainDlg::PostEditSave() {}
void CFileMainDlg::PostAdd() {}
void CFileMainDlg::PostDelete() {}
void CFileMainDlg::PostIndex1() {}
void CFileMainDlg::PostIndex2() {}
void CFileMainDlg::PostIndex3() {}
void CFileMainDlg::PostIndex4() {}
void CFileMainDlg::PostIndex5() {}
void CFileMainDlg::PostGoTop() {}
void CFileMainDlg::PostMove() {}

void CFileMainDlg::LockFindDlg()
{
    if (m_pFindDlg)
        m_pFindDlg->Disable();
}

void CFileMainDlg::UnlockFindDlg()
{
    if (m_pFindDlg)
        m_pFindDlg->Enable();
}

void CFileMainDlg::PositionFindDlg(int nMode)
{
    CDBViewOuter* pView = GetView();
    if (!m_pFindDlg || !pView)
        return;
    // Mode 1 can still refill: SelectRecNo does so when the record lies outside the lines loaded.
    // It is told not to notify, otherwise the selection would come back as WM_FINDDLG_CHOSEN and
    // move the dialog again.
    if (nMode == 0)
        m_pFindDlg->FillListBox();
    else if (pView->RecNo() > 0)
        m_pFindDlg->SelectRecNo(pView->RecNo(), false);
}

void CFileMainDlg::SetFindDlgDB()
{
    // The list's slot 0 receives the dialog's current view, whichever index that is here.
    if (m_pFindDlg)
        m_pFindDlg->SetIndex(0, GetView());
    PositionFindDlg(0);
}

int CFileMainDlg::GoTo(long nRecNo)
{
    CDBViewOuter* pView = GetView();
    if (!pView || nRecNo <= 0)
        return 0;
    const int bFound = pView->GoTo(nRecNo);
    Refresh();
    return bFound;
}

void CFileMainDlg::ChangeIndex(int nIndex)
{
    // An order cannot change during an edit, so the current view stays the one in which the record
    // was locked.
    if (nIndex < 0 || nIndex >= kMaxIndexes || !m_apIndex[nIndex] || m_nState == StateEdit)
        return;
    using PreFn = int (CFileMainDlg::*)();
    using PostFn = void (CFileMainDlg::*)();
    // Slot n holds the hook of index n, and slot 0 is null because returning to index 0 asks
    // nobody. The calls through these pointers are virtual and reach the overrides.
    static constexpr PreFn apPre[] = {nullptr, &CFileMainDlg::PreIndex1, &CFileMainDlg::PreIndex2,
                                      &CFileMainDlg::PreIndex3, &CFileMainDlg::PreIndex4, &CFileMainDlg::PreIndex5};
    static constexpr PostFn apPost[] = {nullptr, &CFileMainDlg::PostIndex1, &CFileMainDlg::PostIndex2,
                                        &CFileMainDlg::PostIndex3, &CFileMainDlg::PostIndex4, &CFileMainDlg::PostIndex5};
    if (apPre[nIndex] && !(this->*apPre[nIndex])())
        return;
    // Read before m_nCurIndex changes, since GetView follows that member. Afterwards GetView
    // cannot be null, as the slot was tested above.
    const long nRecNo = GetView() ? GetView()->RecNo() : -1;
    m_nCurIndex = nIndex;
    if (nRecNo > 0)
        GetView()->GoTo(nRecNo);
    else
        GetView()->GoTop();
    SetFindDlgDB();
    Refresh();
    if (apPost[nIndex])
        (this->*apPost[nIndex])();
}

void CFileMainDlg::Focus()
{
    // During editing the base moves no focus; a derived dialog picks its first field itself.
    if (m_nState != StateEdit)
    {
        if (CWnd* pFindEdit = GetDlgItem(IDC_FM_FINDEDIT))
            GotoDlgCtrl(pFindEdit);
    }
}

void CFileMainDlg::EnableSave(int bEnable)
{
    // Lasts until the next SetControls, which sets the button from the state again.
    EnableButton(IDC_FM_EDITSAVE, bEnable != 0, CPermission::RightModify);
}
