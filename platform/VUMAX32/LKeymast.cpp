#include "VUMAX32/LKeymast.h"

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

CKeyword::CKeyword() { SetOrderTo(1); }
