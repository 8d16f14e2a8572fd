/*
 * Decides issue by issue whether the keeping period has run out by the as-at date, and gives a
 * copy of the view the same filter, months and date.
 */
#include "ExpiredIssueView.h"

#include "QORDB32/Tables.h"

CExpiredIssueView::CExpiredIssueView()
{
    SetNumberOfIndices(1);
}

int CExpiredIssueView::PassFilter()
{
    if (IsAborting())
        return 0;
    // Without a keeping period an issue is kept for good.
    if (m_nMonths <= 0)
        return 0;
    // The months are tested before this switch, so a view without months lists nothing even with
    // the filter off.
    if (!m_bFilter)
        return 1;
    CDate dateKeptUntil = GetDate("FULLPDATE");
    dateKeptUntil.AddMonth(static_cast<int>(m_nMonths));
    // The last day still counts as kept: 10/01/2026 with two months gives 10/03/2026, which fails
    // for an as-at date of 10/03 and passes from 11/03.
    return dateKeptUntil < m_dateAsAt ? 1 : 0;
}

CDBViewOuter* CExpiredIssueView::NewView()
{
    auto* pView = new CExpiredIssueView;
    pView->m_bFilter = m_bFilter;
    pView->m_nMonths = m_nMonths;
    pView->m_dateAsAt = m_dateAsAt;
    return CopyViewSettings(*this, pView);
}
