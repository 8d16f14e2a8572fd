// CSourceJournalView: the bibliographic-journal records of one article
// source ("JOURNAL" of the sources report). With the filter on a journal
// passes only when the library holds an issue that carries one of its
// indexed articles: an article of the journal's title whose issue date
// names a held issue (a copy of the title at this school, by issue date).
#pragma once

#include "VUMAX32/LBibjnl.h"

#include <memory>

class CArticleBRLK;
class CIssueToday;

class CSourceJournalView : public CBibJnlCode
{
public:
    CSourceJournalView();
    ~CSourceJournalView() override;

    bool OpenArticleBRLK();
    bool OpenCopyBRLK();
    void SetFilter(bool bFilter) { m_bFilter = bFilter; }

    int PassFilter() override;
    CDBViewOuter* NewView() override;

private:
    bool m_bFilter = false;
    std::unique_ptr<CArticleBRLK> m_pArticles;
    std::unique_ptr<CIssueToday> m_pIssues;
};
