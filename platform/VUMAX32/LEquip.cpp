/*
 * Gives one more data file the BRLK, DATE and DESC columns, again with no index to select and no
 * link to follow.
 */
#include "VUMAX32/LEquip.h"

#include "QORDB32/Tables.h"

const STableDef& CLEquip::Definition()
{
    static const STableDef def{
        "LEquip",
        {
            {"BRLK", 'C', 7},
            {"DATE", 'D', 8},
            {"DESC", 'C', 80},
        },
        {},
        {},
    };
    return def;
}

CLEquip::CLEquip() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLEquip::NewView() { return CopyViewSettings(*this, new CLEquip); }
