/*
 * Declares the loan categories, keyed by a one-character code, and answers one name that is not a
 * field by joining two that are.
 */
#include "QORDB32/LType.h"

#include "QORDB32/Tables.h"

#include <strings.h>

const STableDef& CLType::Definition()
{
    static const STableDef def{
        "LType",
        {
            {"LOANTYPE", 'C', 1},
            {"DESC", 'C', 30},
            {"LIMITCAT", 'C', 1},
            {"CFRC", 'C', 6},
            {"PARTDAY", 'L', 1},
            {"BOOKHIRE", 'L', 1},
            {"ADVBOOK", 'L', 1},
            {"FICTION", 'L', 1},
        },
        {
            {"LOANTYPE"},  // 1: CLType
        },
        {},
    };
    return def;
}

CLType::CLType() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLType::NewView() { return CopyViewSettings(*this, new CLType); }

CText CLType::GetString(const char* pszName, int nTrim)
{
    // Code A with the description Book gives "A Book". nTrim has no effect on this name, and a
    // null name goes on to the base class.
    if (pszName && strcasecmp(pszName, "LOANTYPE_DESC") == 0)
        return CDBViewOuter::GetString("LOANTYPE") + " " + CDBViewOuter::GetString("DESC");
    return CDBViewOuter::GetString(pszName, nTrim);
}
