// C1030Component: the worker of the fine rule locator. Runs on the thread
// of whoever invokes it; owned and deleted by whoever created it. Its work
// is not part of this version: Run fails with "Unable to run component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C1030Component : public CQorComponent
{
public:
    C1030Component();
    ~C1030Component() override;

    void Run() override;
};
