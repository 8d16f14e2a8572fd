// C1057Component: the worker of the satellite import worker. Runs on the
// thread of whoever invokes it; owned and deleted by whoever created it.
// Its work is not part of this version: Run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C1057Component : public CQorComponent
{
public:
    C1057Component();
    ~C1057Component() override;

    void Run() override;
};
