/*
 * Declares the table of archive application parameters and its view, which selects no order
 * because the table has no index.
 */
#include "VUMAX32/OArcappl.h"

#include "QORDB32/Tables.h"

const STableDef& COArcappl::Definition()
{
    static const STableDef def{
        "OArcAppl",
        {
            {"AUTOPLUGIN", 'L', 1},
            {"FTPLASTIME", 'D', 8},
            {"FTPSITECHE", 'C', 254},
        },
        {},
        {},
    };
    return def;
}

COArcappl::COArcappl() : CDBViewOuter(Definition()) {}

CDBViewOuter* COArcappl::NewView() { return CopyViewSettings(*this, new COArcappl); }
