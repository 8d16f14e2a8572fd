/*
 * Declares the table of items lent without a catalogue record and its link from ILLCODE to a
 * CILLCode view.
 */
#include "VUMAX32/LTmploan.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LILL.h"

const STableDef& CLTmploan::Definition()
{
    static const STableDef def{
        "LTmploan",
        {
            {"BARCODE", 'C', 14},
            {"TITLE", 'C', 40},
            {"LOANCAT", 'C', 1},
            {"ILLCODE", 'C', 10},
        },
        {
            {"BARCODE"},  // 1: CLTmploan
        },
        {
            {"ILLCode", "ILLCODE", &NewLinkView<CILLCode>},
        },
    };
    return def;
}

CLTmploan::CLTmploan() : CDBViewOuter(Definition())
{
    // The table has one index, so its own class selects it and has no keyed subclass.
    SetOrderTo(1);
}

CDBViewOuter* CLTmploan::NewView() { return CopyViewSettings(*this, new CLTmploan); }
