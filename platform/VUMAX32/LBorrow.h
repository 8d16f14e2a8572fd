// Borrowers: students, staff, externals and institutions, with their membership, limits and
// delivery settings.
// Data file "LBorrow"; fields, indexes and links are declared in LBorrow.cpp.
#pragma once

#include "QORDB32/DBView.h"
#include "QORDB32/Date.h"

class CLBorrow : public CDBViewOuter
{
public:
    CLBorrow();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // Computed names (BORROWER_NAME, BORROWER_NAME_ROLLCLASS, BARCODE_NAME,
    // SCHYEAR_ROLLCLASS, INTEXT_DESC, BORR_ADDRLINE1..4, FINES_OUTSTANDING
    // ...) and the second
    // names of stored columns: FICTION and NONFICTION are LIMITCAT1 and
    // LIMITCAT5, SCHYEAR is SCHYEAR_CODE, ROLLCLASS is GROUPCODE.
    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;
    double GetDouble(const char* pszName) override;
    bool GetBool(const char* pszName) override;
    CDate GetDate(const char* pszName) override;
    void Replace(const char* pszName, const char* pszValue) override;
    // The typed setters take second names as well, however the value is given.
    void Replace(const char* pszName, int nValue) { CDBViewOuter::Replace(StoredName(pszName), nValue); }
    void Replace(const char* pszName, long nValue) { CDBViewOuter::Replace(StoredName(pszName), nValue); }
    void Replace(const char* pszName, double dValue) { CDBViewOuter::Replace(StoredName(pszName), dValue); }
    void Replace(const char* pszName, bool bValue) { CDBViewOuter::Replace(StoredName(pszName), bValue); }
    void Replace(const char* pszName, const CDate& date) { CDBViewOuter::Replace(StoredName(pszName), date); }
    void Replace(const char* pszName, const CText& strValue) { Replace(pszName, strValue.c_str()); }
    // Field metadata under second names too (edits limited to the field length).
    [[nodiscard]] int GetFieldLength(const char* pszName) { return CDBViewOuter::GetFieldLength(StoredName(pszName)); }
    [[nodiscard]] char GetFieldType(const char* pszName) { return CDBViewOuter::GetFieldType(StoredName(pszName)); }

    // The stored column behind a second name, or pszName itself.
    static const char* StoredName(const char* pszName);
};

// Borrowers by barcode: the main borrower lookup. Index 1: BARCODE.
class CBorrBarcode : public CLBorrow
{
public:
    CBorrBarcode();
    CDBViewOuter* NewView() override;
};

// Borrowers by surname, then given name. Index 2: QORORD(SURNAME+GIVENNAME).
class CBorrName : public CLBorrow
{
public:
    CBorrName();
    CDBViewOuter* NewView() override;
};

// A borrower with the address record of the family or of the non-student.
class CBorrFull : public CLBorrow
{
public:
    CBorrFull();
    CDBViewOuter* NewView() override;
};

// Full borrower records by barcode. Index 1: BARCODE.
class CBorrFBarcode : public CBorrFull
{
public:
    CBorrFBarcode();
    CDBViewOuter* NewView() override;
};

// Full borrower records by name. Index 2: QORORD(SURNAME+GIVENNAME).
class CBorrFName : public CBorrFull
{
public:
    CBorrFName();
    CDBViewOuter* NewView() override;
};

// Borrowers by type and student code (the code is unique per type). Index 3: INTEXT+CODE.
class CBorrInCode : public CLBorrow
{
public:
    CBorrInCode();
    CDBViewOuter* NewView() override;
};

// Family members by their master's barcode. Index 4: MASTER.
class CBorrMaster : public CLBorrow
{
public:
    CBorrMaster();
    CDBViewOuter* NewView() override;
};
