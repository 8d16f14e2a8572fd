/*
 * Declares a table of eleven six-character fields, with neither index nor link, and makes views of
 * it.
 */
#include "QORDB32/L5Appl.h"

#include "QORDB32/Tables.h"

const STableDef& CL5Appl::Definition()
{
    // Built at the first call and once only, even when two threads make that call together.
    static const STableDef def{
        "L5Appl",
        {
            {"LAWNAME1", 'C', 6},
            {"LAWNAME2", 'C', 6},
            {"LAWNAME3", 'C', 6},
            {"LAWNAME4", 'C', 6},
            {"LAWNAME5", 'C', 6},
            {"LAWNAME6", 'C', 6},
            {"LAWNAME7", 'C', 6},
            {"LAWNAME8", 'C', 6},
            {"LAWNAME9", 'C', 6},
            {"LAWNAME10", 'C', 6},
            {"LAWNAME11", 'C', 6},
        },
        {},
        {},
    };
    return def;
}

CL5Appl::CL5Appl() : CDBViewOuter(Definition()) {}

CDBViewOuter* CL5Appl::NewView() { return CopyViewSettings(*this, new CL5Appl); }
