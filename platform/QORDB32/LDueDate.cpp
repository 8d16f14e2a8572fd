#include "QORDB32/LDueDate.h"

#include "QORDB32/LType.h"
#include "QORDB32/Tables.h"

#include <strings.h>

const STableDef& CLDueDate::Definition()
{
    static const STableDef def{
        "LDuedate",
        {
            {"BORRCAT", 'C', 1},
            {"LOANTYPE", 'C', 1},
            {"PERIODDAYS", 'N', 4},
            {"UNIT", 'C', 1},
            {"DUEDATE", 'D', 8},
            {"PERIODDAYS_FROM_TODAY", 'N', 4},
            {"FINECODE", 'C', 1},
        },
        {
            {"BORRCAT+LOANTYPE"},  // 1: CLDueDate
        },
        {
            {"LType", "LOANTYPE", &NewLinkView<CLType>},
        },
    };
    return def;
}

CLDueDate::CLDueDate() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLDueDate::NewView() { return CopyViewSettings(*this, new CLDueDate); }

CText CLDueDate::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "LOANTYPE_DESC") == 0)
        return CDBViewOuter::GetString("LOANTYPE") + " " + CDBViewOuter::GetString("LType->DESC");
    return CDBViewOuter::GetString(pszName, nTrim);
}
