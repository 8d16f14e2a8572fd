/*
 * Stores templates by barcode, kind and finger. The base view picks no index, while CFPBorr
 * selects the combined one.
 */
#include "VUMAX32/LFP.h"

#include "QORDB32/Tables.h"

const STableDef& CLFP::Definition()
{
    // TEMPLATE is a memo column, unlike the fixed-width text beside it, and takes no part in the
    // key.
    static const STableDef def{
        "LFP",
        {
            {"BARCODE", 'C', 14},
            {"KIND", 'C', 1},
            {"FINGER", 'C', 1},
            {"HINT", 'C', 40},
            {"TEMPLATE", 'M', 10},
        },
        {
            {"BARCODE+KIND+FINGER"},  // 1: CFPBorr
        },
        {},
    };
    return def;
}

CLFP::CLFP() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLFP::NewView() { return CopyViewSettings(*this, new CLFP); }

CFPBorr::CFPBorr() { SetOrderTo(1); }

CDBViewOuter* CFPBorr::NewView() { return CopyViewSettings(*this, new CFPBorr); }
