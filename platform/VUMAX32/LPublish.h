// Publishers.
// Data file "LPublish"; fields, indexes and links are declared in LPublish.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLPublish : public CDBViewOuter
{
public:
    CLPublish();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Publishers by code. Index 1: PUBCODE.
class CPublishCode : public CLPublish
{
public:
    CPublishCode();
    CDBViewOuter* NewView() override;
};

// Publishers by name. Index 2: QORORD(PUBNAME_PLACE).
class CPublishName : public CLPublish
{
public:
    CPublishName();
    CDBViewOuter* NewView() override;
};
