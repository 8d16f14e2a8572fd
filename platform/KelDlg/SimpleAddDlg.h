// CSimpleAddDlg: the one-field entry dialog of a find list's New (and of
// the file dialogs' add dialogs): the first edit of its template takes the
// entry; OK refuses an entry that is blank after trimming. When no template
// is registered under its id it registers a plain one (an edit, OK, Cancel).
// UI thread, run modally.
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

class CSimpleAddDlg : public CQorDlg
{
public:
    CSimpleAddDlg(UINT nIDTemplate, CWnd* pParent = nullptr);

    // The entry shown when the dialog opens, and the accepted entry after
    // OK (as typed).
    void SetText(const char* pszText) { m_strText = pszText ? pszText : ""; }
    virtual CText GetText() const { return m_strText; }

protected:
    int InitDialog() override;
    void OnOK() override;

    int m_nEditID = 0; // the entry's control id in the template
    CText m_strText;
};
