// C2100Component: the worker of a return rule. Runs on the thread of
// whoever invokes it; owned and deleted by whoever created it. Its work is
// not part of this version: Run fails with "Unable to run component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C2100Component : public CQorComponent
{
public:
    C2100Component();
    ~C2100Component() override;

    void Run() override;
};
