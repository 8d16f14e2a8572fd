// Overdue notice messages by days overdue.
// Data file "LOverpar", key STR(DAYS,3); fields, indexes and links are declared in LOverpar.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLOverpar : public CDBViewOuter
{
public:
    CLOverpar();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // DAYS_MESSAGE: the days overdue and the message, for the find list.
    CText GetString(const char* pszName, int nTrim = 1) override;
};
