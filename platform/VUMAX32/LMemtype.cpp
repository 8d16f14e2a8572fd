#include "VUMAX32/LMemtype.h"

#include "QORDB32/Tables.h"

const STableDef& CLMemtype::Definition()
{
    static const STableDef def{
        "LMemtype",
        {
            {"CODE", 'C', 3},
            {"DESC", 'C', 30},
            {"PERIOD", 'N', 4},
            {"UNIT", 'C', 1},
            {"EXPIRY", 'D', 8},
        },
        {
            {"CODE"},  // 1: CLMemtype
        },
        {},
    };
    return def;
}

CLMemtype::CLMemtype() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLMemtype::NewView() { return CopyViewSettings(*this, new CLMemtype); }
