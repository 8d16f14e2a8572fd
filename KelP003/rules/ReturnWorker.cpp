// The return chain protocol; the message order and ownership are described
// in ReturnWorker.h.
#include "rules/ReturnWorker.h"

#include "CircMessages.h"
#include "desk/ReturnDetail.h"
#include "rules/ChainWorker.h"
#include "rules/CirculationPrompt.h"
#include "rules/WriteFailure.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/RunPool.h"
#include "QORDB32/QorException.h"
#include "win/Sync.h"
#include "win/DeferredPost.h"
#include "win/Wnd.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct SReturnWorkerRow
{
    const char* pszNumber;
    unsigned nPosition;
};

const SReturnWorkerRow s_aReturnWorkers[] = {
    {"2100", 5},  {"2101", 10}, {"2102", 15}, {"2103", 20}, {"2104", 25},
    {"2105", 30}, {"2106", 35}, {"2107", 40}, {"2108", 45},
};

constexpr const char* kReturnWorkerInterface = "IReturnWorker";
constexpr unsigned kNoPositionReturnWorker = 0xFFFFFFFF;
constexpr long kStatusGoesOn = 1;
constexpr long kStatusRefused = CIRC_STATUS_FIRST_FAILURE;
constexpr unsigned IDS_RETURN_FAILURE = 519;

// WM_CIRC_WORKER_STATUS for pszNumber deferred (win/DeferredPost.h), as the
// loan chain defers its reports (LoanWorker.cpp).
void DeferStatus(HWND hWnd, const char* pszNumber, long nStatus)
{
    ::PostMessageDeferred(hWnd, WM_CIRC_WORKER_STATUS, static_cast<WPARAM>(std::atoi(pszNumber)),
                          static_cast<LPARAM>(nStatus));
}

} // namespace

int LimitCategoryIndex(const CText& strLimitCat)
{
    const CText str = strLimitCat.AllTrim();
    if (str.IsEmpty())
        return CReturnDetail::kCategories - 1;
    // Exactly one character is accepted, so "12" gives -1 although it starts with a valid digit;
    // "3" passes and gives '3' - '1' = 2.
    if (str.GetLength() != 1 || str.c_str()[0] < '1' || str.c_str()[0] > '5')
        return -1;
    return str.c_str()[0] - '1';
}

// With manual reset the signal stays set, so a panel that finishes before the worker begins to
// wait is still noticed.
CCirculationWait::CCirculationWait() : m_pEvent(new CEvent(FALSE, TRUE)) { m_pEvent->ResetEvent(); }

CCirculationWait::CCirculationWait(int nKind, CReturnDetail* pDetail)
    : m_nKind(nKind), m_pDetail(pDetail), m_pEvent(new CEvent(FALSE, TRUE))
{
    m_pEvent->ResetEvent();
}

CCirculationWait::~CCirculationWait() { delete m_pEvent; }

unsigned CReturnWorker::PositionOf(const char* pszNumber)
{
    // A null number is treated like an unknown one: both fall through to the no-position value.
    if (pszNumber)
        for (const SReturnWorkerRow& row : s_aReturnWorkers)
            if (std::strcmp(row.pszNumber, pszNumber) == 0)
                return row.nPosition;
    return kNoPositionReturnWorker;
}

CReturnWorker::CReturnWorker(const char* pszNumber)
    : CQorComponent(pszNumber, 65, false), m_nAliasPosition(PositionOf(pszNumber))
{
}

CReturnWorker::~CReturnWorker() = default;

void CReturnWorker::SetReturnDetail(CReturnDetail* pDetail) { m_pReturnDetail = pDetail; }

void* CReturnWorker::ConvertTo(const char* pszName)
{
    // The cast must come before the conversion to void*: StartSuccessor casts the void* straight
    // back to IReturnWorker*, and with several bases that address need not equal the worker's own.
    if (chainworker::IsInterface(pszName, kReturnWorkerInterface))
        return static_cast<IReturnWorker*>(this);
    return CQorComponent::ConvertTo(pszName);
}

CText CReturnWorker::GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart)
{
    if (chainworker::IsInterface(pszAlias, kReturnWorkerInterface))
        return chainworker::HiddenAliasPart(nIndex, nPart);
    return CQorComponent::GetAliasPart(pszAlias, nIndex, nPart);
}

