// CFingerprintBorrowerEdit: the borrower lookup edit that takes a borrower
// identified by fingerprint (the Borrower page's Master field, the fine
// receipt dialog's borrower). It keeps the last code reported, under its
// own lock, and posts itself WM_FINGERPRINT_CODE once it has a window; a
// code that comes before the window exists is kept and nothing is posted.
// On the UI thread a non-empty code is placed unless the dialog around the
// edit is only browsing: a report dialog made in mode 1, or a file dialog
// not editing. The nearest dialog of an edit on a page is the page itself,
// so such an edit takes a code whatever the frame does. With the
// press-default flag, that dialog's default button is pressed after.
// Registered from the end of its construction until the first thing its
// destructor does. UI thread, but OnFingerprint on any thread.
#pragma once

#include "borrowers/FingerprintLookUpEdit.h"
#include "KelDlg/FPEntryEdit.h"

class CFingerprintBorrowerEdit : public CFingerprintLookUpEdit
{
public:
    explicit CFingerprintBorrowerEdit(char cPressDefault = 0);
    ~CFingerprintBorrowerEdit() override;

    void OnFingerprint(const char* pszCode) override;

    char GetPressDefault() const { return m_cPressDefault; }
    // The code reported last (also before the window exists).
    CText GetPendingCode() const { return m_code.Take(); }

protected:
    void OnWindowHandle(HWND hWnd) override;
    LRESULT OnFingerprintCode() override;

    const char m_cPressDefault; // after a code, press the dialog's default button
    CFPPendingCode m_code;      // the lock and the pending code
};
