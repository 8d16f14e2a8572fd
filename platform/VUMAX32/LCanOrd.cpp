/*
 * Declares the cancelled orders as an order date and a BRLK, with no index of their own, and links
 * each through BRLK to a CResBRLK view.
 */
#include "VUMAX32/LCanOrd.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LBibres.h"

const STableDef& CLCanOrd::Definition()
{
    static const STableDef def{
        "LCanOrd",
        {
            {"ORDERDATE", 'D', 8},
            {"BRLK", 'C', 7},
        },
        {},
        {
            {"ResBRLK", "BRLK", &NewLinkView<CResBRLK>},
        },
    };
    return def;
}

CLCanOrd::CLCanOrd() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLCanOrd::NewView() { return CopyViewSettings(*this, new CLCanOrd); }
