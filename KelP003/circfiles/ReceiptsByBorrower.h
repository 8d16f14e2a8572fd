// CReceiptsByBorrower: the fine receipt dialog's receipts in borrower
// order. The dialog restricts it to one borrower by key prefix; the view
// itself keeps an optional range of days, both ends included.
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LReceipt.h"

class CReceiptsByBorrower : public CReceiptBorr
{
public:
    // Sets the range and whether it applies, together.
    void SetDateRange(const CDate& dateFrom, const CDate& dateTo, bool bOn);
    bool IsDateRangeOn() const { return m_bOn; }

    int PassFilter() override;
    CDBViewOuter* NewView() override;

private:
    CDate m_dateFrom;
    CDate m_dateTo;
    bool m_bOn = false;
};
