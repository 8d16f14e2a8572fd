// C2095Component: the reservation worker. Checks and records one reservation
// of a title, or of one copy, for one borrower. Started through
// IReserveWorker and Invoke() by the desk's reservations panel or by import
// circulation (remote circulation: no operator, the rules decide alone);
// runs on a framework thread, reaches its caller's window only by posted
// messages, reads the borrowers, copies, loans, loan rules and box
// memberships, writes LReserve (and LCIRTRNS at a satellite); shows nothing
// itself. Deletes itself in Post.
//
// Messages to the caller's window (CircMessages.h):
//   WM_CIRC_RESERVE_PROMPT   lParam m_prompt, whose m_nCode is the step (the
//                            table below). Every one carries an event and the
//                            worker waits for it, notices included: the one
//                            record is rewritten for the next message only
//                            after the receiver has set the event, and the
//                            receiver never touches it afterwards. A receiver
//                            sets the event of every record it is handed,
//                            also one it ignores; a question's answer
//                            (m_nAnswer, 1 first button) is written first.
//   WM_CIRC_RESERVE_DONE     the reservation is written (desk only)
//   WM_CIRC_RESERVE_REFRESH  lParam the new record's number (desk only)
// Every run ends with one code-0 message, the last thing the worker posts:
// the summary after a reservation, "Reservation not made." after a failed
// write, the reason after a failure anywhere else (a table that would not
// open, an engine fault), empty after a refusal. Post sends it when Run did
// not, so the panel never stays locked and import never misses a line's end.
// A window that goes away while the worker waits counts as the second
// button (the reservation does not go ahead).
//
// Steps (m_nReserveState, also the code of each prompt):
//   2 check borrower and barcode   5 count the copies     7 duplicate check
//   9 queue against copies in      11 write               4 refused
//   3, 6, 8, 10 the operator let a rule go (future title, box contents,
//   already reserved, copies on the shelf)                0 the last message
#pragma once

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Text.h"
#include "rules/CirculationPrompt.h"
#include "win/WinTypes.h"

#include <memory>

class CBorrBarcode;
class CCopyBarcode;
class CCopyBRLK;
class CDate;
class CGrOwned;
class CLDueDate;
class CLoanBarcode;
class CRsvBorrower;
class CRsvResource;

// The worker's texts (KelP003.str).
constexpr unsigned IDS_2095_NO_COPY = 499;            // "No copy available for reservation"
constexpr unsigned IDS_2095_NOT_MADE = 551;           // "Reservation not made."
constexpr unsigned IDS_2095_ALLOW = 558;              // "Allow reservation to proceed"
constexpr unsigned IDS_2095_DISALLOW = 559;           // "Do not allow reservation to proceed"
constexpr unsigned IDS_2095_FUTURE = 569;             // "Future resource.  No copies available"
constexpr unsigned IDS_2095_INVALID = 5732;           // "Unable to Reserve.  Invalid barcode."
constexpr unsigned IDS_2095_BOX_CONTENTS = 5734;      // "Reservation of resource box contents not normally permitted."
constexpr unsigned IDS_2095_UNAUTHORISED = 5735;      // "Unauthorised Item."
constexpr unsigned IDS_2095_ALREADY = 5736;           // "This reservation already recorded."
constexpr unsigned IDS_2095_MULTIPLE = 5737;          // "Multiple reservations not normally permitted."
constexpr unsigned IDS_2095_AVAILABLE = 5738;         // "Copies currently available."
constexpr unsigned IDS_2095_COPY = 5739;              // "copy"
constexpr unsigned IDS_2095_COPIES = 5740;            // "copies"
constexpr unsigned IDS_2095_QUEUE = 5741;             // "Queue position"
constexpr unsigned IDS_2095_RESERVE_FAILURE = 10064;  // "Reserve failure"

// How a caller hands the reservation worker its reservation; each setter
// stores its value for the run.
class IReserveWorker : public virtual IInterface
{
public:
    virtual void SetBorrower(const char* pszBorrower) = 0;
    virtual void SetAddBarcode(const char* pszBarcode) = 0;
    virtual void SetFuture(bool bFuture) = 0;
    virtual void SetThisCopy(bool bThisCopy) = 0;
    virtual void SetGrabMode(bool bGrabMode) = 0;
    virtual void SetHWnd(HWND hWnd) = 0;
    // The expiry date in the display format.
    virtual void SetEndDate(const char* pszEndDate) = 0;
    virtual void SetRemoteCirc(bool bRemoteCirc) = 0;
    // The step to start at (2 for a new reservation).
    virtual void SetReserveState(int nState) = 0;
    virtual void SetBRLK(const char* pszBRLK) = 0;

protected:
    ~IReserveWorker() = default;
};

