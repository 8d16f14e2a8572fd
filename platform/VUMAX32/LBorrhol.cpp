#include "VUMAX32/LBorrhol.h"

#include "QORDB32/Tables.h"

const STableDef& CLBorrhol::Definition()
{
    static const STableDef def{
        "LBorrhol",
        {
            {"BORRCODE", 'C', 14},
            {"START", 'D', 8},
            {"END", 'D', 8},
        },
        {
            {"BORRCODE+DTOS(START)"},  // 1: CLBorrhol
        },
        {},
    };
    return def;
}

CLBorrhol::CLBorrhol() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLBorrhol::NewView() { return CopyViewSettings(*this, new CLBorrhol); }
