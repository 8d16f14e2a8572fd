#include "VUMAX32/LVFFP.h"

const STableDef& CLVFFP::Definition()
{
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

CVFFPBarcode::CVFFPBarcode() { SetOrderTo(1); }
