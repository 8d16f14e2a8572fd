// Reading levels and their order.
// Data file "LLevel"; fields, indexes and links are declared in LLevel.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLLevel : public CDBViewOuter
{
public:
    CLLevel();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Reading levels by code. Index 1: CODE.
class CLevelCode : public CLLevel
{
public:
    CLevelCode();
    CDBViewOuter* NewView() override;
};
