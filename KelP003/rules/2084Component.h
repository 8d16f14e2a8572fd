// C2084Component: the loan worker that settles the loan's resource loan
// category (loan type), its limit category and its part-day flag for the
// workers after it, and keeps book-hire items for book-hire members: at the
// desk a borrower who is no member cannot borrow one, without override.
//
// Runs on a framework thread (LoanWorker.h has the protocol). Reads the loan
// types through a view of its own; writes no table.
#pragma once

#include "rules/LoanWorker.h"

// Texts of this worker (KelP003.str).
constexpr unsigned IDS_2084_ITEM = 9360;               // "Item"
constexpr unsigned IDS_2084_IS_BOOKHIRE_ITEM = 9361;   // "is a bookhire item"
constexpr unsigned IDS_2084_BORROWER = 9362;           // "Borrower"
constexpr unsigned IDS_2084_NOT_MEMBER = 9363;         // "is not a bookhire member"
constexpr unsigned IDS_2084_ALLOW = 9364;              // "Allow the loan"
constexpr unsigned IDS_2084_DO_NOT_ALLOW = 9365;       // "Do not allow the loan"
constexpr unsigned IDS_2084_BOOKHIRE_REFUSED = 9366;   // "is a book hire resource.  Unable to loan book hire resources to non book hire members."

class C2084Component : public CLoanWorker
{
public:
    C2084Component();
    ~C2084Component() override;

protected:
    void ApplyRule(bool& bOk) override;
};
