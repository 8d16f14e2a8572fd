// Application parameters of the desk: one record, read from the top (GoTop); a new library has
// none, and reads of it give blank values until the first record is added. RECEIPTNO is the next
// receipt number to hand out, moved on under the logical lock; SRCHBYBORR a group list; FP2 selects the second
// fingerprint scheme.
// Data file "L2Appl"; fields, indexes and links are declared in L2Appl.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CL2Appl : public CDBViewOuter
{
public:
    CL2Appl();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};
