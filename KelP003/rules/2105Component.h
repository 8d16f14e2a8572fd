// C2105Component: the return worker of reservations waiting for the item. Its rule is not in this
// version: it passes the return on to 2106, in the chain's order (ReturnWorker.h).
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
