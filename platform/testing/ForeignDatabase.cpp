/*
 * Builds a foreign library system's database out of two SQLite files and describes it to the
 * import as an ODBC source, so that tests can run without the real server. The constructor
 * registers the drivers, opens the main file, attaches the second one as schema dbo and, when
 * asked, creates the tables. Populate then fills them from a seed, and UseForImport stores the
 * driver attributes in the program's settings. FailReadingFrom belongs after Populate, because it
 * leaves a view where the table was and a plain view takes no inserts. Exec, Query and Count work
 * on this object's own connection, not on the one an ODBC driver opens.
 */
#include "testing/ForeignDatabase.h"

#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "sqldb/DataSource.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glob.h>
#include <mutex>
#include <random>
#include <stdexcept>

#ifndef KEL_DBO_ATTACH_EXTENSION
#error "KEL_DBO_ATTACH_EXTENSION must name the test-only SQLite extension"
#endif

namespace {

// Both the section name written to odbcinst.ini and the DRIVER value of the connection attributes,
// which must agree for the driver manager to find the library.
constexpr const char* kDriverName = "Kel Test SQLite";

// The schema of the foreign system's tables, with the widths of the
// foreign tables (a text of width n in the import's column maps holds n - 1
// characters).
constexpr const char* kMainSchema = R"SQL(
CREATE TABLE t_book1(bk_code VARCHAR(14), bk_200a VARCHAR(100), bk_200e VARCHAR(100), bk_101a VARCHAR(8),
  bk_101b VARCHAR(8), bk_101c VARCHAR(8), bk_200d VARCHAR(100), bk_200z VARCHAR(8), bk_200f VARCHAR(50),
  bk_200g VARCHAR(50), bk_453 VARCHAR(50), bk_454 VARCHAR(50), bk_451 VARCHAR(100), bk_410 VARCHAR(100));
CREATE TABLE t_book2(bk_code VARCHAR(14), bk_205a INTEGER, bk_205b VARCHAR(100), bk_205f VARCHAR(50),
  bk_102a VARCHAR(4), bk_210a VARCHAR(50), bk_210c VARCHAR(50), bk_210d VARCHAR(20));
CREATE TABLE t_book3(bk_code VARCHAR(14), bk_001 VARCHAR(4), bk_905e VARCHAR(22), bk_690 VARCHAR(20),
  bk_215a VARCHAR(30), bk_215c VARCHAR(10), bk_215d VARCHAR(20), bk_200n VARCHAR(4), bk_200i VARCHAR(100),
  bk_215e VARCHAR(100), bk_cost NUMERIC(7,2), bk_010a VARCHAR(20), bk_010z VARCHAR(20), bk_091a VARCHAR(24),
  bk_091z VARCHAR(24), bk_010b VARCHAR(10), bk_010d VARCHAR(10));
CREATE TABLE t_book4(bk_code VARCHAR(14), bk_300 VARCHAR(255), bk_330 VARCHAR(255), bk_606 VARCHAR(255));
CREATE TABLE t_book5(bk_code VARCHAR(14), bk_status VARCHAR(1), bk_where VARCHAR(1), bk_num INTEGER,
  bk_gettime DATETIME, bk_inputtime DATETIME, bk_place VARCHAR(7), bk_whereplcae VARCHAR(50));
CREATE INDEX t_book2_code ON t_book2(bk_code);
CREATE INDEX t_book3_code ON t_book3(bk_code);
CREATE INDEX t_book4_code ON t_book4(bk_code);
CREATE INDEX t_book5_code ON t_book5(bk_code);
CREATE TABLE t_book9(bk_905b VARCHAR(14), bk_200a VARCHAR(100), bk_200f VARCHAR(100), bk_410 VARCHAR(100),
  bk_010a VARCHAR(20), bk_210c VARCHAR(50), bk_210a VARCHAR(50), bk_010d NUMERIC(8,2), bk_135a VARCHAR(20),
  bk_330 VARCHAR(255), bk_300 VARCHAR(255), bk_606a VARCHAR(255), bk_dic VARCHAR(255), bk_905d VARCHAR(25),
  bk_905a VARCHAR(50), bk_905c VARCHAR(10), bk_905f INTEGER, bk_inputtime DATETIME, bk_gettime DATETIME,
  bk_status VARCHAR(1), bk_use VARCHAR(1));
CREATE TABLE t_qkyd_papers(qk_091a VARCHAR(10), qk_200a VARCHAR(100), qk_kind VARCHAR(1), qk_110a2 VARCHAR(3),
  qk_costyear NUMERIC(7,2), qk_halfyear NUMERIC(7,2), qk_quartyear NUMERIC(7,2), qk_costmonth NUMERIC(7,2),
  qk_cost NUMERIC(7,2), qk_102b VARCHAR(50), qk_dateofpublish VARCHAR(12), qk_endofpublish VARCHAR(12),
  qk_areatosent VARCHAR(10), qk_backupofpaper VARCHAR(20), qk_011a VARCHAR(20), qk_091 VARCHAR(20));
CREATE TABLE t_qk_type(qk_typeid VARCHAR(1), qk_type VARCHAR(16));
CREATE TABLE dbo.t_country(id VARCHAR(4), name VARCHAR(20));
CREATE TABLE dbo.t_person(p_code VARCHAR(9), p_name VARCHAR(8), p_sex VARCHAR(1), p_work VARCHAR(30),
  p_date DATETIME, p_flag VARCHAR(1), p_status VARCHAR(10), p_begtime DATETIME, p_endtime DATETIME,
  p_iccode VARCHAR(20), p_photo BLOB);
CREATE TABLE dbo.t_leadbook(bk_id VARCHAR(9), bk_code VARCHAR(14), bk_leadtime DATETIME, bk_returntime DATETIME,
  bk_returnway VARCHAR(1), bk_beyondday INTEGER, bk_paymoney NUMERIC(8,2), bk_person VARCHAR(10),
  bk_memo VARCHAR(255));
)SQL";

