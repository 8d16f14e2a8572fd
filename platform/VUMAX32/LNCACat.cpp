/*
 * Describes the LNCACat table and its views. The base view selects no index; CNCACatBRLK takes the
 * only one, which keeps the codes of one title together.
 */
#include "VUMAX32/LNCACat.h"

#include "QORDB32/Tables.h"

const STableDef& CLNCACat::Definition()
{
    static const STableDef def{
        "LNCACat",
        {
            {"BRLK", 'C', 7},
            {"NCACODE", 'C', 10},
        },
        {
            {"BRLK+NCACODE"},  // 1: CNCACatBRLK
        },
        {},
    };
    return def;
}

CLNCACat::CLNCACat() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLNCACat::NewView() { return CopyViewSettings(*this, new CLNCACat); }

CNCACatBRLK::CNCACatBRLK() { SetOrderTo(1); }

CDBViewOuter* CNCACatBRLK::NewView() { return CopyViewSettings(*this, new CNCACatBRLK); }
