// CAutCatFilterView: author-title links by author code, as the chain's link
// filter (CatalogueChain.h): with the filter on, a link passes when its
// title passes the title view. "AUTCATFILTER" decides whether an author is
// printed, "AUTCATSOURCE" lists the titles of the author being printed.
#pragma once

#include "CatalogueChain.h"

#include "VUMAX32/LAutCat.h"

class CAutCatFilterView : public CLinkFilterView<CAutCatCode>
{
public:
    CDBViewOuter* NewView() override;
};
