#include "VUMAX32/LAscis.h"

const STableDef& CLAscis::Definition()
{
    static const STableDef def{
        "LAscis",
        {
            {"ASCISNO", 'C', 12},
            {"BRLK", 'C', 7},
        },
        {},
        {},
    };
    return def;
}

CLAscis::CLAscis() : CDBViewOuter(Definition()) {}
