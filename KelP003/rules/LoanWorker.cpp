// The loan chain protocol; the message order and ownership are described in
// LoanWorker.h.
//
// On a framework thread every report is deferred (win/DeferredPost.h): they
// reach the window in the same order with the worker's next prompt or
// failure, when it blocks on an event, or when the chain's thread has ended
// its runs and waits in the pool again (KELCPNT/RunPool.h). A chain thus
// wakes the window's thread for its prompts and its end, not for every step,
// and the window that learns of the end finds the thread ready for the next
// chain.
#include "rules/LoanWorker.h"

#include "CircMessages.h"
#include "CircTexts.h"
#include "desk/LoanDetail.h"
#include "rules/ChainWorker.h"
#include "rules/CirculationPrompt.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/RunPool.h"
#include "QORDB32/QorException.h"
#include "win/DeferredPost.h"
#include "win/Wnd.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const SLoanWorkerInfo s_aLoanWorkers[] = {
    {"2080", 5, 15, 101, "2081"},
    {"2081", 10, 5, 105, "2082"},
    {"2082", 15, 4, 104, "2083"},
    {"2083", 20, 6, 106, "2084"},
    {"2084", 25, 7, 107, "2085"},
    {"2085", 30, 8, 108, "2086"},
    {"2086", 35, 10, 110, "2087"},
    {"2087", 40, 11, 111, "2088"},
    {"2088", 45, 12, 112, "2089"},
    {"2089", 50, 13, 114, "2090"},
    {"2090", 55, 14, 115, nullptr},
    {"2091", 100, 0, 0, nullptr},
};

constexpr const char* kLoanWorkerInterface = "ILoanWorker";
constexpr unsigned kNoPosition = 0xFFFFFFFF;

// WM_CIRC_WORKER_STATUS for pszNumber, posted or (bDefer) deferred.
void ReportStatus(HWND hWnd, const char* pszNumber, long nStatus, bool bDefer)
{
    const auto fnPost = bDefer ? &::PostMessageDeferred : &::PostMessage;
    fnPost(hWnd, WM_CIRC_WORKER_STATUS, static_cast<WPARAM>(std::atoi(pszNumber)), static_cast<LPARAM>(nStatus));
}

} // namespace

const SLoanWorkerInfo* FindLoanWorkerInfo(const char* pszNumber)
{
    if (!pszNumber)
        return nullptr;
    for (const SLoanWorkerInfo& info : s_aLoanWorkers)
        if (std::strcmp(info.pszNumber, pszNumber) == 0)
            return &info;
    return nullptr;
}

CLoanWorker::CLoanWorker(const char* pszNumber) : CQorComponent(pszNumber, 65, false)
{
    const SLoanWorkerInfo* pInfo = FindLoanWorkerInfo(pszNumber);
    m_nAliasPosition = pInfo ? pInfo->nAliasPosition : kNoPosition;
    m_nSuccessStatus = pInfo ? pInfo->nSuccessStatus : 1;
    m_nFailureStatus = pInfo ? pInfo->nFailureStatus : CIRC_STATUS_FIRST_FAILURE;
    m_pszSuccessor = pInfo ? pInfo->pszSuccessor : nullptr;
}

CLoanWorker::~CLoanWorker() = default;

void CLoanWorker::SetLoanDetail(CLoanDetail* pDetail) { m_pLoanDetail = pDetail; }

void* CLoanWorker::ConvertTo(const char* pszName)
{
    if (chainworker::IsInterface(pszName, kLoanWorkerInterface))
        return static_cast<ILoanWorker*>(this);
    return CQorComponent::ConvertTo(pszName);
}

CText CLoanWorker::GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart)
{
    if (chainworker::IsInterface(pszAlias, kLoanWorkerInterface))
        return chainworker::HiddenAliasPart(nIndex, nPart);
    return CQorComponent::GetAliasPart(pszAlias, nIndex, nPart);
}

unsigned CLoanWorker::GetAliasPosition(const char* pszAlias, unsigned nIndex)
{
    if (chainworker::IsInterface(pszAlias, kLoanWorkerInterface))
        return nIndex == 0 ? m_nAliasPosition : kNoPosition;
    return CQorComponent::GetAliasPosition(pszAlias, nIndex);
}

bool CLoanWorker::Pre()
{
    (void)CQorComponent::Pre();
    return m_pLoanDetail && m_pLoanDetail->GetHWnd() != nullptr;
}

