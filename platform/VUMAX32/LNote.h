// Notes of titles.
// Data file "LNote", key BRLK; fields, indexes and links are declared in LNote.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLNote : public CDBViewOuter
{
public:
    CLNote();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
