// Keywords.
// Data file "LKeymast"; fields, indexes and links are declared in LKeymast.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLKeymast : public CDBViewOuter
{
public:
    CLKeymast();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Keywords in order. Index 1: KEYWORD.
class CKeyword : public CLKeymast
{
public:
    CKeyword();
    CDBViewOuter* NewView() override;
};