unsigned CReturnWorker::GetAliasPosition(const char* pszAlias, unsigned nIndex)
{
    if (chainworker::IsInterface(pszAlias, kReturnWorkerInterface))
        return nIndex == 0 ? m_nAliasPosition : nIndex;
    return CQorComponent::GetAliasPosition(pszAlias, nIndex);
}

bool CReturnWorker::Pre()
{
    (void)CQorComponent::Pre();
    return m_pReturnDetail != nullptr;
}

void CReturnWorker::Post()
{
    CQorComponent::Post();
    // The worker must therefore have been created with new, and nothing may touch it once Post has
    // returned.
    delete this;
}

// Leaves both arguments as Run set them, true and empty, so a worker without its own rule reports
// that the return goes on and starts no successor.
void CReturnWorker::ApplyRule(bool&, CText&) {}

void CReturnWorker::PostStatus(const char* pszNumber, long nStatus)
{
    // Callers may report without checking for a window first. The number travels as an integer:
    // "2101" arrives as WPARAM 2101.
    if (!m_bWindow)
        return;
    ::PostMessage(m_pReturnDetail->GetHWnd(), WM_CIRC_WORKER_STATUS,
                  static_cast<WPARAM>(std::atoi(pszNumber)), static_cast<LPARAM>(nStatus));
}

void CReturnWorker::EndReport(bool bGoesOn)
{
    if (m_bWindow)
    {
        // On a framework thread the end goes out as the thread's run ends.
        const long nStatus = bGoesOn ? kStatusGoesOn : kStatusRefused;
        if (runpool::IsPooledRunHere())
            DeferStatus(m_pReturnDetail->GetHWnd(), GetID(), nStatus);
        else
            PostStatus(GetID(), nStatus);
        return;
    }
    // The flag has to be set before the count drops, because the count reaching 0 wakes the
    // starter, which may read the result or delete the detail at once.
    if (!bGoesOn)
        m_pReturnDetail->SetFailed(true);
    // The starter may delete the detail as soon as this returns.
    m_pReturnDetail->WorkerEnded();
}

// A failed rule has written nothing that stays (its writes are one engine
// transaction); the operator reads why with the return's messages.
void CReturnWorker::NoteFailure(const char* pszReason)
{
    const CText strReason(pszReason ? pszReason : "");
    // Messages are joined in one text, so each gets a closing full stop and two spaces: "No
    // record" becomes "No record.  ", while "No record." only gains the spaces. An empty reason
    // adds nothing.
    if (!strReason.IsEmpty())
        m_pReturnDetail->AddMessage((strReason + (strReason.Right(1) == "." ? "  " : ".  ")).c_str(),
                                    CReturnDetail::MSG_ERROR);
}

void CReturnWorker::Run()
{
    CMenuComponents menu; // for the successor lookup
    CQorComponent::Run();
    m_bSucceeded = 1;
    // Fixed for the whole run, so that the start, the successor's announcement and the end all
    // take the same route. Switching midway would leave the detail's count or the window's set of
    // running workers unbalanced.
    m_bWindow = !m_pReturnDetail->IsNoWindow() && m_pReturnDetail->GetHWnd() != nullptr;
    try
    {
        // Deferred on a framework thread, the head's own start too (a
        // successor's was announced by its predecessor), as the loan chain's.
        if (m_bWindow && runpool::IsPooledRunHere())
            DeferStatus(m_pReturnDetail->GetHWnd(), GetID(), CIRC_STATUS_STARTED);
        else
            PostStatus(GetID(), CIRC_STATUS_STARTED); // nothing without a window
        bool bGoesOn = true;
        CText strNext;
        ApplyRule(bGoesOn, strNext);
        // The successor is announced before this worker ends. Without a window the count goes from
        // 1 to 2 here and drops back only afterwards; the other order would let it touch 0 and set
        // the done event with a rule still to run.
        if (bGoesOn && !strNext.IsEmpty())
            StartSuccessor(menu, strNext);
        EndReport(bGoesOn);
    }
    catch (CException* pEx)
    {
        m_bSucceeded = 0;
        const CText strReason = WriteFailureText(*pEx);  // a full disk in plain words
        SetReason(strReason); // cut to 255 characters, never inside one
        // Must precede EndReport, after which the detail may no longer exist.
        NoteFailure(strReason);
        // An exception caught by pointer belongs to the handler. It is released only after its
        // text has been copied into strReason.
        pEx->Delete();
        EndReport(false);
    }
    catch (const CException& ex)
    {
        // The table views throw by value; the same failure.
        m_bSucceeded = 0;
        const CText strReason = WriteFailureText(ex);
        SetReason(strReason);
        NoteFailure(strReason);
        EndReport(false);
    }
    catch (...)
    {
        // Nothing is known about this exception, so no reason is recorded, but the end is still
        // reported before it travels on; otherwise whoever waits for the chain would never be
        // released.
        m_bSucceeded = 0;
        EndReport(false);
        throw;
    }
}

