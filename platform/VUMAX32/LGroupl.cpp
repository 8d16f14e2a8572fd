#include "VUMAX32/LGroupl.h"

#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LinkView.h"

const STableDef& CLGroupl::Definition()
{
    static const STableDef def{
        "LGROUPL",
        {
            {"OWNING", 'C', 14},
            {"OWNED", 'C', 14},
            {"STATUS", 'C', 1},
        },
        {
            {"OWNED+OWNING"},  // 1: CGrOwned
            {"OWNING+OWNED"},  // 2: CGrOwning
        },
        {
            {"OwningCopyBarcode", "OWNING", &NewLinkView<CCopyBarcode>},
            {"OwnedCopyBarcode", "OWNED", &NewLinkView<CCopyBarcode>},
        },
    };
    return def;
}

CLGroupl::CLGroupl() : CDBViewOuter(Definition()) {}

CGrOwned::CGrOwned() { SetOrderTo(1); }

CGrOwning::CGrOwning() { SetOrderTo(2); }
