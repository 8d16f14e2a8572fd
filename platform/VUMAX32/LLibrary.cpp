/*
 * Declares the table of lending libraries with their address and contact details. The constructor
 * selects the LIBCODE index, so the loan table's link can use this class directly.
 */
#include "VUMAX32/LLibrary.h"

#include "QORDB32/Tables.h"

const STableDef& CLLibrary::Definition()
{
    static const STableDef def{
        "LLibrary",
        {
            {"LIBCODE", 'C', 6},
            {"LIBRARY", 'C', 40},
            {"ADDR1", 'C', 30},
            {"ADDR2", 'C', 30},
            {"ADDR3", 'C', 30},
            {"POSTCODE", 'C', 10},
            {"PHONE", 'C', 20},
            {"CONTACT", 'C', 40},
        },
        {
            {"LIBCODE"},  // 1: CLLibrary
        },
        {},
    };
    return def;
}

CLLibrary::CLLibrary() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLLibrary::NewView() { return CopyViewSettings(*this, new CLLibrary); }
