#include "VUMAX32/LGchrun.h"

#include "QORDB32/Tables.h"

const STableDef& CLGchrun::Definition()
{
    static const STableDef def{
        "LGchrun",
        {
            {"KIND", 'C', 10},     // which change ("SCHYR", "LIMITS", ...)
            {"CHOICES", 'M', 10},  // what it was started with, in the change's own form
            {"LASTREC", 'N', 10},  // the last borrower record number done
            {"ENDREC", 'N', 10},   // the last borrower record number the run covers
            {"CHANGED", 'N', 10},  // borrowers changed so far
            {"PASSED", 'M', 10},   // barcodes of borrowers passed over, one a line
            {"STARTED", 'D', 8},
            {"OPERATOR", 'N', 6},
        },
        {
            {"KIND"},  // 1
        },
        {},
    };
    return def;
}

CLGchrun::CLGchrun() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLGchrun::NewView() { return CopyViewSettings(*this, new CLGchrun); }
