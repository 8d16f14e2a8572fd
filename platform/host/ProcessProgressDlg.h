// CProcessProgressDlg: the window the host shows while its start and
// shutdown processes run. It is the progress object each process is given;
// its Cancel raises the abort flag of the process running at that moment.
// While it is given to CProcessRunner, each process runs on a framework
// thread and the UI thread keeps handling the window (so Cancel works).
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/QorProgressCtrl.h"

#include <atomic>

class CQorComponent;

class CProcessProgressDlg : public CQorDlg, public IProgress
{
public:
    static constexpr UINT IDD = 0xF0E1;
    static constexpr int IDC_PROGRESS = 1001;
    static constexpr int IDC_STATUS = 1002;

    CProcessProgressDlg();
    ~CProcessProgressDlg() override;

    // The process that Cancel stops; null between processes. UI thread.
    void SetProcess(CQorComponent* pProcess) { m_pProcess = pProcess; }

    // IProgress: any thread.
    void SetRange(long nTotal, int nReserved = 0) override { m_progress.SetRange(nTotal, nReserved); }
    void SetStep(long nSize, int nReserved = 0) override { m_progress.SetStep(nSize, nReserved); }
    void SetCaption(const char* pszText, int nReserved = 0) override { m_progress.SetCaption(pszText, nReserved); }
    void Step(long nSteps, int nReserved = 0) override { m_progress.Step(nSteps, nReserved); }
    void Reset(int nReserved = 0) override { m_progress.Reset(nReserved); }
    void Init(int nOption) override { m_progress.Init(nOption); }

    void OnCancel() override;

    CQorProgressCtrl m_progress;
    CStatic m_stStatus;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    CQorComponent* m_pProcess = nullptr;
};
