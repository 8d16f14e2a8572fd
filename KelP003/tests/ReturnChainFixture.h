// The return chain on a real library, with the real workers 2100 to 2108:
// a test window stands in for the desk and another for its return panel; a
// third answers as import circulation's dialog does (the first button to
// every prompt, the return panel's requests of 4034 and 4035 answered, none
// of 4036); and a chain without any window runs as the loan worker that
// returns an item inside a loan runs it.
#pragma once

#include "rules/ReturnWorker.h"

#include "CircMessages.h"
#include "circulation/CirculationHelper.h"
#include "desk/ReturnDetail.h"
#include "rules/CirculationPrompt.h"

#include "KELCPNT/MenuComponents.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LLoan.h"
#include "outside/CirculationList.h"
#include "testing/Library.h"
#include "testing/TestWindow.h"
#include "win/Sync.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace returnchain {

struct Status
{
    int nNumber;
    long nStatus;
};

// What the return panel was asked to show of a resource box (4035).
struct BoxShown
{
    WPARAM wShow;         // 1 show the box, 0 hide the box fields
    std::string strCallNo; // the owner view's, as the panel reads it
    std::string strBorrower;
};

inline long CountRecords(CDBViewOuter& table)
{
    table.MustUse(0, 1);
    return table.RecCount();
}

class ReturnChainTest : public ::testing::Test
{
protected:
    // Locks the loan of pszItem through otherDesk, as another desk holds it
    // while it works on it; true when held.
    static bool HoldAtAnotherDesk(CLoanBarcode& otherDesk, const char* pszItem)
    {
        otherDesk.MustUse(1, 1);
        return otherDesk.Seek(otherDesk.Key(pszItem)) && otherDesk.Lock(1, -1);
    }

