/*
 * Selects periodicals by looking through their issues. For each candidate PassFilter reads the
 * months through GetLong, which opens the journal view on first use, and then steers the shared
 * issue view to that title. The issue view must therefore be set before the filter is switched on,
 * and its position changes with each periodical tested.
 */
#include "ExpiredPeriodicalView.h"

#include "ExpiredIssueView.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LBibjnl.h"

namespace
{

constexpr const char* kBibJnlLink = "BibJnlBRLK->";

} // namespace

CExpiredPeriodicalView::CExpiredPeriodicalView() = default;

CExpiredPeriodicalView::~CExpiredPeriodicalView() = default;

// Opens the journal view once and keeps it. A failed open drops the object again, so the next call
// makes a new attempt.
bool CExpiredPeriodicalView::OpenBibJnlBRLK()
{
    if (!m_pBibJnl)
    {
        m_pBibJnl = std::make_unique<CBibJnlBRLK>();
        m_anPositions[0] = m_anPositions[1] = -1;
        m_pBibJnl->SetPath(GetPath());
        const int nMode = GetOpenMode();
        if (!m_pBibJnl->UseIfOpen(nMode < 0 ? 0 : nMode, 1))
            m_pBibJnl.reset();
    }
    return m_pBibJnl != nullptr;
}

int CExpiredPeriodicalView::PassFilter()
{
    if (IsAborting())
        return 0;
    const CText strBrlk = GetString("BRLK", 1);
    // A periodical without a title key is refused even with the filter off.
    if (strBrlk.IsEmpty())
        return 0;
    if (!m_bFilter)
        return 1;
    if (!m_pIssues)
        return 0;
    m_pIssues->SetAsAtDate(m_dateAsAt);
    m_pIssues->SetMonths(GetLong("BibJnlBRLK->MONTHS"));
    // Date, months and key prefix must be in place before GoTop, which applies the issue filter
    // and leaves the view on the first expired issue.
    m_pIssues->SetKeyPrefix(0, GetString("BRLK", 0).c_str());
    return m_pIssues->GoTop() ? 1 : 0;
}

long CExpiredPeriodicalView::GetLong(const char* pszName)
{
    const CText strName(pszName);
    const int nLink = strName.Find("->");
    if (nLink < 0)
        return CPeriodTitle::GetLong(pszName);
    // For "BibJnlBRLK->MONTHS" Find gives 10, so the first 12 characters are the link and the
    // rest, "MONTHS", is the field. An unknown link, a failed open or a missing record gives 0,
    // which the issue view takes as kept for good.
    if (strName.Left(nLink + 2) != kBibJnlLink)
        return 0;
    if (!OpenBibJnlBRLK())
        return 0;
    const CText strBrlk = GetString("BRLK", 1);
    if (!HookView(m_pBibJnl.get(), m_pBibJnl->Key(strBrlk.c_str()).c_str(), m_anPositions))
        return 0;
    return m_pBibJnl->GetLong(strName.Mid(nLink + 2).c_str());
}

CDBViewOuter* CExpiredPeriodicalView::NewView()
{
    auto* pView = new CExpiredPeriodicalView;
    pView->m_bFilter = m_bFilter;
    pView->m_dateAsAt = m_dateAsAt;
    // The copy steers the same issue view as the original, but opens a journal view of its own
    // when it needs one.
    pView->m_pIssues = m_pIssues;
    return CopyViewSettings(*this, pView);
}
