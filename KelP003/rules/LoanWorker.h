// The loan chain: what the loan workers 2080 to 2091 have in common.
//
// A loan passes a chain of worker components, one rule each. The desk (or
// import circulation) builds a CLoanDetail and starts "2080" (an item not on
// file) or "2081"; each worker runs on a framework thread, applies its rule,
// and when the loan may go on binds and starts its successor with the same
// detail. A worker that stops the loan starts nobody. "2091" records the loan
// afterwards, run by the desk with Do(true).
//
// Messages to the detail's window (WM_CIRC_WORKER_STATUS, W the number):
//   - when its Run begins, a worker posts its own start (L 0);
//   - before it invokes its successor it posts the successor's start, so the
//     window's set of running workers never empties in the middle of a chain;
//   - last, its own success or failure status (table below).
// All posts of one worker come from one thread in that order. An empty set
// on the window therefore means the chain is over; the loan is recorded
// unless a failure status (100 or more) arrived.
//
// When a successor cannot be started after its start was posted, the worker
// posts the successor's failure status too, before its own failure: the
// window's set must still empty, or the desk stays busy for ever. A
// successor object that was created but not started (no ILoanWorker, refused
// by Invoke) is deleted here, since it will never reach its own Post.
//
// Ownership: a worker is created by GetComponent for its caller, invoked
// once, and deletes itself in Post. Nobody keeps a pointer to it after
// Invoke. The detail belongs to its creator; workers only borrow it.
//
//   number  position  success  failure  successor
//   2080     5        15       101      2081
//   2081    10         5       105      2082
//   2082    15         4       104      2083
//   2083    20         6       106      2084
//   2084    25         7       107      2085
//   2085    30         8       108      2086
//   2086    35        10       110      2087
//   2087    40        11       111      2088
//   2088    45        12       112      2089
//   2089    50        13       114      2090
//   2090    55        14       115      (last)
//   2091   100         -        -       (records the loan)
#pragma once

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Text.h"

#include <memory>

class CCirculationPrompt;
class CLoanDetail;
class CMenuComponents;

// The interface by which a caller hands a loan worker its transaction.
class ILoanWorker : public virtual IInterface
{
public:
    virtual void SetLoanDetail(CLoanDetail* pDetail) = 0;

protected:
    ~ILoanWorker() = default;
};

// One row of the chain table above.
struct SLoanWorkerInfo
{
    const char* pszNumber;
    unsigned nAliasPosition;
    long nSuccessStatus;   // 0 for 2091
    long nFailureStatus;   // 0 for 2091
    const char* pszSuccessor; // null for the last and for 2091
};

// The row of pszNumber, or null when it is no loan worker.
const SLoanWorkerInfo* FindLoanWorkerInfo(const char* pszNumber);

class CLoanWorker : public CQorComponent, public virtual ILoanWorker
{
public:
    // pszNumber one of the table's numbers: position, statuses and successor
    // come from the table (a number outside it gets failure status 100 and
    // no successor).
    explicit CLoanWorker(const char* pszNumber);
    ~CLoanWorker() override;

    // ILoanWorker; the detail is borrowed, never deleted.
    void SetLoanDetail(CLoanDetail* pDetail) override;
    CLoanDetail* GetLoanDetail() const { return m_pLoanDetail; }

    // "ILoanWorker" here, every other name as the base answers.
    void* ConvertTo(const char* pszName) override;
    // "{HIDDEN}" for "ILoanWorker", index 0, part 0; empty for other parts of
    // that alias; the base's answer for other aliases.
    CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart) override;
    // The table's position for "ILoanWorker", index 0; none (0xFFFFFFFF) for
    // another index, as the framework ends an alias list.
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override;
    // True only with a detail that has a window.
    bool Pre() override;
    // The chain skeleton around ApplyRule; see the file header.
    void Run() override;
    // The base's Post, then the worker deletes itself.
    void Post() override;
    // Do(true) runs the worker to its end on this thread, where it deletes
    // itself; the answer is false when it did not run or its run failed
    // (success word 0), read before the worker is gone. The recording worker
    // "2091" is run this way by the desk. Should the run throw, Post does
    // not run and the caller deletes the worker.
    bool Do(bool bWait) override;

    long GetSuccessStatus() const { return m_nSuccessStatus; }
    long GetFailureStatus() const { return m_nFailureStatus; }
    const char* GetSuccessor() const { return m_pszSuccessor; }

protected:
    // The worker's own rule, on the framework thread. Clear bOk to stop the
    // loan (after adding an error message to the detail, unless the operator
    // refused a prompt or cancelled a dialog). May throw: a class-library
    // exception ends the worker with its failure status and the exception's
    // message as reason. The default rule lets every loan go on.
    virtual void ApplyRule(bool& bOk);

    // Puts the prompt to the operator and waits for the answer: fills in the
    // event, answer 0, icon stop and this worker as raiser, posts
    // WM_CIRC_PROMPT to the detail's window and waits. Returns the answer
    // (1 first button: go on; anything else: the rule's refusal). When the
    // window is gone, or goes while the worker waits, the answer is 2.
    int AskOperator(CCirculationPrompt& prompt);

    // Posts WM_CIRC_WORKER_STATUS for pszNumber to the detail's window.
    void PostStatus(const char* pszNumber, long nStatus);

private:
    // Binds and starts the successor (steps 1 to 6 of the binding); throws
    // CQorException on failure after cleaning up.
    void StartSuccessor(CMenuComponents& menu);
    // A rule's failure joins the detail's messages.
    void AddFailureMessage(const char* pszReason);

    CLoanDetail* m_pLoanDetail = nullptr; // borrowed
    std::shared_ptr<bool> m_pDoSucceeded; // Do's result, shared with the Do that runs
    unsigned m_nAliasPosition;
    long m_nSuccessStatus;
    long m_nFailureStatus;
    const char* m_pszSuccessor;
};
