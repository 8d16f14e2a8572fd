// Engine seek, skip, append, replace and link lookup on a loan table of
// KEL_BENCH_RECORDS records (default 1,000,000) with two expression indexes,
// each beside the same work written directly against SQLite's C API on the
// same library database, reading the same columns, at the same durability
// (WAL, synchronous=FULL); a closing table gives each pair's ratio in wall
// and in processor time (the engine's walk is paired with the one
// statement that reads the same rows and columns; the writes count the
// processor time of every thread, the engine's copying of the log back
// included). An engine append (AppendBlank, the fields, ReplaceRecord) is
// one commit, like the direct INSERT. Every benchmark checks its answer. The
// tables are built once per run in a temporary folder: created by the
// engine, filled directly in one transaction in the engine's layout
// (internal/TableFile.h).
#include "QORDB32/DBView.h"
#include "win/Path.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
// Callgrind client requests: they act only when the program runs under that tool and cost next to
// nothing otherwise. Zeroing just before a timed loop and dumping just after it keeps fixture
// building and table opening out of the counts.
#define KEL_BENCH_ZERO_STATS() CALLGRIND_ZERO_STATS
#define KEL_BENCH_DUMP_STATS(psz) CALLGRIND_DUMP_STATS_AT(psz)
#else
#define KEL_BENCH_ZERO_STATS() ((void)0)
// The argument is still evaluated, so callers that build a name for it compile without
// unused-variable warnings.
#define KEL_BENCH_DUMP_STATS(psz) ((void)(psz))
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

namespace {

long Records()
{
    // The count also bounds the random record numbers in the seek and link benchmarks, so it has
    // to be positive. The replace benchmarks address records 12345 and 12346, so they need a table
    // at least that long.
    const char* psz = std::getenv("KEL_BENCH_RECORDS");
    return psz ? std::atol(psz) : 1000000;
}

// Declared early because the link in LoanDef takes its address, while its body needs CBorrower,
// which is defined further down.
CDBViewOuter* NewBorrower();

const STableDef& BorrowerDef()
{
    // A local static, so one definition is built on first use and the returned reference stays
    // good for every view made from it. Its single index, on BARCODE, is stored in the key column
    // _k1.
    static const STableDef def{"BBorrow", {{"BARCODE", 'C', 14}, {"SURNAME", 'C', 20}}, {{"BARCODE"}}, {}};
    return def;
}

const STableDef& LoanDef()
{
    // Index 1 is borrower code plus due date, 14 + 8 = 22 characters, kept in _k1; index 2 is the
    // 14-character barcode, kept in _k2. The link BorrBarcode goes from a loan's BORRCODE to the
    // view NewBorrower makes. The direct SQL below writes the same layout by hand, so a change
    // here must be repeated there.
    static const STableDef def{"BLoan",
                               {{"BORRCODE", 'C', 14}, {"BARCODE", 'C', 14}, {"DUEDATE", 'D', 8}, {"FINE", 'N', 8, 2}},
                               {{"BORRCODE+DTOS(DUEDATE)"}, {"BARCODE"}},
                               {{"BorrBarcode", "BORRCODE", &NewBorrower}}};
    return def;
}

class CBorrower : public CDBViewOuter
{
public:
    // Order 1 is the BARCODE index, the one a loan's BORRCODE has to be looked up in.
    CBorrower() : CDBViewOuter(BorrowerDef()) { SetOrderTo(1); }
};
CDBViewOuter* NewBorrower() { return new CBorrower; }

// The counts of a timed loop dumped under callgrind (see the top).
void DumpLoop(const char* pszName, const benchmark::State& state)
{
    // The iteration count goes into the dump's name because the library picks it at run time;
    // dividing the dumped counts by it gives the cost of one iteration.
    const std::string strName = std::string(pszName) + " iterations=" + std::to_string(state.iterations());
    KEL_BENCH_DUMP_STATS(strName.c_str());
}

// Pads with spaces to exactly n characters, and would cut a longer string. Keys are stored at full
// field width, so Pad("I000000001", 14) adds four spaces.
std::string Pad(const std::string& s, size_t n) { std::string r = s; r.resize(n, ' '); return r; }
std::string Item(long i) { char sz[32]; std::snprintf(sz, sizeof sz, "I%09ld", i); return sz; }
// Codes wrap at 50,000, so loans 1 and 50,001 both belong to B0000001, and a million loans give
// each borrower 20.
std::string Borr(long i) { char sz[32]; std::snprintf(sz, sizeof sz, "B%07ld", i % 50000); return sz; }
// The day stays within 1 to 28, so the date exists in every month. Loan 13 gets month 1 + 1 and
// day 1 + 13, which is 20240214. The dates repeat every 84 loans.
std::string Due(long i) { char sz[16]; std::snprintf(sz, sizeof sz, "2024%02ld%02ld", 1 + i % 12, 1 + i % 28); return sz; }

void Exec(sqlite3* db, const char* psz)
{
    // Any failure ends the run, so nothing is timed on a half-built database. With no callback,
    // the rows of a SELECT are stepped through and dropped, which is what the cache-warming
    // queries below rely on.
    char* pszError = nullptr;
    if (sqlite3_exec(db, psz, nullptr, nullptr, &pszError) != SQLITE_OK)
    {
        std::fprintf(stderr, "%s: %s\n", psz, pszError);
        std::abort();
    }
}

// The temporary library that the benchmarks share. The order in the constructor matters: the home
// folder is set first, then the engine creates the tables, and only then does a direct connection
// fill them.
struct SFixture
{
    std::string strHome;
    std::string strLoanPath;
    long nRecords = 0;

