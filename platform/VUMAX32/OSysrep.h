// System report lines.
// Data file "OSysrep"; fields, indexes and links are declared in OSysrep.cpp.
#pragma once

#include "QORDB32/DBView.h"

class COSysrep : public CDBViewOuter
{
public:
    COSysrep();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
