// C2086Component: the worker of the loan rule for advance bookings. Runs on
// the thread of whoever invokes it; owned and deleted by whoever created
// it. Its work is not part of this version: Run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C2086Component : public CQorComponent
{
public:
    C2086Component();
    ~C2086Component() override;

    void Run() override;
};
