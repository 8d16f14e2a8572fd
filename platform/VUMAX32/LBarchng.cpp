#include "VUMAX32/LBarchng.h"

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
