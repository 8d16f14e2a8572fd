// What the loan workers (LoanWorker.h) and the return workers
// (ReturnWorker.h) do alike: answer for their hidden interface alias, bind
// and start the next worker of their chain, and put a prompt to the
// operator. Each chain keeps its own messages and counts; it hands them in
// as callbacks. Called on the worker's framework thread; shows nothing.
#pragma once

#include "QORDB32/Text.h"
#include "win/WinTypes.h"

#include <functional>

class CCirculationPrompt;
class CEvent;
class CMenuComponents;
class CQorComponent;

namespace chainworker {

// True when pszName names the chain's interface pszInterface.
bool IsInterface(const char* pszName, const char* pszInterface);

// The alias part of a chain worker under its interface alias: "{HIDDEN}"
// for index 0, part 0, so that no menu shows it; empty for any other.
CText HiddenAliasPart(unsigned nIndex, unsigned nPart);

// How a chain binds, announces and withdraws a successor.
struct SSuccessor
{
    const char* pszNumber;     // the component to start
    const char* pszInterface;  // its chain's interface name
    unsigned nCaptionId;       // caption of the exceptions ("Loan failure" ...)
    // Hands the converted interface (never null) the chain's detail.
    std::function<void(void* pInterface)> fnBind;
    // Counts the successor as started, just before Invoke.
    std::function<void()> fnAnnounce;
    // Counts an announced successor that did not start as ended.
    std::function<void()> fnWithdraw;
};

// Creates the successor, converts it to its interface, binds it, announces
// it and invokes it with InvokeNext: it runs on the caller's framework thread
// once the caller's run is over, so the caller must return soon and never
// wait for it. Once started it deletes itself. Throws CQorException
// (code 4, "Unable to create component" / "... interface" / "Unable to run
// component" with ": " and the name, caption nCaptionId) after deleting a
// successor that never started, and after fnWithdraw when it was announced.
void StartSuccessor(CMenuComponents& menu, const SSuccessor& next);

// Waits on pEvent until it is set or hWnd is gone; true when it was set.
// The wait has no limit while the window lives: an operator may take as
// long as they like, but a window that closed cannot keep a worker for ever.
bool WaitWhileWindow(CEvent* pEvent, HWND hWnd);

// Posts the prompt to hWnd (WM_CIRC_PROMPT) with a fresh event, answer 0 and
// pRaiser as raiser, and waits for the answer (CirculationPrompt.h). The
// answer is ANSWER_SECOND when the post fails or the window goes.
int AskOperator(HWND hWnd, CCirculationPrompt& prompt, CQorComponent* pRaiser);

} // namespace chainworker
