/*
 * Declares the table of picked-up items and sets every new view to its single index, TYPE, so that
 * an item is sought by its kind letter.
 */
#include "VUMAX32/LClipbd.h"

#include "QORDB32/Tables.h"

const STableDef& CLClipbd::Definition()
{
    static const STableDef def{
        "LClipbd",
        {
            {"TYPE", 'C', 1},
            {"BRLK", 'C', 7},
            {"NAME", 'C', 14},
        },
        {
            {"TYPE"},  // 1: CLClipbd
        },
        {},
    };
    return def;
}

CLClipbd::CLClipbd() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLClipbd::NewView() { return CopyViewSettings(*this, new CLClipbd); }
