// C2101Component: the overdue fine of a returned item. Tells the operator
// by how many days (and open days) the loan is overdue, has the fine
// computed, lets an authorised operator change it, and hands it to 2102,
// which writes it to the fines ledger with the loan's move to the history
// (CPendingFine). Never refuses a return; always starts 2102.
#pragma once

#include "rules/ReturnWorker.h"

class C2101Component : public CReturnWorker
{
public:
    C2101Component();
    ~C2101Component() override;

protected:
    void ApplyRule(bool& bGoesOn, CText& strNext) override;
    // The fine dialog over the detail's window, preset with dFine; true and
    // the amount entered in dFine when the operator pressed OK.
    virtual bool AskFineAmount(double& dFine, bool bMayModify);
};
