#include "VUMAX32/LReqborr.h"

const STableDef& CLReqborr::Definition()
{
    static const STableDef def{
        "LReqborr",
        {
            {"BORRCODE", 'C', 14},
            {"DATE", 'D', 8},
        },
        {},
        {},
    };
    return def;
}

CLReqborr::CLReqborr() : CDBViewOuter(Definition()) {}
