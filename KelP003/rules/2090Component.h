// C2090Component: the last rule of the loan chain, the part-day time slots.
// Reconciles the loan with the item's part-day bookings: a loan while the
// borrower holds today's first booking takes it up; while someone else
// holds it, the loan is refused unless the borrower has a later booking
// today and the operator lets the loan take that one up; an item without a
// booking today is due back at the last slot (part-day categories) or on
// the work day before another borrower's next booking day.
// Invoked by the component framework on a worker thread under the loan
// chain protocol (LoanWorker.h); starts no successor, so once it reports
// the desk records the loan with "2091", which uses the booking it left in
// the detail. Reads the bookings and the calendar; writes only the detail.
#pragma once

#include "rules/LoanWorker.h"

class C2090Component : public CLoanWorker
{
public:
    C2090Component();
    ~C2090Component() override;

protected:
    void ApplyRule(bool& bOk) override;
};
