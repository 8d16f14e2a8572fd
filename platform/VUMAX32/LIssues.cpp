#include "VUMAX32/LIssues.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LPeriod.h"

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
        },
    };
    return def;
}

CLIssues::CLIssues() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLIssues::NewView() { return CopyViewSettings(*this, new CLIssues); }
