// C1231Component: the borrower reader. Reads the foreign system's people
// (dbo.t_person) and writes a borrower load file of the MARC load
// directory, with a header naming component "389", which applies it at the
// host's next shutdown. Each person passes through a CKelBorrower500. Run by
// the orchestrator (1229) on its thread; the shared reader behaviour is in
// SQLReader.h, the load file's life in LoadFile.h.
//
// The borrower load file: UTF-8 text (SQLReader.h), no column
// line, one line per person, seven fields separated by TAB and ended by
// CR LF, in the order the header's classification names:
//   BARCODE     the borrower's barcode (p_code)
//   SEX         the first character of p_sex (empty when it is empty)
//   SURNAME     the first character of p_name when that is a double-byte
//               character of code page 936, else the whole of p_name
//   GIVENNAME   the rest of p_name after a double-byte first character,
//               blanks cut at both ends; else empty
//   MEMBERSTRT  membership start (p_begtime), eight digits YYYYMMDD
//   MEMBERCURR  current membership date (p_date), as above
//   EXPIRY      expiry (p_endtime), as above
// A date the foreign system has no valid timestamp for is the entity's
// default, eight blanks. No field holds a TAB, CR or LF (made blanks).
// One line a barcode: a later person with the barcode of one written is
// dropped when the line is the same, else set aside and named with both
// names (FirstRecords.h).
#pragma once

#include "SQLReader.h"

class CKelBorrower500;

class C1231Component : public CSQLReader
{
public:
    explicit C1231Component(int nArgument = 1);
    ~C1231Component() override;

    void Run() override;

    // Writes the line of one borrower; strSex is the first character of
    // p_sex (whole, even when it takes several bytes).
    virtual void SaveToFile(CTextFile* pFile, CKelBorrower500* pBorrower, const CText& strSex);
    // The line SaveToFile writes.
    [[nodiscard]] static CText LineOf(CKelBorrower500* pBorrower, const CText& strSex);

    // p_name split into surname and given name (see the file header).
    static void SplitName(const CText& strName, CText& strSurname, CText& strGivenName);

    static const char* const kQuery;
    static constexpr const char* kClassification = "BARCODE;SEX;SURNAME;GIVENNAME;MEMBERSTRT;MEMBERCURR;EXPIRY;";
};
