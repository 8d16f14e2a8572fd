/*
 * Describes the LOrdhist table, with a link from BRLK to the title, and its views. COrdhistDate
 * selects the only index, whose DTOS puts the year first (5 March 2001 is "20010305"), so text
 * order is date order.
 */
#include "VUMAX32/LOrdhist.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LBibres.h"

const STableDef& CLOrdhist::Definition()
{
    static const STableDef def{
        "LOrdhist",
        {
            {"BRLK", 'C', 7},
            {"DATE", 'D', 8},
            {"COST", 'N', 19, 2},
            {"QUANTITY", 'N', 6},
        },
        {
            {"DTOS(DATE)+BRLK"},  // 1: COrdhistDate
        },
        {
            {"ResBRLK", "BRLK", &NewLinkView<CResBRLK>},
        },
    };
    return def;
}

CLOrdhist::CLOrdhist() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLOrdhist::NewView() { return CopyViewSettings(*this, new CLOrdhist); }

COrdhistDate::COrdhistDate() { SetOrderTo(1); }

CDBViewOuter* COrdhistDate::NewView() { return CopyViewSettings(*this, new COrdhistDate); }
