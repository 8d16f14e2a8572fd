// The borrower edit that takes fingerprint codes; see
// FingerprintBorrowerEdit.h.
#include "borrowers/FingerprintBorrowerEdit.h"

#include "KelDlg/FileMainDlg.h"
#include "KelDlg/ReportDlg.h"

CFingerprintBorrowerEdit::CFingerprintBorrowerEdit(char cPressDefault)
    : CFingerprintLookUpEdit(SRegisterLater{}), m_cPressDefault(cPressDefault)
{
    // Only now is the pending code there for a report to reach.
    IFPAware::Add(this);
}

CFingerprintBorrowerEdit::~CFingerprintBorrowerEdit()
{
    // First of all: the pending code and its lock go with this part of the
    // object, before the base would unregister.
    IFPAware::Remove(this);
}

void CFingerprintBorrowerEdit::OnFingerprint(const char* pszCode)
{
    m_code.Store(pszCode);
}

void CFingerprintBorrowerEdit::OnWindowHandle(HWND hWnd)
{
    m_code.SetWindow(hWnd);
}

LRESULT CFingerprintBorrowerEdit::OnFingerprintCode()
{
    // Copied out under the lock and used after it is released: pressing
    // the default button may close the dialog and destroy this edit.
    const CText strCode = m_code.Take();
    if (strCode.IsEmpty())
        return 0;
    CQorDlg* pDialog = FindEnclosingDialog(this);
    bool bSet = true;
    if (auto* pReport = dynamic_cast<CReportDlg*>(pDialog); pReport && pReport->GetMode() == 1)
        bSet = false;
    else if (auto* pFile = dynamic_cast<CFileMainDlg*>(pDialog); pFile && pFile->GetState() != CFileMainDlg::StateEdit)
        bSet = false;
    if (bSet)
        SetCode(strCode.c_str());
    if (m_cPressDefault && pDialog)
        PressDefaultButton(pDialog);
    return 0;
}
