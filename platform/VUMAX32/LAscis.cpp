/*
 * Declares a small two-field table that has no indexes and no links, so its views are built
 * without setting an order.
 */
#include "VUMAX32/LAscis.h"

#include "QORDB32/Tables.h"

const STableDef& CLAscis::Definition()
{
    static const STableDef def{
        "LAscis",
        {
            {"ASCISNO", 'C', 12},
            {"BRLK", 'C', 7},
        },
        {},
        {},
    };
    return def;
}

CLAscis::CLAscis() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLAscis::NewView() { return CopyViewSettings(*this, new CLAscis); }
