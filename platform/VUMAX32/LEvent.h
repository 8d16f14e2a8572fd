// Charge types.
// Data file "LEvent", key EVENT; fields, indexes and links are declared in LEvent.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLEvent : public CDBViewOuter
{
public:
    CLEvent();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
