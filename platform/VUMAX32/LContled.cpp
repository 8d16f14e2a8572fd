/*
 * Lays out dated amounts per borrower and starts each view on the one index, where DTOS gives
 * year-first text, so a borrower's entries sort by day.
 */
#include "VUMAX32/LContled.h"

#include "QORDB32/Tables.h"

const STableDef& CLContled::Definition()
{
    static const STableDef def{
        "LContled",
        {
            {"BORRCODE", 'C', 14},
            {"DATE", 'D', 8},
            {"DESC", 'C', 40},
            {"AMOUNT", 'N', 19, 2},
        },
        {
            {"BORRCODE+DTOS(DATE)"},  // 1: CLContled
        },
        {},
    };
    return def;
}

CLContled::CLContled() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLContled::NewView() { return CopyViewSettings(*this, new CLContled); }
