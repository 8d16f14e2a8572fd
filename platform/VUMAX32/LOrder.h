// Orders to suppliers.
// Data file "LOrder"; fields, indexes and links are declared in LOrder.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLOrder : public CDBViewOuter
{
public:
    CLOrder();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Orders by supplier and number. Index 1: SUPCODE+ORDERNO.
class COrderSupcode : public CLOrder
{
public:
    COrderSupcode();
    CDBViewOuter* NewView() override;
};
