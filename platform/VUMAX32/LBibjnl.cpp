/*
 * Holds a number of months per title and source. Two derived views read the same records, one in
 * title order and one grouped by source.
 */
#include "VUMAX32/LBibjnl.h"

#include "QORDB32/Tables.h"

const STableDef& CLBibjnl::Definition()
{
    // The places in the index list, counted from 1, are the numbers the derived constructors
    // select.
    static const STableDef def{
        "LBibjnl",
        {
            {"SOURCE", 'C', 1},
            {"BRLK", 'C', 7},
            {"MONTHS", 'N', 3},
        },
        {
            {"BRLK"},  // 1: CBibJnlBRLK
            {"SOURCE+BRLK"},  // 2: CBibJnlCode
        },
        {},
    };
    return def;
}

CLBibjnl::CLBibjnl() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLBibjnl::NewView() { return CopyViewSettings(*this, new CLBibjnl); }

CBibJnlBRLK::CBibJnlBRLK() { SetOrderTo(1); }

CDBViewOuter* CBibJnlBRLK::NewView() { return CopyViewSettings(*this, new CBibJnlBRLK); }

CBibJnlCode::CBibJnlCode() { SetOrderTo(2); }

CDBViewOuter* CBibJnlCode::NewView() { return CopyViewSettings(*this, new CBibJnlCode); }
