// Items lent without a catalogue record.
// Data file "LTmploan", key BARCODE; fields, indexes and links are declared in LTmploan.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLTmploan : public CDBViewOuter
{
public:
    CLTmploan();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
