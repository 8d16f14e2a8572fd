/*
 * Describes the LNote table, whose NOTE is a memo field, and puts each new view on the BRLK index.
 */
#include "VUMAX32/LNote.h"

#include "QORDB32/Tables.h"

const STableDef& CLNote::Definition()
{
    static const STableDef def{
        "LNote",
        {
            {"BRLK", 'C', 7},
            {"NOTE", 'M', 10},
        },
        {
            {"BRLK"},  // 1: CLNote
        },
        {},
    };
    return def;
}

CLNote::CLNote() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLNote::NewView() { return CopyViewSettings(*this, new CLNote); }
