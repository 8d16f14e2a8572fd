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

    // OWNING_DESC, OWNED_DESC: the box's (the item's) barcode and title;
    // OWNING_DESC_COMMENT, OWNED_DESC_COMMENT add the copy's comment.
    CText GetString(const char* pszName, int nTrim = 1) override;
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
