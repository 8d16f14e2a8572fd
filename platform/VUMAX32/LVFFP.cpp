/*
 * Declares the fingerprint table and a view that reads it in key order.
 */
#include "VUMAX32/LVFFP.h"

#include "QORDB32/Tables.h"

const STableDef& CLVFFP::Definition()
{
    // BARCODE comes first in the key, so the fingers of one borrower stand together, told apart by
    // the last character.
    static const STableDef def{
        "LVFFP",
        {
            {"BARCODE", 'C', 14},
            {"FINGER", 'C', 1},
            {"HINT", 'C', 40},
            {"TEMPLATE", 'M', 10},
        },
        {
            {"BARCODE+FINGER"},  // 1: CVFFPBarcode
        },
        {},
    };
    return def;
}

CLVFFP::CLVFFP() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLVFFP::NewView() { return CopyViewSettings(*this, new CLVFFP); }

CVFFPBarcode::CVFFPBarcode() { SetOrderTo(1); }

CDBViewOuter* CVFFPBarcode::NewView() { return CopyViewSettings(*this, new CVFFPBarcode); }
