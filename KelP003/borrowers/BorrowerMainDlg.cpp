// The borrower file's main dialog; see BorrowerMainDlg.h.
#include "borrowers/BorrowerMainDlg.h"

CBorrowerMainDlg::CBorrowerMainDlg(int nControlID, char cPressDefault, CWnd* pParent, CPermission* pPermission)
    : CBorrowerDetailsDlg(pParent, pPermission), m_nControlID(nControlID), m_cPressDefault(cPressDefault)
{
    MapMessage(WM_FINGERPRINT_CODE, &CBorrowerMainDlg::OnFingerprintCode);
    IFPAware::Add(this);
}

CBorrowerMainDlg::~CBorrowerMainDlg()
{
    // First: no report runs into the pending code once this returns.
    IFPAware::Remove(this);
}

void CBorrowerMainDlg::OnFingerprint(const char* pszCode)
{
    // Posts only once the window was handed over (InitDialog), and never
    // for control id -1.
    m_code.Store(pszCode);
}

int CBorrowerMainDlg::InitDialog()
{
    if (!CBorrowerDetailsDlg::InitDialog())
        return 0;
    if (m_nControlID != -1)
        m_code.SetWindow(GetSafeHwnd());
    return 1;
}

void CBorrowerMainDlg::PostEndDialog()
{
    m_code.SetWindow(nullptr);
    CBorrowerDetailsDlg::PostEndDialog();
}

BOOL CBorrowerMainDlg::DestroyWindow()
{
    m_code.SetWindow(nullptr);
    return CBorrowerDetailsDlg::DestroyWindow();
}

LRESULT CBorrowerMainDlg::OnFingerprintCode(WPARAM, LPARAM)
{
    // Copied out under the lock and shown after it is released: pressing
    // Find may run a long search, and a report must not wait for it.
    const CText strCode = m_code.Take();
    CWnd* pControl = GetDlgItem(m_nControlID);
    if (!pControl)
        return 0;
    if (auto* pFile = dynamic_cast<CFileMainDlg*>(FindEnclosingDialog(pControl));
        pFile && pFile->GetState() == CFileMainDlg::StateEdit)
        return 0;
    ShowFingerprintCode(pControl, strCode.c_str(), m_cPressDefault != 0);
    return 0;
}
