#include "VUMAX32/LDept.h"

const STableDef& CLDept::Definition()
{
    static const STableDef def{
        "LDept",
        {
            {"DEPCODE", 'C', 3},
            {"DESC", 'C', 40},
        },
        {
            {"DEPCODE"},  // 1: CLDept
        },
        {},
    };
    return def;
}

CLDept::CLDept() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}
