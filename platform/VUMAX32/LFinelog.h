// The fines log: every charge, payment and change of a fine.
// Data file "LFinelog"; fields, indexes and links are declared in LFinelog.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLFinelog : public CDBViewOuter
{
public:
    CLFinelog();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Fines log by operator and time. Index 1: USER+DTOS(DATE)+TIME.
class CFineLogUser : public CLFinelog
{
public:
    CFineLogUser();
    CDBViewOuter* NewView() override;
};
