// C2082Component: the worker of the loan rule for reservations. Runs on the
// thread of whoever invokes it; owned and deleted by whoever created it.
// Its work is not part of this version: Run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C2082Component : public CQorComponent
{
public:
    C2082Component();
    ~C2082Component() override;

    void Run() override;
};
