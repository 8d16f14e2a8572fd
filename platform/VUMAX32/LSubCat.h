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
    CDBViewOuter* NewView() override;
};

// Links of titles to one kind of entry: subject headings (SUBSER "S"),
// series ("R") or topics ("T"), by title (index 1: SUBSER+BRLK+SUBCODE) or
// by entry (index 2: SUBSER+SUBCODE+BRLK). The kind is the first key part,
// kept by the view, so keys are built from the title or the code.
class CSubCatKind : public CLSubCat
{
protected:
    CSubCatKind(const char* pszKind, int nOrder);
};

class CSubCatBRLK : public CSubCatKind
{
public:
    CSubCatBRLK() : CSubCatKind("S", 1) {}
    CDBViewOuter* NewView() override;
};

class CSubCatCode : public CSubCatKind
{
public:
    CSubCatCode() : CSubCatKind("S", 2) {}
    CDBViewOuter* NewView() override;
};

class CSerCatBRLK : public CSubCatKind
{
public:
    CSerCatBRLK() : CSubCatKind("R", 1) {}
    CDBViewOuter* NewView() override;
};

class CSerCatCode : public CSubCatKind
{
public:
    CSerCatCode() : CSubCatKind("R", 2) {}
    CDBViewOuter* NewView() override;
};

class CTopCatBRLK : public CSubCatKind
{
public:
    CTopCatBRLK() : CSubCatKind("T", 1) {}
    CDBViewOuter* NewView() override;
};

class CTopCatCode : public CSubCatKind
{
public:
    CTopCatCode() : CSubCatKind("T", 2) {}
    CDBViewOuter* NewView() override;
};
