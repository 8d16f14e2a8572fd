// CAddKeywordDlg: asks for one keyword to link to the shown article (upper
// case, at most 25 characters). OK refuses a blank word and keeps the dialog
// open. UI thread, run modally by the article pages.
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

class CAddKeywordDlg : public CQorDlg
{
public:
    explicit CAddKeywordDlg(CWnd* pParent);

    // True once OK was pressed with a word that is not blank.
    bool IsAccepted() const { return m_bAccepted; }
    // The word as entered (upper case).
    CText GetText() const { return m_strWord; }

protected:
    int InitDialog() override;
    void OnOK() override;

private:
    bool m_bAccepted = false;
    CText m_strWord;
};
