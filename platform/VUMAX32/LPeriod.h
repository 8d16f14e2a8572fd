// Periodicals and how their issues arrive.
// Data file "LPeriod"; fields, indexes and links are declared in LPeriod.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLPeriod : public CDBViewOuter
{
public:
    CLPeriod();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
};

// Periodicals by code. Index 1: PERCODE.
class CPeriodCode : public CLPeriod
{
public:
    CPeriodCode();
};

// Periodicals by title. Index 2: QORORD(TITLE).
class CPeriodTitle : public CLPeriod
{
public:
    CPeriodTitle();
};

// Periodicals by item code. Index 3: ITEMCODE.
class CPeriodItemCode : public CLPeriod
{
public:
    CPeriodItemCode();
};

// Periodicals by catalogue title. Index 4: BRLK.
class CPeriodBRLK : public CLPeriod
{
public:
    CPeriodBRLK();
};
