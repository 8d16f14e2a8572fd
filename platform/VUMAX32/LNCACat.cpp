#include "VUMAX32/LNCACat.h"

const STableDef& CLNCACat::Definition()
{
    static const STableDef def{
        "LNCACat",
        {
            {"BRLK", 'C', 7},
            {"NCACODE", 'C', 10},
        },
        {
            {"BRLK+NCACODE"},  // 1: CNCACatBRLK
        },
        {},
    };
    return def;
}

CLNCACat::CLNCACat() : CDBViewOuter(Definition()) {}

CNCACatBRLK::CNCACatBRLK() { SetOrderTo(1); }
