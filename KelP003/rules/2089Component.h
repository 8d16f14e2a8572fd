// C2089Component: the worker of the link of the loan chain without a rule
// of its own. Runs on the thread of whoever invokes it; owned and deleted
// by whoever created it. Its work is not part of this version: Run fails
// with "Unable to run component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C2089Component : public CQorComponent
{
public:
    C2089Component();
    ~C2089Component() override;

    void Run() override;
};
