// Links of titles to NCA codes.
// Data file "LNCACat"; fields, indexes and links are declared in LNCACat.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLNCACat : public CDBViewOuter
{
public:
    CLNCACat();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// NCA codes of a title. Index 1: BRLK+NCACODE.
class CNCACatBRLK : public CLNCACat
{
public:
    CNCACatBRLK();
    CDBViewOuter* NewView() override;
};
