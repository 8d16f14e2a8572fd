// CReceiveProgressDlg: the progress window of a receive run, modeless and
// without a parent. Cancel does not close it: it raises the flag the run
// reads between copies (the run pumps the queue so that the click is seen).
// UI thread.
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/QorProgressCtrl.h"

#include <functional>

class CReceiveProgressDlg : public CQorDlg
{
public:
    CReceiveProgressDlg();
    ~CReceiveProgressDlg() override;

    void SetTotal(int nTotal);
    void Step();
    bool IsCancelled() const { return m_bCancelled; }

    // Tests only: called after each Step with the steps made so far, while
    // the run waits, so that a test can press Cancel at a chosen copy.
    static void SetStepObserverForTest(std::function<void(CReceiveProgressDlg&, int)> fnObserver);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnCancel() override;

private:
    CQorProgressCtrl m_progress;
    bool m_bCancelled = false;
    int m_nSteps = 0;
};
