// CAddArticleDlg: asks for the title of an article to add to the chosen
// held issue (Articles Held). OK refuses a blank title and keeps the dialog
// open. UI thread, run modally.
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

class CAddArticleDlg : public CQorDlg
{
public:
    explicit CAddArticleDlg(CWnd* pParent);

    bool IsAccepted() const { return m_bAccepted; }
    CText GetTitle() const { return m_strTitle; }

protected:
    void OnOK() override;

private:
    bool m_bAccepted = false;
    CText m_strTitle;
};
