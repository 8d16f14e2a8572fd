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
    CDBViewOuter* NewView() override;

    // NOTES is a second name of NOTE (in the declaration).
    // PERCODE_ITEMCODE_TITLE: code, item code and title, for the find list.
    CText GetString(const char* pszName, int nTrim = 1) override;
};

// Periodicals by code. Index 1: PERCODE.
class CPeriodCode : public CLPeriod
{
public:
    CPeriodCode();
    CDBViewOuter* NewView() override;
};

// Periodicals by title. Index 2: QORORD(TITLE).
class CPeriodTitle : public CLPeriod
{
public:
    CPeriodTitle();
    CDBViewOuter* NewView() override;
};

// Periodicals by item code. Index 3: ITEMCODE.
class CPeriodItemCode : public CLPeriod
{
public:
    CPeriodItemCode();
    CDBViewOuter* NewView() override;
};

// Periodicals by catalogue title. Index 4: BRLK.
class CPeriodBRLK : public CLPeriod
{
public:
    CPeriodBRLK();
    CDBViewOuter* NewView() override;
};
