// C1005Component: the worker of the membership renewal calculation. Runs on
// the thread of whoever invokes it; owned and deleted by whoever created
// it. Its work is not part of this version: Run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C1005Component : public CQorComponent
{
public:
    C1005Component();
    ~C1005Component() override;

    void Run() override;
};
