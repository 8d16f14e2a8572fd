// C2085Component: the loan rule that gives the loan its due date. Looks the
// pair (borrower loan category, resource loan category) up in the creator's
// due-date table (CLoanDetail::GetContext, a std::map<CText, CDate>), lets
// an unauthorised pair go on only when the operator (in the groups of
// OverUnAuth) allows it and then gives a date in the due-date dialog, and
// cuts a due date after the membership expiry back to that expiry.
// Invoked by the component framework on a worker thread under the loan
// chain protocol (LoanWorker.h); opens the dialog modally on that thread;
// reads the borrower and copy through the detail and the library calendar;
// writes only the detail.
#pragma once

#include "rules/LoanWorker.h"

class C2085Component : public CLoanWorker
{
public:
    C2085Component();
    ~C2085Component() override;

protected:
    void ApplyRule(bool& bOk) override;
};
