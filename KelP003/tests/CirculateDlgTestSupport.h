// What the desk tests share: a fixture library, the scripted user, the loan
// workers 2081 to 2090 as pass-through stand-ins (a test may give one a rule)
// and a recording stand-in for "2091", and a desk opened modeless in a mode.
// Waits go through the real message queue with bounded time-outs.
#pragma once

#include "CircMessages.h"
#include "desk/2061Component.h"
#include "desk/CirculateDlg.h"
#include "desk/LoanDetail.h"
#include "desk/LoansPanel.h"
#include "desk/OverrideBar.h"
#include "rules/CirculationPrompt.h"
#include "rules/LoanWorker.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Permission.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace desktest
{

constexpr unsigned kWaitMs = 10000;

using Rule = std::function<void(CLoanWorker& worker, bool& bOk)>;

// A chain link whose rule the test may script; without one it lets the loan on.
class CPassWorker : public CLoanWorker
{
public:
    CPassWorker(const char* pszNumber, Rule fnRule) : CLoanWorker(pszNumber), m_fnRule(std::move(fnRule)) {}
    using CLoanWorker::AskOperator;

protected:
    void ApplyRule(bool& bOk) override
    {
        if (m_fnRule)
            m_fnRule(*this, bOk);
    }

private:
    Rule m_fnRule;
};

// What the recording stand-in saw.
struct SRecorded
{
    std::mutex mutex;
    std::vector<std::string> barcodes; // one per recorded loan
    int nOffUIThread = 0;              // runs that were not on the UI thread
};

// "2091": records the loan by leaving the loans-list line in the detail.
class CRecordingWorker : public CLoanWorker
{
public:
    explicit CRecordingWorker(SRecorded* pRecorded) : CLoanWorker("2091"), m_pRecorded(pRecorded) {}

protected:
    void ApplyRule(bool&) override
    {
        CLoanDetail& detail = *GetLoanDetail();
        // As the recorder gives it: one field under each of the list's headings.
        detail.SetLoanLine((detail.GetBarcode() + "\t01/02/2027\tCALL\t1\tA\tA title").c_str());
        std::lock_guard lock(m_pRecorded->mutex);
        m_pRecorded->barcodes.push_back(detail.GetBarcode().str());
        if (!IsUIThread())
            ++m_pRecorded->nOffUIThread;
    }

private:
    SRecorded* m_pRecorded;
};

class CDeskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_library.SetToday(10, 3, 2027);
        m_library.SetOperator("OP", 1, "STAFF");
        for (int n = 2081; n <= 2090; ++n)
            SetRule(n, {});
        CMenuComponents::RegisterFactory("2091", [this] { return new CRecordingWorker(&m_recorded); });
    }

    void TearDown() override
    {
        m_pDesk.reset();
        for (int n = 2080; n <= 2091; ++n)
            CMenuComponents::RegisterFactory(std::to_string(n).c_str(), {});
    }

    // The module's own chain workers in place of the stand-ins, for tests
    // that lend and return end to end; EndModuleChains undoes it once the
    // desk is gone.
    static void UseModuleChains()
    {
        for (int n = 2080; n <= 2091; ++n)
            CMenuComponents::RegisterFactory(std::to_string(n).c_str(), {});
        CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
    }
    static void EndModuleChains()
    {
        EXPECT_TRUE(CQorComponent::WaitForInvoked(kWaitMs));
        CMenuComponents::UnregisterModule(&GetMenuComponent);
    }

    // Return mode (2061) with the rights the host gives its component, so
    // that the operator may change what a return records (its date);
    // EndReturnMode undoes it.
    static void UseReturnMode()
    {
        CMenuComponents::RegisterFactory("2061", []() -> CQorComponent* {
            auto* pComponent = new C2061Component;
            pComponent->m_Permission.SetRights(CPermission::RightAll);
            return pComponent;
        });
    }
    static void EndReturnMode() { CMenuComponents::RegisterFactory("2061", {}); }

    void SetRule(int nNumber, Rule fnRule)
    {
        const std::string strNumber = std::to_string(nNumber);
        CMenuComponents::RegisterFactory(strNumber.c_str(), [strNumber, fnRule]() -> CQorComponent* {
            return new CPassWorker(strNumber.c_str(), fnRule);
        });
    }

    // The desk opened modeless in nMode, as the mode component opens it.
    CCirculateDlg& OpenDesk(int nMode = CCirculateDlg::MODE_LOANS, int bSelf = 0)
    {
        m_pDesk = std::make_unique<CCirculateDlg>(nullptr, nullptr, nMode, bSelf);
        EXPECT_TRUE(m_pDesk->Create());
        return *m_pDesk;
    }

    // Types pszText into the entry field and presses Search.
    void Scan(const char* pszText)
    {
        m_pDesk->GetEntryEdit().SetWindowText(pszText);
        m_pDesk->OnSearch();
    }

    bool WaitIdle()
    {
        return PumpMessagesUntil([this] { return !m_pDesk->IsBusy() && m_pDesk->GetRunningWorkerCount() == 0; },
                                 kWaitMs);
    }

    std::vector<std::string> LoanLines()
    {
        std::vector<std::string> lines;
        CListBox& list = m_pDesk->GetLoansPanel()->m_lbLoans;
        for (int i = 0; i < list.GetCount(); ++i)
        {
            CText strLine;
            list.GetText(i, strLine);
            lines.push_back(strLine.str());
        }
        return lines;
    }

    std::vector<std::string> RecordedBarcodes()
    {
        std::lock_guard lock(m_recorded.mutex);
        return m_recorded.barcodes;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
    SRecorded m_recorded;
    std::unique_ptr<CCirculateDlg> m_pDesk;
};

} // namespace desktest
