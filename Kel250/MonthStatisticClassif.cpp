/*
 * Counts events per day of the month in three arrays, T, E and O, chosen by the first character of
 * a copy's barcode. Count takes the day from a date and passes it to CountDay, while GetCount and
 * GetTotal read the same arrays back.
 */
#include "MonthStatisticClassif.h"

#include "QORDB32/Date.h"

#include <numeric>

CMonthStatisticClassif::CMonthStatisticClassif(const char* pszClassification)
    : m_strClassification(pszClassification)
{
}

CMonthStatisticClassif::~CMonthStatisticClassif() = default;

void CMonthStatisticClassif::SetClassification(const char* pszClassification)
{
    m_strClassification = pszClassification;
}

CMonthStatisticClassif::CDays& CMonthStatisticClassif::Counters(const char* pszKind)
{
    // The cast is legitimate because this overload runs on a non-const object; it keeps the choice
    // of array in one place.
    return const_cast<CDays&>(static_cast<const CMonthStatisticClassif*>(this)->Counters(pszKind));
}

const CMonthStatisticClassif::CDays& CMonthStatisticClassif::Counters(const char* pszKind) const
{
    // Case matters: "T12" counts as T, but "t12", an empty text and null all go to O.
    switch (pszKind ? pszKind[0] : '\0')
    {
    case 'T':
        return m_aT;
    case 'E':
        return m_aE;
    default:
        return m_aO;
    }
}

int CMonthStatisticClassif::GetCount(int nDay, const char* pszKind) const
{
    if (nDay < 1 || nDay > kDays)
        return 0;
    const size_t i = static_cast<size_t>(nDay - 1);
    // Null means the sum of the three kinds here, so it must be caught before Counters, which
    // would answer with O alone.
    if (!pszKind)
        return m_aT[i] + m_aE[i] + m_aO[i];
    return Counters(pszKind)[i];
}

int CMonthStatisticClassif::GetTotal(const char* pszKind) const
{
    if (!pszKind)
        return GetTotal("T") + GetTotal("E") + GetTotal("O");
    const CDays& days = Counters(pszKind);
    return std::accumulate(days.begin(), days.end(), 0);
}

int CMonthStatisticClassif::Compare(const CMonthStatisticClassif& other) const
{
    if (m_strClassification == other.m_strClassification)
        return 0;
    return m_strClassification < other.m_strClassification ? -1 : 1;
}

void CMonthStatisticClassif::Count(const CDate& date, const char* pszCopyBarcode)
{
    if (date.IsEmpty())
        return;
    // Trimmed first, because a leading blank would otherwise decide the kind. Month and year of
    // the date are ignored, so the caller must pick the right month's row.
    const CText strBarcode = CText(pszCopyBarcode).AllTrim();
    // An empty barcode gives "" and so kind O.
    CountDay(date.GetDay(), strBarcode.c_str());
}

void CMonthStatisticClassif::CountDay(int nDay, const char* pszKind)
{
    if (nDay < 1 || nDay > kDays)
        return;
    ++Counters(pszKind)[static_cast<size_t>(nDay - 1)];
}

void CMonthStatisticClassif::Reset()
{
    m_aT.fill(0);
    m_aE.fill(0);
    m_aO.fill(0);
}
