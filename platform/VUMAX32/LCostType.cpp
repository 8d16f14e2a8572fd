#include "VUMAX32/LCostType.h"

const STableDef& CLCostType::Definition()
{
    static const STableDef def{
        "LCostType",
        {
            {"COSTTYPE", 'C', 25},
        },
        {
            {"COSTTYPE"},  // 1: CLCostType
        },
        {},
    };
    return def;
}

CLCostType::CLCostType() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}
