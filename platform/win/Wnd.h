// Windows and messages: CWnd, the base of every window object, and the Win32
// message calls (PostMessage, SendMessage, timers, nested pumps) the system
// is written against.
//
// Design
// - A window object gets a handle (HWND) from CreateHandle and loses it in
//   DestroyWindow or its destructor. Handles are never reused, so a stale
//   handle is simply not found: CWnd::FromHandle answers null, a post to it is
//   dropped when it comes due, a send to it answers 0 at once.
// - Windows live on the UI thread (the thread of the Qt application). Their
//   WindowProc runs there and only there: every message, posted or sent from
//   any thread, and every WM_TIMER is delivered on the UI thread.
// - ::PostMessage may be called from any thread; messages reach the window in
//   the order they were posted (Qt's posted-event queue, one queue for the UI
//   thread). ::SendMessage on the UI thread is a direct call; from another
//   thread it queues the message in the same queue (so a post followed by a
//   send from one worker arrives in that order) and blocks the caller until
//   the UI thread has handled it, also when the UI thread is inside a nested
//   pump or a pumping wait (Sync.h).
// - Nothing here needs Qt in a header: the queue lives in MessageQueue.cpp.
//   Everything needs a QCoreApplication (or QApplication) to exist; without
//   one, posts fail and sends answer 0.
#pragma once

#include "win/WinTypes.h"

#include <functional>
#include <string>
#include <vector>

class CWnd
{
public:
    CWnd();
    // Destroys the handle if the window still has one (DestroyWindow), and
    // unlinks the window from its parent and children.
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // ---- Handle ----------------------------------------------------------

    // Gives the window a new handle under pParent (may be null) with the
    // control id nID. False when it already has one. Any thread, but the
    // window then belongs to the UI thread.
    BOOL CreateHandle(CWnd* pParent = nullptr, UINT nID = 0);
    // Sends WM_DESTROY to the window, destroys the children's handles, then
    // withdraws the handle and calls PostNcDestroy. UI thread.
    virtual BOOL DestroyWindow();
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The live window of a handle, or null for a stale or null handle. Use the
    // result on the UI thread only: another thread cannot know how long the
    // object lives.
    static CWnd* FromHandle(HWND hWnd);

    HWND m_hWnd = nullptr; // null until CreateHandle and after DestroyWindow

    // ---- Messages ----------------------------------------------------------

    // Every message the window receives comes here, on the UI thread.
    // The default hands it to DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH work on the window text;
    // every other message answers 0.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // ---- Parent and children -------------------------------------------------

    CWnd* GetParent() const { return m_pParent; }
    // Moves the window under pNewParent (null: no parent); returns the old one.
    CWnd* SetParent(CWnd* pNewParent);
    // The child with control id nID: direct children first, then their
    // descendants breadth first; null when none has it.
    CWnd* GetDlgItem(int nID) const;
    const std::vector<CWnd*>& GetChildren() const { return m_vecChildren; }
    int GetDlgCtrlID() const { return static_cast<int>(m_nID); }
    int SetDlgCtrlID(int nID); // returns the previous id

    // ---- Window state (headless; a widget layer mirrors it through the hooks) --
    // A class that adds overloads of these names (CText texts) should bring
    // these in with `using CWnd::SetWindowText;` and so on.

    void SetWindowText(const char* pszText);
    void SetWindowText(const std::string& strText) { SetWindowText(strText.c_str()); }
    // Copies at most nMaxCount - 1 characters and a terminating 0; returns the
    // number copied.
    int GetWindowText(char* pszBuffer, int nMaxCount) const;
    void GetWindowText(std::string& strText) const;
    std::string GetWindowTextString() const;
    int GetWindowTextLength() const;

    // Returns TRUE when the window was disabled before (as Win32 does).
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const { return m_bEnabled; }

    // SW_HIDE hides, every other command shows. Returns TRUE when the window
    // was visible before. The window's own flag; parents are not consulted.
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const { return m_bVisible; }

