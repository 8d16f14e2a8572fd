// C2080Component: the worker of the loan rule for items not on file and
// temporary items. Runs on the thread of whoever invokes it; owned and
// deleted by whoever created it. Its work is not part of this version: Run
// fails with "Unable to run component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C2080Component : public CQorComponent
{
public:
    C2080Component();
    ~C2080Component() override;

    void Run() override;
};
