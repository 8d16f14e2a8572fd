#include "VUMAX32/LKeyword.h"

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
