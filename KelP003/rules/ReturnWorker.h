// The return chain: what the return workers 2100 to 2108 have in common.
//
// A return passes a chain of worker components, one rule each, always
// starting at "2100". Each runs on a framework thread, applies its rule and,
// while the return goes on, binds and starts the successor its rule chose
// with the same CReturnDetail. The detail belongs to whoever started the
// chain: the desk, import circulation, or loan worker 2081 (no window).
//
// With a window (WM_CIRC_WORKER_STATUS, W the number):
//   - a worker posts its own start (L 0) when its Run begins;
//   - it posts its successor's start before it invokes it, so the window's
//     set of running workers never empties in the middle of a chain;
//   - last, its own end: 1 the return goes on, 100 refused or failed.
// Without a window the same three points are counted on the detail instead
// (WorkerStarted before Invoke, WorkerEnded at the end); the done event is
// set when the count reaches 0. Such a chain raises no prompt and posts no
// status, panel or security message: its messages gather in the detail.
//
// A successor whose start was already announced but which cannot be
// started (Invoke refuses or throws) is ended at once (status 100, or
// WorkerEnded) and deleted here, since it will never reach its own Post;
// otherwise the desk, or the loan worker waiting on the done event, would
// wait for ever.
//
// Ownership: a worker is created by GetComponent, invoked once, and deletes
// itself in Post. The detail is only borrowed.
//
//   number  position  rule                                  successors
//   2100     5        identifies the item, picks the path   2101, 2108, 2105
//   2101    10        overdue fine                          2102
//   2102    15        temporary and binder items, history   2103
//   2103    20        resource box membership               2104
//   2104    25        periodical circulation lists          2105 or 2106
//   2105    30        reservations waiting for the item     2106
//   2106    35        a resource box's contents             (last)
//   2107    40        inter-library return                  (none)
//   2108    45        partial return of a container         (last)
#pragma once

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Text.h"

class CCirculationPrompt;
class CEvent;
class CMenuComponents;
class CReturnDetail;

// The interface by which a starter hands a return worker its transaction.
class IReturnWorker : public virtual IInterface
{
public:
    virtual void SetReturnDetail(CReturnDetail* pDetail) = 0;

protected:
    ~IReturnWorker() = default;
};

// A request of a return worker to the desk's return panel (WM_CIRC_SHOW_RETURN,
// WM_CIRC_SHOW_RESOURCE_BOX and WM_CIRC_SHOW_CONTAINER_BORROWER). One the
// worker waits for lives on its stack; one nobody waits for is the detail's
// own (PostToPanel). The panel does its work and sets the event on every
// path, also when it has nothing to show, and never touches the record
// afterwards.
class CCirculationWait
{
public:
    static constexpr int KIND_NONE = 0;
    static constexpr int KIND_CLEAR = 1;   // clear the panel
    static constexpr int KIND_SHOW = 2;    // show the returned item

    CCirculationWait();
    CCirculationWait(int nKind, CReturnDetail* pDetail);
    virtual ~CCirculationWait();
    CCirculationWait(const CCirculationWait&) = delete;
    CCirculationWait& operator=(const CCirculationWait&) = delete;

    int m_nKind = KIND_NONE;
    CReturnDetail* m_pDetail = nullptr; // borrowed
    CEvent* m_pEvent;                   // owned; manual reset, not signalled
};

// The allowance index (0 to 4) of a limit category, shared by loan
// recording and the return: "1" to "5" give 0 to 4, an empty category counts
// as "5"; anything else ("0", "9", a letter) has no allowance: -1.
int LimitCategoryIndex(const CText& strLimitCat);

class CReturnWorker : public CQorComponent, public virtual IReturnWorker
{
public:
    // pszNumber one of the table's numbers (another gets no alias position).
    explicit CReturnWorker(const char* pszNumber);
    ~CReturnWorker() override;

    // The table's alias position of a number; 0xFFFFFFFF when none.
    static unsigned PositionOf(const char* pszNumber);

    void SetReturnDetail(CReturnDetail* pDetail) override;
    CReturnDetail* GetReturnDetail() const { return m_pReturnDetail; }

    // "IReturnWorker" here, every other name as the base answers.
    void* ConvertTo(const char* pszName) override;
    // "{HIDDEN}" for "IReturnWorker", index 0, part 0; empty for other
    // parts of that alias; the base's answer for other aliases.
    CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart) override;
    // The table's position for "IReturnWorker", index 0; any other index
    // comes back unchanged.
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override;
    // True exactly when a detail is set.
    bool Pre() override;
    // The protocol around ApplyRule; see the file header.
    void Run() override;
    // The base's Post, then the worker deletes itself.
    void Post() override;

protected:
    // The worker's rule. Clear bGoesOn to refuse the return (with a message
    // in the detail); set strNext to the successor to start while the
    // return goes on (empty: none). May throw; a class-library exception
    // ends the worker with status 100 and its text as reason.
    virtual void ApplyRule(bool& bGoesOn, CText& strNext);

    bool HasWindow() const { return m_bWindow; }

    // Puts the prompt to the operator and waits for the answer (1 first
    // button, anything else the second). Never asks without a window: the
    // answer is then 2. A window that goes while the worker waits also
    // answers 2, so a closed desk cannot keep the worker for ever.
    int AskOperator(CCirculationPrompt& prompt);

    // Posts the request to hWnd (wParam as given) and waits until the
    // receiver sets its event. Waits only when the post was delivered; false
    // when it was not, or the window went away while the worker waited.
    bool PostAndWait(HWND hWnd, UINT nMessage, CCirculationWait& wait, WPARAM wParam = 0);

    // Posts the detail's own request record of nKind (ReturnDetail.h) to
    // hWnd, deferred (win/DeferredPost.h), wParam as given: the receiver
    // takes it up with the chain's next message and nobody waits for it.
    // False when there is no window to post to.
    bool PostToPanel(HWND hWnd, UINT nMessage, int nKind, WPARAM wParam = 0);

    // With a window, writes strText into the desk's message line
    // (WM_CIRC_NOTICE, sent); an empty text clears it.
    void Notice(const CText& strText);

    // Tells the detail's window that the loan of strBarcode has gone
    // (WM_CIRC_REMOVE_LOAN), deferred: it arrives in its place among the
    // chain's reports, with the next of them, and the chain neither waits
    // for the window's thread nor wakes it. The window frees the text; one
    // that has gone before the post is given nothing.
    void PostLoanRemoved(const CText& strBarcode);

    // With a window, posts WM_CIRC_WORKER_STATUS for pszNumber.
    void PostStatus(const char* pszNumber, long nStatus);

private:
    void StartSuccessor(CMenuComponents& menu, const CText& strNext);
    // The end of the protocol: status, or the failed flag and the count.
    void EndReport(bool bGoesOn);
    // A rule's failure joins the detail's messages.
    void NoteFailure(const char* pszReason);

    CReturnDetail* m_pReturnDetail = nullptr; // borrowed
    unsigned m_nAliasPosition;
    bool m_bWindow = false; // read once at the start of Run
};
