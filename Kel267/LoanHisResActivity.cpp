// The loan history seen through the loan activity report's date range.
#include "LoanHisResActivity.h"

#include "QORDB32/Tables.h"

CLoanHisResActivity::CLoanHisResActivity()
{
    m_dateFrom.Import(-1);
    m_dateTo.Import(-1);
}

void CLoanHisResActivity::SetFilter(int bOn)
{
    m_bFilter = bOn && (!m_dateFrom.IsEmpty() || !m_dateTo.IsEmpty()) ? bOn : 0;
}

void CLoanHisResActivity::SetDateRange(const CDate& from, const CDate& to)
{
    m_dateFrom = from;
    m_dateTo = to;
}

int CLoanHisResActivity::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bFilter)
        return 1;
    if (RecNo() <= 0)
        return 0;
    return DatesPass(!GetDate("ACTUAL").IsEmpty()) ? 1 : 0;
}

bool CLoanHisResActivity::DatesPass(bool bReturned)
{
    if (!m_bFilter)
        return true;
    const CDate date = GetDate(bReturned ? "SENT" : "RENEWDATE");
    if (date.IsEmpty())
        return false;
    // The engine's empty date sorts before every date: an empty bound is
    // tested as an open end, not compared.
    if (!m_dateFrom.IsEmpty() && date < m_dateFrom)
        return false;
    return m_dateTo.IsEmpty() || date <= m_dateTo;
}

CDBViewOuter* CLoanHisResActivity::NewView()
{
    return CopyViewSettings(*this, new CLoanHisResActivity);
}
