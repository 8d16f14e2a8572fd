#include "VUMAX32/ALock.h"

const STableDef& CALock::Definition()
{
    static const STableDef def{
        "ALock",
        {
            {"LOCKED", 'L', 1},
        },
        {},
        {},
    };
    return def;
}

CALock::CALock() : CDBViewOuter(Definition()) {}