// An ODBC driver library of this machine (strLibrary: its file name).
std::string FindDriver(const std::string& strLibrary = "libsqlite3odbc.so",
                       const char* pszPackage = "the SQLite ODBC driver (package libsqliteodbc)")
{
    // The first pattern with a match wins. The wildcard in the first one stands for the
    // architecture folder some distributions put under /usr/lib.
    for (const std::string& strPattern : {"/usr/lib/*/odbc/" + strLibrary, "/usr/lib/odbc/" + strLibrary,
                                          "/usr/lib64/" + strLibrary, "/usr/lib/" + strLibrary})
    {
        const char* pszPattern = strPattern.c_str();
        glob_t g{};
        const bool bFound = ::glob(pszPattern, 0, nullptr, &g) == 0 && g.gl_pathc > 0;
        // The path is copied before globfree, which releases the strings gl_pathv points to.
        std::string strPath = bFound ? g.gl_pathv[0] : "";
        ::globfree(&g);
        if (bFound)
            return strPath;
    }
    throw std::runtime_error(std::string(pszPackage) + " is not installed");
}

// The process's own odbcinst file, made once: the driver manager may keep
// what it has read, so every fixture of a process uses the same one.
void RegisterDriver()
{
    static std::once_flag s_once;
    // When a driver is missing, FindDriver throws out of call_once and the flag stays unset, so
    // the next fixture tries again and reports the same cause. Both drivers are looked up here, so
    // even a test that uses SQLite alone needs FreeTDS installed.
    std::call_once(s_once, [] {
        std::error_code error;
        // The process id in the name keeps test programs that run at the same time from
        // overwriting each other's files.
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path(error) / ("kel-odbcinst-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir, error);
        {
            // The inner block closes the stream, so the whole file is on disk before the
            // environment variables point the driver manager at it.
            std::ofstream out(dir / "odbcinst.ini", std::ios::trunc);
            out << "[" << kDriverName << "]\nDescription=SQLite3 for the foreign-system tests\nDriver="
                << FindDriver() << "\n";
            // FreeTDS under the name the library setting's default gives it.
            out << "[FreeTDS]\nDescription=FreeTDS for the foreign-system tests\nDriver="
                << FindDriver("libtdsodbc.so", "FreeTDS (package tdsodbc)") << "\n";
        }
        // An empty odbc.ini hides the data sources the user has set up on this machine from the
        // tests.
        std::ofstream(dir / "odbc.ini", std::ios::trunc);
        ::setenv("ODBCSYSINI", dir.c_str(), 1);
        ::setenv("ODBCINSTINI", "odbcinst.ini", 1);
        ::setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);
        // atexit takes a plain function, so its lambda cannot capture the path and reads this
        // static instead. The string is constructed before the handler is registered, hence it is
        // destroyed only after the handler has run.
        static const std::string s_strDir = dir.string();
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(s_strDir, e);
        });
    });
}

