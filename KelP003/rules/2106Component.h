// C2106Component: the return worker of a resource box's contents, the last
// of an ordinary return. When the returned copy owns other copies, their
// loans come back with it: at once for a binder, after the operator's
// choice for a resource box; otherwise they are returned one by one. Never
// refuses the return; starts no successor (ReturnWorker.h for the
// protocol).
#pragma once

#include "rules/ReturnWorker.h"

class CDBViewOuter;

class C2106Component : public CReturnWorker
{
public:
    C2106Component();
    ~C2106Component() override;

    // True when a member of the box strBox (pOwning's table) is on loan to
    // the borrower of the box's loan, on which pLoans stands.
    virtual bool AnyContentsOnLoan(CDBViewOuter* pLoans, CDBViewOuter* pOwning, const CText& strBox);

protected:
    void ApplyRule(bool& bGoesOn, CText& strNext) override;
};
