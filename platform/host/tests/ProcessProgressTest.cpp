// The start processes' progress window: its Cancel, arriving through the
// message queue while a process runs, raises that process's abort flag.
#include "host/ProcessProgressDlg.h"
#include "host/ProcessRunner.h"
#include "KELCPNT/Interfaces.h"
#include "KELCPNT/QorComponent.h"
#include "win/Sync.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <sstream>

namespace
{

// A maintenance process the host lists first.
class CTestStartProcess : public CQorComponent, public ISTAProcess
{
public:
    explicit CTestStartProcess(const char* pszNumber) : CQorComponent(pszNumber, 1, false) {}
    void* ConvertTo(const char* pszName) override
    {
        if (std::string(pszName ? pszName : "") == "ISTAProcess")
            return static_cast<ISTAProcess*>(this);
        return CQorComponent::ConvertTo(pszName);
    }
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override
    {
        return nIndex == 0 && std::string(pszAlias) == "ISTAProcess" ? 10 : 0xFFFFFFFF;
    }
};

// A maintenance process that presses the window's Cancel itself, through
// the queue, and then runs until it is told to stop (or a bound passes).
class CStoppableProcess : public CTestStartProcess
{
public:
    CStoppableProcess() : CTestStartProcess("9301") {}
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }
    void Run() override
    {
        m_bGivenWindow = m_pProgress == m_pWindow;
        ::PostMessage(m_pWindow->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        CEvent never(FALSE, TRUE);
        for (int i = 0; i < 2000 && !IsAborting(); ++i)
            (void)never.Lock(10);
        m_bStopped = IsAborting();
        m_bSucceeded = m_bStopped ? 2 : 1;
    }

    CProcessProgressDlg* m_pWindow = nullptr;
    IProgress* m_pProgress = nullptr;
    std::atomic<bool> m_bGivenWindow{false};
    std::atomic<bool> m_bStopped{false};
};

TEST(ProcessProgressTest, CancelStopsTheRunningStartProcess)
{
    CProcessProgressDlg window;
    ASSERT_TRUE(window.Create());
    CStoppableProcess process;
    process.m_pWindow = &window;
    std::ostringstream err;
    const auto vecRan = CProcessRunner::RunStart({&process}, &window, err);
    window.DestroyWindow();
    ASSERT_EQ(vecRan.size(), 1u) << err.str();
    EXPECT_TRUE(process.m_bGivenWindow);
    EXPECT_TRUE(process.m_bStopped);
}

// A maintenance process that says what it does as soon as it is given the
// progress, before the window exists (the window is made once the first
// process has started).
class CEarlyCaptionProcess : public CTestStartProcess
{
public:
    CEarlyCaptionProcess() : CTestStartProcess("9302") {}
    void SetProgress(IProgress* pProgress) override
    {
        if (pProgress)
        {
            pProgress->SetRange(4);
            pProgress->SetCaption("Checking the tables");
        }
    }
    void Run() override
    {
        m_bOnUIThread = IsUIThread();
        m_bSucceeded = 1;
    }

    std::atomic<bool> m_bOnUIThread{true};
};

TEST(ProcessProgressTest, TheWindowMadeWithTheFirstProcessShowsWhatItSaidBefore)
{
    CProcessProgressDlg window;
    window.OpenWithFirstProcess();
    CEarlyCaptionProcess process;
    std::ostringstream err;
    const auto vecRan = CProcessRunner::RunStart({&process}, &window, err);
    ASSERT_EQ(vecRan.size(), 1u) << err.str();
    EXPECT_FALSE(process.m_bOnUIThread) << "the process runs beside the window";
    ASSERT_TRUE(window.IsOpen());
    EXPECT_EQ(window.m_stStatus.GetWindowTextString(), "Checking the tables");
    EXPECT_EQ(window.m_progress.GetTotal(), 4);
    window.DestroyWindow();
}

// A maintenance process that reports a step and waits (within a bound)
// until the window shows it.
class CSteppingProcess : public CEarlyCaptionProcess
{
public:
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }
    void Run() override
    {
        m_pProgress->SetRange(10);
        m_pProgress->Step(3);
        m_pProgress->SetCaption("Fixing the loans");
        CEvent never(FALSE, TRUE);
        for (int i = 0; i < 2000 && m_pWindow->m_progress.GetPos() != 3; ++i)
            (void)never.Lock(10);
        m_nShownPos = m_pWindow->m_progress.GetPos();
        m_nShownTotal = m_pWindow->m_progress.GetTotal();
        m_bSucceeded = 1;
    }

    IProgress* m_pProgress = nullptr;
    CProcessProgressDlg* m_pWindow = nullptr;
    std::atomic<long> m_nShownPos{-1};
    std::atomic<long> m_nShownTotal{-1};
};

TEST(ProcessProgressTest, WhatARunningProcessReportsReachesTheWindow)
{
    CProcessProgressDlg window;
    ASSERT_TRUE(window.Create());
    CSteppingProcess process;
    process.m_pWindow = &window;
    std::ostringstream err;
    const auto vecRan = CProcessRunner::RunStart({&process}, &window, err);
    ASSERT_EQ(vecRan.size(), 1u) << err.str();
    EXPECT_EQ(process.m_nShownPos, 3);
    EXPECT_EQ(process.m_nShownTotal, 10);
    // The caption comes in the same showing as the step before it.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.m_stStatus.GetWindowTextString(), "Fixing the loans");
    window.DestroyWindow();
}

TEST(ProcessProgressTest, NoStartProcessNoWindow)
{
    CProcessProgressDlg window;
    window.OpenWithFirstProcess();
    std::ostringstream err;
    EXPECT_TRUE(CProcessRunner::RunStart({}, &window, err).empty());
    EXPECT_FALSE(window.IsOpen());
    window.DestroyWindow();
}

} // namespace
