/*
 * Keeps one month's classification rows sorted in an array, with a set of their names beside it
 * that turns duplicates away. Months themselves compare by year, then month.
 */
#include "MonthStatistic.h"

#include <memory>

CMonthStatistic::CMonthStatistic(const char* pszMonthName, int nMonth, int nYear)
    : m_nMonth(nMonth), m_strMonthName(pszMonthName), m_nYear(nYear)
{
}

CMonthStatistic::~CMonthStatistic() = default;

void CMonthStatistic::AddHundreds()
{
    for (const char* pszName : {"000", "100", "200", "300", "400", "500", "600", "700", "800", "900"})
        AddClassification(pszName);
}

int CMonthStatistic::Compare(const CMonthStatistic& other) const
{
    if (m_nYear != other.m_nYear)
        return m_nYear < other.m_nYear ? -1 : 1;
    if (m_nMonth != other.m_nMonth)
        return m_nMonth < other.m_nMonth ? -1 : 1;
    return 0;
}

int CMonthStatistic::AddClassification(const char* pszName)
{
    // The 0 for a known name is also the position of a first row, so a caller cannot tell the two
    // apart.
    if (!m_setNames.insert(CText(pszName)).second)
        return 0;
    auto pRow = std::make_unique<CMonthStatisticClassif>(pszName);
    bool bPresent = false;
    return m_aRows.AddSorted(pRow, bPresent);
}

void CMonthStatistic::Clear()
{
    m_aRows.FreeAll();
    // Names left in the set would keep their rows from being added again.
    m_setNames.clear();
}
