// The global changes to borrowers that are under way: one record per kind
// of change while a run of it has not reached its end, with the choices it
// was started with and how far it has gone. Each batch of a run writes its
// progress here in the batch's own transaction, so a run that was cancelled
// or cut off is completed by starting it again, changing nothing twice.
// Data file "LGchrun", key KIND; fields declared in LGchrun.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLGchrun : public CDBViewOuter
{
public:
    CLGchrun();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
