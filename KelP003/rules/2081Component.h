// C2081Component: the worker of the loan rule for items already on loan.
// Runs on the thread of whoever invokes it; owned and deleted by whoever
// created it. Its work is not part of this version: Run fails with "Unable
// to run component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C2081Component : public CQorComponent
{
public:
    C2081Component();
    ~C2081Component() override;

    void Run() override;
};
