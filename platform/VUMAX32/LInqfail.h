// Inquiry requests that could not become title requests, with the REASON.
// Data file "LInqfail"; fields, indexes and links are declared in LInqfail.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLInqfail : public CDBViewOuter
{
public:
    CLInqfail();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
