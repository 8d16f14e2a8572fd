#include "MonthView.h"

#include "QORDB32/QorException.h"

#include <strings.h>

int CreateStatisticsTable(CTempView& table, const std::vector<CDBField>& aFields)
{
    // The engine throws where it cannot make or open a table; the dialog
    // wants a plain answer, to show its own text.
    try
    {
        if (!table.CreateTable(aFields))
            return 0;
        return table.MustUse(1, 1);
    }
    catch (const CException&)
    {
        return 0;
    }
    catch (CException* pEx)
    {
        pEx->Delete();
        return 0;
    }
}

CMonthView::CMonthView()
{
    SetNumberOfIndices(0);
    SetName("MONTH_250.D");
    SetViewIndex(0);
    SetLogFile(0);
}

int CMonthView::CreateAndIndex()
{
    return CreateStatisticsTable(*this, {CDBField("INDEX", 'N', 2, 0)});
}

const CMonthStatistic* CMonthView::CurrentMonth()
{
    if (!m_pMonths || RecNo() == -1)
        return nullptr;
    const long nIndex = CTempView::GetLong("INDEX");
    if (nIndex < 0 || nIndex >= m_pMonths->GetSize())
        return nullptr;
    return m_pMonths->GetAt(static_cast<int>(nIndex));
}

CText CMonthView::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "MONTHNAME") == 0)
    {
        const CMonthStatistic* pMonth = CurrentMonth();
        return pMonth ? pMonth->GetMonthName() : CText();
    }
    return CTempView::GetString(pszName, nTrim);
}

long CMonthView::GetLong(const char* pszName)
{
    // Only "YEAR" itself: the comparison takes its end in.
    if (pszName && strncasecmp(pszName, "YEAR", 5) == 0)
    {
        const CMonthStatistic* pMonth = CurrentMonth();
        return pMonth ? pMonth->GetYear() : 0;
    }
    return CTempView::GetLong(pszName);
}
