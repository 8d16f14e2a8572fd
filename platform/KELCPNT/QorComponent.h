// CQorComponent: the base of every component. A component is an object with
// a number ("057", "2080", "Z11") that the host places in its menu by its
// aliases and that callers run in one of four ways:
//
//   UpdateState(nullptr), then
//   Invoke()          returns at once; Pre, Run, Post run on a framework thread
//                     (a thread of the framework's pool; see QorComponent.cpp)
//   Invoke(HWND)      as Invoke(); after Post, WM_COMPONENT_DONE (lParam the
//                     component) is posted to the window
//   Invoke(CEvent*)   as Invoke(); after Post, the event is set
//   Do(true)          Pre, Run, Post on the calling thread, to the end
//
// Each returns false when the component did not start: it is not runnable,
// it is prevented, it is already running, or (Do) its Pre refused.
//
// Who may touch the component when (the rule every Invoke form keeps):
//   - Until Invoke returns true, the caller owns it.
//   - From then until Post returns, the framework thread runs it. The caller
//     may call IsRunning, IsAborting and Abort (or raise the shared abort
//     flag); everything else waits for the end.
//   - After Post the framework never touches the object again: the workers
//     of the loan, return and reservation chains delete themselves in Post.
//     The window or event is taken into locals before Post runs, and the done
//     message carries only the pointer. Whoever deletes the component (the
//     receiver of WM_COMPONENT_DONE, or the component itself) is its owner.
// A Run that throws leaves m_bSucceeded 0 and the exception's text as the
// reason; on a framework thread Post still runs (so that a self-deleting
// worker ends and the done message arrives); under Do the exception passes
// to the caller after the failure is recorded and Post does not run, so the
// caller deletes the component.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "KELCPNT/Interfaces.h"
#include "QORDB32/Permission.h"
#include "QORDB32/Text.h"
#include "win/WinTypes.h"

class CEvent;

class CQorComponent : public virtual IInterface, public virtual IAbortable
{
public:
    // pszNumber: the component number; nFlags: the component's kind word
    // (65 chain workers, 1 other workers, 66 or 2 dialog components);
    // bDialog: true for dialog components.
    CQorComponent(const char* pszNumber, int nFlags, bool bDialog);
    virtual ~CQorComponent();

    CQorComponent(const CQorComponent&) = delete;
    CQorComponent& operator=(const CQorComponent&) = delete;

