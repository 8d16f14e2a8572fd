/*
 * Declares the booking segments table and a view of it ordered by booking.
 */
#include "VUMAX32/LAdvseg.h"

#include "QORDB32/Tables.h"

const STableDef& CLAdvseg::Definition()
{
    static const STableDef def{
        "LAdvseg",
        {
            {"BOOKNUM", 'C', 8},
            {"FROM", 'D', 8},
            {"TO", 'D', 8},
            {"BRLK", 'C', 7},
            {"BARCODE", 'C', 14},
        },
        {
            {"BOOKNUM+DTOS(FROM)"},  // 1: CSegBookNumFrom
        },
        {},
    };
    return def;
}

CLAdvseg::CLAdvseg() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLAdvseg::NewView() { return CopyViewSettings(*this, new CLAdvseg); }

// This order keeps a booking's segments together, earliest first, which CLAdvbook::Delete relies
// on to find them by BOOKNUM alone.
CSegBookNumFrom::CSegBookNumFrom() { SetOrderTo(1); }

CDBViewOuter* CSegBookNumFrom::NewView() { return CopyViewSettings(*this, new CSegBookNumFrom); }
