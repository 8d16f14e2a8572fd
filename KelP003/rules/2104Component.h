// C2104Component: the return worker of periodical circulation lists. When
// the returned issue was lent as part of a circulation list, it finds the
// next reader through the outside component "820" and, when the operator
// agrees, lends the issue on through "821"; then 2106 when the issue went
// on, else 2105. Failures of the two components are shown to the operator
// here and never fail the return (ReturnWorker.h for the protocol).
#pragma once

#include "rules/ReturnWorker.h"

class C2104Component : public CReturnWorker
{
public:
    C2104Component();
    ~C2104Component() override;

    // The barcode of the reader after the last one of the list nList of
    // strPerCode to have the issue strBarcode; empty when there is none or
    // the finder failed (which the operator has then been shown).
    virtual CText GetNextOnList(const CText& strPerCode, long nList, const CText& strBarcode);
    // Lends the issue to strBorrower as the list's next reader; false when
    // it was not lent (the operator has been shown why).
    virtual bool LendToNextOnList(const CText& strBarcode, const CText& strBorrower, const CText& strPerCode,
                                  long nList);

protected:
    void ApplyRule(bool& bGoesOn, CText& strNext) override;
};
