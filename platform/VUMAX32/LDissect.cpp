/*
 * Keeps seven-character codes with a description; a new view starts on index 1, the order that a
 * lookup by DISSCODE needs.
 */
#include "VUMAX32/LDissect.h"

#include "QORDB32/Tables.h"

const STableDef& CLDissect::Definition()
{
    static const STableDef def{
        "LDissect",
        {
            {"DISSCODE", 'C', 7},
            {"DESC", 'C', 40},
        },
        {
            {"DISSCODE"},  // 1: CLDissect
        },
        {},
    };
    return def;
}

CLDissect::CLDissect() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLDissect::NewView() { return CopyViewSettings(*this, new CLDissect); }
