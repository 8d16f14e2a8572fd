// C2107Component: the return worker of the inter-library return notice. It
// tells the operator that the returned item came through an inter-library
// loan and to which library it must go back: in a prompt at the desk, in
// the messages without a window. Changes no record, starts no successor
// and always lets the return go on. No chain of the system starts it; any
// may, with the detail's inter-library code set (ReturnWorker.h for the
// protocol).
#pragma once

#include "rules/ReturnWorker.h"

class C2107Component : public CReturnWorker
{
public:
    C2107Component();
    ~C2107Component() override;

protected:
    void ApplyRule(bool& bGoesOn, CText& strNext) override;
};
