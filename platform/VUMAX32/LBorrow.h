// Borrowers: students, staff, externals and institutions, with their membership, limits and
// delivery settings.
// Data file "LBorrow"; fields, indexes and links are declared in LBorrow.cpp.
#pragma once

#include "QORDB32/DBView.h"
#include "QORDB32/Date.h"

#include <memory>
#include <utility>
#include <vector>

class CLBorrow : public CDBViewOuter
{
public:
    CLBorrow();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // The address: TITLE, ADDRESS, POSTCODE, CONTACT and PHONE are those of
    // the borrower's address record, his family's (LFamily, by FAMCODE) for
    // a student (INTEXT "D") and his own non-student record (LNonStud, by
    // BARCODE) for anyone else; FWKPHONE and MWKPHONE are always the
    // family's, FAX always the non-student record's. Only EMAIL is a column
    // of the borrower table. Every borrower view reads them (empty without
    // an address record); the full views (CBorrFull) also write them, into
    // the address record. ADDRESS is the street number and name, then ADDR1
    // to ADDR3, one a line (CR LF between); written, a first line that
    // starts with a short word holding a digit keeps it as STNUM, and lines
    // past the fourth join the fourth.
    //
    // Computed names: BORROWER_NAME, BORROWER_NAME_NOTICE,
    // BORROWER_NAME_ROLLCLASS, BARCODE_NAME, BARCODE_NAME_ROLLCLASS,
    // SCHYEAR_ROLLCLASS, INTEXT_DESC, BORR_ADDRLINE1..4, DISPLAY_IMAGE,
    // EXPIRY_CALC, FINES_OUTSTANDING. The second names of stored columns
    // (FICTION and NONFICTION for LIMITCAT1 and LIMITCAT5, SCHYEAR for
    // SCHYEAR_CODE, ROLLCLASS for GROUPCODE) are in the declaration, so every
    // accessor takes them.
    CText GetString(const char* pszName, int nTrim = 1) override;
    double GetDouble(const char* pszName) override;
    CDate GetDate(const char* pszName) override;

    // The stored column behind a second name, or pszName itself.
    static const char* StoredName(const char* pszName);

    // Gives the borrower this view stands on the barcode pszNew (stored form,
    // checked as free by the caller) everywhere: every record that names him
    // by barcode (loans and history as BORRCODE and MEMBER, reservations,
    // requests, bookings, booking failures, fines ledger and log, receipts,
    // holidays, interests, circulation lists, subscriptions, contract
    // records, inquiry failures, his address and user-defined records, the
    // MASTER of his members), then his own record. Each table's view writes
    // under a change log of its own titled with the old barcode; this view's
    // log is the caller's to open. One transaction: all or nothing. The
    // satellite transaction log keeps what it recorded, and fingers are the
    // fingerprint monitor's to forget. False, with nothing changed, when the
    // view stands on no record, pszNew is blank, a log cannot be opened or a
    // record to change is locked elsewhere.
    bool ChangeBarcode(const char* pszNew);

    // The borrower table's own delete: marks the current borrower deleted
    // with what is his alone: reservations, part-day and advance bookings,
    // holidays, interest entries, his address record (the family record
    // only when no other borrower shares its FAMCODE), his user-defined
    // record, the ledger entries of his own account and his overflow text.
    // Loan history and receipts stay. Each related table writes under a
    // change log of its own titled with the barcode; this view's log and
    // record lock are the caller's. One transaction: all or nothing. False,
    // with nothing deleted, when the view stands on no record or a related
    // table's log cannot be opened.
    bool Delete();

    // Makes the current borrower's user-defined data record (LUdborr, key
    // BARCODE) when he has none, under its own change log titled with the
    // barcode. True when the record exists afterwards.
    bool UDBorrRecord();

    // True for the address names above (not EMAIL).
    static bool IsAddressField(const char* pszName);

protected:
    // Where an address name lives for this borrower: 'F' family, 'N'
    // non-student; 0 for any other name.
    char AddressTable(const char* pszName);
    // This view's own view of the family or non-student table (writable).
    CDBViewOuter& AddressView(char cTable);
    // The key of the borrower's record in that table, as stored.
    CText AddressKey(char cTable);
    // Positions AddressView(cTable) on the borrower's record; false when he
    // has none.
    bool SeekAddress(char cTable);
    static CText ComposeAddress(CDBViewOuter& view);
    // The address record's fields and values for writing pszName.
    static std::vector<std::pair<const char*, CText>> AddressFields(const char* pszName, const char* pszValue);

private:
    std::unique_ptr<CDBViewOuter> m_pFamilyAddress;
    std::unique_ptr<CDBViewOuter> m_pNonStudAddress;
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
// Writing an address name writes the borrower's address record at once,
// through a view of its own and under that record's own change log (titled
// with the barcode), appending the record when he has none yet (a student
// without a family gets one coded with his barcode, which becomes his
// FAMCODE in this view's record). Throws when it cannot be written.
class CBorrFull : public CLBorrow
{
public:
    CBorrFull();
    CDBViewOuter* NewView() override;

    using CLBorrow::Replace;
    void Replace(const char* pszName, const char* pszValue) override;
    using CLBorrow::AppendBlank;
    // Adds a borrower of type pszType ("D", "F", "E", "I") with barcode
    // pszBarcode, and his address record: for a student a family record
    // with a new code (CLFamily::GenerateCode from the barcode's three
    // characters from the fourth, taken under the family table's logical
    // lock), else a non-student record keyed by the barcode (one already
    // there is kept). Each address table writes under a change log of its
    // own titled with the barcode; this view's log is the caller's. The view
    // stands on the new record, with BARCODE, INTEXT and FAMCODE set and
    // not yet written. False, with nothing added, when a log cannot be
    // opened, the family lock is held elsewhere or a record cannot be added.
    bool AppendBlank(const char* pszType, const char* pszBarcode);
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
