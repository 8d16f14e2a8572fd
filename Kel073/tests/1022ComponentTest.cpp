// The fingerprint saver over the scripted monitor, run with Invoke on a
// recording window as the enrolment dialog runs it: which fingers are
// posted and enrolled and in what order, the monitor's cancel flag, the
// monitor chosen by FP2, a monitor that cannot be had, and the monitor
// deleted before the completion message.
#include "1022Component.h"
#include "Kel073Ids.h"
#include "ScriptedMonitor.h"

#include "KELCPNT/ComponentMessages.h"
#include "QORDB32/L2Appl.h"
#include "testing/Library.h"
#include "testing/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

class C1022ComponentTest : public CLibraryTest
{
protected:
    C1022ComponentTest()
    {
        m_window.OnMessage(WM_FINGER_SCANNING, [this](WPARAM, LPARAM lParam) -> LRESULT {
            std::lock_guard lock(m_mutex);
            m_vecPosted.push_back(static_cast<int>(lParam));
            m_cvPosted.notify_all();
            return 0;
        });
    }
    ~C1022ComponentTest() override { CFingerprintMonitor::Register(); }

    // A monitor asked for a finger first checks that the window has heard
    // of that finger: the saver must post before it asks.
    void WatchOrder(CMonitorScript& monitor)
    {
        monitor.OnEnrol([this](int nFinger) {
            std::unique_lock lock(m_mutex);
            if (!m_cvPosted.wait_for(lock, std::chrono::milliseconds(CTestWindow::kDefaultWaitMs), [&] {
                    return std::find(m_vecPosted.begin(), m_vecPosted.end(), nFinger) != m_vecPosted.end();
                }))
                m_vecEnrolledUnannounced.push_back(nFinger);
        });
    }

    // Runs a saver for pszBarcode with these fingers to its completion
    // message; the saver is deleted, its result kept.
    void Run(const CMonitorScript& monitor, const char* pszBarcode, const std::vector<int>& vecFingers)
    {
        m_window.ClearReceived();
        {
            std::lock_guard lock(m_mutex);
            m_vecPosted.clear();
            m_vecEnrolledUnannounced.clear();
        }
        auto pSaver = std::make_unique<C1022Component>();
        auto* pSave = static_cast<ISaveBorrowerFingers*>(pSaver->ConvertTo("ISaveBorrowerFingers"));
        ASSERT_NE(pSave, nullptr);
        {
            // The caller's flags go away before the run: the saver keeps
            // its own copy.
            auto pabFingers = std::make_unique<bool[]>(kFingerCount);
            for (int nFinger : vecFingers)
                pabFingers[static_cast<size_t>(nFinger)] = true;
            pSave->SetBorrowerFingers(pszBarcode, pabFingers.get());
        }
        pSaver->UpdateState(nullptr);
        ASSERT_TRUE(pSaver->Invoke(m_window.GetSafeHwnd()));
        ASSERT_TRUE(m_window.WaitForMessage(WM_COMPONENT_DONE));
        EXPECT_EQ(m_window.Received(WM_COMPONENT_DONE).back().lParam, reinterpret_cast<LPARAM>(pSaver.get()));
        // The monitor went with the run, before the completion.
        EXPECT_EQ(monitor.Alive(), 0);
        m_nSucceeded = pSaver->m_bSucceeded;
        m_strReason = pSaver->GetReason().str();
    }

    std::vector<int> Posted()
    {
        std::lock_guard lock(m_mutex);
        return m_vecPosted;
    }
    std::vector<int> Unannounced()
    {
        std::lock_guard lock(m_mutex);
        return m_vecEnrolledUnannounced;
    }

    CTestWindow m_window;
    std::mutex m_mutex; // guards the three members below
    std::condition_variable m_cvPosted;
    std::vector<int> m_vecPosted;
    std::vector<int> m_vecEnrolledUnannounced;
    int m_nSucceeded = -1;
    std::string m_strReason;
};

