#include "VUMAX32/ALock.h"

#include "QORDB32/Tables.h"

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

CDBViewOuter* CALock::NewView() { return CopyViewSettings(*this, new CALock); }
