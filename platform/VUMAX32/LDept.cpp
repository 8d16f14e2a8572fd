/*
 * Holds a three-character department code with its description, read in code order because the
 * constructor selects the table's one index.
 */
#include "VUMAX32/LDept.h"

#include "QORDB32/Tables.h"

const STableDef& CLDept::Definition()
{
    static const STableDef def{
        "LDept",
        {
            {"DEPCODE", 'C', 3},
            {"DESC", 'C', 40},
        },
        {
            {"DEPCODE"},  // 1: CLDept
        },
        {},
    };
    return def;
}

CLDept::CLDept() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLDept::NewView() { return CopyViewSettings(*this, new CLDept); }
