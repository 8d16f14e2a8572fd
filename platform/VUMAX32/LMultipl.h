// Title parts: which title is a part of which.
// Data file "LMultipl"; fields, indexes and links are declared in LMultipl.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLMultipl : public CDBViewOuter
{
public:
    CLMultipl();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // OWNED_TITLE: the title of the part.
    CText GetString(const char* pszName, int nTrim = 1) override;
};

// Parts of an owning title. Index 1: OWNER+OWNED.
class CMulOwner : public CLMultipl
{
public:
    CMulOwner();
    CDBViewOuter* NewView() override;
};

// Owning titles of a part. Index 2: OWNED+OWNER.
class CMulOwned : public CLMultipl
{
public:
    CMulOwned();
    CDBViewOuter* NewView() override;
};
