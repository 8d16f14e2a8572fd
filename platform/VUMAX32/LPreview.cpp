/*
 * Declares the LPreview table of three fields; it has no index and no links, so the constructor
 * selects no order.
 */
#include "VUMAX32/LPreview.h"

#include "QORDB32/Tables.h"

const STableDef& CLPreview::Definition()
{
    static const STableDef def{
        "LPreview",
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

CLPreview::CLPreview() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLPreview::NewView() { return CopyViewSettings(*this, new CLPreview); }
