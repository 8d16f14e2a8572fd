// Borrower holidays: periods a borrower is away.
// Data file "LBorrhol", key BORRCODE+DTOS(START); fields, indexes and links are declared in LBorrhol.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLBorrhol : public CDBViewOuter
{
public:
    CLBorrhol();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // START_END: the first and last day away, for the holiday list.
    CText GetString(const char* pszName, int nTrim = 1) override;
};
