/*
 * Uses the same three columns as LDoc in a separate data file; with no index declared, there is no
 * order for the constructor to select.
 */
#include "VUMAX32/LEqmaint.h"

#include "QORDB32/Tables.h"

const STableDef& CLEqmaint::Definition()
{
    static const STableDef def{
        "LEqmaint",
        {
            {"BRLK", 'C', 7},
            {"DATE", 'D', 8},
            {"DESC", 'C', 80},
        },
        {},
        {},
    };
    return def;
}

CLEqmaint::CLEqmaint() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLEqmaint::NewView() { return CopyViewSettings(*this, new CLEqmaint); }
