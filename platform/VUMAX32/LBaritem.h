// Copies: one record per physical item.
// Data file "LBARITEM"; fields, indexes and links are declared in LBaritem.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLBaritem : public CDBViewOuter
{
public:
    CLBaritem();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // BARCODE_COMMENT: the barcode and the comment; SUPNAME: the name of the
    // copy's supplier (link "SuppCode" by SUPCODE), empty without one.
    CText GetString(const char* pszName, int nTrim = 1) override;
};

// Copies by barcode. Index 1: BARCODE.
class CCopyBarcode : public CLBaritem
{
public:
    CCopyBarcode();
    CDBViewOuter* NewView() override;
};

// Copies of a title (by school). Index 2: BRLK+SCHOOL.
class CCopyBRLK : public CLBaritem
{
public:
    CCopyBRLK();
    CDBViewOuter* NewView() override;
};

// Copies in call-number order. Index 3: LOCATION+DEWCLASS+DEWSUFFIX+BRLK.
class CCopyCall : public CLBaritem
{
public:
    CCopyCall();
    CDBViewOuter* NewView() override;
};

// Copies by accession number. Index 4: REFNO.
class CCopyAccession : public CLBaritem
{
public:
    CCopyAccession();
    CDBViewOuter* NewView() override;
};

// Held issues of a periodical by issue date. Index 5: BRLK+SCHOOL+"P"+DATE3(FULLPDATE).
class CIssueToday : public CLBaritem
{
public:
    CIssueToday();
    CDBViewOuter* NewView() override;

    // With BRLK and SCHOOL set as key prefixes, one part is an issue: its
    // code ("P" and the three DATE3 characters) or a date text ("15/03/2026")
    // gives the issue's whole key. Anything else is built as the base does.
    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;
    // The code of an issue dated date: "P" + DATE3; for the empty date "P"
    // and three characters of code 1, which no issue has.
    static CText IssueCode(const CDate& date);
};
