// CExpiredIssueView: the issues (copies) of one periodical's title record,
// "EXPIREDISSUES" of the expired issues report. With the filter on it lets
// through only the issues whose publication date (FULLPDATE) plus the
// periodical's keeping period in months falls before the as-at date. The
// periodical view (ExpiredPeriodicalView.h) sets the title key prefix and
// the months for each periodical it passes.
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LBaritem.h"

class CExpiredIssueView : public CCopyBRLK
{
public:
    CExpiredIssueView();

    void SetFilter(bool bFilter) { m_bFilter = bFilter; }
    void SetMonths(long nMonths) { m_nMonths = nMonths; }
    void SetAsAtDate(const CDate& date) { m_dateAsAt = date; }
    [[nodiscard]] long GetMonths() const { return m_nMonths; }

    int PassFilter() override;
    CDBViewOuter* NewView() override;

private:
    bool m_bFilter = false;
    long m_nMonths = 0;
    CDate m_dateAsAt;
};
