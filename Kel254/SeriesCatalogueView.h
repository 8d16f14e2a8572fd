// CSeriesCatalogueView: the series catalogue's heading view
// ("SERIESCATALOGUE"), series in name order. With its filter on, a series
// passes when one of its series-title links passes the chain (the FILTER
// link view). During a run the dialog gives it the run's title index,
// which answers from the links and titles it read once instead.
#pragma once

#include "CatalogueChain.h"
#include "HeadingTitleIndex.h"

#include "VUMAX32/LSubhead.h"

class CSeriesCatalogueView : public CSeriesName, public ILinkFilter
{
public:
    void SetActive(int bOn) override { m_bActive = bOn; }
    void SetLinkView(CDBViewOuter* pLinkView) override { m_pLinkView = pLinkView; }
    // Not owned; null: the link view is sought.
    void SetTitleIndex(CHeadingTitleIndex* pIndex) { m_pIndex = pIndex; }
    int IsActive() const override { return m_bActive; }

    int PassFilter() override;
    // A new series view with the filter off and nothing set.
    CDBViewOuter* NewView() override;

private:
    int m_bActive = 0;
    CDBViewOuter* m_pLinkView = nullptr;
    CHeadingTitleIndex* m_pIndex = nullptr;
};
