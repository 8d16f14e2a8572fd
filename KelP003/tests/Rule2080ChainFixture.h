// The fixture of the loan rule tests: a library, a window that stands in for
// the desk (or, with the detail's import flag, for the import dialog: it
// answers every prompt with the first button), the scripted user for the
// modal dialogs, and the real chain from the worker under test on. Workers
// 2085 to 2090 pass the loan on, so a loan that gets past 2084 ends with
// 2090's success. A test component can stand in for the head of the return
// chain "2100" (Rule2081Test).
#pragma once

#include "CircMessages.h"
#include "circulation/CirculationHelper.h"
#include "desk/LoanDetail.h"
#include "rules/CirculationPrompt.h"
#include "rules/LoanWorker.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorControl.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/TestWindow.h"
#include "win/Sync.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace rules_test {

class CLoanRuleTest : public ::testing::Test
{
protected:
    static constexpr const char* kBorrower = "B1";
    static constexpr const char* kOther = "B2";

    CLoanRuleTest()
    {
        m_library.SetToday(m_dToday);
        m_library.AddBorrowerCategory("A");
        m_library.AddLoanCategory("A", "Standard");
        m_library.AddBorrower(kBorrower);
        m_library.AddBorrower(kOther, {{"GROUPCODE", "7B"}});
        m_library.AddTitle("T1", "A title");
        m_library.AddCopy("C1", "T1");
        m_detail.SetHelper(&m_helper);
        m_detail.SetBorrower(kBorrower);
        m_detail.SetBarcode("C1");
        m_detail.SetLoanDate(m_dToday);
    }

    void SetUp() override
    {
        CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
        for (int n = 2085; n <= 2090; ++n)
        {
            std::string strNumber = std::to_string(n);
            CMenuComponents::RegisterFactory(strNumber.c_str(), [strNumber]() -> CQorComponent* {
                return new CLoanWorker(strNumber.c_str());
            });
        }
        m_window.OnMessage(WM_CIRC_WORKER_STATUS, [this](WPARAM w, LPARAM l) -> LRESULT {
            m_vecStatuses.push_back({static_cast<int>(w), static_cast<long>(l)});
            if (l == 0)
                m_running.insert(static_cast<int>(w));
            else
            {
                m_running.erase(static_cast<int>(w));
                if (m_running.empty())
                    m_bEnded = true;
            }
            return 0;
        });
        // The receiver's side: keep a copy, answer, set the event, let go.
        m_window.OnMessage(WM_CIRC_PROMPT, [this](WPARAM, LPARAM l) -> LRESULT {
            auto* pPrompt = reinterpret_cast<CCirculationPrompt*>(l);
            m_vecPrompts.push_back(*pPrompt);
            pPrompt->m_nAnswer = m_detail.IsImport() ? CCirculationPrompt::ANSWER_FIRST : m_nAnswer;
            pPrompt->m_pEvent->SetEvent();
            return 0;
        });
    }

    void TearDown() override
    {
        EXPECT_TRUE(CQorComponent::WaitForInvoked(CTestWindow::kDefaultWaitMs));
        for (int n = 2085; n <= 2090; ++n)
            CMenuComponents::RegisterFactory(std::to_string(n).c_str(), {});
        CMenuComponents::RegisterFactory("2100", {});
        CMenuComponents::UnregisterModule(&GetMenuComponent);
    }

    // Starts the chain at pszFirst as the desk does, after the desk's own
    // look-ups, and waits until the running set has emptied.
    void RunChain(const char* pszFirst) { RunChain(pszFirst, m_detail); }
    void RunChain(const char* pszFirst, CLoanDetail& detail)
    {
        m_vecStatuses.clear();
        m_running.clear();
        m_bEnded = false;
        (void)m_helper.FindBorrower(detail.GetBorrower(), CCirculationHelper::MODE_LOANS, &detail);
        // The desk classifies the barcode before it starts "2081"; a test that
        // sets the classification's findings itself only positions the copy.
        if (std::string(pszFirst) == "2081")
            (void)m_helper.ClassifyBarcode(detail.GetBarcode(), CCirculationHelper::MODE_LOANS, &detail);
        else if (std::string(pszFirst) != "2080")
            (void)m_helper.LocateCopy(detail.GetBarcode(), CCirculationHelper::MODE_LOANS, &detail);
        CMenuComponents menu;
        CQorComponent* pFirst = menu.GetComponent(pszFirst);
        ASSERT_NE(pFirst, nullptr);
        auto* pWorker = static_cast<ILoanWorker*>(pFirst->ConvertTo("ILoanWorker"));
        ASSERT_NE(pWorker, nullptr);
        pWorker->SetLoanDetail(&detail);
        pFirst->UpdateState(nullptr);
        ASSERT_TRUE(pFirst->Invoke());
        ASSERT_TRUE(m_window.WaitFor([this] { return m_bEnded; }));
        ASSERT_TRUE(CQorComponent::WaitForInvoked(CTestWindow::kDefaultWaitMs));
    }

    // The end status of a worker (0 when it never ended).
    long EndOf(int nNumber) const
    {
        long nEnd = 0;
        for (const auto& s : m_vecStatuses)
            if (s.first == nNumber && s.second != 0)
                nEnd = s.second;
        return nEnd;
    }
    bool LoanWentOn() const { return EndOf(2090) == 14; }

    static CText Text(unsigned nID) { return CText(nID, true); }

    CDate m_dToday{10, 3, 2025}; // a Monday
    CTestLibrary m_library;
    CScriptedUser m_user;
    CTestWindow m_window;
    CCirculationHelper m_helper;
    CLoanDetail m_detail{m_window.GetSafeHwnd(), false, nullptr};
    int m_nAnswer = CCirculationPrompt::ANSWER_FIRST; // the desk operator's answer
    std::vector<std::pair<int, long>> m_vecStatuses;
    std::set<int> m_running;
    bool m_bEnded = false;
    std::vector<CCirculationPrompt> m_vecPrompts;
};

} // namespace rules_test
