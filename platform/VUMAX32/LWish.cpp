/*
 * Declares the table of wished and ordered items and a view that reads it in key order.
 */
#include "VUMAX32/LWish.h"

#include "QORDB32/Tables.h"

const STableDef& CLWish::Definition()
{
    // TYPE leads the key, so the entries of one kind stand together and a search by BRLK needs the
    // kind in front of it.
    static const STableDef def{
        "LWish",
        {
            {"TYPE", 'C', 1},
            {"SUPCODE", 'C', 6},
            {"ORDERNO", 'C', 20},
            {"BRLK", 'C', 7},
            {"DUE", 'D', 8},
            {"DELIVERY", 'N', 4},
            {"CLAIMED", 'L', 1},
            {"COST", 'N', 19, 2},
            {"QUANTITY", 'N', 3},
        },
        {
            {"TYPE+BRLK"},  // 1: CWishTBRLK
        },
        {},
    };
    return def;
}

CLWish::CLWish() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLWish::NewView() { return CopyViewSettings(*this, new CLWish); }

CWishTBRLK::CWishTBRLK() { SetOrderTo(1); }

CDBViewOuter* CWishTBRLK::NewView() { return CopyViewSettings(*this, new CWishTBRLK); }
