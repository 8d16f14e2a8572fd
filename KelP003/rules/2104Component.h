// C2104Component: the worker of a return rule. Runs on the thread of
// whoever invokes it; owned and deleted by whoever created it. Its work is
// not part of this version: Run fails with "Unable to run component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C2104Component : public CQorComponent
{
public:
    C2104Component();
    ~C2104Component() override;

    void Run() override;
};
