// C2103Component: the return worker of resource box membership. For a copy
// that belongs to a resource box it tells the operator how many of the
// box's items are still out, returns a non-physical box with its last item
// when the library asks for that, marks the item's membership record and
// shows the box in the desk's return panel with Print enabled for the box's
// report. It never refuses a return and always goes on to 2104
// (ReturnWorker.h for the protocol).
#pragma once

#include "rules/ReturnWorker.h"

class CDBViewOuter;

class C2103Component : public CReturnWorker
{
public:
    C2103Component();
    ~C2103Component() override;

    // True when the box of the copy pCopy stands on is not a physical one.
    virtual bool IsPartOfNonPhysicalResourceBox(CDBViewOuter* pCopy);
    // Counts into nCount (from 0) the other items of the copy's box that are
    // on loan: to anyone when strBorrower is empty, else to that borrower.
    // True when none is.
    virtual bool IsLastResBoxItem(int& nCount, CDBViewOuter* pCopy, const CText& strBorrower,
                                  const CText& strBarcode);
    // True when the copy's box is on loan to strBorrower.
    virtual bool IsResBoxOnLoanToBorrower(CDBViewOuter* pCopy, const CText& strBorrower);

protected:
    void ApplyRule(bool& bGoesOn, CText& strNext) override;
};
