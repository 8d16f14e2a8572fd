// The loan chain protocol, proven with workers whose rules are empty (or
// scripted by the test): the order of status messages on the detail's
// window, the running set that empties once, successors that cannot be
// started, rules that stop the loan or throw, and the operator's prompt.
#include "rules/LoanWorker.h"

#include "CircMessages.h"
#include "desk/LoanDetail.h"
#include "rules/CirculationPrompt.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/QorException.h"
#include "testing/TestWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// Every test worker alive, so a leak or a double delete shows.
std::atomic<int> g_nAlive{0};
// Reasons of failed workers by number, written in their Post.
std::mutex g_mutex;
std::map<int, std::string> g_reasons;

using Rule = std::function<void(CLoanWorker& worker, bool& bOk)>;

class CTestLoanWorker : public CLoanWorker
{
public:
    CTestLoanWorker(const char* pszNumber, Rule fnRule) : CLoanWorker(pszNumber), m_fnRule(std::move(fnRule))
    {
        ++g_nAlive;
    }
    ~CTestLoanWorker() override { --g_nAlive; }
    void Post() override
    {
        if (m_bSucceeded == 0)
        {
            std::lock_guard lock(g_mutex);
            g_reasons[std::atoi(GetID())] = GetReason().str();
        }
        CLoanWorker::Post();
    }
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

// A component that cannot be started (the framework refuses to run it).
class CUnrunnableWorker : public CTestLoanWorker
{
public:
    using CTestLoanWorker::CTestLoanWorker;
    bool IsRunnable() override { return false; }
};

// A component of the successor's number without the loan worker interface.
class CNotAWorker : public CQorComponent
{
public:
    explicit CNotAWorker(const char* pszNumber) : CQorComponent(pszNumber, 65, false) { ++g_nAlive; }
    ~CNotAWorker() override { --g_nAlive; }
};

struct Status
{
    int nNumber;
    long nStatus;
    bool operator==(const Status&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Status& s) { return os << s.nNumber << ":" << s.nStatus; }

class LoanChainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_nAlive = 0;
        g_reasons.clear();
        for (int n = 2081; n <= 2090; ++n)
            SetWorker(n, nullptr);
        // The desk's side of the protocol: the running set, and how often it
        // became empty.
        m_window.OnMessage(WM_CIRC_WORKER_STATUS, [this](WPARAM w, LPARAM l) -> LRESULT {
            m_statuses.push_back({static_cast<int>(w), static_cast<long>(l)});
            if (l == CIRC_STATUS_STARTED)
            {
                m_running.insert(static_cast<int>(w));
            }
            else
            {
                m_running.erase(static_cast<int>(w));
                if (m_running.empty())
                    ++m_nEmptied;
            }
            return 0;
        });
    }
    void TearDown() override
    {
        // Every worker ends its run before the test checks for leaks.
        EXPECT_TRUE(CQorComponent::WaitForInvoked(CTestWindow::kDefaultWaitMs));
        EXPECT_EQ(g_nAlive.load(), 0);
        for (int n = 2081; n <= 2090; ++n)
            CMenuComponents::RegisterFactory(std::to_string(n).c_str(), {});
    }

    static void SetWorker(int nNumber, Rule fnRule)
    {
        std::string strNumber = std::to_string(nNumber);
        CMenuComponents::RegisterFactory(strNumber.c_str(), [strNumber, fnRule]() -> CQorComponent* {
            return new CTestLoanWorker(strNumber.c_str(), fnRule);
        });
    }

    // Starts the chain at "2081" as the desk does and waits until the
    // running set has emptied.
    void RunChain()
    {
        CMenuComponents menu;
        CQorComponent* pFirst = menu.GetComponent("2081");
        ASSERT_NE(pFirst, nullptr);
        auto* pWorker = static_cast<ILoanWorker*>(pFirst->ConvertTo("ILoanWorker"));
        ASSERT_NE(pWorker, nullptr);
        pWorker->SetLoanDetail(&m_detail);
        pFirst->UpdateState(nullptr);
        ASSERT_TRUE(pFirst->Invoke());
        ASSERT_TRUE(m_window.WaitFor([this] { return m_nEmptied > 0; }));
        ASSERT_TRUE(CQorComponent::WaitForInvoked(CTestWindow::kDefaultWaitMs));
        // Every run has ended, so everything it posted is queued: handled now.
        PumpWaitingMessages();
    }

    // The statuses of one worker, in order.
    std::vector<long> StatusesOf(int nNumber) const
    {
        std::vector<long> v;
        for (const Status& s : m_statuses)
            if (s.nNumber == nNumber)
                v.push_back(s.nStatus);
        return v;
    }
    size_t IndexOf(const Status& s, size_t nFrom = 0) const
    {
        for (size_t i = nFrom; i < m_statuses.size(); ++i)
            if (m_statuses[i] == s)
                return i;
        return m_statuses.size();
    }

    CTestWindow m_window;
    CLoanDetail m_detail{m_window.GetSafeHwnd(), false, nullptr};
    std::vector<Status> m_statuses;
    std::set<int> m_running;
    int m_nEmptied = 0;
};

