/*
 * Declares the booking invoices table, whose single index is by invoice number.
 */
#include "VUMAX32/LAdvinv.h"

#include "QORDB32/Tables.h"

const STableDef& CLAdvinv::Definition()
{
    static const STableDef def{
        "LAdvinv",
        {
            {"INVNUM", 'C', 10},
            {"BORRCODE", 'C', 14},
            {"DATE", 'D', 8},
            {"AMOUNT", 'N', 19, 2},
        },
        {
            {"INVNUM"},  // 1: CLAdvinv
        },
        {},
    };
    return def;
}

CLAdvinv::CLAdvinv() : CDBViewOuter(Definition())
{
    // With just one index, the base view selects it itself and needs no derived view.
    SetOrderTo(1);
}

CDBViewOuter* CLAdvinv::NewView() { return CopyViewSettings(*this, new CLAdvinv); }
