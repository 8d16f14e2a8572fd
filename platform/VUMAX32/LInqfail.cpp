/*
 * Declares a plain log-like table with no index and no links, so the definition offers no key to
 * look records up by.
 */
#include "VUMAX32/LInqfail.h"

#include "QORDB32/Tables.h"

const STableDef& CLInqfail::Definition()
{
    static const STableDef def{
        "LInqfail",
        {
            {"BRLK", 'C', 7},
            {"BORRCODE", 'C', 14},
            {"DATE", 'D', 8},
            {"REASON", 'C', 40},
        },
        {},
        {},
    };
    return def;
}

CLInqfail::CLInqfail() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLInqfail::NewView() { return CopyViewSettings(*this, new CLInqfail); }
