/*
 * Pairs cost types with one-letter events in a single table that can be read in two orders. The
 * base view picks no index; each derived view selects its own once the base constructor has run.
 */
#include "VUMAX32/LCstEvent.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LEvent.h"

const STableDef& CLCstEvent::Definition()
{
    // The link's EVENT expression has the form of the key that a CLEvent view selects when it is
    // built.
    static const STableDef def{
        "LCSTEVENT",
        {
            {"COSTTYPE", 'C', 25},
            {"EVENT", 'C', 1},
        },
        {
            {"COSTTYPE+EVENT"},  // 1: CCstEventCst
            {"EVENT"},  // 2: CCstEventEvent
        },
        {
            {"LEvent", "EVENT", &NewLinkView<CLEvent>},
        },
    };
    return def;
}

CLCstEvent::CLCstEvent() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLCstEvent::NewView() { return CopyViewSettings(*this, new CLCstEvent); }

CCstEventCst::CCstEventCst() { SetOrderTo(1); }

CDBViewOuter* CCstEventCst::NewView() { return CopyViewSettings(*this, new CCstEventCst); }

CCstEventEvent::CCstEventEvent() { SetOrderTo(2); }

CDBViewOuter* CCstEventEvent::NewView() { return CopyViewSettings(*this, new CCstEventEvent); }
