// CForeignDatabase: the foreign library system's database for tests and
// benchmarks, held by SQLite and reached through the SQLite ODBC driver, as
// the foreign-system import reaches SQL Server through FreeTDS.
//
// Two database files in a folder of the caller's: "foreign.db" holds the
// tables the import names without a schema (t_book1 to t_book5, t_book9,
// t_qkyd_papers, t_qk_type) and "foreign.db.dbo" those it names with the
// schema dbo (t_country, t_person, t_leadbook); a test-only SQLite
// extension that the driver loads on every connection attaches the second
// under the name dbo. The driver is registered in an odbcinst file of the
// process's own (ODBCSYSINI points at it), with FreeTDS under its usual
// name "FreeTDS" beside it (for what can be tried without a server); no
// system setting is changed.
//
// The import connects with GetDriverAttributes() as its driver setting and
// GetPath() as the database; UseForImport() writes the setting into the
// library's settings. Columns have the widths of the foreign tables (text
// n holds n - 1 characters); the driver reads timestamps, numerics and
// texts as SQL Server's would reach the import. One thread at a time.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

class CForeignDatabase
{
public:
    // Makes the two files, with every table empty, in strFolder (made when
    // missing); an existing database there is replaced. With bCreate false
    // the database already in strFolder is used as it is (a child process
    // of the test that made it).
    explicit CForeignDatabase(const std::string& strFolder, bool bCreate = true);
    ~CForeignDatabase();
    CForeignDatabase(const CForeignDatabase&) = delete;
    CForeignDatabase& operator=(const CForeignDatabase&) = delete;

    // The main database file: the import's DATABASE value.
    [[nodiscard]] const std::string& GetPath() const { return m_strPath; }
    // The driver and its attributes: the library setting "ForeignSQLDriver".
    [[nodiscard]] std::string GetDriverAttributes() const;
    // Writes GetDriverAttributes() into the library setting (the library
    // home must be open).
    void UseForImport() const;

    // Runs statements on the database; names with "dbo." reach the second
    // file. Throws std::runtime_error with SQLite's message.
    void Exec(const std::string& strSql);
    // The rows of a query, each column as text (NULL as empty).
    [[nodiscard]] std::vector<std::vector<std::string>> Query(const std::string& strSql);
    // The first column of the first row as a number.
    [[nodiscard]] long long Count(const std::string& strSql);

    // From row nRow on (1 the first, in the table's order) reading the
    // table fails: the driver reports an error when it reaches that row.
    // pszTable as the import names it ("dbo.t_person", "t_book9").
    void FailReadingFrom(const char* pszTable, long nRow);

    // Fills the tables from a fixed seed: nBooks titles with one copy each
    // in t_book1..5 (about one in ten with a country in t_country), nBook9
    // rows of t_book9, nPeople people (a third with Chinese names), nLoans
    // loans of those people and copies (at most one loan per copy), nPapers
    // periodicals of two kinds. Copy barcodes are "B" + 7 digits, t_book9's
    // "N" + 7 digits, people's "P" + 6 digits.
    struct SPopulation
    {
        long nBooks = 0;
        long nBook9 = 0;
        long nPeople = 0;
        long nLoans = 0;
        long nPapers = 0;
        unsigned nSeed = 1;
    };
    void Populate(const SPopulation& population);

private:
    std::string m_strFolder;
    std::string m_strPath;
    sqlite3* m_pDb = nullptr;
};