void CLoanWorker::Post()
{
    CQorComponent::Post();
    if (m_pDoSucceeded)
        *m_pDoSucceeded = m_bSucceeded != 0;
    delete this;
}

bool CLoanWorker::Do(bool bWait)
{
    if (!bWait)
        return CQorComponent::Do(false);
    // Shared, not on this frame: when the framework refuses to start the
    // worker it stays alive and Do may be called again.
    auto pSucceeded = std::make_shared<bool>(false);
    m_pDoSucceeded = pSucceeded;
    bool bRan = CQorComponent::Do(true); // when Post ran, this is gone now
    return bRan && *pSucceeded;
}

void CLoanWorker::ApplyRule(bool&) {}

void CLoanWorker::PostStatus(const char* pszNumber, long nStatus)
{
    ::PostMessage(m_pLoanDetail->GetHWnd(), WM_CIRC_WORKER_STATUS,
                  static_cast<WPARAM>(std::atoi(pszNumber)), static_cast<LPARAM>(nStatus));
}

void CLoanWorker::Run()
{
    CMenuComponents menu; // for the successor lookup
    CQorComponent::Run();
    m_bSucceeded = 1;
    try
    {
        // On a framework thread even the head's own start waits for the
        // chain's next message (a successor's was announced by its
        // predecessor): the window learns of it no later than of anything
        // after it, and is not woken for it alone.
        ReportStatus(m_pLoanDetail->GetHWnd(), GetID(), CIRC_STATUS_STARTED, runpool::IsPooledRunHere());
        bool bOk = true;
        ApplyRule(bOk);
        if (bOk && m_pszSuccessor)
            StartSuccessor(menu);
        // On a framework thread the end goes out as the thread's run ends.
        ReportStatus(m_pLoanDetail->GetHWnd(), GetID(), bOk ? m_nSuccessStatus : m_nFailureStatus,
                     runpool::IsPooledRunHere());
    }
    catch (CException* pEx)
    {
        // Before the status: the chain's end may free the detail.
        AddFailureMessage(pEx->what());
        PostStatus(GetID(), m_nFailureStatus);
        m_bSucceeded = 0;
        SetReason(pEx->what()); // cut to 255 characters, never inside one
        pEx->Delete();
    }
    catch (const CException& ex)
    {
        // The platform's table views throw by value; the same failure.
        AddFailureMessage(ex.what());
        PostStatus(GetID(), m_nFailureStatus);
        m_bSucceeded = 0;
        SetReason(ex.what());
    }
    catch (...)
    {
        PostStatus(GetID(), m_nFailureStatus);
        m_bSucceeded = 0;
        throw;
    }
}

// A rule that failed has written nothing that stays (its writes are one
// engine transaction); the operator reads why with the loan's messages.
void CLoanWorker::AddFailureMessage(const char* pszReason)
{
    const CText strReason(pszReason ? pszReason : "");
    if (!strReason.IsEmpty() && GetLoanDetail())
        GetLoanDetail()->AddMessage((strReason + ".  ").c_str(), CLoanDetail::MSG_ERROR);
}

void CLoanWorker::StartSuccessor(CMenuComponents& menu)
{
    const char* pszNext = m_pszSuccessor;
    chainworker::StartSuccessor(
        menu, {.pszNumber = pszNext,
               .pszInterface = kLoanWorkerInterface,
               .nCaptionId = IDS_LOAN_FAILURE,
               .fnBind = [this](void* p) { static_cast<ILoanWorker*>(p)->SetLoanDetail(m_pLoanDetail); },
               // Sent on before the successor runs elsewhere, or with this
               // worker's end.
               .fnAnnounce =
                   [this, pszNext] { ReportStatus(m_pLoanDetail->GetHWnd(), pszNext, CIRC_STATUS_STARTED, true); },
               .fnWithdraw =
                   [this, pszNext] {
                       const SLoanWorkerInfo* pInfo = FindLoanWorkerInfo(pszNext);
                       PostStatus(pszNext, pInfo && pInfo->nFailureStatus ? pInfo->nFailureStatus
                                                                          : CIRC_STATUS_FIRST_FAILURE);
                   }});
}

int CLoanWorker::AskOperator(CCirculationPrompt& prompt)
{
    prompt.m_nIcon = CCirculationPrompt::ICON_STOP;
    return chainworker::AskOperator(m_pLoanDetail->GetHWnd(), prompt, this);
}
