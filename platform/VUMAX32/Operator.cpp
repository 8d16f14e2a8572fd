#include "VUMAX32/Operator.h"

#include <strings.h>

const STableDef& COperator::Definition()
{
    static const STableDef def{
        "Operator",
        {
            {"INIT", 'C', 4},
            {"NAME", 'C', 40},
        },
        {},
        {},
    };
    return def;
}

COperator::COperator() : CDBViewOuter(Definition()) {}

CText COperator::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "USERDESC") == 0)
        return CDBViewOuter::GetString("INIT") + "  " + CDBViewOuter::GetString("NAME");
    return CDBViewOuter::GetString(pszName, nTrim);
}
