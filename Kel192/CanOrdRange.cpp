#include "CanOrdRange.h"

#include "QORDB32/Tables.h"

int CCanOrdRange::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bFilter)
        return 1;
    const CDate ordered = GetDate("ORDERDATE");
    // The empty date sorts before every date, so it is tested for itself.
    if (ordered.IsEmpty())
        return 0;
    return m_dateFrom <= ordered && ordered <= m_dateTo ? 1 : 0;
}

void CCanOrdRange::SetDateRange(const CDate& from, const CDate& to)
{
    m_dateFrom = from;
    m_dateTo = to;
}

CDBViewOuter* CCanOrdRange::NewView()
{
    auto* pView = new CCanOrdRange;
    pView->m_bFilter = m_bFilter;
    pView->m_dateFrom = m_dateFrom;
    pView->m_dateTo = m_dateTo;
    return CopyViewSettings(*this, pView);
}
