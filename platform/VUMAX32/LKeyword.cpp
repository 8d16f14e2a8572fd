/*
 * Declares the table that ties keywords to titles, ordered by title key and then keyword from
 * construction on.
 */
#include "VUMAX32/LKeyword.h"

#include "QORDB32/Tables.h"

const STableDef& CLKeyword::Definition()
{
    static const STableDef def{
        "LKeyword",
        {
            {"BRLK", 'C', 7},
            {"KEYWORD", 'C', 25},
        },
        {
            {"BRLK+KEYWORD"},  // 1: CLKeyword
        },
        {},
    };
    return def;
}

CLKeyword::CLKeyword() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLKeyword::NewView() { return CopyViewSettings(*this, new CLKeyword); }
