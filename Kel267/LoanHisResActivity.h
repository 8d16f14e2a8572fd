// CLoanHisResActivity: the loan history by title and copy (CLoanHisRes) as
// the loan activity report sees it ("LOANHISRES"): with its filter on, only
// the records dated inside the loan-date range. A returned loan (ACTUAL set)
// is dated by SENT, a renewal record (ACTUAL empty) by RENEWDATE; a record
// without that date never passes. An empty bound is an open end. The copy
// view (CopyCallActivity.h) seeks and walks this view to count loans, so a
// record that fails here is never counted.
// Used on one thread at a time (the dialog's, then the report's).
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LLoanhis.h"

class CLoanHisResActivity : public CLoanHisRes
{
public:
    CLoanHisResActivity();

    // Stores bOn; kept on only when a date bound is set.
    virtual void SetFilter(int bOn);
    virtual void SetDateRange(const CDate& from, const CDate& to);

    // Nonzero when the current record lies in the range; none while the
    // report is being aborted.
    int PassFilter() override;
    // The filter's date test on the current record, told whether it is a
    // returned loan (ACTUAL set): a walk that reads ACTUAL anyway tests
    // with this, the view's filter off, rather than have the engine copy
    // every record for PassFilter to read ACTUAL again. True with the
    // filter off.
    bool DatesPass(bool bReturned);
    // A new history view of the same table settings, filter off, no range.
    CDBViewOuter* NewView() override;

    int GetFilter() const { return m_bFilter; }

private:
    int m_bFilter = 0;
    CDate m_dateFrom;
    CDate m_dateTo;
};
