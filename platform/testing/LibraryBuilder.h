// CLibraryBuilder: writes the records of a library with sensible defaults
// for everything the caller does not care about, into the library home the
// path mapper points at. The tests' fixture library (testing/Library.h) and
// the program's demo library (testing/DemoLibrary.h) both build with it, so
// it needs nothing of the test framework. Dates in field lists are YYYYMMDD
// texts (Day() makes one). One thread at a time.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <utility>
#include <vector>

class CDBViewOuter;

// Extra fields of a record: name and value as text.
using CFieldValues = std::vector<std::pair<const char*, CText>>;

class CLibraryBuilder
{
public:
    // Sets a library setting by name ("MCMobile", "OverFine" ...) and saves it.
    void SetParameter(const char* pszName, const char* pszValue);

    // Each Add... writes one record and returns its record number. The
    // named arguments are the fields tests usually vary; aMore sets any other
    // field (or overrides a default).

    // A borrower: a student of borrower category "A" with unlimited loans,
    // named "Surname" + barcode, membership to a year from today.
    long AddBorrower(const char* pszBarcode, const CFieldValues& aMore = {});
    // A title; GMDCODE blank.
    long AddTitle(const char* pszBrlk, const char* pszTitle = "A title", const CFieldValues& aMore = {});
    // A copy of a title, resource loan category "A", on the shelf.
    long AddCopy(const char* pszBarcode, const char* pszBrlk, const CFieldValues& aMore = {});
    // A loan of an item to a borrower, lent today, due on the date given.
    long AddLoan(const char* pszItem, const char* pszBorrower, const CDate& due, const CFieldValues& aMore = {});
    // A reservation of a title by a borrower, placed today, not yet held.
    long AddReservation(const char* pszBorrower, const char* pszBrlk, const CFieldValues& aMore = {});
    // A calendar day with its DAY code ("S" school day, "W" weekend, "H" holiday).
    long AddCalendarDay(const CDate& date, const char* pszDay = "S");
    long CloseDay(const CDate& date, const char* pszDay = "H") { return AddCalendarDay(date, pszDay); }
    // A resource loan category (CLType).
    long AddLoanCategory(const char* pszLoanType, const char* pszDesc = "Standard", const CFieldValues& aMore = {});
    // A borrower loan category (CLBorrCat).
    long AddBorrowerCategory(const char* pszBorrCat, const char* pszDesc = "Students", const CFieldValues& aMore = {});
    // A loan rule (CLDueDate): a loan period of nPeriodDays days (UNIT "D")
    // for this pair.
    long AddDueDateRule(const char* pszBorrCat, const char* pszLoanType, int nPeriodDays, const CFieldValues& aMore = {});
    // An overdue fine rule: schedule pszFineCode charging pszDaily a day,
    // and the overdue event that uses it.
    long AddOverdueFineRule(const char* pszFineCode, const char* pszDaily);
    // A fine in the ledger: pszDebit owed by a borrower, charged today; a
    // fine on file before the test, so not in the fines log.
    long AddFine(const char* pszBorrower, const char* pszDebit, const CFieldValues& aMore = {});

    // Writes a record into any open-able table: defaults first, then aMore.
    static long AddRecord(CDBViewOuter& table, const CFieldValues& aDefaults, const CFieldValues& aMore);
    // Changes fields of the record found by its key in the table's own
    // order (Key(pszKey)), locked while it is written; false when there is
    // no such record or it cannot be locked.
    static bool ChangeRecord(CDBViewOuter& table, const char* pszKey, const CFieldValues& aValues);

    // YYYYMMDD of a date, for field lists.
    [[nodiscard]] static CText Day(int nDay, int nMonth, int nYear) { return CDate(nDay, nMonth, nYear).DtoS(); }
};
