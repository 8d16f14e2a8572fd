/*
 * Declares the holiday table, ordered by borrower and then by first day away, and answers a
 * computed period beside the stored columns.
 */
#include "VUMAX32/LBorrhol.h"

#include "QORDB32/Date.h"
#include "QORDB32/Tables.h"

#include <strings.h>

const STableDef& CLBorrhol::Definition()
{
    static const STableDef def{
        "LBorrhol",
        {
            {"BORRCODE", 'C', 14},
            {"START", 'D', 8},
            {"END", 'D', 8},
        },
        {
            {"BORRCODE+DTOS(START)"},  // 1: CLBorrhol
        },
        {},
    };
    return def;
}

CLBorrhol::CLBorrhol() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLBorrhol::NewView() { return CopyViewSettings(*this, new CLBorrhol); }

CText CLBorrhol::GetString(const char* pszName, int nTrim)
{
    // Matched in any case; the two days come back joined by a tab, whatever nTrim says.
    if (pszName && strcasecmp(pszName, "START_END") == 0)
        return GetDate("START").Export(-2) + "\t" + GetDate("END").Export(-2);
    return CDBViewOuter::GetString(pszName, nTrim);
}
