// Test fixtures: a fresh, empty library in a temporary folder for each test,
// and short helpers (CLibraryBuilder) that add the records a test needs with
// sensible defaults for everything the test does not care about.
//
// CTestLibrary points the path mapper's library home at its folder (so the
// data directory and every table are new), fixes today's date when asked,
// and on destruction puts the clock, the operator and the loaded settings
// back and removes the folder. Use it from one test thread; the tables it
// writes are ordinary library tables, so code under test sees them as any
// desk would. Dates in field lists are YYYYMMDD texts (Day() makes one).
#pragma once

#include "testing/LibraryBuilder.h"

#include <gtest/gtest.h>

#include <string>

class CTestLibrary : public CLibraryBuilder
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
    // SetParameter, the Add... helpers, AddRecord and Day: CLibraryBuilder.

    // Damages the stored layout of a table of the library database: a
    // thread that opens the table from now on fails, naming the table (one
    // that has read the layout already goes on with it).
    void BreakTable(const char* pszTable);
    // Makes every new record of a table of the library database fail to be
    // written (the write throws, as on a full disk); records already there
    // can still be read and changed.
    void RefuseAppends(const char* pszTable);
    // Overwrites the stored key of index nIndex of every record of a table
    // with one that sorts nowhere near it, as a damaged index would hold.
    void DamageKeys(const char* pszTable, int nIndex = 1);

private:
    // Runs one statement on the library database behind the engine's back;
    // throws with pszFailure when it cannot.
    void ExecuteOnDatabase(const std::string& strSql, const char* pszFailure) const;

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
