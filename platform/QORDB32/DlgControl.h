// CDlgControl: limits how many dialogs of one template may be open at once
// (a modeless dialog the desk makes on demand) and brings the open one
// forward. Dialogs count as open from building to closing. It also keeps
// the modeless main dialogs that components open from the menu: such a
// dialog belongs to nobody else, so it is deleted here once it has closed.
// UI thread.
#pragma once

#include "win/WinTypes.h"

#include <functional>

class CQorDlg;

class CDlgControl
{
public:
    // At most nMax dialogs of template nID; registering again changes nMax.
    static void RegisterDlg(UINT nID, int nMax = 1);
    // TRUE when another dialog of template nID may be made (unregistered
    // templates are not limited).
    static BOOL CanMakeAnother(UINT nID);
    // Gives the focus to the first open dialog of template nID and brings its
    // window forward; FALSE when none is open.
    static BOOL SetFocus(UINT nID);
    static int GetOpenCount(UINT nID);
    // The first open dialog of template nID; null when none is open.
    static CQorDlg* GetOpen(UINT nID);

    // Takes an open modeless dialog: when it closes it is deleted, once the
    // handler that closed it has returned (at the latest when the
    // application's loop ends), and then fnClosed runs.
    static void Adopt(CQorDlg* pDlg, std::function<void()> fnClosed = {});
    // The adopted dialogs still open.
    static int GetAdoptedCount();
    // Closes and deletes every adopted dialog now, and those closed and not
    // yet deleted (the program's end), each with its fnClosed.
    static void CloseAdopted();

    // Dialog layer only: a dialog opened or closed.
    static void DialogOpened(CQorDlg* pDlg);
    static void DialogClosed(CQorDlg* pDlg);
};
