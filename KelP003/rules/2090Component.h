// C2090Component: the worker of the loan rule for part-day time slots. Runs
// on the thread of whoever invokes it; owned and deleted by whoever created
// it. Its work is not part of this version: Run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C2090Component : public CQorComponent
{
public:
    C2090Component();
    ~C2090Component() override;

    void Run() override;
};
