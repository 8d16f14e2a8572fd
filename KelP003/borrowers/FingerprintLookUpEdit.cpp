// Lookup edits told fingerprint codes; see FingerprintLookUpEdit.h.
#include "borrowers/FingerprintLookUpEdit.h"

CFingerprintLookUpEdit::CFingerprintLookUpEdit()
{
    IFPAware::Add(this);
}

CFingerprintLookUpEdit::CFingerprintLookUpEdit(SRegisterLater) {}

CFingerprintLookUpEdit::~CFingerprintLookUpEdit()
{
    // First: once Remove returns no report is inside OnFingerprint and none
    // will start.
    IFPAware::Remove(this);
}

void CFingerprintLookUpEdit::OnFingerprint(const char*) {}

void CFingerprintLookUpEdit::OnWindowHandle(HWND) {}

LRESULT CFingerprintLookUpEdit::OnFingerprintCode() { return 0; }

void CFingerprintLookUpEdit::HandOverHandle(HWND hWnd)
{
    if (hWnd == m_hHandedOver)
        return;
    m_hHandedOver = hWnd;
    OnWindowHandle(hWnd);
}

void CFingerprintLookUpEdit::OnAttached()
{
    HandOverHandle(GetSafeHwnd());
    CLookUpEdit::OnAttached();
}

LRESULT CFingerprintLookUpEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window made without a dialog is handed over at its first message.
    HandOverHandle(message == WM_DESTROY ? nullptr : GetSafeHwnd());
    if (message == WM_FINGERPRINT_CODE)
        return OnFingerprintCode();
    return CLookUpEdit::WindowProc(message, wParam, lParam);
}
