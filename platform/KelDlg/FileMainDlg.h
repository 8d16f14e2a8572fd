// CFileMainDlg: the base of every file-maintenance dialog, page and desk
// panel: one record of one table at a time, the buttons Add (2000), Delete
// (2001), Edit/Save (2002) and Find (2003) with the find edit (2015), and a
// find list (CFindDlg) of the records.
//
// States (GetState)
//   1 empty    the index view has no record; only Add is offered
//   2 browsing a record is shown; Add, Delete, Edit and Find are offered
//   3 editing  the shown record is locked by this dialog and the find list
//              is locked; only Save is offered
// Transitions and who causes them:
//   init      OpenFiles, CreateFindDlg, GoTop: 2 with a record, else 1
//   Add       PreAdd adds (and locks) a record: 3 on it; else unchanged
//   Delete    PreDelete deletes: 2 on the next record, or 1
//   Edit      the record is locked: 3; a lock refused stays in 2
//   Save      ValidRecord then Save: 2 and the lock released
//   Cancel    in 3 leaves editing unsaved: 2 and the lock released
// Every change of record or state ends with Redraw and SetControls.
// The dialog owns the find list that CreateFindDlg returns; it never owns
// the index views (the derived dialog does).
//
// Derived dialogs supply OpenFiles, CreateFindDlg, Redraw, ValidRecord,
// Save, SetControls (base first), EnableBrowse, PreAdd and PreDelete (which
// do the whole add or delete, messages and locks included, and answer
// nonzero when a record was added or deleted; an added record is left
// locked for the edit that follows). The shared texts of the pattern are
// shown by the Show... helpers below. UI thread.
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

class CDBViewOuter;
class CFindDlg;

// Control ids every file-maintenance template uses for the base's controls.
constexpr int IDC_FM_ADD = 2000;
constexpr int IDC_FM_DELETE = 2001;
constexpr int IDC_FM_EDITSAVE = 2002;
constexpr int IDC_FM_FIND = 2003;
constexpr int IDC_FM_FINDEDIT = 2015;

class CFileMainDlg : public CQorDlg
{
public:
    enum : int
    {
        StateEmpty = 1,
        StateBrowse = 2,
        StateEdit = 3,
    };
    static constexpr int kMaxIndexes = 6; // index 0 the current view, up to 5 more

    // A dialog: nMode 1.
    CFileMainDlg(UINT nIDTemplate, CWnd* pParent, int nMode, CPermission* pPermission);
    // A tab page's form and the desk's panels: the tab id and its mode button.
    CFileMainDlg(UINT nIDTemplate, CWnd* pParent, int nMode, int nTab, CThumbButton* pButton,
                 CPermission* pPermission);
    ~CFileMainDlg() override;

    int GetState() const { return m_nState; }
    // Moves to nState (leaving 3 releases the record lock and unlocks the
    // find list; entering it does neither) and runs SetControls.
    void SetState(int nState);
    CDBViewOuter* GetView() const { return m_apIndex[m_nCurIndex]; }
    int GetCurrentIndex() const { return m_nCurIndex; }
    CFindDlg* GetFindDlg() const { return m_pFindDlg; }
    bool IsRecordLocked() const { return m_bRecordLocked; }

    // Both release the find list first; DestroyWindow also the record lock.
    void EndDialog(int nResult) override;
    BOOL DestroyWindow() override;

    // Command handlers, also called by derived dialogs (the desk runs a
    // panel's Add).
    void OnAdd();
    void OnDelete();
    void OnEditsave();
    void OnFind();
    void OnGoTop();
    void OnNext();
    void OnPrevious();

    // ---- The shared texts of the pattern, through the user service ----
    // "There are no records available." / "Empty File", information icon.
    void ShowNoRecords();
    // "Unable to add.  Code already exists." / "Add", exclamation icon.
    void ShowCodeExists();
    // "'Code' must be non-blank." / "Add", exclamation icon.
    void ShowCodeBlank();
    // "Are you sure?" / "Delete", Yes and No, question icon; true for Yes.
    bool AskDelete();

