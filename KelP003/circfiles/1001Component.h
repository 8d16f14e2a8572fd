// C1001Component: the worker of the membership expiry worker. Runs on the
// thread of whoever invokes it; owned and deleted by whoever created it.
// Its work is not part of this version: Run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C1001Component : public CQorComponent
{
public:
    C1001Component();
    ~C1001Component() override;

    void Run() override;
};
