// CMonthStatisticView: the statistics table of the monthly loan statistics,
// "LMTHSTAT.D" in the process's temporary folder: one record per
// classification row, whose INDEX (N 5) is the row's position in the rows
// of the month the view is set to (row i is the same classification in
// every month). The layouts loop over it as "CLASSIFICATION" within a month
// and read the row through it:
//   DEWCLASS (GetString)  the classification text
//   COUNT                 the month's total, all kinds, all days
//   COUNTT, COUNTE, COUNTO the month's total of that kind
//   COUNT15               day 15, all kinds
//   COUNTE15              day 15, kind E
// The counts are GetLong answers only (print them with N); a day outside 1
// to 31 counts 0.
#pragma once

#include "MonthStatisticClassif.h"
#include "SortedObArray.h"

#include "VUMAX32/TempView.h"

class CMonthStatisticView : public CTempView
{
public:
    CMonthStatisticView();

    // Creates the empty table and opens it. Nonzero on success; 0, never an
    // exception, when it cannot be made.
    virtual int CreateAndIndex();
    // The rows of the month the records point into; not owned.
    void SetRows(const CSortedObArray<CMonthStatisticClassif>* pRows) { m_pRows = pRows; }

    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;

private:
    // The row of the current record; null when there is none.
    const CMonthStatisticClassif* CurrentRow();

    const CSortedObArray<CMonthStatisticClassif>* m_pRows = nullptr;
};
