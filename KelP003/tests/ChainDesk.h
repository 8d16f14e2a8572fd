// A desk without a screen that lends and returns through the module's real
// chains: loans as import circulation runs them (the head worker 2081, then
// the recorder 2091), returns as the return worker runs them (2100). Used by
// the tests that run desks beside each other or beside long changes, in one
// process or as child processes. Needs the module registered with the
// component registry (CMenuComponents::RegisterModule).
#pragma once

#include "tests/ChainDeskWindow.h"
#include "circulation/CirculationHelper.h"
#include "desk/LoanDetail.h"
#include "desk/ReturnDetail.h"
#include "rules/LoanWorker.h"
#include "rules/ReturnWorker.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

// A desk: a window standing in for the desk's (running workers, prompts
// answered as import circulation answers them), the helper, and the loans
// and returns it makes.
class CChainDesk
{
public:
    // Lends to strBorrower, of borrower category "A", copies of loan
    // category "A", due 14 days after today.
    CChainDesk(std::string strBorrower, const CDate& today)
        : m_strBorrower(std::move(strBorrower)), m_today(today), m_dueDates{{CText("AA"), today + 14}}
    {
        for (double& d : m_adAmounts)
            d = 1000;
    }

    // A loan of the item to this desk's borrower through the loan chain and
    // the recorder; true when it was recorded.
    bool Lend(const std::string& strItem, std::string& strWhy)
    {
        CLoanDetail detail(m_window.GetSafeHwnd(), false, &m_dueDates);
        detail.SetImport(true);
        detail.SetHelper(&m_helper);
        detail.SetBorrower(m_strBorrower.c_str());
        detail.SetBarcode(strItem.c_str());
        detail.SetLoanDate(m_today);
        detail.SetCategoryArrays(m_adAmounts, m_anCounts);
        (void)m_helper.FindBorrower(m_strBorrower.c_str(), CCirculationHelper::MODE_LOANS, &detail);
        (void)m_helper.ClassifyBarcode(strItem.c_str(), CCirculationHelper::MODE_LOANS, &detail);
        m_window.StartChain();
        CMenuComponents menu;
        CQorComponent* pHead = menu.GetComponent("2081");
        if (!pHead)
            return false;
        auto* pWorker = static_cast<ILoanWorker*>(pHead->ConvertTo("ILoanWorker"));
        pWorker->SetLoanDetail(&detail);
        pHead->UpdateState(nullptr);
        if (!pHead->Invoke())
            return false;
        if (!m_window.WaitChainEnded(30000) ||
            !CQorComponent::WaitForInvoked(30000))
        {
            strWhy = "the loan chain did not end";
            std::_Exit(3);
        }
        if (detail.IsFailed())
        {
            strWhy = detail.GetErrorMessage().str();
            return false;
        }
        CQorComponent* pRecorder = menu.GetComponent("2091");
        if (!pRecorder)
            return false;
        static_cast<ILoanWorker*>(pRecorder->ConvertTo("ILoanWorker"))->SetLoanDetail(&detail);
        (void)pRecorder->Do(true); // deletes itself
        strWhy = detail.GetErrorMessage().str();
        return !detail.GetLoanLine().IsEmpty();
    }

    // A return of the item through the return chain, without a window;
    // true when it ended without failing.
    bool Return(const std::string& strItem, std::string& strWhy)
    {
        CReturnDetail detail(nullptr, false);
        detail.SetHelper(&m_helper);
        detail.SetBarcode(strItem.c_str());
        detail.SetBorrower(m_strBorrower.c_str());
        detail.SetCategoryAmounts(m_adAmounts);
        CMenuComponents menu;
        CQorComponent* pHead = menu.GetComponent("2100");
        if (!pHead)
            return false;
        static_cast<IReturnWorker*>(pHead->ConvertTo("IReturnWorker"))->SetReturnDetail(&detail);
        pHead->UpdateState(nullptr);
        detail.WorkerStarted();
        if (!pHead->Invoke())
            return false;
        if (!detail.GetDoneEvent()->Lock(30000) || !CQorComponent::WaitForInvoked(30000))
        {
            strWhy = "the return chain did not end";
            std::_Exit(3);
        }
        strWhy = detail.GetNoWindowMessage().str();
        return !detail.IsFailed();
    }

private:
    std::string m_strBorrower;
    CChainDeskWindow m_window;
    CCirculationHelper m_helper;
    double m_adAmounts[CLoanDetail::kCategories]{};
    int m_anCounts[CLoanDetail::kCategories]{};
    CDate m_today;
    // The loan period table the desk hands the chain: borrower category and
    // loan category to the due date.
    std::map<CText, CDate> m_dueDates;
};

