// The "Grab": a title or copy picked up to be used elsewhere, one per kind letter.
// Data file "LClipbd", key TYPE; fields, indexes and links are declared in LClipbd.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLClipbd : public CDBViewOuter
{
public:
    CLClipbd();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