    // Gives this window the focus; returns the window that had it (or null).
    CWnd* SetFocus();
    // The window that has the focus, or null. UI thread.
    static CWnd* GetFocus();

    // Opaque native object behind the window (the widget a dialog layer made),
    // or null for a headless window. The platform's own services use it as the
    // parent of real dialogs; nothing above the platform should.
    virtual void* GetNativeWidget() const { return nullptr; }

protected:
    // Hooks for a layer that mirrors the window onto a real widget. Each is
    // called on the UI thread after the headless state changed; the default
    // does nothing.
    virtual void OnWindowTextChanged() {}
    virtual void OnEnableChanged() {}
    virtual void OnShowChanged() {}
    virtual void OnFocusChanged(bool bHasFocus) {}
    // Called after the handle is gone (the object may delete itself here).
    virtual void PostNcDestroy() {}

    // For the widget layer when the real widget changed by itself (the user
    // typed, clicked into it): updates the headless state without calling the
    // hooks back.
    void SyncWindowText(const std::string& strText) { m_strText = strText; }
    void SyncEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    void SyncVisible(bool bVisible) { m_bVisible = bVisible; }
    void SyncFocus(bool bHasFocus);

private:
    void UnlinkFromParent();

    CWnd* m_pParent = nullptr;        // not owned
    std::vector<CWnd*> m_vecChildren; // not owned; children unlink themselves
    UINT m_nID = 0;                   // control id within the parent
    std::string m_strText;            // window text, UTF-8
    bool m_bEnabled = true;
    bool m_bVisible = true;
};

// ---- Messages by handle (any thread unless noted) ------------------------------

// Queues the message for the window; FALSE when the handle names no live
// window or there is no Qt application. A message to a window that is gone by
// the time it comes due is dropped.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// The window's answer; 0 at once when the window does not exist. From a thread
// other than the UI thread it blocks until the UI thread has handled it.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// TRUE while hWnd names a live window.
BOOL IsWindow(HWND hWnd);
// A message number for the name, the same in every module for the same name
// (case-insensitive, as Win32), from 0xC000 up.
UINT RegisterWindowMessage(const char* pszName);

// WM_TIMER with wParam nIDEvent to the window every nElapse ms (on the UI
// thread), until KillTimer. Setting an existing (window, id) restarts it with
// the new period. Returns nIDEvent, or 0 for a null or stale handle.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse);
BOOL KillTimer(HWND hWnd, UINT_PTR nIDEvent);

// ---- The UI thread ----------------------------------------------------------------

// True on the thread of the Qt application (where windows live).
bool IsUIThread();
// UI thread: handles every message that is queued now (posted and sent
// messages, timers, Qt events) and returns; a quit request is left for the
// outer loop, never swallowed. Elsewhere does nothing. False once the
// program is asked to end (the user's session ended, User.h), which may come
// among those messages: a long job that pumps takes it as its Cancel, so
// that the request is acted on at once rather than when the job is done.
bool PumpWaitingMessages();
// UI thread: handles messages until done() is true or timeoutMs has passed
// (INFINITE: no limit); done() is checked after each batch and at least every
// few milliseconds. Elsewhere waits without pumping. Returns done().
bool PumpMessagesUntil(const std::function<bool()>& done, unsigned timeoutMs);
// Blocks the calling thread for ms milliseconds without pumping.
void Sleep(DWORD ms);
// The wait of the UI thread for a lock or a busy library: asks done() at
// once and then every few milliseconds until it is true or timeoutMs has
// passed, and meanwhile lets the windows repaint what is queued for
// painting - nothing else, no input, timers or messages, whose handlers
// could reach the tables halfway through a change. Elsewhere it waits
// without pumping. Returns done()'s last answer; the caller says what a
// wait that ran out means.
bool WaitRepainting(const std::function<bool()>& done, unsigned timeoutMs);
// UI thread: the repaints queued now, nothing else (see WaitRepainting).
void KeepPainting();
