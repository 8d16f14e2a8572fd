// C2095Component: the worker of the reservation worker. Runs on the thread
// of whoever invokes it; owned and deleted by whoever created it. Its work
// is not part of this version: Run fails with "Unable to run component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C2095Component : public CQorComponent
{
public:
    C2095Component();
    ~C2095Component() override;

    void Run() override;
};
