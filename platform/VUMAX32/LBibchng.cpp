/*
 * Declares a table of dated descriptions for titles, found by BRLK. It lists no indexes or links,
 * so its views set no order.
 */
#include "VUMAX32/LBibchng.h"

#include "QORDB32/Tables.h"

const STableDef& CLBibchng::Definition()
{
    static const STableDef def{
        "LBibchng",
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

CLBibchng::CLBibchng() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLBibchng::NewView() { return CopyViewSettings(*this, new CLBibchng); }
