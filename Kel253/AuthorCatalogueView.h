// CAuthorCatalogueView: the author catalogue's heading views, authors in
// name order. With its filter on, an author's code is sought in the FILTER
// author-title link view, which then stands on the author's first link
// that passes the chain, or on no record; "AUTHORCATALOGUE" requires such a
// link, "AUTHORCATALOGUEALL" (require match off) lists every author of the
// range. During a run the dialog gives them the run's title index, which
// answers from the links and titles it read once instead.
#pragma once

#include "CatalogueChain.h"
#include "HeadingTitleIndex.h"

#include "VUMAX32/LAuthor.h"

class CAuthorCatalogueView : public CAuthorName, public ILinkFilter
{
public:
    void SetActive(int bOn) override { m_bActive = bOn; }
    virtual void SetRequireMatch(int bRequire) { m_bRequireMatch = bRequire; }
    void SetLinkView(CDBViewOuter* pLinkView) override { m_pLinkView = pLinkView; }
    // Not owned; null: the link view is sought.
    void SetTitleIndex(CHeadingTitleIndex* pIndex) { m_pIndex = pIndex; }
    int IsActive() const override { return m_bActive; }

    int PassFilter() override;
    // A new author view with the filter off and nothing set.
    CDBViewOuter* NewView() override;

private:
    int m_bActive = 0;
    int m_bRequireMatch = 1;
    CDBViewOuter* m_pLinkView = nullptr;
    CHeadingTitleIndex* m_pIndex = nullptr;
};
