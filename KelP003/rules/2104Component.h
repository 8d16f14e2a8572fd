// C2104Component: the return worker of periodical circulation lists. Its rule is not in this
// version: it passes the return on to 2105, in the chain's order (ReturnWorker.h).
#pragma once

#include "rules/ReturnWorker.h"

class C2104Component : public CReturnWorker
{
public:
    C2104Component();
    ~C2104Component() override;

protected:
    void ApplyRule(bool& bGoesOn, CText& strNext) override;
};