    void SetUp() override
    {
        CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
        m_lib.SetToday(CDate(15, 6, 2026));
        m_lib.AddBorrower("B1");
        m_lib.AddTitle("T000001", "A title");
        m_lib.AddCopy("C1", "T000001", {{"COST", "12.50"}});
        m_lib.AddLoanCategory("A", "Standard", {{"LIMITCAT", "2"}});
        for (double& d : m_adAmounts)
            d = 10;

        for (CTestWindow* pWindow : {&m_desk, &m_import})
        {
            const bool bImport = pWindow == &m_import;
            pWindow->OnMessage(WM_CIRC_WORKER_STATUS, [this](WPARAM w, LPARAM l) -> LRESULT {
                m_statuses.push_back({static_cast<int>(w), static_cast<long>(l)});
                if (l == CIRC_STATUS_STARTED)
                    m_running.insert(static_cast<int>(w));
                else
                {
                    m_running.erase(static_cast<int>(w));
                    if (l >= CIRC_STATUS_FIRST_FAILURE && m_pDetail)
                        m_pDetail->SetFailed(true);
                    if (m_running.empty())
                        ++m_nEmptied;
                }
                return 0;
            });
            pWindow->OnMessage(WM_CIRC_PROMPT, [this, bImport](WPARAM, LPARAM l) -> LRESULT {
                auto* pPrompt = reinterpret_cast<CCirculationPrompt*>(l);
                m_prompts.push_back(*pPrompt);
                pPrompt->m_nAnswer = bImport ? CCirculationPrompt::ANSWER_FIRST : m_nAnswer;
                pPrompt->m_pEvent->SetEvent();
                return 0;
            });
            pWindow->OnMessage(WM_CIRC_NOTICE, [this](WPARAM, LPARAM l) -> LRESULT {
                m_notices.push_back(reinterpret_cast<CCirculationPrompt*>(l)->GetMessage1().str());
                return 0;
            });
            pWindow->OnMessage(WM_CIRC_REMOVE_LOAN, [this](WPARAM, LPARAM l) -> LRESULT {
                auto* pText = reinterpret_cast<CText*>(l);
                m_removed.push_back(pText->str());
                delete pText;
                return 0;
            });
            pWindow->OnMessage(WM_CIRC_ENABLE_CONTROL, [this](WPARAM w, LPARAM l) -> LRESULT {
                // As the desk: Print takes the box the detail names now.
                if (l && m_pDetail)
                    m_printBoxes.push_back(m_pDetail->GetResourceBox().AllTrim().str());
                m_enabled.push_back({static_cast<int>(w), static_cast<long>(l)});
                return 0;
            });
            pWindow->OnMessage(WM_CIRC_SECURITY_COMMAND, [this](WPARAM w, LPARAM) -> LRESULT {
                m_security.push_back(static_cast<char>(w));
                return 0;
            });
        }
        for (CTestWindow* pWindow : {&m_panel, &m_import})
        {
            pWindow->OnMessage(WM_CIRC_SHOW_RETURN, [this](WPARAM, LPARAM l) -> LRESULT {
                auto* pWait = reinterpret_cast<CCirculationWait*>(l);
                m_panelKinds.push_back(pWait->m_nKind);
                pWait->m_pEvent->SetEvent();
                return 0;
            });
            pWindow->OnMessage(WM_CIRC_SHOW_RESOURCE_BOX, [this](WPARAM w, LPARAM l) -> LRESULT {
                auto* pWait = reinterpret_cast<CCirculationWait*>(l);
                BoxShown shown{w, {}, {}};
                CLBaritem* pOwner = w ? pWait->m_pDetail->GetOwnerView() : nullptr;
                if (pOwner && pOwner->RecNo() != -1)
                {
                    shown.strCallNo = pOwner->GetString("CALLNO").str();
                    shown.strBorrower = pOwner->GetString("LoanBarcode->BORRCODE").str();
                }
                m_boxesShown.push_back(shown);
                pWait->m_pEvent->SetEvent();
                return 0;
            });
        }
        m_panel.OnMessage(WM_CIRC_SHOW_CONTAINER_BORROWER, [this](WPARAM, LPARAM l) -> LRESULT {
            auto* pWait = reinterpret_cast<CCirculationWait*>(l);
            m_containerBorrowers.push_back(pWait->m_pDetail->GetLoanBorrower().AllTrim().str());
            pWait->m_pEvent->SetEvent();
            return 0;
        });
    }
    void TearDown() override
    {
        EXPECT_TRUE(CQorComponent::WaitForInvoked(CTestWindow::kDefaultWaitMs));
        for (const char* psz : {"2101", "2102"})
            CMenuComponents::RegisterFactory(psz, {});
        CNextOnCircListStandIn::Register();
        CLoanIssueStandIn::Register();
    }

    std::unique_ptr<CReturnDetail> NewDetail(bool bWindow, const char* pszBarcode, const char* pszDeskBorrower = "B1")
    {
        auto pDetail = std::make_unique<CReturnDetail>(bWindow ? m_desk.GetSafeHwnd() : nullptr, false);
        if (bWindow)
            pDetail->SetPanelHWnd(m_panel.GetSafeHwnd());
        pDetail->SetHelper(&m_helper);
        pDetail->SetBarcode(pszBarcode);
        pDetail->SetBorrower(pszDeskBorrower);
        pDetail->SetCategoryAmounts(m_adAmounts);
        pDetail->SetContext(&m_dueDates);
        return pDetail;
    }

    // A RETURN line of a transaction file: the import dialog's window and
    // panel, the import flag, and no context.
    std::unique_ptr<CReturnDetail> NewImportDetail(const char* pszBarcode)
    {
        auto pDetail = std::make_unique<CReturnDetail>(m_import.GetSafeHwnd(), false);
        pDetail->SetPanelHWnd(m_import.GetSafeHwnd());
        pDetail->SetImport(true);
        pDetail->SetHelper(&m_helper);
        pDetail->SetBarcode(pszBarcode);
        return pDetail;
    }

