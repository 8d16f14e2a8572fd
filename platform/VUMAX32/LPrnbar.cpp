/*
 * Declares a table of one 14-character BARCODE field, without index or link; its constructor
 * selects no order.
 */
#include "VUMAX32/LPrnbar.h"

#include "QORDB32/Tables.h"

const STableDef& CLPrnbar::Definition()
{
    static const STableDef def{
        "LPrnbar",
        {
            {"BARCODE", 'C', 14},
        },
        {},
        {},
    };
    return def;
}

CLPrnbar::CLPrnbar() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLPrnbar::NewView() { return CopyViewSettings(*this, new CLPrnbar); }
