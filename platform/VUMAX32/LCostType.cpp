/*
 * Describes a one-column table in which the cost type's text is itself the key, and puts each new
 * view in that order.
 */
#include "VUMAX32/LCostType.h"

#include "QORDB32/Tables.h"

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

CDBViewOuter* CLCostType::NewView() { return CopyViewSettings(*this, new CLCostType); }
