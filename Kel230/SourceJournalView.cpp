/*
 * Walks journal records and, with the filter on, passes a journal when one of its articles leads
 * to an issue found under the same title key and this school. PassFilter reads the title key of
 * the current record, walks that title's articles and looks each issue date up in the issue view.
 * Both helper views are opened on first need and kept for later records. SetFilter has to come
 * before the walk starts, since the flag is read afresh for each record.
 */
#include "SourceJournalView.h"

#include "QORDB32/Date.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LArticle.h"
#include "VUMAX32/LBaritem.h"

CSourceJournalView::CSourceJournalView() = default;

CSourceJournalView::~CSourceJournalView() = default;

bool CSourceJournalView::OpenArticleBRLK()
{
    // A failed open drops the view again, so a later call makes a new one and retries.
    if (!m_pArticles)
    {
        m_pArticles = std::make_unique<CArticleBRLK>();
        if (!m_pArticles->UseIfOpen(0, 1))
            m_pArticles.reset();
    }
    return m_pArticles != nullptr;
}

bool CSourceJournalView::OpenCopyBRLK()
{
    if (!m_pIssues)
    {
        m_pIssues = std::make_unique<CIssueToday>();
        if (!m_pIssues->UseIfOpen(0, 1))
            m_pIssues.reset();
    }
    return m_pIssues != nullptr;
}

int CSourceJournalView::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bFilter)
        return 1;
    const CText strBrlk = GetString("BRLK", 1);
    if (strBrlk.IsEmpty())
        return 0;
    if (!OpenArticleBRLK())
        return 0;
    // Held issues are keyed by title, school and issue date: only the
    // issue index finds an issue by its date.
    const CText strSchool = CQorControl::m_sParams.GetSchoolNum();
    bool bFound = false;
    m_pArticles->SetKeyPrefix(0, strBrlk.c_str());
    for (int bOn = m_pArticles->GoTop(); bOn && !bFound; bOn = m_pArticles->Skip(1))
    {
        if (!OpenCopyBRLK())
            continue;
        m_pIssues->SetKeyPrefix(0, strBrlk.c_str());
        m_pIssues->SetKeyPrefix(1, strSchool.c_str());
        // The key is built while the title and school prefixes are set, so they can be cleared
        // before the lookup uses it.
        const CText strKey = m_pIssues->Key(CIssueToday::IssueCode(m_pArticles->GetDate("FULLPDATE")).c_str());
        m_pIssues->ClearKeyPrefixes();
        bFound = HookView(m_pIssues.get(), strKey.c_str(), nullptr) != 0;
    }
    m_pArticles->ClearKeyPrefixes();
    return bFound ? 1 : 0;
}

CDBViewOuter* CSourceJournalView::NewView()
{
    auto* pView = new CSourceJournalView;
    // The helper views are not handed over: the new view opens its own when its filter first needs
    // them.
    pView->m_bFilter = m_bFilter;
    return CopyViewSettings(*this, pView);
}
