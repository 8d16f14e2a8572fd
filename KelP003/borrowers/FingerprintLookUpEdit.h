// CFingerprintLookUpEdit: a lookup edit (CLookUpEdit) that is told borrower
// codes identified by the fingerprint reader: it is registered with the
// fingerprint service (IFPAware) for its whole life and routes
// WM_FINGERPRINT_CODE, which a derived edit posts to itself, to
// OnFingerprintCode on the UI thread. The plain edit keeps no code and
// ignores the reports; CFingerprintBorrowerEdit takes them.
//
// Order of registration: a derived edit that keeps state of its own for
// OnFingerprint (a pending code and its lock) registers itself once that
// state exists (the protected constructor leaves registering to it) and
// calls IFPAware::Remove first in its own destructor, before that state
// goes (FPAware.h). UI thread, but OnFingerprint on any thread.
#pragma once

#include "KelDlg/FPAware.h"
#include "KelDlg/LookUpEdit.h"

class CFingerprintLookUpEdit : public CLookUpEdit, public virtual IFPAware
{
public:
    // Registers the edit.
    CFingerprintLookUpEdit();
    ~CFingerprintLookUpEdit() override;

    void OnFingerprint(const char* pszCode) override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // For derived edits with state of their own: registering is theirs.
    struct SRegisterLater
    {
    };
    explicit CFingerprintLookUpEdit(SRegisterLater);

    void OnAttached() override;
    // The edit's window handle as it comes (null as it goes), for whoever
    // posts to it from another thread.
    virtual void OnWindowHandle(HWND hWnd);
    // The WM_FINGERPRINT_CODE handler; answers 0.
    virtual LRESULT OnFingerprintCode();

private:
    void HandOverHandle(HWND hWnd);

    HWND m_hHandedOver = nullptr; // UI thread: the handle last handed over
};
