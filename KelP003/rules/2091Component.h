// C2091Component: the worker of recording a loan. Runs on the thread of
// whoever invokes it; owned and deleted by whoever created it. Its work is
// not part of this version: Run fails with "Unable to run component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C2091Component : public CQorComponent
{
public:
    C2091Component();
    ~C2091Component() override;

    void Run() override;
};
