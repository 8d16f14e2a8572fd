// CQorProgressCtrl: the progress bar of long jobs. It is the IProgress a
// dialog hands to its worker: the worker's calls come on its own thread, are
// recorded under a lock and carried to the UI thread by a posted call, where
// the bar moves and the job's text is written into the status static. Calls
// that arrive after the control is gone are dropped.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/Progress.h"

#include <memory>

struct CProgressShared;

class CQorProgressCtrl : public CCtrlWnd, public IProgress
{
public:
    CQorProgressCtrl();
    ~CQorProgressCtrl() override;

    // The static that shows the texts (SetCaption); may be null.
    void SetStatusStatic(CWnd* pStatic);

    // IProgress; any thread.
    void SetRange(long nTotal, int nReserved = 0) override;
    void SetStep(long nSize, int nReserved = 0) override;
    void SetCaption(const char* pszText, int nReserved = 0) override;
    void Step(long nSteps, int nReserved = 0) override;
    void Reset(int nReserved = 0) override;
    void Init(int nOption) override;

    // The state the bar shows now (UI thread after the posted calls ran, or
    // any thread for the recorded values).
    long GetTotal() const;
    long GetPos() const;
    CText GetCaption() const;

protected:
    void OnAttached() override;

private:
    void Schedule();
    void Apply(); // UI thread

    std::shared_ptr<CProgressShared> m_pShared;
    CWnd* m_pStatus = nullptr; // not owned; UI thread only
};
