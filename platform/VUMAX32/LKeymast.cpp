/*
 * Declares the keyword list itself, each record a keyword and a type, and a derived view that
 * reads it in keyword order.
 */
#include "VUMAX32/LKeymast.h"

#include "QORDB32/Tables.h"

const STableDef& CLKeymast::Definition()
{
    static const STableDef def{
        "LKeymast",
        {
            {"KEYWORD", 'C', 25},
            {"TYPE", 'C', 1},
        },
        {
            {"KEYWORD"},  // 1: CKeyword
        },
        {},
    };
    return def;
}

CLKeymast::CLKeymast() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLKeymast::NewView() { return CopyViewSettings(*this, new CLKeymast); }

CKeyword::CKeyword() { SetOrderTo(1); }

CDBViewOuter* CKeyword::NewView() { return CopyViewSettings(*this, new CKeyword); }
