/*
 * Answers field reads from rows in memory: a record stores only a position, which CurrentRow looks
 * up in the list last given to SetRows. Changing month thus means changing the list, not the
 * records; before SetRows, counts read 0 and the class is empty.
 */
#include "MonthStatisticView.h"

#include "MonthView.h"

#include <cctype>
#include <cstring>
#include <strings.h>

CMonthStatisticView::CMonthStatisticView()
{
    SetNumberOfIndices(0);
    SetName("LMTHSTAT.D");
    SetViewIndex(0);
    SetLogFile(0);
}

int CMonthStatisticView::CreateAndIndex()
{
    return CreateStatisticsTable(*this, {CDBField("INDEX", 'N', 5, 0)});
}

const CMonthStatisticClassif* CMonthStatisticView::CurrentRow()
{
    if (!m_pRows || RecNo() == -1)
        return nullptr;
    const long nIndex = CTempView::GetLong("INDEX");
    if (nIndex < 0 || nIndex >= m_pRows->GetSize())
        return nullptr;
    return m_pRows->GetAt(static_cast<int>(nIndex));
}

CText CMonthStatisticView::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "DEWCLASS") == 0)
    {
        const CMonthStatisticClassif* pRow = CurrentRow();
        return pRow ? pRow->GetClassification() : CText();
    }
    return CTempView::GetString(pszName, nTrim);
}

long CMonthStatisticView::GetLong(const char* pszName)
{
    if (!pszName || strncasecmp(pszName, "COUNT", 5) != 0)
        return CTempView::GetLong(pszName);
    const CMonthStatisticClassif* pRow = CurrentRow();
    if (!pRow)
        return 0;
    const size_t nLength = std::strlen(pszName);
    if (nLength == 5)
        return pRow->GetTotal();
    const char cKind = static_cast<char>(std::toupper(static_cast<unsigned char>(pszName[5])));
    // COUNT alone must have returned by now: strchr also matches the terminating null, so an empty
    // kind would pass as valid.
    const bool bKind = std::strchr("TOE", cKind) != nullptr;
    const char szKind[2] = {cKind, '\0'};
    if (nLength == 6 && bKind)
        return pRow->GetTotal(szKind);
    // COUNTE15 takes its day, 15, from offset 6; COUNT15 has a digit at offset 5, so bKind is
    // false and the day is read there.
    if (bKind)
        return pRow->GetCount(CText(pszName + 6).AsInt(), szKind);
    return pRow->GetCount(CText(pszName + 5).AsInt());
}
