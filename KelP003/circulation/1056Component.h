// C1056Component: the worker of the circulation export worker. Runs on the
// thread of whoever invokes it; owned and deleted by whoever created it.
// Its work is not part of this version: Run fails with "Unable to run
// component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C1056Component : public CQorComponent
{
public:
    C1056Component();
    ~C1056Component() override;

    void Run() override;
};