    // Caption part nPart (0 menu, 1 submenu, 2 item) of the entry nIndex of
    // this component under the interface alias pszAlias; empty by default.
    virtual CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart);
    // Position of that entry, 0xFFFFFFFF when there is none (the default).
    virtual unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex);
    // The dialog page to start on for that entry; 0 by default.
    virtual int GetAliasStartDlg(const char* pszAlias, unsigned nIndex);
    virtual void Default();
    virtual void Reset();
    virtual bool Invoke(CEvent* pEvent);
    virtual bool Invoke(HWND hWnd);
    virtual bool Invoke();
    // As Invoke(), for the successor that a run on a framework thread starts
    // as the last thing it does (a chain handing its work on): the successor
    // runs on the same thread once the caller's run and Post are over, so no
    // thread is woken for it. The caller must not wait for the successor.
    // Called anywhere else (the UI thread, under Do) it is Invoke().
    bool InvokeNext();
    virtual bool InvokeProperties();
    virtual bool InvokeHelp();
    // bWait true: runs to the end on the calling thread and returns whether
    // it ran (Pre said yes). bWait false: as Invoke().
    virtual bool Do(bool bWait);
    // Fills the component's permissions from the operator's rights; true on
    // success. The base has nothing to load.
    virtual bool LoadPermissions();
    // Refreshes the component's state before a run; hWnd is the caller's
    // window or null.
    virtual void UpdateState(HWND hWnd);
    // Overrides call the base first and run only when it said yes. The base
    // clears the result and the reason and says yes.
    virtual bool Pre();
    // The work. Sets m_bSucceeded (1 done, 2 warning or cancelled, 0 failed
    // with SetReason). The base does nothing.
    virtual void Run();
    // The end of a run, always after Run. The component may delete itself
    // here; see the ownership rule above.
    virtual void Post();
    // True from the start of Pre until Post begins.
    virtual bool IsRunning();
    virtual bool IsRunnable();
    virtual bool IsPrevented();
    // True when the operator is barred from what this component does: the
    // rights word for the number of m_Permission, with what a caller granted
    // it, lacks the view bit. A banned component is left out of the menu.
    virtual bool IsBanned();

    // IInterface: "IInterface" and "IAbortable".
    void* ConvertTo(const char* pszName) override;

    // IAbortable
    bool* GetAbortPtr() override;
    bool* SetAbortPtr(bool* pFlag) override;
    bool IsAborting() override;
    void Abort() override;

    // The component number.
    const char* GetID() const { return m_strID.c_str(); }
    // The failure or warning text of the last run; empty when none.
    CText GetReason() const;

    // Result of the last run: 0 failed (with a reason), 1 succeeded,
    // 2 finished with a warning or was cancelled.
    int m_bSucceeded = 0;
    // 1 for dialog components, 0 for workers; set by the class's constructor.
    int m_nDialog = 0;
    // Build bits the component is shown in (0: every build); see
    // m_nCurrentBuild.
    unsigned m_nBuildMask = 0;
    // The rights the component needs; numbered after the component unless
    // the class gives it another number.
    CPermission m_Permission;
    // The rights object a dialog component hands to its main dialog; a
    // caller may widen it (SetRights(31)) before running. Workers leave it.
    CPermission m_DlgPermission;

    // Build bits of this installation: 2 larger desk layouts and icon set,
    // 0x20 alternative templates, 0x200 alternative periodical dialog.
    static unsigned m_nCurrentBuild;

    // Threads the framework has started for Invoke since the process began:
    // runs go to a thread of the framework's pool that waits for work, and a
    // thread is started only when none waits.
    static long GetThreadsStarted();

    // Blocks until no component started with Invoke is still running, or
    // nTimeoutMs has passed; true when none is running. The host calls it
    // before it unloads modules, so no framework thread runs unloaded code.
    static bool WaitForInvoked(unsigned nTimeoutMs);

    int GetFlags() const { return m_nFlags; }

    // What a caller can still learn of a run when the component may delete
    // itself in Post: whether the object is gone, and the result and reason
    // as they stood when Post began. Read it once the run has ended.
    struct SRunRecord
    {
        std::atomic<bool> bGone{false};
        int nSucceeded = 0;
        std::string strReason;
    };
    std::shared_ptr<const SRunRecord> GetRunRecord() const { return m_pRunRecord; }

protected:
    // Stores the reason, cut to 255 characters (never inside a character).
    void SetReason(const char* pszReason);
    // Runs fnWork as the body of Run: m_bSucceeded is 1 when it returns, or
    // 0 with the failure's text as the reason when it throws a class-library
    // exception (by pointer or by value). Returns whether it succeeded.
    bool RunCatching(const std::function<void()>& fnWork);

private:
    friend class CComponentRunner;
    friend class CRunPool;

    // The whole run, on whichever thread: Pre, Run, Post. Returns whether
    // Pre said yes. With bRethrow, an exception of Run passes on after it is
    // recorded and Post is skipped.
    bool Execute(bool bRethrow);
    // The checks that decide whether a run may start at all.
    bool MayStart();
    bool StartThread(HWND hWnd, CEvent* pEvent, bool bNext = false);
    // The run on a framework thread: Execute, then the done message or
    // event; the pool counts the run as ended after it. Touches nothing of
    // the component after Post.
    static void RunInvoked(CQorComponent* pSelf, HWND hWnd, CEvent* pEvent);

    std::string m_strID;
    int m_nFlags;
    std::string m_strReason;
    std::atomic<bool> m_bRunning{false};
    bool m_bOwnAbort = false;
    bool* m_pAbort; // never null: &m_bOwnAbort or the caller's flag
    std::shared_ptr<SRunRecord> m_pRunRecord = std::make_shared<SRunRecord>();
};
