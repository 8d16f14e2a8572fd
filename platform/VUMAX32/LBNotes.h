// Overflow of article notes.
// Data file "LBNotes", key SOURCE+ARTKEY; fields, indexes and links are declared in LBNotes.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLBNotes : public CDBViewOuter
{
public:
    CLBNotes();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