class C2095Component : public CQorComponent, public virtual IReserveWorker
{
public:
    // Steps; see the file header.
    static constexpr int STATE_DONE = 0;
    static constexpr int STATE_START = 2;
    static constexpr int STATE_FUTURE = 3;
    static constexpr int STATE_REFUSED = 4;
    static constexpr int STATE_COUNT = 5;
    static constexpr int STATE_BOX = 6;
    static constexpr int STATE_DUPLICATE = 7;
    static constexpr int STATE_DUPLICATE_ALLOWED = 8;
    static constexpr int STATE_QUEUE = 9;
    static constexpr int STATE_AVAILABLE = 10;
    static constexpr int STATE_WRITE = 11;

    C2095Component();
    ~C2095Component() override;

    CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override;
    // Opens the nine views; true when borrower, item or title, step and
    // window are all given. A view that will not open throws.
    bool Pre() override;
    void Run() override;
    // The final message when Run did not send it, the base's Post, then the
    // worker deletes itself.
    void Post() override;

    // "IReserveWorker", then the base's names.
    void* ConvertTo(const char* pszName) override;

    // IReserveWorker
    void SetBorrower(const char* pszBorrower) override { m_sBorrower = pszBorrower; }
    void SetAddBarcode(const char* pszBarcode) override { m_sAddBarcode = pszBarcode; }
    void SetFuture(bool bFuture) override { m_bFuture = bFuture; }
    void SetThisCopy(bool bThisCopy) override { m_bThisCopy = bThisCopy; }
    void SetGrabMode(bool bGrabMode) override { m_bGrabMode = bGrabMode; }
    void SetHWnd(HWND hWnd) override { m_hWnd = hWnd; }
    void SetEndDate(const char* pszEndDate) override { m_sEndDate = pszEndDate; }
    void SetRemoteCirc(bool bRemoteCirc) override { m_bRemoteCirc = bRemoteCirc; }
    void SetReserveState(int nState) override { m_nReserveState = nState; }
    void SetBRLK(const char* pszBRLK) override { m_sBRLK = pszBRLK; }

protected:
    // A question: posts m_prompt with lines 1 and 2 and code nCode and
    // waits for the answer; returns it (1 the first button).
    virtual int BuildMessage(const char* pszLine1, int nCode, const char* pszLine2);
    // A notice of step nCode: posted and waited for in the same way, so
    // that the record is never rewritten while the receiver reads it.
    virtual void GenerateMessage(int nCode, const char* pszLine1, const char* pszLine2);

private:
    // Posts m_prompt, filled, and waits for its event; the answer, or the
    // second button when the window is or goes away.
    int PostPrompt(const char* pszLine1, int nCode, const char* pszLine2);
    // Step 5: counts the copies and decides; clears bGoOn to stop.
    void CountCopies(bool& bGoOn);
    // A rule the operator may let go: asks and sets the step to nCode.
    void RulePrompt(unsigned nTextId, int nCode, bool& bGoOn);
    // Step 7: asks when the borrower already has this reservation.
    void CheckDuplicate(bool& bGoOn);
    // Step 9: the queue and the copies on the shelf.
    void CheckQueue(bool& bGoOn);
    // Step 11: writes the reservation; its record number, or -1.
    long WriteReservation(const CDate& startDate);
    // Removes the blank record a failed write appended (bAppended), if it can.
    void DropBlank(bool bAppended);
    // The satellite's transaction record; failures are not the reservation's.
    void WriteTransaction();
    // The last message (code 0), once.
    void SendFinal(const char* pszLine1);

    CText m_sBorrower;
    CText m_sItem;          // the item barcode tested against the copies
    CText m_sAddBarcode;    // as entered
    CText m_sBRLK;
    CText m_sEndDate;       // display format
    bool m_bFuture = false;
    bool m_bThisCopy = false;
    bool m_bGrabMode = false;
    bool m_bRemoteCirc = false;
    int m_nCopies = 0;      // usable copies outside boxes
    int m_nCopiesIn = 0;    // of those, not on loan
    int m_nBoxCopies = 0;   // usable copies in a box
    int m_nBoxCopiesIn = 0; // of those, not on loan
    int m_nQueue = 0;       // reservations already waiting
    int m_nLostCopies = 0;  // copies disposed of or missing
    HWND m_hWnd = nullptr;
    int m_nReserveState = -1;
    CCirculationPrompt m_prompt;
    bool m_bFinalSent = false;

    std::unique_ptr<CRsvBorrower> m_pReservations;  // written
    std::unique_ptr<CRsvBorrower> m_pReservations2; // the duplicate check
    std::unique_ptr<CRsvResource> m_pByResource;
    std::unique_ptr<CCopyBarcode> m_pCopy;
    std::unique_ptr<CCopyBRLK> m_pCopyBRLK;
    std::unique_ptr<CBorrBarcode> m_pBorrower;
    std::unique_ptr<CLDueDate> m_pDueDate;
    std::unique_ptr<CGrOwned> m_pOwned;
    std::unique_ptr<CLoanBarcode> m_pLoan;
};
