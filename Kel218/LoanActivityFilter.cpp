/*
 * Judges loan and history records against a date range. Set the dates before the switch: SetFilter
 * looks at them and stays off when they do not suffice. PassFilter then tests the record the view
 * stands on, while Admits applies the history rule to a record of another view.
 */
#include "LoanActivityFilter.h"

CLoanActivityFilter::CLoanActivityFilter() = default;

void CLoanActivityFilter::SetDateRange(const CDate& from, const CDate& to)
{
    m_dFrom = from;
    m_dTo = to;
}

void CLoanActivityFilter::SetFilter(int bOn)
{
    // One date is enough here: with only the end set, the loans up to that day pass.
    m_bFilter = bOn && !(m_dFrom.IsEmpty() && m_dTo.IsEmpty()) ? bOn : 0;
}

int CLoanActivityFilter::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bFilter || (m_dFrom.IsEmpty() && m_dTo.IsEmpty()) || RecNo() <= 0)
        return 1;
    const CDate dLent = GetDate("LENT");
    if (dLent.IsEmpty())
        return 0;
    // An unset bound does not restrict.
    return (m_dFrom.IsEmpty() || dLent >= m_dFrom) && (m_dTo.IsEmpty() || dLent <= m_dTo) ? 1 : 0;
}

CDBViewOuter* CLoanActivityFilter::NewView()
{
    // The copy starts switched off, without dates.
    auto* pNew = new CLoanActivityFilter;
    CopyViewSettingsTo(*pNew);
    pNew->m_bFilter = 0;
    return pNew;
}

CLoanHisActivityFilter::CLoanHisActivityFilter() = default;

void CLoanHisActivityFilter::SetDateRange(int bSet, const CDate& from, const CDate& to)
{
    m_dFrom = bSet ? from : CDate();
    m_dTo = bSet ? to : CDate();
}

void CLoanHisActivityFilter::SetFilter(int bOn)
{
    // Both dates are needed, because Admits compares with both ends and has no case for an unset
    // one.
    m_bFilter = bOn && !m_dFrom.IsEmpty() && !m_dTo.IsEmpty() ? bOn : 0;
}

int CLoanHisActivityFilter::PassFilter()
{
    if (IsAborting())
        return 0;
    return Admits(*this) ? 1 : 0;
}

bool CLoanHisActivityFilter::Admits(CDBViewOuter& record)
{
    // The kind is tested before the switch, so a filter that is off still refuses the other kind.
    if (!IsOwnKind(record.GetDate("ACTUAL")))
        return false;
    if (!m_bFilter || (m_dFrom.IsEmpty() && m_dTo.IsEmpty()))
        return true;
    const CDate date = record.GetDate(RangeField());
    if (date.IsEmpty())
        return false;
    return date >= m_dFrom && date <= m_dTo;
}

CDBViewOuter* CLoanHisActivityFilter::CopyInto(CLoanHisActivityFilter* pNew) const
{
    CopyViewSettingsTo(*pNew);
    pNew->m_bFilter = m_bFilter;
    pNew->m_dFrom = m_dFrom;
    pNew->m_dTo = m_dTo;
    return pNew;
}

CDBViewOuter* CLoanHisActivityFilter::NewView()
{
    return CopyInto(new CLoanHisActivityFilter);
}

CDBViewOuter* CLoanHisRenewalFilter::NewView()
{
    return CopyInto(new CLoanHisRenewalFilter);
}
