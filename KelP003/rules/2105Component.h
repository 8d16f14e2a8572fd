// C2105Component: the worker of a return rule. Runs on the thread of
// whoever invokes it; owned and deleted by whoever created it. Its work is
// not part of this version: Run fails with "Unable to run component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C2105Component : public CQorComponent
{
public:
    C2105Component();
    ~C2105Component() override;

    void Run() override;
};