    SFixture()
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char sz[] = "/tmp/kel-bench-XXXXXX";
        strHome = ::mkdtemp(sz);
        // Has to come before any view is opened, since the library database is created beneath
        // this folder.
        CPath::SetHome(strHome.c_str());
        nRecords = Records();
        {
            // Opening the two views creates their tables. The block closes both before the direct
            // connection starts its long write transaction.
            CDBViewOuter loan(LoanDef());
            loan.MustUse(1, 1);
            CBorrower borr;
            borr.MustUse(1, 1);
        }
        strLoanPath = strHome + "/LZEMAR/library.db";
        sqlite3* db = nullptr;
        sqlite3_open(strLoanPath.c_str(), &db);
        // One transaction for the whole fill; otherwise each INSERT would be a commit of its own,
        // with its own wait for the disk.
        Exec(db, "BEGIN");
        sqlite3_stmt* p = nullptr;
        // _recno is left out, so SQLite numbers the rows itself. In the new, empty table loan i
        // becomes record i, which the seek benchmarks check and the link benchmarks use to pick a
        // loan.
        sqlite3_prepare_v2(db,
                           "INSERT INTO BLOAN(_del, BORRCODE, BARCODE, DUEDATE, FINE, _k1, _k2) VALUES(0,?,?,?,0,?,?)",
                           -1, &p, nullptr);
        for (long i = 1; i <= nRecords; ++i)
        {
            const std::string b = Borr(i), it = Item(i), d = Due(i);
            // The keys must match what the engine's index expressions give, since these rows
            // bypass the engine. Loan 1 gets B0000001, six spaces and 20240202 in _k1, and
            // I000000001 with four spaces in _k2. The plain columns are stored without padding.
            const std::string k1 = Pad(b, 14) + d, k2 = Pad(it, 14);
            sqlite3_bind_text(p, 1, b.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 2, it.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 3, d.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 4, k1.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 5, k2.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(p);
            sqlite3_reset(p);
        }
        sqlite3_finalize(p);
        Exec(db, "COMMIT");
        sqlite3_close(db);
        sqlite3_open(strLoanPath.c_str(), &db);
        Exec(db, "BEGIN");
        sqlite3_prepare_v2(db, "INSERT INTO BBORROW(_del, BARCODE, SURNAME, _k1) VALUES(0,?,?,?)", -1, &p, nullptr);
        // Starts at 0 and stops before 50,000 because Borr takes the loan number modulo 50,000;
        // every code in the loan table therefore has its borrower, and a link lookup should not
        // miss.
        for (long i = 0; i < 50000; ++i)
        {
            const std::string b = Borr(i), k = Pad(b, 14), s = "Name" + std::to_string(i);
            sqlite3_bind_text(p, 1, b.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 2, s.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 3, k.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(p);
            sqlite3_reset(p);
        }
        sqlite3_finalize(p);
        Exec(db, "COMMIT");
        // Into the system's file cache, so that whichever benchmark runs
        // first does not pay for reading the file from disk.
        for (const char* psz : {"SELECT count(*) FROM BLOAN WHERE _k1>=''", "SELECT count(*) FROM BLOAN WHERE _k2>=''",
                                "SELECT sum(length(BARCODE)) FROM BLOAN", "SELECT count(*) FROM BBORROW WHERE _k1>=''",
                                "SELECT sum(length(SURNAME)) FROM BBORROW"})
            Exec(db, psz);
        sqlite3_close(db);
    }
    ~SFixture() { std::filesystem::remove_all(strHome); }
};

SFixture& Fixture()
{
    // Built by the first benchmark that asks for it, ahead of that benchmark's timed loop, and
    // removed at exit. Later benchmarks see the rows and fines that earlier ones wrote.
    static SFixture s_fixture;
    return s_fixture;
}

// Every column of the current row from nFirst on, as the engine reads a
// record into its buffer.
void ReadColumns(sqlite3_stmt* p, int nFirst)
{
    // Asking for text makes SQLite convert the numeric columns, _del and FINE, to strings;
    // ReadLoanColumns avoids that conversion.
    for (int i = nFirst; i < sqlite3_column_count(p); ++i)
        benchmark::DoNotOptimize(sqlite3_column_text(p, i));
}

// A loan row from column nFirst on (_del, BORRCODE, BARCODE, DUEDATE, FINE,
// _k1, _k2), each column as the engine reads it: texts with their length,
// the number as a number.
void ReadLoanColumns(sqlite3_stmt* p, int nFirst)
{
    benchmark::DoNotOptimize(sqlite3_column_int(p, nFirst));
    // Offsets within the loan row: 0 is _del and 4 is FINE, both read as numbers outside this
    // loop. With nFirst 1, after _recno, FINE is column 5 of the statement.
    for (const int i : {1, 2, 3, 5, 6})
    {
        benchmark::DoNotOptimize(sqlite3_column_text(p, nFirst + i));
        // Asked after the text, so the length is that of the text form just fetched and no further
        // conversion is needed.
        benchmark::DoNotOptimize(sqlite3_column_bytes(p, nFirst + i));
    }
    benchmark::DoNotOptimize(sqlite3_column_double(p, nFirst + 4));
}

sqlite3* OpenDirect(const std::string& strPath)
{
    sqlite3* db = nullptr;
    // Without the CREATE flag a wrong path is an error and not a new empty database. NOMUTEX fits
    // a connection that a single thread uses at a time.
    sqlite3_open_v2(strPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Exec(db, "PRAGMA journal_mode=WAL");
    // Unlike WAL mode, which the database file remembers, this setting belongs to the connection
    // and has to be made at each open.
    Exec(db, "PRAGMA synchronous=FULL");
    // A write that meets another connection's lock waits up to ten seconds before it fails as
    // busy.
    sqlite3_busy_timeout(db, 10000);
    return db;
}

void BM_EngineSeekByBarcode(benchmark::State& state)
{
    SFixture& f = Fixture();
    CDBViewOuter v(LoanDef());
    v.MustUse(1, 1);
    v.SetOrderTo(2);
    // The SQLite twin uses the same seed, so both look up the same sequence of records.
    std::mt19937 rng(7);
    long nFound = 0, n = 0;
    for (auto _ : state)
    {
        // The remainder runs from 0 to nRecords - 1, and adding 1 gives a valid record number.
        // Rows added later by the append benchmarks are out of its range.
        const long i = 1 + static_cast<long>(rng() % static_cast<unsigned>(f.nRecords));
        // Counts a hit only when the seek succeeds and lands on the very record that carries the
        // barcode.
        nFound += v.Seek(Pad(Item(i), 14).c_str()) && v.RecNo() == i;
        ++n;
    }
    if (nFound != n)
        state.SkipWithError("a seek missed");
}

void BM_SqliteSeekByBarcode(benchmark::State& state)
{
    SFixture& f = Fixture();
    sqlite3* db = OpenDirect(f.strLoanPath);
    sqlite3_stmt* p = nullptr;
    sqlite3_prepare_v2(db, "SELECT _recno, _del, BORRCODE, BARCODE, DUEDATE, FINE, _k1, _k2 FROM BLOAN WHERE _k2>=? ORDER BY _k2, _recno LIMIT 1",
                       -1, &p, nullptr);
    std::mt19937 rng(7);
    long nFound = 0, n = 0;
    for (auto _ : state)
    {
        const long i = 1 + static_cast<long>(rng() % static_cast<unsigned>(f.nRecords));
        const std::string k = Pad(Item(i), 14);
        // Bound without a copy, which is allowed because k outlives both the step and the reset.
        sqlite3_bind_text(p, 1, k.c_str(), -1, SQLITE_STATIC);
        if (sqlite3_step(p) == SQLITE_ROW)
        {
            nFound += sqlite3_column_int64(p, 0) == i;
            ReadColumns(p, 1);
        }
        // The statement must be reset before its parameter can be bound again; the reset also ends
        // the read, so the next seek starts on a fresh snapshot.
        sqlite3_reset(p);
        ++n;
    }
    sqlite3_finalize(p);
    sqlite3_close(db);
    if (nFound != n)
        state.SkipWithError("a seek missed");
}

void BM_EngineSkip1000(benchmark::State& state)
{
    Fixture();  // also when run alone (--benchmark_filter)
    CDBViewOuter v(LoanDef());
    v.MustUse(1, 1);
    v.SetOrderTo(1);
    long long nSum = 0;
    KEL_BENCH_ZERO_STATS();
    for (auto _ : state)
    {
        // The key is only the first 8 of 22 characters, so the soft seek stops at the first loan
        // of borrower B0001000, whatever its due date. At 20 loans a borrower the walk covers 50
        // borrowers.
        v.SeekSoft("B0001000");
        for (int i = 0; i < 1000; ++i)
        {
            // Added before the skip, so the sum covers the row found by the seek and the 999 after
            // it; the last skip moves to a row that is not counted.
            nSum += v.RecNo();
            v.Skip(1);
        }
    }
    DumpLoop("EngineSkip1000", state);
    benchmark::DoNotOptimize(nSum);
    state.SetItemsProcessed(state.iterations() * 1000);
    // The sum of record numbers for one iteration. It doesn't depend on the iteration count, so
    // the three walks can be compared by this figure; max avoids dividing by zero.
    state.counters["checksum"] = static_cast<double>(nSum / std::max<long long>(1, state.iterations()));
}

// For comparison only, unpaired: the same walk, each of the 1000 steps a
// statement of its own (LIMIT 1) that sees every commit made before it.
// The engine reads ahead in batches and checks between steps that nothing
// was committed, so it is no twin of this.
void BM_SqliteSkip1000(benchmark::State& state)
{
    SFixture& f = Fixture();
    sqlite3* db = OpenDirect(f.strLoanPath);
    const char* pszCols = "SELECT _recno, _del, BORRCODE, BARCODE, DUEDATE, FINE, _k1, _k2 FROM BLOAN WHERE ";
    sqlite3_stmt* pSeek = nullptr;
    sqlite3_stmt* pSame = nullptr;
    sqlite3_stmt* pNext = nullptr;
    sqlite3_prepare_v2(db, (std::string(pszCols) + "_k1>=? ORDER BY _k1, _recno LIMIT 1").c_str(), -1, &pSeek, nullptr);
    // The index order is key, then record number, so a step takes two statements: first a later
    // record with the same key, then, if there is none, the first record of the next key. In the
    // default table no two filled loans share a _k1, as borrower and date repeat together only
    // after 1,050,000 loans, so each step of the walk needs both.
    sqlite3_prepare_v2(db, (std::string(pszCols) + "_k1=?1 AND _recno>?2 ORDER BY _k1, _recno LIMIT 1").c_str(), -1,
                       &pSame, nullptr);
    sqlite3_prepare_v2(db, (std::string(pszCols) + "_k1>?1 ORDER BY _k1, _recno LIMIT 1").c_str(), -1, &pNext, nullptr);
    long long nSum = 0;
    std::string strKey;
    // On a row, the statement is left standing on it so the caller can still read _recno, and the
    // caller resets it. On no row, it is reset here and can be bound again at once.
    auto row = [&](sqlite3_stmt* p) {
        if (sqlite3_step(p) != SQLITE_ROW)
        {
            sqlite3_reset(p);
            return false;
        }
        nSum += sqlite3_column_int64(p, 0);
        for (int i = 2; i < 8; ++i)
            benchmark::DoNotOptimize(sqlite3_column_text(p, i));
        // Copied because SQLite's text pointer is no longer valid once the statement is reset.
        // Column 6 is _k1.
        strKey.assign(reinterpret_cast<const char*>(sqlite3_column_text(p, 6)));
        return true;
    };
    for (auto _ : state)
    {
        sqlite3_bind_text(pSeek, 1, "B0001000", -1, SQLITE_STATIC);
        bool bOn = row(pSeek);
        long long nRecNo = bOn ? sqlite3_column_int64(pSeek, 0) : 0;
        sqlite3_reset(pSeek);
        // Starts at 1 because the seek has already delivered the first of the 1000 rows.
        for (int i = 1; i < 1000 && bOn; ++i)
        {
            // SQLite has to take its own copy here, since row() assigns a new value to strKey
            // while the old one is still bound.
            sqlite3_bind_text(pSame, 1, strKey.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(pSame, 2, nRecNo);
            sqlite3_stmt* p = pSame;
            if (!row(pSame))
            {
                sqlite3_bind_text(pNext, 1, strKey.c_str(), -1, SQLITE_TRANSIENT);
                p = pNext;
                bOn = row(pNext);
            }
            if (bOn)
                nRecNo = sqlite3_column_int64(p, 0);
            sqlite3_reset(p);
        }
    }
    sqlite3_finalize(pSeek);
    sqlite3_finalize(pSame);
    sqlite3_finalize(pNext);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["checksum"] = static_cast<double>(nSum / std::max<long long>(1, state.iterations()));
}

// The engine walk's twin: the 1000 rows in one statement, one snapshot,
// reading the columns the walk reads.
void BM_SqliteScan1000(benchmark::State& state)
{
    SFixture& f = Fixture();
    sqlite3* db = OpenDirect(f.strLoanPath);
    sqlite3_stmt* p = nullptr;
    sqlite3_prepare_v2(db, "SELECT _recno, _del, BORRCODE, BARCODE, DUEDATE, FINE, _k1, _k2 FROM BLOAN WHERE _k1>=? ORDER BY _k1, _recno LIMIT 1000",
                       -1, &p, nullptr);
    long long nSum = 0;
    KEL_BENCH_ZERO_STATS();
    for (auto _ : state)
    {
        sqlite3_bind_text(p, 1, "B0001000", -1, SQLITE_STATIC);
        // Runs until LIMIT 1000 ends the statement, so the whole walk reads one snapshot.
        while (sqlite3_step(p) == SQLITE_ROW)
        {
            nSum += sqlite3_column_int64(p, 0);
            ReadLoanColumns(p, 1);
        }
        sqlite3_reset(p);
    }
    DumpLoop("SqliteScan1000", state);
    sqlite3_finalize(p);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["checksum"] = static_cast<double>(nSum / std::max<long long>(1, state.iterations()));
}

void BM_EngineAppend(benchmark::State& state)
{
    Fixture();  // also when run alone (--benchmark_filter)
    CDBViewOuter v(LoanDef());
    v.MustUse(1, 1);
    long nOk = 0, n = 0;
    for (auto _ : state)
    {
        nOk += v.AppendBlank();
        v.Replace("BORRCODE", "BZZZ");
        v.Replace("BARCODE", "IZZZ");
        v.ReplaceRecord();
        ++n;
    }
    if (nOk != n)
        state.SkipWithError("an append failed");
}

void BM_SqliteAppend(benchmark::State& state)
{
    sqlite3* db = OpenDirect(Fixture().strLoanPath);
    sqlite3_stmt* p = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO BLOAN(_del, BORRCODE, BARCODE, DUEDATE, FINE, _k1, _k2) VALUES(0,?,?,'',0,?,?)", -1,
                       &p, nullptr);
    long nOk = 0, n = 0;
    for (auto _ : state)
    {
        sqlite3_bind_text(p, 1, "BZZZ", -1, SQLITE_STATIC);
        sqlite3_bind_text(p, 2, "IZZZ", -1, SQLITE_STATIC);
        // The key of a blank due date: BZZZ filled to 14 characters, then eight spaces in place of
        // the date. The code sorts after all the numbered borrowers, so these rows stay out of the
        // 1000-row walks.
        sqlite3_bind_text(p, 3, "BZZZ                  ", -1, SQLITE_STATIC);
        sqlite3_bind_text(p, 4, "IZZZ          ", -1, SQLITE_STATIC);
        nOk += sqlite3_step(p) == SQLITE_DONE;
        sqlite3_reset(p);
        ++n;
    }
    sqlite3_finalize(p);
    sqlite3_close(db);
    if (nOk != n)
        state.SkipWithError("an append failed");
}

void BM_EngineReplaceOneField(benchmark::State& state)
{
    Fixture();  // also when run alone (--benchmark_filter)
    CDBViewOuter v(LoanDef());
    v.MustUse(1, 1);
    v.GoTo(12345);
    double d = 0;
    for (auto _ : state)
    {
        // A new value each time, so every iteration has a real change to write.
        d += 1;
        v.Replace("FINE", d);
        v.ReplaceRecord();
    }
    // Goes to the record again before comparing it with the last value written.
    v.GoTo(12345);
    if (v.GetDouble("FINE") != d)
        state.SkipWithError("the last value is not there");
}

void BM_SqliteReplaceOneField(benchmark::State& state)
{
    sqlite3* db = OpenDirect(Fixture().strLoanPath);
    sqlite3_stmt* p = nullptr;
    // The neighbour of the engine's record 12345, so neither benchmark overwrites the other's
    // value. FINE is in no index, so the key columns need no update.
    sqlite3_prepare_v2(db, "UPDATE BLOAN SET FINE=? WHERE _recno=12346", -1, &p, nullptr);
    double d = 0;
    long nOk = 0, n = 0;
    for (auto _ : state)
    {
        d += 1;
        sqlite3_bind_double(p, 1, d);
        // An UPDATE that matches no row also ends with SQLITE_DONE; the change count shows that
        // the row was really there.
        nOk += sqlite3_step(p) == SQLITE_DONE && sqlite3_changes(db) == 1;
        sqlite3_reset(p);
        ++n;
    }
    sqlite3_finalize(p);
    sqlite3_close(db);
    if (nOk != n)
        state.SkipWithError("an update failed");
}

void BM_EngineLinkLookup(benchmark::State& state)
{
    SFixture& f = Fixture();
    CDBViewOuter v(LoanDef());
    v.MustUse(1, 1);
    std::mt19937 rng(11);
    long nOk = 0, n = 0;
    for (auto _ : state)
    {
        // Picks among the first 100,000 loans, or all of them in a smaller table. Both link
        // benchmarks use seed 11 and so visit the same loans.
        const long i = 1 + static_cast<long>(rng() % static_cast<unsigned>(std::min<long>(f.nRecords, 100000)));
        v.GoTo(i);
        // Follows the link from the current loan: record 60,000 has code B0010000, whose surname
        // is Name10000.
        nOk += !v.GetString("BorrBarcode->SURNAME").IsEmpty();
        ++n;
    }
    if (nOk != n)
        state.SkipWithError("a link missed");
}

void BM_SqliteLinkLookup(benchmark::State& state)
{
    SFixture& f = Fixture();
    sqlite3* db = OpenDirect(f.strLoanPath);
    sqlite3_stmt* p = nullptr;
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT _recno, _del, BORRCODE, BARCODE, DUEDATE, FINE, _k1, _k2 FROM BLOAN WHERE _recno=?", -1, &p, nullptr);
    sqlite3_prepare_v2(db, "SELECT _recno, _del, BARCODE, SURNAME, _k1 FROM BBORROW WHERE _k1>=? ORDER BY _k1, _recno LIMIT 1",
                       -1, &q, nullptr);
    std::mt19937 rng(11);
    long nOk = 0, n = 0;
    for (auto _ : state)
    {
        const long i = 1 + static_cast<long>(rng() % static_cast<unsigned>(std::min<long>(f.nRecords, 100000)));
        sqlite3_bind_int64(p, 1, i);
        if (sqlite3_step(p) == SQLITE_ROW)
        {
            ReadColumns(p, 0);
            // The loan statement is not reset until the borrower has been read, so its column text
            // is still valid here. The code is padded to 14 characters to match the borrower's
            // _k1.
            const std::string k = Pad(reinterpret_cast<const char*>(sqlite3_column_text(p, 2)), 14);
            sqlite3_bind_text(q, 1, k.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(q) == SQLITE_ROW)
            {
                ReadColumns(q, 0);
                nOk += sqlite3_column_bytes(q, 3) > 0;
            }
            sqlite3_reset(q);
        }
        sqlite3_reset(p);
        ++n;
    }
    sqlite3_finalize(p);
    sqlite3_finalize(q);
    sqlite3_close(db);
    if (nOk != n)
        state.SkipWithError("a link missed");
}

}  // namespace

BENCHMARK(BM_EngineSeekByBarcode)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SqliteSeekByBarcode)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_EngineSkip1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SqliteSkip1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SqliteScan1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
// Appends and replaces are registered after the seeks and walks, so in a run in this order those
// read the table as it was first filled.
BENCHMARK(BM_EngineAppend)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_SqliteAppend)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_EngineReplaceOneField)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_SqliteReplaceOneField)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_EngineLinkLookup)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SqliteLinkLookup)->Unit(benchmark::kMicrosecond)->UseRealTime();

