/*
 * Declares the LRoll table and puts its views on the CODE index; NEXT is as wide as CODE, so it
 * can hold another row's code in full.
 */
#include "VUMAX32/LRoll.h"

#include "QORDB32/Tables.h"

const STableDef& CLRoll::Definition()
{
    static const STableDef def{
        "LRoll",
        {
            {"CODE", 'C', 3},
            {"DESC", 'C', 30},
            {"NEXT", 'C', 3},
        },
        {
            {"CODE"},  // 1: CLRoll
        },
        {},
    };
    return def;
}

CLRoll::CLRoll() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLRoll::NewView() { return CopyViewSettings(*this, new CLRoll); }
