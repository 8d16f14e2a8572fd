/*
 * Lists the amounts for each pair of FINETYPE and FINECODE and starts views on that pair. Both key
 * columns are one character wide, so type O with code A has the key OA; LFinevnt joins EVENTID and
 * FINECODE into the same form.
 */
#include "VUMAX32/LFineSch.h"

#include "QORDB32/Tables.h"

const STableDef& CLFineSch::Definition()
{
    static const STableDef def{
        "LFineSch",
        {
            {"FINETYPE", 'C', 1},
            {"FINECODE", 'C', 1},
            {"FORMULA", 'C', 40},
            {"FINELATE", 'N', 19, 2},
            {"FINEDAILY", 'N', 19, 2},
            {"FINEDAILY2", 'N', 19, 2},
            {"SWITCHDAYS", 'N', 4},
            {"REPLFEE", 'N', 19, 2},
            {"PERCNTCOST", 'N', 6, 2},
            {"FINEMIN", 'N', 19, 2},
        },
        {
            {"FINETYPE+FINECODE"},  // 1: CLFineSch
        },
        {},
    };
    return def;
}

CLFineSch::CLFineSch() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLFineSch::NewView() { return CopyViewSettings(*this, new CLFineSch); }
