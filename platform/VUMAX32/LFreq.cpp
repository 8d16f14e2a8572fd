/*
 * Pairs a one-letter unit with its name and sets each new view to the UNIT index, ready for a
 * lookup by that letter.
 */
#include "VUMAX32/LFreq.h"

#include "QORDB32/Tables.h"

const STableDef& CLFreq::Definition()
{
    static const STableDef def{
        "LFreq",
        {
            {"UNIT", 'C', 1},
            {"DESC", 'C', 20},
        },
        {
            {"UNIT"},  // 1: CLFreq
        },
        {},
    };
    return def;
}

CLFreq::CLFreq() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLFreq::NewView() { return CopyViewSettings(*this, new CLFreq); }
