// Dissection codes of subscriptions and what was spent on them.
// Data file "LSubdis", key DISSCODE; fields, indexes and links are declared in LSubdis.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLSubdis : public CDBViewOuter
{
public:
    CLSubdis();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
