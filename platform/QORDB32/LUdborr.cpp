/*
 * Declares a table of twenty 40-character fields beside a barcode, and makes views of it that
 * start in barcode order.
 */
#include "QORDB32/LUdborr.h"

#include "QORDB32/Tables.h"

const STableDef& CLUdborr::Definition()
{
    static const STableDef def{
        "LUdborr",
        {
            {"BARCODE", 'C', 14},
            {"PROMPT1", 'C', 40},
            {"PROMPT2", 'C', 40},
            {"PROMPT3", 'C', 40},
            {"PROMPT4", 'C', 40},
            {"PROMPT5", 'C', 40},
            {"PROMPT6", 'C', 40},
            {"PROMPT7", 'C', 40},
            {"PROMPT8", 'C', 40},
            {"PROMPT9", 'C', 40},
            {"PROMPT10", 'C', 40},
            {"PROMPT11", 'C', 40},
            {"PROMPT12", 'C', 40},
            {"PROMPT13", 'C', 40},
            {"PROMPT14", 'C', 40},
            {"PROMPT15", 'C', 40},
            {"PROMPT16", 'C', 40},
            {"PROMPT17", 'C', 40},
            {"PROMPT18", 'C', 40},
            {"PROMPT19", 'C', 40},
            {"PROMPT20", 'C', 40},
        },
        {
            {"BARCODE"},  // 1: CLUdborr
        },
        {},
    };
    return def;
}

CLUdborr::CLUdborr() : CDBViewOuter(Definition())
{
    // Orders count from 1 in the definition's index list, so an index put in front of BARCODE
    // would change what this selects.
    SetOrderTo(1);
}

// The new view belongs to the caller, as CIndexBuild shows by taking it into a unique_ptr.
CDBViewOuter* CLUdborr::NewView() { return CopyViewSettings(*this, new CLUdborr); }
