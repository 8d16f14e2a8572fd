/*
 * Declares the table of borrowers' requests for titles. Its view selects the one index itself, so
 * the requests for a title stand together, ordered by borrower code.
 */
#include "VUMAX32/LBibreq.h"

#include "QORDB32/Tables.h"

const STableDef& CLBibreq::Definition()
{
    static const STableDef def{
        "LBibreq",
        {
            {"BORRCODE", 'C', 14},
            {"BRLK", 'C', 7},
            {"SOURCE", 'C', 1},
            {"DATE", 'D', 8},
        },
        {
            {"BRLK+BORRCODE"},  // 1: CLBibreq
        },
        {},
    };
    return def;
}

CLBibreq::CLBibreq() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLBibreq::NewView() { return CopyViewSettings(*this, new CLBibreq); }
