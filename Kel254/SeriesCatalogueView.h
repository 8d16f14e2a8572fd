// CSeriesCatalogueView: the series catalogue's heading view
// ("SERIESCATALOGUE"), series in name order. With its filter on, a series
// passes when one of its series-title links passes the chain (the FILTER
// link view).
#pragma once

#include "CatalogueChain.h"

#include "VUMAX32/LSubhead.h"

class CSeriesCatalogueView : public CSeriesName, public ILinkFilter
{
public:
    void SetActive(int bOn) override { m_bActive = bOn; }
    void SetLinkView(CDBViewOuter* pLinkView) override { m_pLinkView = pLinkView; }
    int IsActive() const override { return m_bActive; }

    int PassFilter() override;
    // A new series view with the filter off and nothing set.
    CDBViewOuter* NewView() override;

private:
    int m_bActive = 0;
    CDBViewOuter* m_pLinkView = nullptr;
};
