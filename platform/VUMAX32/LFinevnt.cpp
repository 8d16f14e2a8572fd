/*
 * Maps EVENTID, BLC, MEMTYPE and RLC to a FINECODE. The link then joins the row's EVENTID and
 * FINECODE, the key form of CLFineSch, to reach the schedule that holds the amounts.
 */
#include "VUMAX32/LFinevnt.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LFineSch.h"

const STableDef& CLFinevnt::Definition()
{
    static const STableDef def{
        "LFinevnt",
        {
            {"EVENTID", 'C', 1},
            {"BLC", 'C', 1},
            {"MEMTYPE", 'C', 3},
            {"RLC", 'C', 1},
            {"FINECODE", 'C', 1},
        },
        {
            {"EVENTID+BLC+MEMTYPE+RLC"},  // 1: CLFinevnt
        },
        {
            {"LFinesch", "EVENTID+FINECODE", &NewLinkView<CLFineSch>},
        },
    };
    return def;
}

CLFinevnt::CLFinevnt() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLFinevnt::NewView() { return CopyViewSettings(*this, new CLFinevnt); }
