// Fingerprint codes into windows; see FPEntryEdit.h.
#include "KelDlg/FPEntryEdit.h"

#include "QORDB32/QorDlg.h"

void CFPPendingCode::SetWindow(HWND hWnd)
{
    CSingleLock lock(&m_lock, TRUE);
    m_hWnd = hWnd;
}

void CFPPendingCode::Store(const char* pszCode)
{
    CSingleLock lock(&m_lock, TRUE);
    m_strCode = pszCode ? pszCode : "";
    // By handle, never through the window object: a handle that went stale
    // meanwhile is simply dropped when the post comes due.
    if (m_hWnd)
        ::PostMessage(m_hWnd, WM_FINGERPRINT_CODE, 0, 0);
}

CText CFPPendingCode::Take() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_strCode;
}

CQorDlg* FindEnclosingDialog(const CWnd* pWindow)
{
    for (CWnd* p = pWindow ? pWindow->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* pDialog = dynamic_cast<CQorDlg*>(p))
            return pDialog;
    return nullptr;
}

bool PressDefaultButton(CQorDlg* pDialog)
{
    if (!pDialog)
        return false;
    const LRESULT nDef = pDialog->SendMessage(DM_GETDEFID);
    if (HIWORD(static_cast<std::uintptr_t>(nDef)) != DC_HASDEFID)
        return false;
    const WORD nID = LOWORD(static_cast<std::uintptr_t>(nDef));
    CWnd* pButton = pDialog->GetDlgItem(nID);
    pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                         reinterpret_cast<LPARAM>(pButton ? pButton->GetSafeHwnd() : nullptr));
    return true;
}

void ShowFingerprintCode(CWnd* pWindow, const char* pszCode, bool bPressDefault)
{
    if (!pWindow)
        return;
    pWindow->SetWindowText(pszCode ? pszCode : "");
    if (!pszCode || !*pszCode)
        return;
    if (dynamic_cast<CEdit*>(pWindow))
    {
        pWindow->SendMessage(EM_SETSEL, 0, -1);
        pWindow->SendMessage(EM_SCROLLCARET);
    }
    if (bPressDefault)
        PressDefaultButton(FindEnclosingDialog(pWindow));
}

CFPEntryEdit::CFPEntryEdit(bool bPressDefault) : m_bPressDefault(bPressDefault)
{
    IFPAware::Add(this);
}

CFPEntryEdit::~CFPEntryEdit()
{
    // First of all: once Remove returns no delivery is inside OnFingerprint,
    // and none will start, so the code and its lock may go.
    IFPAware::Remove(this);
}

void CFPEntryEdit::OnFingerprint(const char* pszCode)
{
    m_code.Store(pszCode);
}

void CFPEntryEdit::HandOverHandle(HWND hWnd)
{
    if (hWnd == m_hHandedOver)
        return;
    m_hHandedOver = hWnd;
    m_code.SetWindow(hWnd);
}

void CFPEntryEdit::OnAttached()
{
    HandOverHandle(GetSafeHwnd());
    CEdit::OnAttached();
}

LRESULT CFPEntryEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window made without a dialog is handed over at its first message.
    HandOverHandle(message == WM_DESTROY ? nullptr : GetSafeHwnd());
    if (message == WM_FINGERPRINT_CODE)
        return OnFingerprintCode();
    return CEdit::WindowProc(message, wParam, lParam);
}

LRESULT CFPEntryEdit::OnFingerprintCode()
{
    // The code is copied out under the lock and shown after it is released:
    // pressing the default button runs a command that may close the dialog
    // and destroy this edit, whose Remove would then wait for a delivery
    // that waits for this very lock.
    const CText strCode = m_code.Take();
    ShowFingerprintCode(this, strCode, m_bPressDefault);
    return 0;
}