// Serves both prepare and step: SQLITE_ROW and SQLITE_DONE are a step's normal results and pass
// along with SQLITE_OK. The message comes from the connection's last error, so call it before
// anything else uses pDb.
void Check(sqlite3* pDb, int rc, const std::string& strWhat)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(strWhat + ": " + sqlite3_errmsg(pDb));
}

// Splits "dbo.t_person" into the schema and the table.
std::pair<std::string, std::string> SchemaAndTable(const std::string& strName)
{
    const size_t n = strName.find('.');
    // A name without a dot belongs to "main", SQLite's own name for the file the connection was
    // opened on: "t_book1" gives main and t_book1.
    if (n == std::string::npos)
        return {"main", strName};
    return {strName.substr(0, n), strName.substr(n + 1)};
}

}  // namespace

// With bCreate the old files are deleted and the schema is created afresh; without it the files in
// the folder are opened as they are, and no tables are added.
CForeignDatabase::CForeignDatabase(const std::string& strFolder, bool bCreate) : m_strFolder(strFolder)
{
    RegisterDriver();
    std::error_code error;
    std::filesystem::create_directories(strFolder, error);
    m_strPath = (std::filesystem::path(strFolder) / "foreign.db").string();
    // The journals go with their databases: SQLite could otherwise take a leftover journal for an
    // interrupted transaction and play it back into the new file.
    if (bCreate)
        for (const char* pszSuffix : {"", ".dbo", "-journal", ".dbo-journal"})
            std::filesystem::remove(m_strPath + pszSuffix, error);
    if (sqlite3_open_v2(m_strPath.c_str(), &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot create " + m_strPath);
    // Waits up to five seconds for a lock held by another connection, such as one opened through
    // ODBC, before a statement fails as busy.
    sqlite3_busy_timeout(m_pDb, 5000);
    // Must come before the schema, which creates tables in dbo. SQLite creates the attached file
    // if it does not exist.
    Exec("ATTACH DATABASE '" + m_strPath + ".dbo' AS dbo");
    // Test data: a lost machine loses the test, never a library.
    Exec("PRAGMA main.synchronous=OFF; PRAGMA dbo.synchronous=OFF");
    if (bCreate)
        Exec(std::string("BEGIN;") + kMainSchema + "COMMIT;");
}

// Closes the connection and leaves the files in the folder, so another object made with bCreate
// false can open them again.
CForeignDatabase::~CForeignDatabase() { sqlite3_close_v2(m_pDb); }

// An attached database belongs to one connection only, so the ATTACH in the constructor does not
// reach the connection the driver opens; LoadExt has the driver load the test extension there. The
// string names no database file.
std::string CForeignDatabase::GetDriverAttributes() const
{
    // StepAPI: rows are read from SQLite one by one as the import asks for
    // them (a failure arrives at its row, as a server's would).
    return std::string("DRIVER={") + kDriverName + "};StepAPI=1;LoadExt=" + KEL_DBO_ATTACH_EXTENSION;
}

// The parameters are static, so the setting outlives this object and applies to whatever reads it
// later in the process.
void CForeignDatabase::UseForImport() const
{
    CQorControl::m_sParams.SetText(CDataSource::DriverSetting, GetDriverAttributes().c_str());
}

// Runs one or more statements separated by semicolons and drops any rows they return. It stops at
// the first failure; statements before it keep their effect unless a transaction around them is
// rolled back.
void CForeignDatabase::Exec(const std::string& strSql)
{
    char* pszError = nullptr;
    if (sqlite3_exec(m_pDb, strSql.c_str(), nullptr, nullptr, &pszError) != SQLITE_OK)
    {
        // Copied first, because the text belongs to SQLite and is released on the next line.
        const std::string strError = pszError ? pszError : "unknown error";
        sqlite3_free(pszError);
        throw std::runtime_error("foreign database: " + strError + " in: " + strSql.substr(0, 200));
    }
}

// Returns every value as text, with NULL turned into an empty string, so a caller cannot tell the
// two apart. Only the first statement in strSql is run.
std::vector<std::vector<std::string>> CForeignDatabase::Query(const std::string& strSql)
{
    sqlite3_stmt* p = nullptr;
    Check(m_pDb, sqlite3_prepare_v2(m_pDb, strSql.c_str(), -1, &p, nullptr), strSql);
    std::vector<std::vector<std::string>> aRows;
    int rc;
    while ((rc = sqlite3_step(p)) == SQLITE_ROW)
    {
        std::vector<std::string> aRow;
        for (int i = 0; i < sqlite3_column_count(p); ++i)
        {
            const auto* psz = sqlite3_column_text(p, i);
            aRow.emplace_back(psz ? reinterpret_cast<const char*>(psz) : "");
        }
        aRows.push_back(std::move(aRow));
    }
    // Finalized before the check, so the statement is released even when a step failed. The loop's
    // last result is SQLITE_DONE on success, which Check accepts.
    sqlite3_finalize(p);
    Check(m_pDb, rc, strSql);
    return aRows;
}

// Reads the first column of the first row as a number; no rows, NULL or text that does not start
// with a number give 0.
long long CForeignDatabase::Count(const std::string& strSql)
{
    const auto aRows = Query(strSql);
    return aRows.empty() || aRows[0].empty() ? 0 : std::atoll(aRows[0][0].c_str());
}

// Makes reading a table fail part of the way through. With "dbo.t_person" and 3, the table becomes
// t_person_rows and a view named t_person takes its place: rows 1 and 2 read normally, and
// computing p_code for rowid 3 stops the statement. A second call for the same name throws, since
// SQLite does not rename a view this way.
void CForeignDatabase::FailReadingFrom(const char* pszTable, long nRow)
{
    const auto [strSchema, strTable] = SchemaAndTable(pszTable);
    const std::string strRows = strTable + "_rows";
    Exec("ALTER TABLE " + strSchema + "." + strTable + " RENAME TO " + strRows);
    std::string strColumns;
    bool bFirst = true;
    for (const auto& aColumn : Query("PRAGMA " + strSchema + ".table_info(" + strRows + ")"))
    {
        // table_info returns the column's position first and its name second.
        const std::string& strName = aColumn[1];
        if (!strColumns.empty())
            strColumns += ", ";
        // json('x') is malformed: SQLite stops the statement with an error
        // when it computes the column of that row.
        strColumns += bFirst ? "CASE WHEN rowid >= " + std::to_string(nRow) + " THEN json('x') ELSE " + strName +
                                   " END AS " + strName
                             : strName;
        // Only the first column carries the failure, so a query that leaves that column out may
        // not meet it.
        bFirst = false;
    }
    // The view is created in the table's own schema, where its unqualified table name is resolved.
    Exec("CREATE VIEW " + strSchema + "." + strTable + " AS SELECT " + strColumns + " FROM " + strRows);
}

void CForeignDatabase::Populate(const SPopulation& pop)
{
    // All random values come from this one sequence, so adding, removing or moving a Pick call
    // changes the data generated after it for the same seed.
    std::mt19937 random(pop.nSeed);
    // Gives 0 to n - 1; n must be above zero. The calls that index a name array repeat its length
    // as a literal, so both have to change together.
    auto Pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    static const char* const s_apSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄"};
    static const char* const s_apGiven[] = {"小明", "伟", "芳", "秀英", "强", "静"};
    static const char* const s_apLatin[] = {"Smith", "Jones", "Brown", "Taylor", "Wilson"};
    // Stamp(1995) lies between 1995-01-01 and 1999-12-28. Stopping at day 28 keeps the date valid
    // in every month.
    auto Stamp = [&](int nYearFrom) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%04d-%02d-%02d 10:30:00", nYearFrom + Pick(5), 1 + Pick(12), 1 + Pick(28));
        return std::string(sz);
    };
    // Pads with zeros to at least nDigits: 'B', 42 and 7 give "B0000042". A longer number is not
    // cut.
    auto Code = [](char c, long n, int nDigits) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%c%0*ld", c, nDigits, n);
        return std::string(sz);
    };

    // One transaction for all the rows spares a commit to disk for each insert.
    Exec("BEGIN");
    sqlite3_stmt* p = nullptr;
    // Replaces the shared statement p that Text and Step work on, releasing the previous one;
    // finalizing a null pointer does nothing.
    auto Prepare = [&](const char* pszSql) {
        sqlite3_finalize(p);
        p = nullptr;
        Check(m_pDb, sqlite3_prepare_v2(m_pDb, pszSql, -1, &p, nullptr), pszSql);
    };
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because most arguments are
    // temporaries gone before Step runs. Parameters count from 1.
    auto Text = [&](int i, const std::string& s) { sqlite3_bind_text(p, i, s.c_str(), -1, SQLITE_TRANSIENT); };
    auto Step = [&] {
        Check(m_pDb, sqlite3_step(p), "populate");
        // The reset readies the statement for new bindings but keeps the old values, so a loop
        // must bind each parameter again or the previous row's value is repeated.
        sqlite3_reset(p);
    };

    Exec("INSERT INTO dbo.t_country VALUES ('156', '中国'), ('840', 'United States'), ('826', 'United Kingdom')");
    // Each book gets one row in each of t_book1 to t_book5, tied together by the same bk_code.
    for (long n = 1; n <= pop.nBooks; ++n)
    {
        const std::string strCode = Code('B', n, 7);
        Prepare("INSERT INTO t_book1(bk_code, bk_200a, bk_101a, bk_200f, bk_410) VALUES (?, ?, 'chi', ?, ?)");
        Text(1, strCode);
        Text(2, "Title " + std::to_string(n) + " 书名");
        Text(3, std::string(s_apSurnames[Pick(8)]) + s_apGiven[Pick(6)]);
        // Every seventh book has a series, the others an empty string rather than NULL: book 7
        // gets "Series 7", book 56 "Series 6".
        Text(4, n % 7 == 0 ? "Series " + std::to_string(n % 50) : "");
        Step();
        Prepare("INSERT INTO t_book2(bk_code, bk_205a, bk_205f, bk_102a, bk_210a, bk_210c, bk_210d) "
                "VALUES (?, ?, ?, ?, 'Beijing', ?, ?)");
        Text(1, strCode);
        sqlite3_bind_int(p, 2, Pick(4));
        Text(3, n % 3 == 0 ? "Edition note" : "");
        // Both codes have a row in t_country, inserted above.
        Text(4, n % 10 == 0 ? "840" : "156");
        Text(5, "Publisher " + std::to_string(n % 40));
        Text(6, std::to_string(1980 + n % 40));
        Step();
        Prepare("INSERT INTO t_book3(bk_code, bk_001, bk_905e, bk_690, bk_215a, bk_cost, bk_010a) "
                "VALUES (?, ?, ?, ?, '200p', ?, ?)");
        Text(1, strCode);
        Text(2, std::to_string(n % 10000));
        // Book 1234 gets "I244/237": last digit 4, and 1234 less 997. The next column repeats the
        // part before the slash.
        Text(3, "I24" + std::to_string(n % 10) + "/" + std::to_string(n % 997));
        Text(4, "I24" + std::to_string(n % 10));
        sqlite3_bind_double(p, 5, (n % 5000) / 100.0);
        Text(6, "7-" + std::to_string(100000 + n));
        Step();
        Prepare("INSERT INTO t_book4(bk_code, bk_606) VALUES (?, ?)");
        Text(1, strCode);
        Text(2, "Subject " + std::to_string(n % 30));
        Step();
        Prepare("INSERT INTO t_book5(bk_code, bk_status, bk_num, bk_gettime, bk_place) VALUES (?, ?, ?, ?, ?)");
        Text(1, strCode);
        Text(2, std::to_string(1 + Pick(5)));
        sqlite3_bind_int(p, 3, static_cast<int>(n % 3));
        Text(4, Stamp(1995));
        Text(5, "LIB" + std::to_string(n % 4));
        Step();
    }
    // Prepared once outside the loop, as a single insert serves all the rows here.
    Prepare("INSERT INTO t_book9(bk_905b, bk_200a, bk_200f, bk_010a, bk_210c, bk_210a, bk_010d, bk_905d, bk_905f, "
            "bk_gettime) VALUES (?, ?, ?, ?, 'Press', 'Shanghai', ?, ?, ?, ?)");
    for (long n = 1; n <= pop.nBook9; ++n)
    {
        // The letter N keeps these codes apart from the B codes of the first five tables.
        Text(1, Code('N', n, 7));
        Text(2, "Second title " + std::to_string(n));
        Text(3, s_apLatin[Pick(5)]);
        Text(4, "7-" + std::to_string(500000 + n));
        sqlite3_bind_double(p, 5, (n % 3000) / 100.0);
        Text(6, "TP3" + std::to_string(n % 10) + "/" + std::to_string(n % 321));
        sqlite3_bind_int(p, 7, static_cast<int>(n % 2));
        Text(8, Stamp(2000));
        Step();
    }
    Prepare("INSERT INTO dbo.t_person(p_code, p_name, p_sex, p_date, p_begtime, p_endtime) VALUES (?, ?, ?, ?, ?, ?)");
    for (long n = 1; n <= pop.nPeople; ++n)
    {
        Text(1, Code('P', n, 6));
        Text(2, n % 3 == 0 ? std::string(s_apLatin[Pick(5)]) : std::string(s_apSurnames[Pick(8)]) + s_apGiven[Pick(6)]);
        Text(3, Pick(2) ? "M" : "F");
        Text(4, Stamp(2015));
        // Start years run from 2010 to 2014 and end years from 2030 to 2034, so the start comes
        // before the end for everyone.
        Text(5, Stamp(2010));
        Text(6, Stamp(2030));
        Step();
    }
    Prepare("INSERT INTO dbo.t_leadbook(bk_id, bk_code, bk_leadtime, bk_returntime, bk_beyondday, bk_paymoney) "
            "VALUES (?, ?, ?, ?, 0, 0)");
    for (long n = 1; n <= pop.nLoans; ++n)
    {
        // Spreads the loans over the people just inserted: with 100 people, loan 1 goes to P000020
        // and loan 2 to P000039. The remainder plus one stays within 1 to nPeople; with no people
        // the test avoids a division by zero and the code names nobody inserted here.
        Text(1, Code('P', pop.nPeople > 0 ? 1 + (n * 7919) % pop.nPeople : n, 6));
        // Loans numbered above nBooks name a code for which this call inserts no book.
        Text(2, Code('B', n, 7));  // one loan per copy
        Text(3, Stamp(2024));
        Text(4, Stamp(2030));
        Step();
    }
    if (pop.nPapers > 0)
        Exec("INSERT INTO t_qk_type VALUES ('1', 'Journal'), ('2', 'Newspaper')");
    Prepare("INSERT INTO t_qkyd_papers(qk_091a, qk_200a, qk_kind, qk_110a2, qk_costyear, qk_cost, qk_011a) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (long n = 1; n <= pop.nPapers; ++n)
    {
        Text(1, Code('Q', n, 6));
        Text(2, "Periodical " + std::to_string(n) + " 期刊");
        // Odd numbers are journals and even ones newspapers, matching the two rows of t_qk_type.
        Text(3, n % 2 ? "1" : "2");
        Text(4, std::to_string(1 + n % 52));
        sqlite3_bind_double(p, 5, (n % 20000) / 100.0);
        sqlite3_bind_double(p, 6, (n % 900) / 100.0);
        // The second half stays between 1000 and 9999, so it has four digits for any n.
        Text(7, "1000-" + std::to_string(1000 + n % 9000));
        Step();
    }
    // Prepare releases only the statement before it, so the last one is released here.
    sqlite3_finalize(p);
    Exec("COMMIT");
}
