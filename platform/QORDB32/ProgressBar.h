// CProgressBar: the progress bar a dialog shows over one of its controls
// while it works on the UI thread itself: a total, a count of steps done,
// and whether it is shown. SetPosition binds it to the dialog's progress
// control nID (a DLG_PROGRESS item of the template), which it then is.
// UI thread.
#pragma once

#include "QORDB32/QorProgressCtrl.h"

class CQorDlg;

class CProgressBar : public CQorProgressCtrl
{
public:
    // Takes the place of control nID of pDlg; false when it has none.
    bool SetPosition(CQorDlg* pDlg, int nID);
    // Starts over: nTotal steps, none done.
    void SetTotal(long nTotal);
    void SetVisible(bool bVisible);
    // Advances nSteps (at most to the total).
    void IncDone(long nSteps = 1);

    long GetDone() const { return GetPos(); }
    bool IsBarVisible() const { return GetNative() && IsWindowVisible(); }
};
