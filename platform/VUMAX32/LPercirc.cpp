#include "VUMAX32/LPercirc.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LPeriod.h"

const STableDef& CLPercirc::Definition()
{
    static const STableDef def{
        "LPercirc",
        {
            {"PERCODE", 'C', 6},
            {"LIST", 'N', 10},
            {"SEQUENCE", 'C', 2},
            {"BORRCODE", 'C', 14},
        },
        {
            {"PERCODE+STR(LIST,10)+SEQUENCE"},  // 1: CLPercirc
        },
        {
            {"BorrBarcode", "BORRCODE", &NewLinkView<CBorrBarcode>},
            {"PeriodCode", "PERCODE", &NewLinkView<CPeriodCode>},
        },
    };
    return def;
}

CLPercirc::CLPercirc() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLPercirc::NewView() { return CopyViewSettings(*this, new CLPercirc); }
