/*
 * Describes the LLocatn table once for its views and puts each new view on the table's single
 * index, LOCATION.
 */
#include "VUMAX32/LLocatn.h"

#include "QORDB32/Tables.h"

const STableDef& CLLocatn::Definition()
{
    static const STableDef def{
        "LLocatn",
        {
            {"LOCATION", 'C', 3},
            {"DESC", 'C', 40},
        },
        {
            {"LOCATION"},  // 1: CLLocatn
        },
        {},
    };
    return def;
}

CLLocatn::CLLocatn() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLLocatn::NewView() { return CopyViewSettings(*this, new CLLocatn); }
