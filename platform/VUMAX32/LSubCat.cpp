#include "VUMAX32/LSubCat.h"

const STableDef& CLSubCat::Definition()
{
    static const STableDef def{
        "LSubCat",
        {
            {"BRLK", 'C', 7},
            {"SUBCODE", 'C', 6},
            {"SUBSER", 'C', 1},
        },
        {
            {"SUBSER+BRLK+SUBCODE"},  // 1: CSubCatBRLK
            {"SUBSER+SUBCODE+BRLK"},  // 2: CSubCatCode
        },
        {},
    };
    return def;
}

CLSubCat::CLSubCat() : CDBViewOuter(Definition()) {}

CSubCatBRLK::CSubCatBRLK() { SetOrderTo(1); }

CSubCatCode::CSubCatCode() { SetOrderTo(2); }
