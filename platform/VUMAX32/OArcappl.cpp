#include "VUMAX32/OArcappl.h"

const STableDef& COArcappl::Definition()
{
    static const STableDef def{
        "OArcAppl",
        {
            {"AUTOPLUGIN", 'L', 1},
            {"FTPLASTIME", 'D', 8},
            {"FTPSITECHE", 'C', 80},
        },
        {},
        {},
    };
    return def;
}

COArcappl::COArcappl() : CDBViewOuter(Definition()) {}
