/*
 * Describes the LMarc table, which has neither indexes nor links, so its constructor selects no
 * order.
 */
#include "VUMAX32/LMarc.h"

#include "QORDB32/Tables.h"

const STableDef& CLMarc::Definition()
{
    static const STableDef def{
        "LMarc",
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

CLMarc::CLMarc() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLMarc::NewView() { return CopyViewSettings(*this, new CLMarc); }
