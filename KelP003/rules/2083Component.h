// C2083Component: the worker of the loan rule for containers. Runs on the
// thread of whoever invokes it; owned and deleted by whoever created it.
// Its work is not part of this version: Run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C2083Component : public CQorComponent
{
public:
    C2083Component();
    ~C2083Component() override;

    void Run() override;
};
