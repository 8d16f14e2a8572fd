// CAddSubjectFindDlg: the subject authority list of an article's Add
// Subject; its New makes the subject through a CNewSubjectDlg (name and
// whether see references are wanted). UI thread, run modally.
#pragma once

#include "KelDlg/FindDlg.h"

class CAddSubjectFindDlg : public CFindDlg
{
public:
    using CFindDlg::CFindDlg;

    // A CNewSubjectDlg on the New template, with this list as parent.
    CSimpleAddDlg* CreateNewDlg() override;
};
