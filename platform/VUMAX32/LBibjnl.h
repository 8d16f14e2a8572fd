// Bibliographic journals: how long issues of a title are kept.
// Data file "LBibjnl"; fields, indexes and links are declared in LBibjnl.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLBibjnl : public CDBViewOuter
{
public:
    CLBibjnl();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Journals by title. Index 1: BRLK.
class CBibJnlBRLK : public CLBibjnl
{
public:
    CBibJnlBRLK();
    CDBViewOuter* NewView() override;
};

// Journals by source. Index 2: SOURCE+BRLK.
class CBibJnlCode : public CLBibjnl
{
public:
    CBibJnlCode();
    CDBViewOuter* NewView() override;
};
