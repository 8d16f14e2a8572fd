// C2107Component: the return worker of an inter-library return. Its rule is not in this
// version: it ends the chain, in the chain's order (ReturnWorker.h).
#pragma once

#include "rules/ReturnWorker.h"

class C2107Component : public CReturnWorker
{
public:
    C2107Component();
    ~C2107Component() override;

protected:
    void ApplyRule(bool& bGoesOn, CText& strNext) override;
};
