// CAddResourceDlg: the title of a new catalogue resource for a binder, asked
// by the binder-resource find list's New. With automatic pronunciation the
// title is typed in two parts, joined by " / ". Modal; UI thread.
#pragma once

#include "KelDlg/SimpleAddDlg.h"

class CAddResourceDlg : public CSimpleAddDlg
{
public:
    explicit CAddResourceDlg(CWnd* pParent);

protected:
    int InitDialog() override;
    void OnOK() override;

private:
    bool m_bTwoParts = false;
};
