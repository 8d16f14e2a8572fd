// Wished and ordered items.
// Data file "LWish"; fields, indexes and links are declared in LWish.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLWish : public CDBViewOuter
{
public:
    CLWish();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Wish and order items by kind and title. Index 1: TYPE+BRLK.
class CWishTBRLK : public CLWish
{
public:
    CWishTBRLK();
    CDBViewOuter* NewView() override;
};
