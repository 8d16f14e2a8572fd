// C2103Component: the return worker of resource box membership. Its rule is not in this
// version: it passes the return on to 2104, in the chain's order (ReturnWorker.h).
#pragma once

#include "rules/ReturnWorker.h"

class C2103Component : public CReturnWorker
{
public:
    C2103Component();
    ~C2103Component() override;

protected:
    void ApplyRule(bool& bGoesOn, CText& strNext) override;
};
