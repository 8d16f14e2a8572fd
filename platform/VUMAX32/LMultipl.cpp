#include "VUMAX32/LMultipl.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LBibres.h"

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

CDBViewOuter* CLMultipl::NewView() { return CopyViewSettings(*this, new CLMultipl); }

CMulOwner::CMulOwner() { SetOrderTo(1); }

CDBViewOuter* CMulOwner::NewView() { return CopyViewSettings(*this, new CMulOwner); }

CMulOwned::CMulOwned() { SetOrderTo(2); }

CDBViewOuter* CMulOwned::NewView() { return CopyViewSettings(*this, new CMulOwned); }