// Each selected finger is announced to the window and then handed to the
// monitor, in finger order; the run stops at the monitor's cancel flag and
// goes past a finger the monitor refuses without waiting for it.
TEST_F(C1022ComponentTest, SelectedFingersAreAnnouncedThenEnrolledInOrder)
{
    struct SCase
    {
        const char* pszName;
        std::vector<int> vecFingers;
        int nCancelAt;
        int nRefused;
        std::vector<int> vecPosted;
    };
    const SCase aCases[] = {
        {"the first and the last finger", {0, 9}, -1, -1, {0, 9}},
        {"no finger: nothing posted or enrolled", {}, -1, -1, {}},
        {"cancelled during the first finger", {2, 3, 7}, 2, -1, {2}},
        {"a finger the monitor refuses is passed", {3, 4}, -1, 3, {3, 4}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CMonitorScript monitor;
        WatchOrder(monitor);
        if (c.nCancelAt >= 0)
            monitor.CancelDuring(c.nCancelAt);
        if (c.nRefused >= 0)
            monitor.RefuseFinger(c.nRefused);
        Run(monitor, "B100", c.vecFingers);
        EXPECT_EQ(m_nSucceeded, 1);
        EXPECT_EQ(Posted(), c.vecPosted);
        EXPECT_TRUE(Unannounced().empty());
        std::vector<std::string> vecCalls = {"made 1020", "event", "cancel flag"};
        for (int nFinger : c.vecPosted)
            vecCalls.push_back("enrol " + std::to_string(nFinger) + " B100 F");
        vecCalls.insert(vecCalls.end(), {"cancel flag withdrawn", "deleted"});
        EXPECT_EQ(monitor.Calls(), vecCalls);
    }
}

// FP2 picks the second monitor; a parameter table that cannot be opened
// leaves the first.
TEST_F(C1022ComponentTest, TheMonitorFollowsFP2)
{
    {
        CMonitorScript first;
        Run(first, "B100", {});
        EXPECT_EQ(first.Calls().front(), "made 1020");
    }

    CL2Appl appl;
    CTestLibrary::AddRecord(appl, {{"FP2", "T"}}, {});
    appl.Close();
    {
        CMonitorScript fp2;
        Run(fp2, "B100", {});
        EXPECT_EQ(fp2.Calls().front(), "made 1025");
    }

    // The saver's thread is new and meets the damaged table.
    Library().BreakTable("L2Appl");
    CMonitorScript broken;
    Run(broken, "B100", {5});
    EXPECT_EQ(m_nSucceeded, 1);
    EXPECT_EQ(broken.Calls().front(), "made 1020");
    EXPECT_EQ(broken.Calls().at(3), "enrol 5 B100 F");
}

// A monitor that cannot be had fails the run with its reason before any
// finger is announced; the run still ends with its completion message.
TEST_F(C1022ComponentTest, AMissingMonitorFailsTheRunWithItsReason)
{
    struct SCase
    {
        const char* pszName;
        CMenuComponents::Factory fnFactory;
        const char* pszReason;
    };
    const SCase aCases[] = {
        {"no component", {}, "The fingerprint monitor component could not be found"},
        {"no monitor interface", [] { return new CQorComponent("1020", 1, false); },
         "The fingerprint monitor interface could not be found"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CMonitorScript monitor;
        CMenuComponents::RegisterFactory("1020", c.fnFactory);
        Run(monitor, "B100", {0, 1});
        EXPECT_EQ(m_nSucceeded, 0);
        EXPECT_EQ(m_strReason, c.pszReason);
        EXPECT_TRUE(Posted().empty());
    }
}

TEST_F(C1022ComponentTest, TheAbortFlagIsKeptForCallers)
{
    C1022Component saver;
    auto* pSave = static_cast<ISaveBorrowerFingers*>(saver.ConvertTo("ISaveBorrowerFingers"));
    ASSERT_NE(pSave, nullptr);
    EXPECT_FALSE(pSave->GetAbort());
    pSave->SetAbort(true);
    EXPECT_TRUE(pSave->GetAbort());
    EXPECT_EQ(saver.ConvertTo("IFingerprintMonitor"), nullptr);
    EXPECT_NE(saver.ConvertTo("IAbortable"), nullptr);
}

} // namespace
