// The start processes' progress window: its Cancel, arriving through the
// message queue while a process runs, raises that process's abort flag.
#include "host/ProcessProgressDlg.h"
#include "host/ProcessRunner.h"
#include "KELCPNT/Interfaces.h"
#include "KELCPNT/QorComponent.h"
#include "win/Sync.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>

namespace
{

// A maintenance process that presses the window's Cancel itself, through
// the queue, and then runs until it is told to stop (or a bound passes).
class CStoppableProcess : public CQorComponent, public ISTAProcess
{
public:
    CStoppableProcess() : CQorComponent("9301", 1, false) {}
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

} // namespace
