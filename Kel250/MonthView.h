// CMonthView: the month table of the monthly loan statistics, "MONTH_250.D"
// in the process's temporary folder: one record per month of the period,
// whose INDEX (N 2) is the month's position in the dialog's month list. The
// layouts loop over it as "MONTHYEAR" and read the month through it:
// MONTHNAME (GetString) and YEAR (GetLong, so print it with N).
#pragma once

#include "MonthStatistic.h"
#include "SortedObArray.h"

#include "VUMAX32/TempView.h"

class CMonthView : public CTempView
{
public:
    CMonthView();

    // Creates the empty table and opens it. Nonzero on success; 0, never an
    // exception, when it cannot be made.
    virtual int CreateAndIndex();
    // The month list the records point into; not owned.
    void SetMonths(const CSortedObArray<CMonthStatistic>* pMonths) { m_pMonths = pMonths; }

    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;

private:
    // The month of the current record; null when there is none.
    const CMonthStatistic* CurrentMonth();

    const CSortedObArray<CMonthStatistic>* m_pMonths = nullptr;
};

// Creates table from aFields and opens it shared. Nonzero on success; 0,
// never an exception, when the engine cannot make or open it.
int CreateStatisticsTable(CTempView& table, const std::vector<CDBField>& aFields);
