// C2100Component: the head of the return chain. Identifies the returned
// barcode and its loan, shows it in the desk's return panel, and picks the
// path: the overdue fine (2101) for an item on loan, the partial return of a
// container (2108), or the reservations waiting (2105) for an item that was
// not on loan. See ReturnWorker.h for the protocol.
#pragma once

#include "rules/ReturnWorker.h"

class C2100Component : public CReturnWorker
{
public:
    C2100Component();
    ~C2100Component() override;

protected:
    void ApplyRule(bool& bGoesOn, CText& strNext) override;
    // How many of the container's outstanding items came back: asks the
    // operator in the container return dialog over the detail's window.
    // False when the operator cancelled.
    virtual bool AskItemsReturned(const CText& strFolder, const CText& strContainer, int nOutstanding,
                                  int& nReturned);
};
