// Borrower loan categories with their default limits.
// Data file "LBorrCat", key BORRCAT; fields, indexes and links are declared in LBorrCat.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLBorrCat : public CDBViewOuter
{
public:
    CLBorrCat();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // BORRCAT_DESC: the category letter and its description.
    CText GetString(const char* pszName, int nTrim = 1) override;
};
