#include "VUMAX32/LCstEvent.h"

#include "VUMAX32/LEvent.h"
#include "VUMAX32/LinkView.h"

const STableDef& CLCstEvent::Definition()
{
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

CCstEventCst::CCstEventCst() { SetOrderTo(1); }

CCstEventEvent::CCstEventEvent() { SetOrderTo(2); }
