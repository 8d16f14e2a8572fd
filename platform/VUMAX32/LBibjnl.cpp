#include "VUMAX32/LBibjnl.h"

const STableDef& CLBibjnl::Definition()
{
    static const STableDef def{
        "LBibjnl",
        {
            {"SOURCE", 'C', 1},
            {"BRLK", 'C', 7},
            {"MONTHS", 'N', 3},
        },
        {
            {"BRLK"},  // 1: CBibJnlBRLK
            {"SOURCE+BRLK"},  // 2: CBibJnlCode
        },
        {},
    };
    return def;
}

CLBibjnl::CLBibjnl() : CDBViewOuter(Definition()) {}

CBibJnlBRLK::CBibJnlBRLK() { SetOrderTo(1); }

CBibJnlCode::CBibJnlCode() { SetOrderTo(2); }
