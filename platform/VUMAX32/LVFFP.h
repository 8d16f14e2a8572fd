// Enrolled fingerprints (second fingerprint scheme).
// Data file "LVFFP"; fields, indexes and links are declared in LVFFP.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLVFFP : public CDBViewOuter
{
public:
    CLVFFP();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Fingerprints by borrower and finger digit. Index 1: BARCODE+FINGER.
class CVFFPBarcode : public CLVFFP
{
public:
    CVFFPBarcode();
    CDBViewOuter* NewView() override;
};
