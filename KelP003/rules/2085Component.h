// C2085Component: the worker of the loan rule for the category and due
// date. Runs on the thread of whoever invokes it; owned and deleted by
// whoever created it. Its work is not part of this version: Run fails with
// "Unable to run component".
#pragma once

#include "KELCPNT/QorComponent.h"

class C2085Component : public CQorComponent
{
public:
    C2085Component();
    ~C2085Component() override;

    void Run() override;
};
