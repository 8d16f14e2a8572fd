// C2082Component: the loan worker that looks at a catalogued copy before it
// is lent. It notes a copy the catalogue marked as missing or disposed, then
// walks the reservations on the copy's title and decides which reservation
// the loan affects: a copy held for this borrower fills the borrower's
// reservation; a copy held for someone else, another copy held for this
// borrower, or another borrower waiting all need the operator's consent
// (override groups: the OverResv setting). Temporary items pass unchecked.
//
// Runs on a framework thread (LoanWorker.h has the protocol). Reads the
// reservations through a view of its own; writes no table: the recording
// worker fills or releases the reservation the detail names.
#pragma once

#include "rules/LoanWorker.h"

class CLoanDetail;

// Texts of this worker (KelP003.str).
constexpr unsigned IDS_2082_ITEM = 9340;              // "Item"
constexpr unsigned IDS_2082_PREVIOUSLY = 9341;        // "previously"
constexpr unsigned IDS_2082_MARKED_AS = 9342;         // "marked as"
constexpr unsigned IDS_2082_MISSING = 9343;           // "missing"
constexpr unsigned IDS_2082_ON = 9344;                // "on"
constexpr unsigned IDS_2082_IS_RESERVED = 9345;       // "is Reserved"
constexpr unsigned IDS_2082_ASSIGNED = 9346;          // "The copy has been assigned to the reservation."
constexpr unsigned IDS_2082_OVERRIDE = 9347;          // "Override the reservation"
constexpr unsigned IDS_2082_DO_NOT_ALLOW = 9348;      // "Do not allow the loan"
constexpr unsigned IDS_2082_COPY = 9349;              // "Copy"
constexpr unsigned IDS_2082_HELD_FOR_BORROWER = 9350; // "is held for this borrower"
constexpr unsigned IDS_2082_ACCEPT = 9351;            // "Accept the loan"
constexpr unsigned IDS_2082_NOT_ASSIGNED = 9352;      // "The copy has not been assigned to the reservation."

class C2082Component : public CLoanWorker
{
public:
    C2082Component();
    ~C2082Component() override;

protected:
    void ApplyRule(bool& bOk) override;

private:
    // The information about a copy marked missing or disposed.
    void NoteStatus(CLoanDetail& detail);
    // The reservations walk; clears bOk when the operator refuses.
    void CheckReservations(CLoanDetail& detail, bool& bOk);
    // Asks with the stop icon; the first button is offered to the override
    // groups only. True when the operator let the loan go on.
    bool Ask(const CText& strLine1, const CText& strLine2, const char* pszSound, unsigned nButton1);
};
