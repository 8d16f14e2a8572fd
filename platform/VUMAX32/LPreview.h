// Previews. Registered so that report layouts can read it.
// Data file "LPreview"; fields, indexes and links are declared in LPreview.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLPreview : public CDBViewOuter
{
public:
    CLPreview();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