namespace {

// The SQLite twin of an engine benchmark BM_EngineX: BM_SqliteX, but for
// these.
const std::map<std::string, std::string>& Twins()
{
    // Names without their BM_Engine or BM_Sqlite prefix. A benchmark not listed is paired with the
    // one of the same name.
    static const std::map<std::string, std::string> s_map{{"Skip1000", "Scan1000"}};
    return s_map;
}

// Prints, after the usual table, each engine figure beside its direct
// SQLite twin and their ratio, in wall and in processor time.
class CPairReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& aRuns) override
    {
        ConsoleReporter::ReportRuns(aRuns);
        for (const Run& run : aRuns)
        {
            // Of repeated runs, the median.
            if (run.error_occurred || run.iterations <= 0 ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;
            std::string strName = run.run_name.function_name;
            // Keyed by the bare function name, so a later run replaces an earlier one; with
            // repetitions the median is reported after the single runs and is the figure that
            // stays. Times are per iteration, in microseconds for every benchmark here.
            m_mapTime[strName] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-34s %10s %10s %7s %10s %10s %7s   (%s)\n", "engine / sqlite twin", "wall", "twin",
                    "ratio", "processor", "twin", "ratio", "unit of the table above");
        for (const auto& [strName, engine] : m_mapTime)
        {
            // Searching backwards from position 0 can match only at the start, so this keeps just
            // the engine's entries.
            if (strName.rfind("BM_Engine", 0) != 0)
                continue;
            // BM_Engine is 9 characters long: BM_EngineSkip1000 gives Skip1000, the map turns that
            // into Scan1000, and the twin looked up is BM_SqliteScan1000.
            const std::string strWork = strName.substr(9);
            const auto itTwin = Twins().find(strWork);
            const std::string strTwin = itTwin != Twins().end() ? itTwin->second : strWork;
            const auto it = m_mapTime.find("BM_Sqlite" + strTwin);
            // A twin that was filtered out or failed leaves no pair to print, and a time of zero
            // could not serve as a divisor.
            if (it == m_mapTime.end() || it->second.dWall <= 0 || it->second.dProcessor <= 0)
                continue;
            const std::string strPair = strWork + " / " + strTwin;
            // A ratio above 1 means the engine took longer: 3.00 beside 2.00 prints as 1.50x.
            std::printf("%-34s %10.2f %10.2f %6.2fx %10.2f %10.2f %6.2fx\n", strPair.c_str(), engine.dWall,
                        it->second.dWall, engine.dWall / it->second.dWall, engine.dProcessor, it->second.dProcessor,
                        engine.dProcessor / it->second.dProcessor);
        }
    }

private:
    struct STimes
    {
        double dWall = 0;
        double dProcessor = 0;
    };
    std::map<std::string, STimes> m_mapTime;
};

}  // namespace

int main(int argc, char** argv)
{
    // Takes the library's own flags out of argv, so whatever remains afterwards is unrecognized
    // and stops the run.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CPairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
