// C1002Component: the worker of the textbook global change worker. Runs on
// the thread of whoever invokes it; owned and deleted by whoever created
// it. Its work is not part of this version: Run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C1002Component : public CQorComponent
{
public:
    C1002Component();
    ~C1002Component() override;

    void Run() override;
};
