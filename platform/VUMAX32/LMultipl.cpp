#include "VUMAX32/LMultipl.h"

#include "VUMAX32/LBibres.h"
#include "VUMAX32/LinkView.h"

const STableDef& CLMultipl::Definition()
{
    static const STableDef def{
        "LMultipl",
        {
            {"OWNER", 'C', 7},
            {"OWNED", 'C', 7},
        },
        {
            {"OWNER+OWNED"},  // 1: CMulOwner
            {"OWNED+OWNER"},  // 2: CMulOwned
        },
        {
            {"OwnedBRLK", "OWNED", &NewLinkView<CResBRLK>},
        },
    };
    return def;
}

CLMultipl::CLMultipl() : CDBViewOuter(Definition()) {}

CMulOwner::CMulOwner() { SetOrderTo(1); }

CMulOwned::CMulOwned() { SetOrderTo(2); }
