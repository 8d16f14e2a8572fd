// C2107Component: the worker of a return rule. Runs on the thread of
// whoever invokes it; owned and deleted by whoever created it. Its work is
// not part of this version: Run fails with "Unable to run component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C2107Component : public CQorComponent
{
public:
    C2107Component();
    ~C2107Component() override;

    void Run() override;
};
