/*
 * Describes the LOrder table and its views. The base view selects no index; COrderSupcode takes
 * the only one, in which the orders of one supplier stand together by number.
 */
#include "VUMAX32/LOrder.h"

#include "QORDB32/Tables.h"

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

CDBViewOuter* CLOrder::NewView() { return CopyViewSettings(*this, new CLOrder); }

COrderSupcode::COrderSupcode() { SetOrderTo(1); }

CDBViewOuter* COrderSupcode::NewView() { return CopyViewSettings(*this, new COrderSupcode); }
