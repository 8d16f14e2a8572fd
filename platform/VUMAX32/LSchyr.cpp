/*
 * Declares the LSchyr table and puts its views on the CODE index; NEXT has the two-character width
 * of CODE and can hold another row's code.
 */
#include "VUMAX32/LSchyr.h"

#include "QORDB32/Tables.h"

const STableDef& CLSchyr::Definition()
{
    static const STableDef def{
        "LSchyr",
        {
            {"CODE", 'C', 2},
            {"DESC", 'C', 30},
            {"NEXT", 'C', 2},
        },
        {
            {"CODE"},  // 1: CLSchyr
        },
        {},
    };
    return def;
}

CLSchyr::CLSchyr() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLSchyr::NewView() { return CopyViewSettings(*this, new CLSchyr); }
