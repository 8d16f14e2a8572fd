/*
 * Describes the LOverpar table, keeps its views on the one index and joins days and message for
 * DAYS_MESSAGE. STR(DAYS,3) pads on the left, so "  7" sorts before " 14" as the numbers do.
 */
#include "VUMAX32/LOverpar.h"

#include "QORDB32/Tables.h"

#include <strings.h>

const STableDef& CLOverpar::Definition()
{
    static const STableDef def{
        "LOverpar",
        {
            {"DAYS", 'N', 3},
            {"MESSAGE", 'C', 120},
        },
        {
            {"STR(DAYS,3)"},  // 1: CLOverpar
        },
        {},
    };
    return def;
}

CLOverpar::CLOverpar() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLOverpar::NewView() { return CopyViewSettings(*this, new CLOverpar); }

CText CLOverpar::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "DAYS_MESSAGE") == 0)
        return CDBViewOuter::GetString("DAYS") + "\t" + CDBViewOuter::GetString("MESSAGE");
    return CDBViewOuter::GetString(pszName, nTrim);
}
