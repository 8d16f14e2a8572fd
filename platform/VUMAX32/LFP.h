// Enrolled fingerprints (first fingerprint scheme).
// Data file "LFP"; fields, indexes and links are declared in LFP.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLFP : public CDBViewOuter
{
public:
    CLFP();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Fingerprints by borrower, "F" and finger digit. Index 1: BARCODE+KIND+FINGER.
class CFPBorr : public CLFP
{
public:
    CFPBorr();
    CDBViewOuter* NewView() override;
};
