#include "VUMAX32/LOrder.h"

const STableDef& CLOrder::Definition()
{
    static const STableDef def{
        "LOrder",
        {
            {"SUPCODE", 'C', 6},
            {"ORDERNO", 'C', 20},
            {"DATE", 'D', 8},
        },
        {
            {"SUPCODE+ORDERNO"},  // 1: COrderSupcode
        },
        {},
    };
    return def;
}

CLOrder::CLOrder() : CDBViewOuter(Definition()) {}

COrderSupcode::COrderSupcode() { SetOrderTo(1); }
