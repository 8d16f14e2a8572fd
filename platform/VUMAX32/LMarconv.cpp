/*
 * Describes the LMarconv table once for its views and puts each new view on the TEXT index, its
 * only one.
 */
#include "VUMAX32/LMarconv.h"

#include "QORDB32/Tables.h"

const STableDef& CLMarconv::Definition()
{
    static const STableDef def{
        "LMarconv",
        {
            {"TEXT", 'C', 10},
            {"XLATE", 'C', 40},
        },
        {
            {"TEXT"},  // 1: CLMarconv
        },
        {},
    };
    return def;
}

CLMarconv::CLMarconv() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLMarconv::NewView() { return CopyViewSettings(*this, new CLMarconv); }
