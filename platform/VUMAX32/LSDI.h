// Interest profiles: the authors, subjects, series ... a borrower wants to hear of.
// Data file "LSDI"; fields, indexes and links are declared in LSDI.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLSDI : public CDBViewOuter
{
public:
    CLSDI();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Interests by borrower, file and code. Index 1: BORRCODE+FILE+CODE.
class CSDIBorr : public CLSDI
{
public:
    CSDIBorr();
    CDBViewOuter* NewView() override;
};
