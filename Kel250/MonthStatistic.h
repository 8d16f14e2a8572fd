// CMonthStatistic: one month of the monthly loan statistics: its month and
// year, the month's name, and its classification rows in ascending order of
// the classification text. The month owns its rows.
#pragma once

#include "MonthStatisticClassif.h"
#include "SortedObArray.h"

#include "QORDB32/Text.h"

#include <set>

class CMonthStatistic
{
public:
    CMonthStatistic() = default;
    CMonthStatistic(const char* pszMonthName, int nMonth, int nYear);
    virtual ~CMonthStatistic();

    // The rows "000", "100" ... "900", in that order.
    virtual void AddHundreds();
    // By year, then month: -1 when this month is earlier, 0, 1.
    virtual int Compare(const CMonthStatistic& other) const;
    // A new row with all counts 0 for a name the month lacks; its position
    // among the rows. 0 when the month has the name already.
    virtual int AddClassification(const char* pszName);
    // Every row deleted.
    virtual void Clear();

    int GetMonth() const { return m_nMonth; }
    void SetMonth(int nMonth) { m_nMonth = nMonth; }
    int GetYear() const { return m_nYear; }
    void SetYear(int nYear) { m_nYear = nYear; }
    CText GetMonthName() const { return m_strMonthName; }
    void SetMonthName(const char* pszName) { m_strMonthName = pszName; }
    CSortedObArray<CMonthStatisticClassif>& GetRows() { return m_aRows; }
    const CSortedObArray<CMonthStatisticClassif>& GetRows() const { return m_aRows; }

private:
    std::set<CText> m_setNames;  // the classifications the month has
    int m_nMonth = 0;            // 1 to 12
    CText m_strMonthName;
    int m_nYear = 0;
    CSortedObArray<CMonthStatisticClassif> m_aRows;
};
