#include "VUMAX32/LSeesub.h"

const STableDef& CLSeesub::Definition()
{
    static const STableDef def{
        "LSeesub",
        {
            {"SUBCODE", 'C', 6},
            {"RSUBCODE", 'C', 6},
        },
        {
            {"SUBCODE+RSUBCODE"},  // 1: CSee
        },
        {},
    };
    return def;
}

CLSeesub::CLSeesub() : CDBViewOuter(Definition()) {}

CSee::CSee() { SetOrderTo(1); }
