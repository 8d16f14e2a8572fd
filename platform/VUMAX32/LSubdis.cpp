#include "VUMAX32/LSubdis.h"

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
