// Operators of the library system, by record number.
// Data file "Operator"; fields, indexes and links are declared in Operator.cpp.
#pragma once

#include "QORDB32/DBView.h"

class COperator : public CDBViewOuter
{
public:
    COperator();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // USERDESC: the operator's initials and name.
    CText GetString(const char* pszName, int nTrim = 1) override;
};
