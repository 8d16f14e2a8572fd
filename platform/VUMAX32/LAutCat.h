// Links of titles to their authors.
// Data file "LAutCat"; fields, indexes and links are declared in LAutCat.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLAutCat : public CDBViewOuter
{
public:
    CLAutCat();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // AUTNAME: the author's name.
    CText GetString(const char* pszName, int nTrim = 1) override;
};

// Authors of a title. Index 1: BRLK+AUTCODE.
class CAutCatBRLK : public CLAutCat
{
public:
    CAutCatBRLK();
    CDBViewOuter* NewView() override;
};

// Titles of an author. Index 2: AUTCODE+BRLK.
class CAutCatCode : public CLAutCat
{
public:
    CAutCatCode();
    CDBViewOuter* NewView() override;
};
