/*
 * Declares the LSubdis table and puts its views on the DISSCODE index; SPENT is a number with two
 * decimals.
 */
#include "VUMAX32/LSubdis.h"

#include "QORDB32/Tables.h"

const STableDef& CLSubdis::Definition()
{
    static const STableDef def{
        "LSubdis",
        {
            {"DISSCODE", 'C', 7},
            {"DESC", 'C', 40},
            {"SPENT", 'N', 19, 2},
        },
        {
            {"DISSCODE"},  // 1: CLSubdis
        },
        {},
    };
    return def;
}

CLSubdis::CLSubdis() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLSubdis::NewView() { return CopyViewSettings(*this, new CLSubdis); }
