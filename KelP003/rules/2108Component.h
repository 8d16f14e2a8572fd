// C2108Component: the return worker of the partial return of a container
// loan. Adds the items returned now to the loan's ITEMSRETN, leaves the
// loan in place and shows the loan's borrower in the desk's return panel.
// Ends the chain (ReturnWorker.h for the protocol).
#pragma once

#include "rules/ReturnWorker.h"

class C2108Component : public CReturnWorker
{
public:
    C2108Component();
    ~C2108Component() override;

protected:
    void ApplyRule(bool& bGoesOn, CText& strNext) override;
};
