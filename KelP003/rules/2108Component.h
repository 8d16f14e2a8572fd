// C2108Component: the return worker of the partial return of a container loan. Its rule is not in this
// version: it ends the chain, in the chain's order (ReturnWorker.h).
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
