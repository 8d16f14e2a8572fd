#include "VUMAX32/LCirtrns.h"

#include "QORDB32/Tables.h"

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

CDBViewOuter* CLCirtrns::NewView() { return CopyViewSettings(*this, new CLCirtrns); }
