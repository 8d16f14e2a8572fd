/*
 * Declares pairs of six-character codes under one combined index, which CSee selects and a plain
 * CLSeesub does not.
 */
#include "VUMAX32/LSeesub.h"

#include "QORDB32/Tables.h"

const STableDef& CLSeesub::Definition()
{
    static const STableDef def{
        "LSeesub",
        {
            {"SUBCODE", 'C', 6},
            {"RSUBCODE", 'C', 6},
        },
        {
            {"SUBCODE+RSUBCODE"},  // 1: CSee
        },
        {},
    };
    return def;
}

CLSeesub::CLSeesub() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLSeesub::NewView() { return CopyViewSettings(*this, new CLSeesub); }

// SUBCODE leads the key, so the references from one heading lie together, ordered by RSUBCODE.
CSee::CSee() { SetOrderTo(1); }

CDBViewOuter* CSee::NewView() { return CopyViewSettings(*this, new CSee); }