void CReturnWorker::StartSuccessor(CMenuComponents& menu, const CText& strNext)
{
    // The lambdas below copy this pointer, not the text, so strNext must stay alive and unchanged
    // until chainworker::StartSuccessor returns. Run's local variable provides that.
    const char* pszNext = strNext.c_str();
    chainworker::StartSuccessor(
        menu, {.pszNumber = pszNext,
               .pszInterface = kReturnWorkerInterface,
               .nCaptionId = IDS_RETURN_FAILURE,
               .fnBind = [this](void* p) { static_cast<IReturnWorker*>(p)->SetReturnDetail(m_pReturnDetail); },
               .fnAnnounce =
                   [this, pszNext] {
                       if (m_bWindow)
                           DeferStatus(m_pReturnDetail->GetHWnd(), pszNext, CIRC_STATUS_STARTED);
                       else
                           m_pReturnDetail->WorkerStarted();
                   },
               .fnWithdraw =
                   [this, pszNext] {
                       if (m_bWindow)
                           PostStatus(pszNext, kStatusRefused);
                       else
                       {
                           // Takes back the count that fnAnnounce added. This worker's own count
                           // is still open, so the done event cannot be set here; EndReport does
                           // the last decrement.
                           m_pReturnDetail->SetFailed(true);
                           m_pReturnDetail->WorkerEnded();
                       }
                   }});
}

int CReturnWorker::AskOperator(CCirculationPrompt& prompt)
{
    // Since an unattended chain gets this answer every time, a rule's second button has to be the
    // choice that is acceptable with nobody at the desk.
    if (!m_bWindow)
        return CCirculationPrompt::ANSWER_SECOND;
    return chainworker::AskOperator(m_pReturnDetail->GetHWnd(), prompt, this);
}

bool CReturnWorker::PostAndWait(HWND hWnd, UINT nMessage, CCirculationWait& wait, WPARAM wParam)
{
    // If the post fails, no receiver will ever set the event, so the wait must not be entered.
    if (!hWnd || !::PostMessage(hWnd, nMessage, wParam, reinterpret_cast<LPARAM>(&wait)))
        return false;
    return chainworker::WaitWhileWindow(wait.m_pEvent, hWnd);
}

bool CReturnWorker::PostToPanel(HWND hWnd, UINT nMessage, int nKind, WPARAM wParam)
{
    // The record comes from the detail and not from this worker's stack, because the worker may
    // have deleted itself before the panel reads the message.
    return hWnd && ::PostMessageDeferred(hWnd, nMessage, wParam,
                                         reinterpret_cast<LPARAM>(m_pReturnDetail->GetPanelRequest(nKind)));
}

void CReturnWorker::PostLoanRemoved(const CText& strBarcode)
{
    auto pText = std::make_unique<CText>(strBarcode);
    // Ownership passes only when the post succeeds. On failure the unique_ptr still holds the text
    // and frees it on return.
    if (::PostMessageDeferred(m_pReturnDetail->GetHWnd(), WM_CIRC_REMOVE_LOAN, 0, reinterpret_cast<LPARAM>(pText.get())))
        (void)pText.release(); // the window's now
}

void CReturnWorker::Notice(const CText& strText)
{
    if (!m_bWindow)
        return;
    CCirculationPrompt notice;
    notice.SetMessage1(strText.c_str());
    // Sent: a desk that has gone answers nothing and keeps nobody waiting.
    const HWND hWnd = m_pReturnDetail->GetHWnd();
    // SendMessage returns only after the window has handled the message, which is why the address
    // of a local prompt can be passed.
    if (::IsWindow(hWnd))
        ::SendMessage(hWnd, WM_CIRC_NOTICE, 0, reinterpret_cast<LPARAM>(&notice));
}
