// Family addresses, shared by the students of one family.
// Data file "LFamily", key FAMCODE; fields, indexes and links are declared in LFamily.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLFamily : public CDBViewOuter
{
public:
    CLFamily();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // A family code no family holds: pszPrefix (up to three characters,
    // trimmed) followed by the next number after the highest one that
    // codes with this prefix carry, padded with zeros to FAMCODE's width.
    // The view must be open; callers take the table's logical lock up to
    // the append of the record that uses the code. The view moves.
    CText GenerateCode(const char* pszPrefix);
};
