// C2088Component: the worker of the loan rule for housebound and
// restrictive categories. Runs on the thread of whoever invokes it; owned
// and deleted by whoever created it. Its work is not part of this version:
// Run fails with "Unable to run component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C2088Component : public CQorComponent
{
public:
    C2088Component();
    ~C2088Component() override;

    void Run() override;
};
