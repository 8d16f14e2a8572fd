/*
 * Maps a one-letter event code to its description; the constructor selects the EVENT index, which
 * the link declared in LCstEvent relies on.
 */
#include "VUMAX32/LEvent.h"

#include "QORDB32/Tables.h"

const STableDef& CLEvent::Definition()
{
    static const STableDef def{
        "LEvent",
        {
            {"EVENT", 'C', 1},
            {"DESC", 'C', 40},
        },
        {
            {"EVENT"},  // 1: CLEvent
        },
        {},
    };
    return def;
}

CLEvent::CLEvent() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLEvent::NewView() { return CopyViewSettings(*this, new CLEvent); }
