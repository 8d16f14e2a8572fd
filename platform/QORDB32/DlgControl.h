// CDlgControl: limits how many dialogs of one template may be open at once
// (a modeless dialog the desk makes on demand) and brings the open one
// forward. Dialogs count as open from building to closing. UI thread.
#pragma once

#include "win/WinTypes.h"

class CQorDlg;

class CDlgControl
{
public:
    // At most nMax dialogs of template nID; registering again changes nMax.
    static void RegisterDlg(UINT nID, int nMax = 1);
    // TRUE when another dialog of template nID may be made (unregistered
    // templates are not limited).
    static BOOL CanMakeAnother(UINT nID);
    // Gives the focus to the first open dialog of template nID; FALSE when
    // none is open.
    static BOOL SetFocus(UINT nID);
    static int GetOpenCount(UINT nID);

    // Dialog layer only: a dialog opened or closed.
    static void DialogOpened(CQorDlg* pDlg);
    static void DialogClosed(CQorDlg* pDlg);
};
