// C2084Component: the worker of the loan rule for book hire. Runs on the
// thread of whoever invokes it; owned and deleted by whoever created it.
// Its work is not part of this version: Run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C2084Component : public CQorComponent
{
public:
    C2084Component();
    ~C2084Component() override;

    void Run() override;
};
