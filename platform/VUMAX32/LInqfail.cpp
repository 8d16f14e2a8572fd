#include "VUMAX32/LInqfail.h"

const STableDef& CLInqfail::Definition()
{
    static const STableDef def{
        "LInqfail",
        {
            {"BRLK", 'C', 7},
            {"BORRCODE", 'C', 14},
            {"DATE", 'D', 8},
        },
        {},
        {},
    };
    return def;
}

CLInqfail::CLInqfail() : CDBViewOuter(Definition()) {}
