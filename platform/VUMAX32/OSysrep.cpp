#include "VUMAX32/OSysrep.h"

const STableDef& COSysrep::Definition()
{
    static const STableDef def{
        "OSysrep",
        {
            {"LINE", 'C', 128},
        },
        {},
        {},
    };
    return def;
}

COSysrep::COSysrep() : CDBViewOuter(Definition()) {}
