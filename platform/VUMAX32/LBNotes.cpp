/*
 * Declares the table of article note texts, kept in a memo field. The view selects its single
 * index itself, so no derived view is needed.
 */
#include "VUMAX32/LBNotes.h"

#include "QORDB32/Tables.h"

const STableDef& CLBNotes::Definition()
{
    static const STableDef def{
        "LBNotes",
        {
            {"SOURCE", 'C', 1},
            {"ARTKEY", 'C', 7},
            {"NOTES", 'M', 10},
        },
        {
            {"SOURCE+ARTKEY"},  // 1: CLBNotes
        },
        {},
    };
    return def;
}

CLBNotes::CLBNotes() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLBNotes::NewView() { return CopyViewSettings(*this, new CLBNotes); }
