// C2087Component: the worker of the loan rule for maximum loans. Runs on
// the thread of whoever invokes it; owned and deleted by whoever created
// it. Its work is not part of this version: Run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C2087Component : public CQorComponent
{
public:
    C2087Component();
    ~C2087Component() override;

    void Run() override;
};
