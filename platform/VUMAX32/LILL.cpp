/*
 * Declares the table of items on loan from other libraries, with a link that finds the lender's
 * record by LIBCODE.
 */
#include "VUMAX32/LILL.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LLibrary.h"

const STableDef& CLILL::Definition()
{
    static const STableDef def{
        "LILL",
        {
            {"ILLCODE", 'C', 10},
            {"LIBCODE", 'C', 6},
            {"TITLE", 'C', 40},
            {"BARCODE", 'C', 14},
            {"REQUESTED", 'D', 8},
            {"RECEIVED", 'D', 8},
            {"DUE", 'D', 8},
            {"RETURNED", 'D', 8},
        },
        {
            {"ILLCODE"},  // 1: CILLCode
        },
        {
            {"LLibrary", "LIBCODE", &NewLinkView<CLLibrary>},
        },
    };
    return def;
}

CLILL::CLILL() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLILL::NewView() { return CopyViewSettings(*this, new CLILL); }

// The base class sets no order, so code that looks up by ILLCODE needs this class.
CILLCode::CILLCode() { SetOrderTo(1); }

CDBViewOuter* CILLCode::NewView() { return CopyViewSettings(*this, new CILLCode); }
