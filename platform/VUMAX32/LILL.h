// Inter-library loans: items borrowed from other libraries.
// Data file "LILL"; fields, indexes and links are declared in LILL.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLILL : public CDBViewOuter
{
public:
    CLILL();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Inter-library loans by code. Index 1: ILLCODE.
class CILLCode : public CLILL
{
public:
    CILLCode();
    CDBViewOuter* NewView() override;
};
