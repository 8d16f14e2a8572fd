// C2102Component: closes the inter-library record and deletes the temporary
// record of a temporary item; refuses the return of one item of a binder
// (the binder must be returned whole); works out what the return gives back
// to the borrower's allowance; moves the loan to the history. Starts 2103.
#pragma once

#include "rules/ReturnWorker.h"

class C2102Component : public CReturnWorker
{
public:
    C2102Component();
    ~C2102Component() override;

protected:
    void ApplyRule(bool& bGoesOn, CText& strNext) override;
};
