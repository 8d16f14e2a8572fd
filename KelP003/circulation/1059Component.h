// C1059Component: the worker of the satellite table packing worker. Runs on
// the thread of whoever invokes it; owned and deleted by whoever created
// it. Its work is not part of this version: Run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C1059Component : public CQorComponent
{
public:
    C1059Component();
    ~C1059Component() override;

    void Run() override;
};
