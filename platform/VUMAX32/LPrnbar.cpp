#include "VUMAX32/LPrnbar.h"

const STableDef& CLPrnbar::Definition()
{
    static const STableDef def{
        "LPrnbar",
        {
            {"BARCODE", 'C', 14},
        },
        {},
        {},
    };
    return def;
}

CLPrnbar::CLPrnbar() : CDBViewOuter(Definition()) {}
