#include "VUMAX32/LDeptsub.h"

const STableDef& CLDeptsub::Definition()
{
    static const STableDef def{
        "LDeptsub",
        {
            {"DEPCODE", 'C', 3},
            {"SUBCODE", 'C', 6},
        },
        {
            {"DEPCODE+SUBCODE"},  // 1: CDeptsubDep
            {"SUBCODE+DEPCODE"},  // 2: CDeptsubSub
        },
        {},
    };
    return def;
}

CLDeptsub::CLDeptsub() : CDBViewOuter(Definition()) {}

CDeptsubDep::CDeptsubDep() { SetOrderTo(1); }

CDeptsubSub::CDeptsubSub() { SetOrderTo(2); }
