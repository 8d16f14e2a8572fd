// CLoanBarcodeTop100: the current loans (CLoanBarcode, by copy barcode) as
// the top 100 report counts them ("LOANACTIVITY"): with its filter on, only
// the loans that meet the report's restrictions (Top100View.h; the loan
// date is LENT). The dialog sets the criteria and switches the filter on
// before a run, off after it.
// One thread at a time (the dialog's).
#pragma once

#include "Top100View.h"

#include "VUMAX32/LLoan.h"

class CLoanBarcodeTop100 : public CTop100View<CLoanBarcode>
{
public:
    CLoanBarcodeTop100();
    ~CLoanBarcodeTop100() override;

    // Nonzero when the record counts; none while the report is aborted.
    int PassFilter() override;
    // A new loan view of the same table settings, without criteria.
    CDBViewOuter* NewView() override;
};