    // ---- Own virtual operations, in this order -------------------------------
    // nIndex 0 is the current view; 1 to 5 further orders of it.
    virtual void SetIndex(int nIndex, CDBViewOuter* pView);
    // Opens the views and sets index 0; nonzero on success.
    virtual int OpenFiles() = 0;
    // Creates and shows the find list; returns it (owned by this dialog).
    virtual CWnd* CreateFindDlg() = 0;
    virtual void Redraw();
    virtual void Save();
    // Nonzero when the record shown may be saved.
    virtual int ValidRecord();
    // Enables the base's buttons for nState; derived dialogs run it first.
    virtual void SetControls(int nState);
    virtual void TakeSnapshot();
    virtual int SnapshotChanged();
    // Pre...: nonzero lets the operation go on (PreAdd and PreDelete: did it).
    virtual int PreFind();
    virtual int PreNext();
    virtual int PrePrevious();
    virtual int PreEditSave();
    virtual int PreAdd();
    virtual int PreDelete();
    virtual int PreIndex1();
    virtual int PreIndex2();
    virtual int PreIndex3();
    virtual int PreIndex4();
    virtual int PreIndex5();
    virtual int PreGoTop();
    virtual int PreMove();
    virtual void PostFind();
    virtual void PostNext();
    virtual void PostPrevious();
    virtual void PostEditSave();
    virtual void PostAdd();
    virtual void PostDelete();
    virtual void PostIndex1();
    virtual void PostIndex2();
    virtual void PostIndex3();
    virtual void PostIndex4();
    virtual void PostIndex5();
    virtual void PostGoTop();
    virtual void PostMove();
    virtual void LockFindDlg();
    virtual void UnlockFindDlg();
    // 0: refill the list around the current record and select it;
    // 1: select the current record's line without refilling.
    virtual void PositionFindDlg(int nMode);
    // Gives the find list the current index view and refills it.
    virtual void SetFindDlgDB();
    // To record nRecNo of the current view, shown; nonzero when it exists.
    virtual int GoTo(long nRecNo);
    // Makes index nIndex current, staying on the same record.
    virtual void ChangeIndex(int nIndex);
    virtual void Focus();
    virtual void EnableSave(int bEnable);
    virtual void EnableBrowse(bool bEnable) = 0;

    // Enables control nID when bEnable and the right nRight is granted. Pages
    // of a tab set enable their frame's Add, Delete and Edit/Save only
    // through it, so no page can offer a button the rights forbid.
    void EnableButton(int nID, bool bEnable, unsigned nRight);

protected:
    int InitDialog() override;
    void OnCancel() override;
    void PostEndDialog() override;

    // The find list's choice (WM_FINDDLG_CHOSEN, lParam the record).
    LRESULT OnFindRedraw(WPARAM wParam, LPARAM lParam);
    // Takes the record lock of the current record; false when refused.
    bool LockRecord();
    void UnlockRecord();
    // After the record changed: state 1 or 2 by whether the view stands on
    // a record (state 3 untouched), Redraw, SetControls.
    void Refresh();

    int m_nState = StateEmpty;
    CDBViewOuter* m_apIndex[kMaxIndexes] = {}; // not owned
    int m_nCurIndex = 0;
    CFindDlg* m_pFindDlg = nullptr;            // owned; from CreateFindDlg
    CWnd* m_pFindWnd = nullptr;                // owned; what CreateFindDlg returned
    bool m_bRecordLocked = false;              // this dialog holds the record lock
    long m_nLockedRecNo = -1;                  // the record it holds, in the current view
    int m_nMode;

private:
    void Construct();
    void ReleaseFindDlg();
    // Moves the view nStep records and shows where it stands.
    void StepRecord(CDBViewOuter& view, int nStep);
};
