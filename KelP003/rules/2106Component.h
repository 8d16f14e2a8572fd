// C2106Component: the return worker of a resource box's contents. Its rule is not in this
// version: it ends the chain, in the chain's order (ReturnWorker.h).
#pragma once

#include "rules/ReturnWorker.h"

class C2106Component : public CReturnWorker
{
public:
    C2106Component();
    ~C2106Component() override;

protected:
    void ApplyRule(bool& bGoesOn, CText& strNext) override;
};
