// C2105Component: the return worker of reservations waiting for the item.
// At the desk it tells the operator who is to collect a copy already held
// for a reservation, or offers the returned copy to the first reservation
// of its title that it can fill (the borrower may have the item by the
// desk's due dates); a held reservation that has lapsed is deleted on the
// way. With or without a window it warns when the title is needed for an
// advance booking soon to be sent out. Always goes on to 2106
// (ReturnWorker.h for the protocol).
#pragma once

#include "rules/ReturnWorker.h"

class C2105Component : public CReturnWorker
{
public:
    C2105Component();
    ~C2105Component() override;

protected:
    void ApplyRule(bool& bGoesOn, CText& strNext) override;
};
