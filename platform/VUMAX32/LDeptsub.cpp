/*
 * Stores department and subject pairs once and lets them be read from either side. The two indexes
 * hold the same columns in opposite order; each derived view selects one of them, while the base
 * view selects none.
 */
#include "VUMAX32/LDeptsub.h"

#include "QORDB32/Tables.h"

const STableDef& CLDeptsub::Definition()
{
    static const STableDef def{
        "LDeptsub",
        {
            {"DEPCODE", 'C', 3},
            {"SUBCODE", 'C', 6},
        },
        {
            {"DEPCODE+SUBCODE"},  // 1: CDeptsubDep
            {"SUBCODE+DEPCODE"},  // 2: CDeptsubSub
        },
        {},
    };
    return def;
}

CLDeptsub::CLDeptsub() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLDeptsub::NewView() { return CopyViewSettings(*this, new CLDeptsub); }

CDeptsubDep::CDeptsubDep() { SetOrderTo(1); }

CDBViewOuter* CDeptsubDep::NewView() { return CopyViewSettings(*this, new CDeptsubDep); }

CDeptsubSub::CDeptsubSub() { SetOrderTo(2); }

CDBViewOuter* CDeptsubSub::NewView() { return CopyViewSettings(*this, new CDeptsubSub); }
