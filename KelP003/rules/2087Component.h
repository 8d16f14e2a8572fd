// C2087Component: the maximum-loans rule. Weighs the item (1, or its cost
// when the library limits by cost), compares it with what the borrower may
// still borrow in the loan's limit category and, when family loans count
// against a master borrower, with what the master may still borrow; over a
// limit only an operator in the OverMax groups may allow the loan, and the
// creator's override mark then lets later loans of that category pass the
// borrower's own limit.
// Invoked by the component framework on a worker thread under the loan
// chain protocol (LoanWorker.h); reads the borrowers, loans and resource
// loan categories for the master check; writes the detail and the
// creator's override marks through it.
#pragma once

#include "rules/LoanWorker.h"

class C2087Component : public CLoanWorker
{
public:
    C2087Component();
    ~C2087Component() override;

protected:
    void ApplyRule(bool& bOk) override;

private:
    // Puts the maximum-loans question for limit category index nIndex; true
    // when the operator allows the loan.
    bool AskOverMaximum(int nIndex, const char* pszLine2);
};
