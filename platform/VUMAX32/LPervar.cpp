#include "VUMAX32/LPervar.h"

#include "QORDB32/Tables.h"

const STableDef& CLPervar::Definition()
{
    static const STableDef def{
        "LPervar",
        {
            {"CODE", 'C', 4},
            {"LENGTH", 'N', 10},
        },
        {
            {"CODE"},  // 1: CLPervar
        },
        {},
    };
    return def;
}

CLPervar::CLPervar() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLPervar::NewView() { return CopyViewSettings(*this, new CLPervar); }
