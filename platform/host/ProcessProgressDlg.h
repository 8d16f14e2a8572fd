// CProcessProgressDlg: the window the host shows while its start and
// shutdown processes run. It is the progress object each process is given;
// its Cancel raises the abort flag of the process running at that moment.
// While it is given to CProcessRunner, each process runs on a framework
// thread and the UI thread keeps handling the window (so Cancel works).
// What a process reports is kept as it comes and shown every
// ShowEveryMs: the window is redrawn ten times a second at most, however
// fast the process steps (a rebuild steps once a table).
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/QorProgressCtrl.h"

#include <memory>
#include <mutex>
#include <string>

class QTimer;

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

    // The window is made (Create) once the first process has started, and
    // while it runs: making the first window of the program reads the
    // fonts, which costs the start about as much as the first process
    // itself. Until then the process's progress is kept for the window.
    void OpenWithFirstProcess() { m_bOpenWithFirst = true; }
    bool OpensWithFirstProcess() const { return m_bOpenWithFirst; }

    // IProgress: any thread. Kept, and shown at the window's next showing.
    void SetRange(long nTotal, int nReserved = 0) override;
    void SetStep(long nSize, int nReserved = 0) override;
    void SetCaption(const char* pszText, int nReserved = 0) override;
    void Step(long nSteps, int nReserved = 0) override;
    void Reset(int nReserved = 0) override;
    void Init(int nOption) override;

    BOOL DestroyWindow() override;
    void OnCancel() override;

    static constexpr int ShowEveryMs = 100;

    // What the window shows (UI thread).
    CQorProgressCtrl m_progress;
    CStatic m_stStatus;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    // The progress as the processes report it, until the window shows it.
    struct SReported
    {
        std::mutex mutex;        // guards every member below
        long nTotal = 100;
        long nStepSize = 1;
        long nPos = 0;
        std::string strCaption;
        bool bChanged = false;   // not shown yet
        bool bCaptionChanged = false;
    };

    // Shows what was reported since the last showing. UI thread.
    void Show();

    CQorComponent* m_pProcess = nullptr;
    bool m_bOpenWithFirst = false;
    SReported m_reported;
    std::unique_ptr<QTimer> m_pShowTimer;
};
