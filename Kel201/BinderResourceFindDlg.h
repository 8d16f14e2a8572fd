// CBinderResourceFindDlg: the find list of the bind dialog's binder-resource
// lookup. Its New makes a catalogue title (CAddResourceDlg) with the
// material designation "TE". Modal; UI thread.
#pragma once

#include "KelDlg/FindDlg.h"

class CBinderResourceFindDlg : public CFindDlg
{
public:
    explicit CBinderResourceFindDlg(CWnd* pParent);

    CSimpleAddDlg* CreateNewDlg() override;
    CText AddNewItem(const char* pszText) override;
};
