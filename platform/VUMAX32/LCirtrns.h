// Circulation transactions recorded at a satellite for export to the central site.
// Data file "LCIRTRNS"; fields, indexes and links are declared in LCirtrns.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLCirtrns : public CDBViewOuter
{
public:
    CLCirtrns();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // Appends a satellite's record of a loan (COMMAND "LOAN") under the
    // change log the satellite's records share. False, with nothing written,
    // when the log cannot be opened or no record appended; throws when the
    // table cannot be opened.
    static bool AppendLoan(const char* pszBorrower, const char* pszBarcode);
};
