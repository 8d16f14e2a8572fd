// C2088Component: the housebound and restrictive-category rules. A
// housebound borrower is asked about (the operator may still allow it) a
// title already borrowed before; a borrower whose count of loans in a
// restrictive resource loan category has reached its limit is refused a
// further loan of that category (import circulation lends it with the
// message), without a prompt or override.
// Invoked by the component framework on a worker thread under the loan
// chain protocol (LoanWorker.h); reads the borrower, the copy and the loan
// history; writes only the detail's messages.
#pragma once

#include "rules/LoanWorker.h"

class C2088Component : public CLoanWorker
{
public:
    C2088Component();
    ~C2088Component() override;

protected:
    void ApplyRule(bool& bOk) override;
};
