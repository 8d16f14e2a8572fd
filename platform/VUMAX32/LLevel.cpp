#include "VUMAX32/LLevel.h"

const STableDef& CLLevel::Definition()
{
    static const STableDef def{
        "LLevel",
        {
            {"CODE", 'C', 2},
            {"DESC", 'C', 30},
            {"ORDER", 'N', 4},
        },
        {
            {"CODE"},  // 1: CLevelCode
        },
        {},
    };
    return def;
}

CLLevel::CLLevel() : CDBViewOuter(Definition()) {}

CLevelCode::CLevelCode() { SetOrderTo(1); }
