// CBorrBarcodeTop100: the borrowers by barcode ("BORRACTIVITY") through
// which the borrower ranking of the top 100 report checks that a borrower
// exists. Its only selection is the abort: while the report is aborted no
// borrower is found. One thread at a time (the dialog's).
#pragma once

#include "VUMAX32/LBorrow.h"

class CBorrBarcodeTop100 : public CBorrBarcode
{
public:
    // Stores the switch; the view selects nothing of its own either way.
    virtual void SetFilter(int bOn) { m_bFilter = bOn; }
    int PassFilter() override;
    CDBViewOuter* NewView() override;

    int GetFilter() const { return m_bFilter; }

private:
    int m_bFilter = 0;
};
