// The application lock: opened exclusively while the whole library is replaced.
// Data file "ALock"; fields, indexes and links are declared in ALock.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CALock : public CDBViewOuter
{
public:
    CALock();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
