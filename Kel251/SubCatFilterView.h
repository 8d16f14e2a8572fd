// CSubCatFilterView: subject-title links by subject code, as the chain's
// link filter (CatalogueChain.h): with the filter on, a link passes when
// its title passes the title view. Two of them: "SUBCATFILTER PHYSICAL"
// decides whether a subject is printed, "SUBCATSOURCE PHYSICAL" lists the
// titles of the subject being printed.
#pragma once

#include "CatalogueChain.h"

#include "VUMAX32/LSubCat.h"

class CSubCatFilterView : public CLinkFilterView<CSubCatCode>
{
public:
    // A new link view with the filter off and nothing set.
    CDBViewOuter* NewView() override;
};
