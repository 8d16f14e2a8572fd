// Test fixtures: a fresh, empty library in a temporary folder for each test,
// and short helpers that add the records a test needs with sensible
// defaults for everything the test does not care about.
//
// CTestLibrary points the path mapper's library home at its folder (so the
// data directory and every table are new), fixes today's date when asked,
// and on destruction puts the clock, the operator and the loaded settings
// back and removes the folder. Use it from one test thread; the tables it
// writes are ordinary library tables, so code under test sees them as any
// desk would. Dates in field lists are YYYYMMDD texts (Day() makes one).
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

class CDBViewOuter;

// Extra fields of a record: name and value as text.
using CFieldValues = std::vector<std::pair<const char*, CText>>;

class CTestLibrary
{
public:
    CTestLibrary();
    CTestLibrary(const CTestLibrary&) = delete;
    CTestLibrary& operator=(const CTestLibrary&) = delete;
    ~CTestLibrary();

    // The library home and its data directory (no trailing separator).
    [[nodiscard]] const std::string& GetHome() const { return m_strHome; }
    [[nodiscard]] std::string GetDataDirectory() const;

    // Today for the whole system until the library goes away.
    void SetToday(int nDay, int nMonth, int nYear);
    void SetToday(const CDate& date) { SetToday(date.GetDay(), date.GetMonth(), date.GetYear()); }
    // The operator the desk works as (initials, number, group list).
    void SetOperator(const char* pszInitials, long nNumber = 1, const char* pszGroups = "");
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
    // A loan rule (CLDueDate): a loan period of nPeriodDays for this pair.
    long AddDueDateRule(const char* pszBorrCat, const char* pszLoanType, int nPeriodDays, const CFieldValues& aMore = {});

    // Writes a record into any open-able table: defaults first, then aMore.
    static long AddRecord(CDBViewOuter& table, const CFieldValues& aDefaults, const CFieldValues& aMore);

    // Damages the stored layout of a table of the library database: a
    // thread that opens the table from now on fails, naming the table (one
    // that has read the layout already goes on with it).
    void BreakTable(const char* pszTable);

    // YYYYMMDD of a date, for field lists.
    [[nodiscard]] static CText Day(int nDay, int nMonth, int nYear) { return CDate(nDay, nMonth, nYear).DtoS(); }

private:
    std::string m_strHome;  // the temporary library home
};

// A test with its own library: derive the test's fixture from it.
class CLibraryTest : public ::testing::Test
{
protected:
    CTestLibrary& Library() { return m_library; }

private:
    CTestLibrary m_library;
};
