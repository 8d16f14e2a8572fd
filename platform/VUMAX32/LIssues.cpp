/*
 * Stores periodical issues keyed by periodical and date, with links to the periodical and to the
 * subscription. GetString can also build a tabbed line for one issue from several fields.
 */
#include "VUMAX32/LIssues.h"

#include "QORDB32/Tables.h"
#include "QORDB32/Date.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPersub.h"

#include <cstdio>
#include <strings.h>

const STableDef& CLIssues::Definition()
{
    static const STableDef def{
        "LIssues",
        {
            {"PERCODE", 'C', 6},
            {"ISSUE", 'D', 8},
            {"DESC", 'C', 50},
            {"COPIES", 'N', 4},
            {"SUBNUMBER", 'N', 2},
            {"MISSING", 'L', 1},
        },
        {
            {"PERCODE+DTOS(ISSUE)"},  // 1: CLIssues
        },
        {
            {"PeriodCode", "PERCODE", &NewLinkView<CPeriodCode>},
            // The subscription.
            {"LPersub", "PERCODE+STR(SUBNUMBER,2)", &NewLinkView<CLPersub>},
        },
    };
    return def;
}

CLIssues::CLIssues() : CDBViewOuter(Definition())
{
    // No derived class picks an order for this table, so the base constructor does it.
    SetOrderTo(1);
}

CDBViewOuter* CLIssues::NewView() { return CopyViewSettings(*this, new CLIssues); }

CText CLIssues::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "ISSUE_DESC_SUB") == 0)
    {
        char szNumber[8];
        // Pads to two digits, so subscription 3 shows as "03".
        std::snprintf(szNumber, sizeof szNumber, "%02ld", GetLong("SUBNUMBER"));
        CText strLine = GetDate("ISSUE").Export(-2) + "\t" + szNumber + "\t" + CDBViewOuter::GetString("COPIES") + "\t" +
                        CDBViewOuter::GetString("DESC");
        // The fifth part exists only for a missed issue; other lines end with the description.
        if (GetBool("MISSING"))
            strLine += "\tMissed";
        return strLine;
    }
    return CDBViewOuter::GetString(pszName, nTrim);
}
