/*
 * Describes the LNonStud address table and puts each new view on its single index, BARCODE, so
 * that a borrower's barcode is the key to look up. The description is built on first use and then
 * shared by the views.
 */
#include "VUMAX32/LNonStud.h"

#include "QORDB32/Tables.h"

const STableDef& CLNonStud::Definition()
{
    static const STableDef def{
        "LNonStud",
        {
            {"BARCODE", 'C', 14},
            {"TITLE", 'C', 10},
            {"STNUM", 'C', 8},
            {"STNAME", 'C', 30},
            {"ADDR1", 'C', 30},
            {"ADDR2", 'C', 30},
            {"ADDR3", 'C', 30},
            {"POSTCODE", 'C', 10},
            {"PHONE", 'C', 20},
            {"CONTACT", 'C', 40},
            {"FAX", 'C', 20},
        },
        {
            {"BARCODE"},  // 1: CLNonStud
        },
        {},
    };
    return def;
}

CLNonStud::CLNonStud() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLNonStud::NewView() { return CopyViewSettings(*this, new CLNonStud); }