    static void Start(CReturnDetail& detail, const char* pszWorker = "2100")
    {
        CMenuComponents menu;
        CQorComponent* pHead = menu.GetComponent(pszWorker);
        ASSERT_NE(pHead, nullptr);
        auto* pWorker = static_cast<IReturnWorker*>(pHead->ConvertTo("IReturnWorker"));
        ASSERT_NE(pWorker, nullptr);
        pWorker->SetReturnDetail(&detail);
        pHead->UpdateState(nullptr);
        if (detail.IsNoWindow())
            detail.WorkerStarted();
        ASSERT_TRUE(pHead->Invoke());
    }

    // As the desk (or the import dialog): start the worker and wait until
    // the running set empties.
    void ReturnAtDesk(CReturnDetail& detail, const char* pszWorker = "2100")
    {
        m_pDetail = &detail;
        Start(detail, pszWorker);
        ASSERT_TRUE(m_desk.WaitFor([this] { return m_nEmptied > 0; }));
        ASSERT_TRUE(CQorComponent::WaitForInvoked(CTestWindow::kDefaultWaitMs));
        // Every run has ended, so everything it posted is queued: handled now.
        PumpWaitingMessages();
        m_pDetail = nullptr;
    }

    // As loan worker 2081: start the worker and wait on the done event.
    static void ReturnWithoutWindow(CReturnDetail& detail, const char* pszWorker = "2100")
    {
        Start(detail, pszWorker);
        ASSERT_TRUE(detail.GetDoneEvent()->Lock(CTestWindow::kDefaultWaitMs));
        ASSERT_TRUE(CQorComponent::WaitForInvoked(CTestWindow::kDefaultWaitMs));
        EXPECT_EQ(detail.GetRunning(), 0);
    }

    // Forgets what the windows received, for the next return of a test.
    void ClearReceived()
    {
        m_statuses.clear();
        m_running.clear();
        m_nEmptied = 0;
        m_prompts.clear();
        m_notices.clear();
        m_removed.clear();
        m_enabled.clear();
        m_printBoxes.clear();
        m_security.clear();
        m_panelKinds.clear();
        m_boxesShown.clear();
        m_containerBorrowers.clear();
    }

    std::vector<long> StatusesOf(int nNumber) const
    {
        std::vector<long> v;
        for (const Status& s : m_statuses)
            if (s.nNumber == nNumber)
                v.push_back(s.nStatus);
        return v;
    }

    // The workers in the order they were first announced.
    std::vector<int> WorkerOrder() const
    {
        std::vector<int> v;
        for (const Status& s : m_statuses)
            if (std::find(v.begin(), v.end(), s.nNumber) == v.end())
                v.push_back(s.nNumber);
        return v;
    }

    static bool OnLoan(const char* pszBarcode)
    {
        CLoanBarcode loans;
        loans.MustUse(0, 1);
        return loans.Seek(loans.Key(pszBarcode)) != 0;
    }

    CTestLibrary m_lib;
    CTestWindow m_desk;
    CTestWindow m_panel;
    CTestWindow m_import;
    CCirculationHelper m_helper;
    std::map<CText, CDate> m_dueDates; // the desk's, by BORRCAT + LOANTYPE
    double m_adAmounts[CReturnDetail::kCategories]{};
    CReturnDetail* m_pDetail = nullptr;
    std::vector<Status> m_statuses;
    std::set<int> m_running;
    int m_nEmptied = 0;
    int m_nAnswer = CCirculationPrompt::ANSWER_SECOND;
    std::vector<CCirculationPrompt> m_prompts;
    std::vector<std::string> m_notices;
    std::vector<std::string> m_removed;
    std::vector<std::pair<int, long>> m_enabled;
    std::vector<std::string> m_printBoxes;
    std::vector<char> m_security;
    std::vector<int> m_panelKinds;
    std::vector<BoxShown> m_boxesShown;
    std::vector<std::string> m_containerBorrowers;
};

} // namespace returnchain
