// Taking a fingerprint-identified borrower code into a window: the pending
// code that a fingerprint-aware window keeps, the press of the enclosing
// dialog's default button, and CFPEntryEdit, the data-entry edit that does
// both (the desk's kind: the code lands in the edit and, with the
// press-default flag, runs the default button's command as if scanned).
//
// Threads: Store runs on the fingerprint service's thread (from
// OnFingerprint); Take and everything that touches windows run on the UI
// thread, in the window's WM_FINGERPRINT_CODE handler. The window text is
// changed only there. See FPAware.h for the order a window must keep when
// it is destroyed.
#pragma once

#include "KelDlg/FPAware.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Text.h"
#include "win/Sync.h"

class CQorDlg;

// The last code reported to a window, and the window's handle, guarded by
// its own lock. The fingerprint thread never reads the window's own handle
// (CWnd::m_hWnd, which the UI thread writes as the window is made and
// destroyed): the UI thread hands the handle over here instead.
class CFPPendingCode
{
public:
    CFPPendingCode() = default;
    CFPPendingCode(const CFPPendingCode&) = delete;
    CFPPendingCode& operator=(const CFPPendingCode&) = delete;

    // UI thread: the window's handle once it has one, null when it goes.
    void SetWindow(HWND hWnd);
    // Any thread: keeps the code and, when a handle was handed over, posts it
    // WM_FINGERPRINT_CODE. A window without a handle yet keeps the code
    // unshown. The post happens under the lock, so two codes reported
    // before the first message is handled both show the later code.
    void Store(const char* pszCode);
    // UI thread: the stored code. It stays stored; a later report replaces it.
    CText Take() const;

    // The lock, for windows that keep more state beside the code.
    CCriticalSection& GetLock() const { return m_lock; }

private:
    mutable CCriticalSection m_lock; // guards m_strCode and m_hWnd
    CText m_strCode;
    HWND m_hWnd = nullptr;
};

// The dialog that encloses pWindow: its nearest ancestor that is a dialog,
// or null. UI thread.
CQorDlg* FindEnclosingDialog(const CWnd* pWindow);

// Runs the default button of pDialog as a click would: asks DM_GETDEFID and
// sends WM_COMMAND with that id and that button's window (null when the
// dialog has no such control). False when the dialog has no default button.
// UI thread.
bool PressDefaultButton(CQorDlg* pDialog);

// Shows pszCode in pWindow: sets its text and, when the code is not empty
// and the window is an edit, selects all of it and scrolls the caret into
// view; then, with bPressDefault, presses the default button of the
// enclosing dialog. UI thread.
void ShowFingerprintCode(CWnd* pWindow, const char* pszCode, bool bPressDefault);

// A data-entry edit that takes fingerprint codes. Registered from
// construction until the first thing its destructor does. A derived class
// that keeps state of its own for OnFingerprint must call IFPAware::Remove
// first in its own destructor too, before that state goes.
class CFPEntryEdit : public CEdit, public virtual IFPAware
{
public:
    explicit CFPEntryEdit(bool bPressDefault = false);
    ~CFPEntryEdit() override;

    void OnFingerprint(const char* pszCode) override;
    bool GetPressDefault() const { return m_bPressDefault; }

    // WM_FINGERPRINT_CODE, then the edit's own messages. Hands the handle
    // over to the pending code (see CFPPendingCode) and takes it back at
    // WM_DESTROY.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The dialog made the edit: its handle is handed over.
    void OnAttached() override;

    // The WM_FINGERPRINT_CODE handler; answers 0.
    virtual LRESULT OnFingerprintCode();

    const bool m_bPressDefault; // showing a code also presses the default button
    CFPPendingCode m_code;

private:
    void HandOverHandle(HWND hWnd);

    HWND m_hHandedOver = nullptr; // UI thread: the handle m_code has
};
