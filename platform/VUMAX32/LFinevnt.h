// Fine rules: which schedule applies to an event, borrower and item category.
// Data file "LFinevnt", key EVENTID+BLC+MEMTYPE+RLC; fields, indexes and links are declared in LFinevnt.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLFinevnt : public CDBViewOuter
{
public:
    CLFinevnt();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
