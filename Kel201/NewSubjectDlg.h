// CNewSubjectDlg: the entry of a new subject authority from an article's
// Add Subject list: the name and whether see references are to be made for
// it (ticked at first when the library's setting says so). Its text is the
// name, "|" and "Y" or "N", as the subject table's AddItem takes it.
// UI thread, run modally.
#pragma once

#include "KelDlg/SimpleAddDlg.h"

class CNewSubjectDlg : public CSimpleAddDlg
{
public:
    CNewSubjectDlg(UINT nIDTemplate, CWnd* pParent);

    // The name entered, "|" and "Y" (box ticked) or "N".
    CText GetText() const override;

protected:
    int InitDialog() override;
    void OnOK() override;

private:
    bool m_bSeeReferences = false;
};
