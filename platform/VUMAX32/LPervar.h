// Variables of issue description formulas.
// Data file "LPervar", key CODE; fields, indexes and links are declared in LPervar.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLPervar : public CDBViewOuter
{
public:
    CLPervar();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // CODE_VARIABLE_TRANSLATE: the code, a TAB and what the variable gives
    // in an issue description, for the find list of variables.
    CText GetString(const char* pszName, int nTrim = 1) override;

    // What variable pszCode (blank-padded or not) gives, from the platform's
    // texts; empty for a code no description builder knows.
    static CText Translate(const char* pszCode);
};
