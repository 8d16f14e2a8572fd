/*
 * Declares the operator table and a view that adds one computed name, USERDESC, to the stored
 * fields.
 */
#include "VUMAX32/Operator.h"

#include "QORDB32/Tables.h"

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

CDBViewOuter* COperator::NewView() { return CopyViewSettings(*this, new COperator); }

CText COperator::GetString(const char* pszName, int nTrim)
{
    // INIT AB and NAME Desk give "AB  Desk"; nTrim is not used here. Other names, and null, go to
    // the base class.
    if (pszName && strcasecmp(pszName, "USERDESC") == 0)
        return CDBViewOuter::GetString("INIT") + "  " + CDBViewOuter::GetString("NAME");
    return CDBViewOuter::GetString(pszName, nTrim);
}
