#include "VUMAX32/LLocatn.h"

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
