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

    // Mode 9 passes one record per list (the first of each, in LIST order):
    // unique over the key's PERCODE and LIST characters. Any other mode
    // passes every record.
    void SetMode(int nMode);
    [[nodiscard]] int GetMode() const { return m_nMode; }

private:
    int m_nMode = 0;
};
