// CLoanBarcodeActivity: the current loans by copy barcode (CLoanBarcode) as
// the loan activity report sees them ("LOANBARCODE"): with its filter on,
// only the loans lent (LENT) inside the loan-date range; a loan without a
// LENT date then never passes. An empty bound is an open end; without a
// bound every loan passes. The copy view (CopyCallActivity.h) seeks and
// walks this view to count loans.
// Used on one thread at a time (the dialog's, then the report's).
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LLoan.h"

class CLoanBarcodeActivity : public CLoanBarcode
{
public:
    CLoanBarcodeActivity();

    // Stores bOn; kept on only when a date bound is set.
    virtual void SetFilter(int bOn);
    virtual void SetDateRange(const CDate& from, const CDate& to);

    // Nonzero when the current loan lies in the range; none while the
    // report is being aborted.
    int PassFilter() override;
    // A new loan view of the same table settings, filter off, no range.
    CDBViewOuter* NewView() override;

    int GetFilter() const { return m_bFilter; }

private:
    int m_bFilter = 0;
    CDate m_dateFrom;
    CDate m_dateTo;
};