TEST_F(LoanChainTest, EveryStartAndEndInProtocolOrderAndTheSetEmptiesOnce)
{
    RunChain();
    EXPECT_EQ(m_nEmptied, 1);
    EXPECT_TRUE(m_running.empty());
    // The first worker: its own start and its success. Every other: its
    // start posted by its predecessor, its own start, its success.
    EXPECT_EQ(StatusesOf(2081), (std::vector<long>{0, 5}));
    for (int n = 2082; n <= 2090; ++n)
    {
        SCOPED_TRACE(n);
        const SLoanWorkerInfo* pInfo = FindLoanWorkerInfo(std::to_string(n).c_str());
        EXPECT_EQ(StatusesOf(n), (std::vector<long>{0, 0, pInfo->nSuccessStatus}));
        // The predecessor's end comes after it has announced this worker.
        const SLoanWorkerInfo* pPrev = FindLoanWorkerInfo(std::to_string(n - 1).c_str());
        EXPECT_LT(IndexOf({n, 0}), IndexOf({n - 1, pPrev->nSuccessStatus}));
    }
    // 2090 runs on its own thread and may end before 2089's end arrives;
    // either way the set emptied only once, after both.
    EXPECT_EQ(m_statuses.size(), 2u + 9u * 3u);
    EXPECT_FALSE(m_detail.IsFailed());
}

TEST_F(LoanChainTest, SuccessorThatCannotBeStartedEndsTheChainWithAFailure)
{
    struct Case
    {
        const char* pszWhy;
        std::function<CQorComponent*()> fnMake2085;
        const char* pszReason;
        std::vector<long> expected2085; // statuses the window sees for 2085
    };
    const Case cases[] = {
        {"no component", [] { return nullptr; }, "Unable to create component: 2085", {}},
        {"no loan worker interface", [] { return new CNotAWorker("2085"); },
         "Unable to create interface: ILoanWorker", {}},
        // Its start was announced, so its end must be too.
        {"refused by Invoke", [] { return new CUnrunnableWorker("2085", nullptr); },
         "Unable to run component: 2085", {0, 108}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhy);
        m_statuses.clear();
        m_nEmptied = 0;
        g_reasons.clear();
        CMenuComponents::RegisterFactory("2085", c.fnMake2085);
        RunChain();
        EXPECT_EQ(m_nEmptied, 1);
        EXPECT_EQ(StatusesOf(2084), (std::vector<long>{0, 0, 107}));
        EXPECT_EQ(StatusesOf(2085), c.expected2085);
        EXPECT_EQ(StatusesOf(2086), std::vector<long>{});
        std::lock_guard lock(g_mutex);
        EXPECT_EQ(g_reasons[2084], c.pszReason);
        EXPECT_EQ(g_nAlive.load(), 0); // the unstarted successor was deleted
    }
}

TEST_F(LoanChainTest, RuleThatStopsTheLoanStartsNobody)
{
    SetWorker(2083, [](CLoanWorker& worker, bool& bOk) {
        worker.GetLoanDetail()->AddMessage("Item is a reference copy.", CLoanDetail::MSG_ERROR);
        bOk = false;
    });
    RunChain();
    EXPECT_EQ(m_nEmptied, 1);
    EXPECT_EQ(StatusesOf(2083), (std::vector<long>{0, 0, 106}));
    EXPECT_TRUE(StatusesOf(2084).empty());
    EXPECT_EQ(m_detail.GetErrorMessage(), CText("Item is a reference copy."));
}

TEST_F(LoanChainTest, ExceptionInRuleIsTheWorkersFailureWithItsMessage)
{
    SetWorker(2086, [](CLoanWorker&, bool&) { throw new CQorException(4, "Table LAdvbook is locked", "Database"); });
    SetWorker(2087, [](CLoanWorker&, bool&) { ADD_FAILURE() << "2087 must not run"; });
    RunChain();
    EXPECT_EQ(m_nEmptied, 1);
    EXPECT_EQ(StatusesOf(2086), (std::vector<long>{0, 0, 110}));
    std::lock_guard lock(g_mutex);
    EXPECT_EQ(g_reasons[2086], "Table LAdvbook is locked");
}

