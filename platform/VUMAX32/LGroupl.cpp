#include "VUMAX32/LGroupl.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LBaritem.h"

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

CDBViewOuter* CLGroupl::NewView() { return CopyViewSettings(*this, new CLGroupl); }

CGrOwned::CGrOwned() { SetOrderTo(1); }

CDBViewOuter* CGrOwned::NewView() { return CopyViewSettings(*this, new CGrOwned); }

CGrOwning::CGrOwning() { SetOrderTo(2); }

CDBViewOuter* CGrOwning::NewView() { return CopyViewSettings(*this, new CGrOwning); }
