// C2086Component: the loan rule for advance-booking resources. For an item
// marked ISADVANCEDBOOKING it counts the loan period in booking open days,
// asks the outside booking check "550" (IBookResource) whether the title
// may be lent (or an advance-booking loan extended) for it, shortens or
// refuses the loan around a prior booking, and asks whether an advance
// booking is to be made with the loan. Other items pass on untouched.
// Invoked by the component framework on a worker thread under the loan
// chain protocol (LoanWorker.h); runs "550" with Do(true) on that thread
// and shows its failure in a message box there; writes only the detail.
#pragma once

#include "rules/LoanWorker.h"

class C2086Component : public CLoanWorker
{
public:
    C2086Component();
    ~C2086Component() override;

protected:
    void ApplyRule(bool& bOk) override;
};
