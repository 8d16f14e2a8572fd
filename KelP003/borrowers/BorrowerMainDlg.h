// CBorrowerMainDlg: the main dialog of the borrower file (component 151):
// the Borrower Details frame that also takes borrowers identified by the
// fingerprint reader. A code reported (on the fingerprint service's thread)
// is kept under the dialog's lock and posted to the dialog; on the UI
// thread it goes into the control given (the frame's find edit) and, with
// the press-default flag, the default button (Find) is pressed, so that the
// borrower is shown without typing. Nothing is placed while the dialog
// around that control edits. Registered with the fingerprint service for
// exactly the dialog object's life. UI thread, but OnFingerprint on any
// thread.
#pragma once

#include "borrowers/BorrowerDetailsDlg.h"

#include "KelDlg/FPAware.h"
#include "KelDlg/FPEntryEdit.h"

class CBorrowerMainDlg : public CBorrowerDetailsDlg, public virtual IFPAware
{
public:
    // nControlID: the control that receives a code (-1: none, nothing is
    // posted); cPressDefault: press the default button after.
    CBorrowerMainDlg(int nControlID, char cPressDefault, CWnd* pParent, CPermission* pPermission);
    ~CBorrowerMainDlg() override;

    void OnFingerprint(const char* pszCode) override;

    int GetControlID() const { return m_nControlID; }
    CText GetPendingCode() const { return m_code.Take(); }

    BOOL DestroyWindow() override;

protected:
    int InitDialog() override;
    void PostEndDialog() override;
    // WM_FINGERPRINT_CODE.
    LRESULT OnFingerprintCode(WPARAM wParam, LPARAM lParam);

private:
    const int m_nControlID;
    const char m_cPressDefault;
    CFPPendingCode m_code; // the lock and the pending code
};
