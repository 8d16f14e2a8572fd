#include "VUMAX32/LIssues.h"

#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LinkView.h"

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
