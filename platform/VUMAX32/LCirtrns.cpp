#include "VUMAX32/LCirtrns.h"

const STableDef& CLCirtrns::Definition()
{
    static const STableDef def{
        "LCIRTRNS",
        {
            {"COMMAND", 'C', 7},
            {"BORRCODE", 'C', 14},
            {"BARCODE", 'C', 14},
            {"TYPE", 'C', 1},
        },
        {},
        {},
    };
    return def;
}

CLCirtrns::CLCirtrns() : CDBViewOuter(Definition()) {}
