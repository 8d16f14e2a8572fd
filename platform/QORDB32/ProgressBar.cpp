/*
 * Binds a progress control to its template item through DDX_Control and turns a missing item into
 * false instead of an exception.
 */
#include "QORDB32/ProgressBar.h"

#include "QORDB32/QorDlg.h"
#include "QORDB32/QorException.h"

bool CProgressBar::SetPosition(CQorDlg* pDlg, int nID)
{
    // A bar already bound stays where it is, whatever pDlg and nID say.
    if (GetNative())
        return true;
    if (!pDlg)
        return false;
    try
    {
        CDataExchange dx(pDlg, false);
        DDX_Control(&dx, nID, *this);
    }
    catch (const CQorException&)
    {
        return false;
    }
    return GetNative() != nullptr;
}

void CProgressBar::SetTotal(long nTotal)
{
    SetStep(1);
    SetRange(nTotal);
}

void CProgressBar::SetVisible(bool bVisible)
{
    if (GetNative())
        ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
}

void CProgressBar::IncDone(long nSteps) { Step(nSteps); }
