// Other libraries, the lenders of inter-library loans.
// Data file "LLibrary", key LIBCODE; fields, indexes and links are declared in LLibrary.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLLibrary : public CDBViewOuter
{
public:
    CLLibrary();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
