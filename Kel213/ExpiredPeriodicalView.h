// CExpiredPeriodicalView: the periodicals in title order,
// "EXPIREDPERIODICALS" of the expired issues report. With the filter on a
// periodical passes when it has at least one expired issue; passing leaves
// the issue view (ExpiredIssueView.h) restricted to that periodical and
// standing on its first expired issue, so that the layout's inner loop
// lists them. "BibJnlBRLK->MONTHS" reads the periodical's keeping period
// from its bibliographic-journal record (0 without one).
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LPeriod.h"

#include <memory>

class CBibJnlBRLK;
class CExpiredIssueView;

class CExpiredPeriodicalView : public CPeriodTitle
{
public:
    CExpiredPeriodicalView();
    ~CExpiredPeriodicalView() override;

    bool OpenBibJnlBRLK();
    void SetFilter(bool bFilter) { m_bFilter = bFilter; }
    void SetAsAtDate(const CDate& date) { m_dateAsAt = date; }
    void SetIssueView(CExpiredIssueView* pIssues) { m_pIssues = pIssues; }

    int PassFilter() override;
    long GetLong(const char* pszName) override;
    CDBViewOuter* NewView() override;

private:
    bool m_bFilter = false;
    CDate m_dateAsAt;
    CExpiredIssueView* m_pIssues = nullptr;  // not owned
    std::unique_ptr<CBibJnlBRLK> m_pBibJnl;
    long m_anPositions[2] = {-1, -1};
};
