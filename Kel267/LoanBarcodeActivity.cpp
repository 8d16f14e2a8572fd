// The current loans seen through the loan activity report's date range.
#include "LoanBarcodeActivity.h"

#include "QORDB32/Tables.h"

CLoanBarcodeActivity::CLoanBarcodeActivity()
{
    m_dateFrom.Import(-1);
    m_dateTo.Import(-1);
}

void CLoanBarcodeActivity::SetFilter(int bOn)
{
    m_bFilter = bOn && (!m_dateFrom.IsEmpty() || !m_dateTo.IsEmpty()) ? bOn : 0;
}

void CLoanBarcodeActivity::SetDateRange(const CDate& from, const CDate& to)
{
    m_dateFrom = from;
    m_dateTo = to;
}

int CLoanBarcodeActivity::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bFilter || (m_dateFrom.IsEmpty() && m_dateTo.IsEmpty()) || RecNo() <= 0)
        return 1;
    const CDate lent = GetDate("LENT");
    if (lent.IsEmpty())
        return 0;
    // An empty bound is an open end (the engine's empty date sorts first).
    if (!m_dateFrom.IsEmpty() && lent < m_dateFrom)
        return 0;
    if (!m_dateTo.IsEmpty() && lent > m_dateTo)
        return 0;
    return 1;
}

CDBViewOuter* CLoanBarcodeActivity::NewView()
{
    return CopyViewSettings(*this, new CLoanBarcodeActivity);
}
