#include "VUMAX32/LDissect.h"

const STableDef& CLDissect::Definition()
{
    static const STableDef def{
        "LDissect",
        {
            {"DISSCODE", 'C', 7},
            {"DESC", 'C', 40},
        },
        {
            {"DISSCODE"},  // 1: CLDissect
        },
        {},
    };
    return def;
}

CLDissect::CLDissect() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}
