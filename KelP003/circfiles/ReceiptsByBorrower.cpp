/*
 * Limits receipts to a range of days through PassFilter while the range is switched on, and passes
 * the range to each view NewView makes, so a copy filters as its source does.
 */
#include "circfiles/ReceiptsByBorrower.h"

#include "QORDB32/Tables.h"

void CReceiptsByBorrower::SetDateRange(const CDate& dateFrom, const CDate& dateTo, bool bOn)
{
    m_dateFrom = dateFrom;
    m_dateTo = dateTo;
    m_bOn = bOn;
}

int CReceiptsByBorrower::PassFilter()
{
    if (!m_bOn)
        return 1;
    const CDate date = GetDate("DATE");
    // Both ends pass. A range whose first day is later than its last passes nothing.
    return date >= m_dateFrom && date <= m_dateTo ? 1 : 0;
}

CDBViewOuter* CReceiptsByBorrower::NewView()
{
    auto* pView = new CReceiptsByBorrower;
    pView->SetDateRange(m_dateFrom, m_dateTo, m_bOn);
    return CopyViewSettings(*this, pView);
}
