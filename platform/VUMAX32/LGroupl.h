// Resource boxes and binders: which copy owns which.
// Data file "LGROUPL"; fields, indexes and links are declared in LGroupl.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLGroupl : public CDBViewOuter
{
public:
    CLGroupl();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Box memberships by the member copy. Index 1: OWNED+OWNING.
class CGrOwned : public CLGroupl
{
public:
    CGrOwned();
    CDBViewOuter* NewView() override;
};

// Box memberships by the box, then the member copy. Index 2: OWNING+OWNED.
class CGrOwning : public CLGroupl
{
public:
    CGrOwning();
    CDBViewOuter* NewView() override;
};
