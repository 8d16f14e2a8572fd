// The pieces the loan and return chains share; see ChainWorker.h.
#include "rules/ChainWorker.h"

#include "CircMessages.h"
#include "ComponentIds.h"
#include "rules/CirculationPrompt.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/QorException.h"
#include "win/Sync.h"
#include "win/Wnd.h"

#include <cstring>
#include <memory>

namespace {

// How often a waiting worker checks that the window that should answer
// still exists.
constexpr DWORD kWindowCheckMs = 1000;

[[noreturn]] void ThrowChainFailure(unsigned nTextId, const char* pszWhat, unsigned nCaptionId)
{
    CText strMessage = CText(nTextId, true) + ": " + pszWhat;
    throw CQorException(4, strMessage, CText(nCaptionId, true));
}

} // namespace

namespace chainworker {

bool IsInterface(const char* pszName, const char* pszInterface)
{
    return pszName && std::strcmp(pszName, pszInterface) == 0;
}

CText HiddenAliasPart(unsigned nIndex, unsigned nPart)
{
    return (nIndex == 0 && nPart == 0) ? CText("{HIDDEN}") : CText();
}

void StartSuccessor(CMenuComponents& menu, const SSuccessor& next)
{
    // Owned here until Invoke has started it; after that it deletes itself.
    std::unique_ptr<CQorComponent> pNext(menu.GetComponent(next.pszNumber));
    if (!pNext)
        ThrowChainFailure(IDS_UNABLE_TO_CREATE_COMPONENT, next.pszNumber, next.nCaptionId);
    void* pInterface = pNext->ConvertTo(next.pszInterface);
    if (!pInterface)
        ThrowChainFailure(IDS_UNABLE_TO_CREATE_INTERFACE, next.pszInterface, next.nCaptionId);
    next.fnBind(pInterface);
    pNext->UpdateState(nullptr);
    next.fnAnnounce();
    bool bStarted = false;
    try
    {
        // The successor runs on this worker's thread once this worker is
        // over: its start is the last thing a worker does.
        bStarted = pNext->InvokeNext();
    }
    catch (...)
    {
        bStarted = false;
    }
    if (!bStarted)
    {
        // Its start is already counted: end it there, or nobody will.
        next.fnWithdraw();
        ThrowChainFailure(IDS_UNABLE_TO_RUN_COMPONENT, next.pszNumber, next.nCaptionId);
    }
    (void)pNext.release();
}

bool WaitWhileWindow(CEvent* pEvent, HWND hWnd)
{
    for (;;)
    {
        if (::WaitForSingleObject(pEvent, kWindowCheckMs) == WAIT_OBJECT_0)
            return true;
        if (!::IsWindow(hWnd))
            return false;
    }
}

int AskOperator(HWND hWnd, CCirculationPrompt& prompt, CQorComponent* pRaiser)
{
    CEvent answered(FALSE, FALSE);
    prompt.m_pEvent = &answered;
    prompt.m_nAnswer = CCirculationPrompt::ANSWER_NONE;
    prompt.m_pComponent = pRaiser;
    int nAnswer = CCirculationPrompt::ANSWER_SECOND;
    if (::PostMessage(hWnd, WM_CIRC_PROMPT, 0, reinterpret_cast<LPARAM>(&prompt)) &&
        WaitWhileWindow(&answered, hWnd))
        nAnswer = prompt.m_nAnswer;
    prompt.m_pEvent = nullptr;
    return nAnswer;
}

} // namespace chainworker
