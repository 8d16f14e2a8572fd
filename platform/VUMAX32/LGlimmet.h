// Picture folders.
// Data file "LGlimmet"; fields, indexes and links are declared in LGlimmet.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLGlimmet : public CDBViewOuter
{
public:
    CLGlimmet();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Picture folders by code. Index 1: CODE.
class CGlimmetCode : public CLGlimmet
{
public:
    CGlimmetCode();
    CDBViewOuter* NewView() override;
};

// Picture folders of a parent. Index 2: PARENT+CODE.
class CGlimmetParent : public CLGlimmet
{
public:
    CGlimmetParent();
    CDBViewOuter* NewView() override;
};
