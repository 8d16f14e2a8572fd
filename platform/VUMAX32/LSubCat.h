// Links of titles to subjects, series and topics.
// Data file "LSubCat"; fields, indexes and links are declared in LSubCat.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLSubCat : public CDBViewOuter
{
public:
    CLSubCat();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
};

// Subject links of a title. Index 1: SUBSER+BRLK+SUBCODE.
class CSubCatBRLK : public CLSubCat
{
public:
    CSubCatBRLK();
};

// Titles of a subject heading. Index 2: SUBSER+SUBCODE+BRLK.
class CSubCatCode : public CLSubCat
{
public:
    CSubCatCode();
};
