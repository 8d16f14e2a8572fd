/*
 * Declares a table of dated descriptions keyed to a title by BRLK. It has no index, so its views
 * set no order.
 */
#include "VUMAX32/LBarchng.h"

#include "QORDB32/Tables.h"

const STableDef& CLBarchng::Definition()
{
    static const STableDef def{
        "LBarchng",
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

CLBarchng::CLBarchng() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLBarchng::NewView() { return CopyViewSettings(*this, new CLBarchng); }
