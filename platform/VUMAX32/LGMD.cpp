/*
 * Lists two-character material codes with a full and a brief description, a type letter and a
 * logical container flag, in code order from the moment a view is built.
 */
#include "VUMAX32/LGMD.h"

#include "QORDB32/Tables.h"

const STableDef& CLGMD::Definition()
{
    static const STableDef def{
        "LGMD",
        {
            {"GMDCODE", 'C', 2},
            {"DESC", 'C', 40},
            {"BRIEFDESC", 'C', 10},
            {"BRTYPE", 'C', 1},
            {"CONTAINER", 'L', 1},
        },
        {
            {"GMDCODE"},  // 1: CLGMD
        },
        {},
    };
    return def;
}

CLGMD::CLGMD() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLGMD::NewView() { return CopyViewSettings(*this, new CLGMD); }
