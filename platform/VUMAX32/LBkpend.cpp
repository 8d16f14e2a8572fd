#include "VUMAX32/LBkpend.h"

#include "QORDB32/Tables.h"

const STableDef& CLBkpend::Definition()
{
    static const STableDef def{
        "LBkpend",
        {
            {"BRLK", 'C', 7},
            {"FROM", 'D', 8},
            {"TO", 'D', 8},
        },
        {
            {"BRLK+DTOS(FROM)"},  // 1: CLBkpend
        },
        {},
    };
    return def;
}

CLBkpend::CLBkpend() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLBkpend::NewView() { return CopyViewSettings(*this, new CLBkpend); }
