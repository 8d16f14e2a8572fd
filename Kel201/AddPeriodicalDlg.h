// CAddPeriodicalDlg: the find list that starts adding a periodical. The
// user looks the title up first; "&Go to" (or a double click) ends with the
// periodical found, "&New" asks for the new title (CreateTitleDlg), appends
// it through the list's index view (the find list's New) and ends with the
// new record chosen.
// When the title cannot be appended the dialog ends without OK. Modal, UI
// thread.
#pragma once

#include "KelDlg/FindDlg.h"

class CAddPeriodicalDlg : public CFindDlg
{
public:
    explicit CAddPeriodicalDlg(CWnd* pParent);

    // True when the user went to an existing periodical.
    bool m_bGoTo = false;

    // The title entry of "&New"; the caller deletes it.
    virtual CSimpleAddDlg* CreateTitleDlg();
    CSimpleAddDlg* CreateNewDlg() override { return CreateTitleDlg(); }
    int PreNew() override;
    // A title the table did not take ends the dialog without OK, so that
    // no periodical gets a new one's defaults.
    void OnNewRefused() override;

    void OnGoTo();
    void OnSearch();

protected:
    int InitDialog() override;
    void OnOK() override;
};
