// Circulation lists of periodicals: who sees an issue in which order.
// Data file "LPercirc", key PERCODE+STR(LIST,10)+SEQUENCE; fields, indexes and links are declared in LPercirc.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLPercirc : public CDBViewOuter
{
public:
    CLPercirc();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // LIST_TEXT: the list number as the operator counts it (LIST + 1);
    // BARCODE_NAME_ROLLCLASS: the borrower's, through the borrower link.
    CText GetString(const char* pszName, int nTrim = 1) override;
};