TEST_F(LoanChainTest, PromptAnsweredWithFirstButtonGoesOnWithSecondStops)
{
    for (int nAnswer : {1, 2})
    {
        SCOPED_TRACE(nAnswer);
        m_statuses.clear();
        m_nEmptied = 0;
        CText strSeenMessage;
        int nSeenIcon = 0;
        void* pSeenRaiser = nullptr;
        m_window.OnMessage(WM_CIRC_PROMPT, [&, nAnswer](WPARAM, LPARAM l) -> LRESULT {
            // The desk's side: read the record, answer, then set the event
            // and never touch the record again.
            auto* pPrompt = reinterpret_cast<CCirculationPrompt*>(l);
            strSeenMessage = pPrompt->GetMessage1();
            nSeenIcon = pPrompt->m_nIcon;
            pSeenRaiser = pPrompt->m_pComponent;
            pPrompt->m_nAnswer = nAnswer;
            pPrompt->m_pEvent->SetEvent();
            return 0;
        });
        SetWorker(2089, [](CLoanWorker& worker, bool& bOk) {
            CCirculationPrompt prompt;
            prompt.SetMessage1("Renewal limit reached");
            bOk = static_cast<CTestLoanWorker&>(worker).AskOperator(prompt) == CCirculationPrompt::ANSWER_FIRST;
        });
        RunChain();
        EXPECT_EQ(m_nEmptied, 1);
        EXPECT_EQ(strSeenMessage, CText("Renewal limit reached"));
        EXPECT_EQ(nSeenIcon, CCirculationPrompt::ICON_STOP);
        EXPECT_NE(pSeenRaiser, nullptr);
        if (nAnswer == 1)
        {
            EXPECT_EQ(StatusesOf(2089), (std::vector<long>{0, 0, 13}));
            EXPECT_EQ(StatusesOf(2090), (std::vector<long>{0, 0, 14}));
        }
        else
        {
            EXPECT_EQ(StatusesOf(2089), (std::vector<long>{0, 0, 114}));
            EXPECT_TRUE(StatusesOf(2090).empty());
        }
    }
}

TEST(CLoanWorkerTest, AliasesPositionsAndInterfaces)
{
    struct Row
    {
        const char* pszNumber;
        unsigned nPosition;
    };
    for (const Row& row : {Row{"2080", 5}, Row{"2085", 30}, Row{"2090", 55}, Row{"2091", 100}})
    {
        SCOPED_TRACE(row.pszNumber);
        CTestLoanWorker worker(row.pszNumber, nullptr);
        EXPECT_EQ(worker.GetAliasPart("ILoanWorker", 0, 0), CText("{HIDDEN}"));
        EXPECT_TRUE(worker.GetAliasPart("ILoanWorker", 0, 1).IsEmpty());
        EXPECT_EQ(worker.GetAliasPosition("ILoanWorker", 0), row.nPosition);
        EXPECT_EQ(worker.GetAliasPosition("ILoanWorker", 1), 0xFFFFFFFFu);
        EXPECT_EQ(worker.GetAliasPosition("IOther", 0), 0xFFFFFFFFu);
        EXPECT_EQ(worker.ConvertTo("ILoanWorker"), static_cast<ILoanWorker*>(&worker));
        EXPECT_EQ(worker.ConvertTo("IReturnWorker"), nullptr);
        EXPECT_NE(worker.ConvertTo("IAbortable"), nullptr);
        EXPECT_EQ(worker.GetFlags(), 65);
    }
}

TEST(CLoanWorkerTest, PreRefusesWithoutDetailOrWindow)
{
    CTestLoanWorker worker("2082", nullptr);
    EXPECT_FALSE(worker.Pre());
    CLoanDetail windowless(nullptr, false, nullptr);
    worker.SetLoanDetail(&windowless);
    EXPECT_FALSE(worker.Pre());
}

TEST(CCirculationPromptTest, NewRecordDefaultsAndSettersReturnOldValue)
{
    CCirculationPrompt prompt;
    EXPECT_EQ(prompt.GetButton1Icon(), CText("IDI_BAR_OK"));
    EXPECT_EQ(prompt.GetButton1Text(), CText("Override"));
    EXPECT_EQ(prompt.GetButton2Icon(), CText("IDI_BAR_CANCEL"));
    EXPECT_EQ(prompt.GetButton2Text(), CText("Finish"));
    EXPECT_TRUE(prompt.m_bButton1Shown);
    EXPECT_TRUE(prompt.m_bButton2Shown);
    EXPECT_TRUE(prompt.m_bButton2Enabled);
    EXPECT_EQ(prompt.m_nIcon, 0);
    EXPECT_EQ(prompt.m_nAnswer, 0);
    EXPECT_EQ(prompt.m_nCode, -1);
    EXPECT_EQ(prompt.m_pEvent, nullptr);
    EXPECT_EQ(prompt.m_pComponent, nullptr);
    EXPECT_EQ(prompt.SetButton1Text("Renew"), CText("Override"));
    EXPECT_EQ(prompt.SetSound1("ItemReserved.wav"), CText(""));
    EXPECT_EQ(prompt.GetSound1(), CText("ItemReserved.wav"));
}

} // namespace

namespace {

TEST(CLoanWorkerTest, DoRunsToTheEndAndAnswersTheRunsResult)
{
    CTestWindow window;
    CLoanDetail detail(window.GetSafeHwnd(), false, nullptr);
    for (bool bFail : {false, true})
    {
        SCOPED_TRACE(bFail);
        g_nAlive = 0;
        // A recording worker: no successor, run on this thread.
        auto* pWorker = new CTestLoanWorker("2091", [bFail](CLoanWorker&, bool&) {
            if (bFail)
                throw new CQorException(4, "Loan table is locked", "Database");
        });
        pWorker->SetLoanDetail(&detail);
        EXPECT_EQ(pWorker->Do(true), !bFail);
        EXPECT_EQ(g_nAlive.load(), 0); // deleted itself in Post
    }
}

} // namespace
