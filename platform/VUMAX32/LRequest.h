// Inquiry requests.
// Data file "LRequest"; fields, indexes and links are declared in LRequest.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLRequest : public CDBViewOuter
{
public:
    CLRequest();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
