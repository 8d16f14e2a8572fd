#include "VUMAX32/LSDI.h"

const STableDef& CLSDI::Definition()
{
    static const STableDef def{
        "LSDI",
        {
            {"BORRCODE", 'C', 14},
            {"FILE", 'C', 1},
            {"CODE", 'C', 6},
            {"LEVELFROM", 'C', 2},
            {"LEVELTO", 'C', 2},
        },
        {
            {"BORRCODE+FILE+CODE"},  // 1: CSDIBorr
        },
        {},
    };
    return def;
}

CLSDI::CLSDI() : CDBViewOuter(Definition()) {}

CSDIBorr::CSDIBorr() { SetOrderTo(1); }
