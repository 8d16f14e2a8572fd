/*
 * Declares another table of dated descriptions per BRLK, with the same fields as LBibchng and
 * likewise without indexes or links.
 */
#include "VUMAX32/LBibhist.h"

#include "QORDB32/Tables.h"

const STableDef& CLBibhist::Definition()
{
    static const STableDef def{
        "LBibhist",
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

CLBibhist::CLBibhist() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLBibhist::NewView() { return CopyViewSettings(*this, new CLBibhist); }
