/*
 * Describes a table with neither indexes nor links, which is why the constructor sets no order.
 */
#include "VUMAX32/LDoc.h"

#include "QORDB32/Tables.h"

const STableDef& CLDoc::Definition()
{
    static const STableDef def{
        "LDoc",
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

CLDoc::CLDoc() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLDoc::NewView() { return CopyViewSettings(*this, new CLDoc); }
