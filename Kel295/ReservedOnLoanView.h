// CReservedOnLoanView: the loans in copy-barcode order as the "ONLOAN" list
// reads them: with the filter on, one loan of each reserved title (the
// first met); the loans of the title's other copies, and the loans of
// titles nobody reserved, are passed over. ClearSeenCopies starts the list
// afresh.
#pragma once

#include "VUMAX32/LLoan.h"

#include <memory>
#include <set>

class CReservedOnLoanView : public CLoanBarcode
{
public:
    // Opens its own view of the copies by title.
    CReservedOnLoanView();
    ~CReservedOnLoanView() override;

    virtual void SetFilter(int bOn) { m_bFilter = bOn; }
    void ClearSeenCopies() { m_setSeen.clear(); }
    int PassFilter() override;

private:
    int m_bFilter = 0;
    std::set<CText> m_setSeen;  // copies of the titles already shown
    std::unique_ptr<CDBViewOuter> m_pCopies;
};
