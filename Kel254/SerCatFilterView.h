// CSerCatFilterView: series-title links by series code, as the chain's link
// filter (CatalogueChain.h): with the filter on, a link passes when its
// title passes the title view. "SERCATFILTER" decides whether a series is
// printed, "SERCATSOURCE" lists the titles of the series being printed.
// "ResBRLK->" names read the title view, which stands on the link's
// passing title.
#pragma once

#include "CatalogueChain.h"

#include "VUMAX32/LSubCat.h"

class CSerCatFilterView : public CLinkFilterView<CSerCatCode>
{
public:
    void SetLinkView(CDBViewOuter* pLinkView) override;
    CText GetString(const char* pszName, int nTrim = 1) override;
    CDBViewOuter* NewView() override;

private:
    CDBViewOuter* m_pTitleView = nullptr;
};
