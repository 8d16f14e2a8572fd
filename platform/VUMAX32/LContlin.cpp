/*
 * Declares a table with the same columns and key as LContled but a data file of its own, so a
 * layout change in one does not reach the other.
 */
#include "VUMAX32/LContlin.h"

#include "QORDB32/Tables.h"

const STableDef& CLContlin::Definition()
{
    static const STableDef def{
        "LContlin",
        {
            {"BORRCODE", 'C', 14},
            {"DATE", 'D', 8},
            {"DESC", 'C', 40},
            {"AMOUNT", 'N', 19, 2},
        },
        {
            {"BORRCODE+DTOS(DATE)"},  // 1: CLContlin
        },
        {},
    };
    return def;
}

CLContlin::CLContlin() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLContlin::NewView() { return CopyViewSettings(*this, new CLContlin); }
