// Units per second through the layout processor (402) into a counting
// output, the way a report dialog prints: the report printer "401" binds
// the processor and the output to one queue and runs them together. The
// layout lists KEL_BENCH_RECORDS records (default 100,000) of a table with
// a text, a date and a money field, counting them, so each record is one
// line unit; the answer is checked from the count the layout prints last.
// The processor module is loaded as the host loads it (libKel402.so beside
// the program's libraries, or in KEL_BIN_DIR). The table is filled once
// per run, directly in the engine's layout, in one transaction.
#include "KELCPNT/MenuComponents.h"
#include "KelRept/ReportDatabase.h"
#include "KelRept/ReportInterfaces.h"
#include "QORDB32/DBView.h"
#include "outside/ReportPrinter.h"
#include "win/Path.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Read once, by the fixture, so the table and the expected answer use the same number. Text that
// is not a number gives 0 through atol, which leaves a report of the three fixed units alone.
long Records()
{
    const char* psz = std::getenv("KEL_BENCH_RECORDS");
    return psz ? std::atol(psz) : 100000;
}

// The static keeps one definition for the fixture's view, which makes the table, and the
// benchmark's view, which reads it. The field names have to agree with the INSERT in SFixture and
// with the FIELD names in kLayout.
const STableDef& ListDef()
{
    static const STableDef def{
        "RList", {{"BARCODE", 'C', 14}, {"SURNAME", 'C', 20}, {"DUEDATE", 'D', 8}, {"FINE", 'N', 8, 2}}, {}, {}};
    return def;
}

// The check at the end of each run depends on this shape: LIST gives one line a record, and #COUNT
// stands in the last column of the last line, where CCountingOutput picks it up. Another line
// outside the LIST block would change the 3 added to the record count there.
const char* const kLayout = R"(Benchmark list
BLOCK HEADING
  LINE COLUMN 40 FIELD "Borrowers" COLUMN 20 FIELD REPORT->PAGE
ENDBLOCK
BLOCK LIST
  INCREMENT #COUNT
  LINE COLUMN 14 FIELD BARCODE COLUMN 20 FIELD SURNAME COLUMN 10 FIELD DUEDATE COLUMN 8 RIGHT FIELD FINE $
ENDBLOCK
REPORT 80
  INSERT LIST
  LINE SOLID
  LINE COLUMN 10 FIELD "Total" COLUMN 8 FIELD #COUNT N
ENDREPORT
)";

void Exec(sqlite3* db, const char* psz)
{
    char* pszError = nullptr;
    if (sqlite3_exec(db, psz, nullptr, nullptr, &pszError) != SQLITE_OK)
    {
        std::fprintf(stderr, "%s: %s\n", psz, pszError);
        std::abort();
    }
}

// Without KEL_BIN_DIR the folder is the bin beside the program's own folder: /b/bench/prog gives
// /b/bin/libKel402.so. Resolving /proc/self/exe makes this independent of the working folder.
std::string ModulePath()
{
    if (const char* psz = std::getenv("KEL_BIN_DIR"))
        return std::string(psz) + "/libKel402.so";
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin" / "libKel402.so")
        .string();
}

// Everything the benchmark needs outside its timed loop: a home folder of its own, the filled
// table, the layout file and the registered processor. The home is set first, because the engine's
// view is opened under it.
struct SFixture
{
    std::string strHome;
    std::string strLayout;
    long nRecords = 0;

    SFixture()
    {
        char sz[] = "/tmp/kel-bench-report-XXXXXX";
        strHome = ::mkdtemp(sz);
        CPath::SetHome(strHome.c_str());
        nRecords = Records();
        {
            // The home is a new, empty folder, so the table the INSERT below names has to come
            // from this view. The braces end the view before SQLite opens the same file directly.
            CDBViewOuter list(ListDef());
            list.MustUse(1, 1);
        }
        sqlite3* db = nullptr;
        sqlite3_open((strHome + "/LZEMAR/library.db").c_str(), &db);
        // Without an open transaction SQLite would commit each inserted row by itself, which makes
        // a large table very slow to fill.
        Exec(db, "BEGIN");
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO RLIST(_del, BARCODE, SURNAME, DUEDATE, FINE) VALUES(0,?,?,?,?)", -1, &p,
                           nullptr);
        // Record 1234 becomes B000001234, Surname257, 20271103 and 58.50. Days stay within 1 to
        // 28, so each date exists in its month, and fines are quarters from 0 to 124.75, which a
        // double and two decimals both hold exactly.
        for (long i = 0; i < nRecords; ++i)
        {
            char szBarcode[32], szName[32], szDue[16];
            std::snprintf(szBarcode, sizeof szBarcode, "B%09ld", i);
            std::snprintf(szName, sizeof szName, "Surname%ld", i % 977);
            std::snprintf(szDue, sizeof szDue, "2027%02ld%02ld", 1 + i % 12, 1 + i % 28);
            // SQLITE_TRANSIENT makes SQLite copy the text, as these buffers last only for one turn
            // of the loop.
            sqlite3_bind_text(p, 1, szBarcode, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 2, szName, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(p, 3, szDue, -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(p, 4, static_cast<double>(i % 500) / 4.0);
            sqlite3_step(p);
            // A stepped statement takes new bindings only after a reset.
            sqlite3_reset(p);
        }
        // The statement goes before the connection: sqlite3_close refuses to close while a
        // statement is still open.
        sqlite3_finalize(p);
        Exec(db, "COMMIT");
        sqlite3_close(db);

        strLayout = strHome + "/BENCHR01.ZMT";
        // The unnamed stream is destroyed at the end of this statement, so the layout is flushed
        // and closed before a report opens it.
        std::ofstream(strLayout, std::ios::binary) << kLayout;

        // The module stays loaded until the process ends, since the function registered below
        // lives in it.
        void* pModule = ::dlopen(ModulePath().c_str(), RTLD_NOW);
        if (!pModule)
        {
            std::fprintf(stderr, "cannot load the layout processor: %s\n", ::dlerror());
            std::abort();
        }
        CMenuComponents::RegisterModule(
            "Kel402", reinterpret_cast<GetMenuComponentFn>(::dlsym(pModule, "GetMenuComponent")));
    }
    ~SFixture() { std::filesystem::remove_all(strHome); }
};

// Built at the first call and kept until the program exits, so a repeated benchmark reuses the
// filled table.
SFixture& Fixture()
{
    static SFixture s_fixture;
    return s_fixture;
}

// Answers for the single name LIST, the block in kLayout, with the view it was given. It does not
// own the view, which must outlive the reports run over it.
class CListDatabase : public IReportDatabase
{
public:
    explicit CListDatabase(CDBViewOuter* pView) : m_pView(pView) {}
    CDBViewOuter* GetDBFile(const char* pszName) override
    {
        return std::strcmp(pszName, "LIST") == 0 ? m_pView : nullptr;
    }
    CText Retrieve(const char*) override { return CText(); }
    bool OpenViews() override { return true; }

private:
    CDBViewOuter* m_pView;
};

// Counts units and keeps the text of the last one's last column.
class CCountingOutput : public CQorComponent, public IReportOutput, public IReadReportBuffer
{
public:
    // Both references point at locals of the benchmark's loop, which must live as long as this
    // output may run.
    CCountingOutput(long& nUnits, std::string& strLast)
        : CQorComponent("406", 1, false), m_nUnits(nUnits), m_strLast(strLast)
    {
    }
    // Each base has its own address within the object, so the cast to the interface has to come
    // before the pointer turns into void*; the caller casts it straight back to that interface.
    void* ConvertTo(const char* pszName) override
    {
        if (std::strcmp(pszName, "IReportOutput") == 0)
            return static_cast<IReportOutput*>(this);
        if (std::strcmp(pszName, "IReadReportBuffer") == 0)
            return static_cast<IReadReportBuffer*>(this);
        return CQorComponent::ConvertTo(pszName);
    }
    int GetInputType() override { return 0; }
    void SetPrefix(const char*) override {}
    void SetReadBuffer(CReportBuffer* pBuffer) override { m_pBuffer = pBuffer; }
    // Needs SetReadBuffer first, as the buffer pointer starts as null. Each unit overwrites the
    // kept text, so when GetNext answers null it holds the last column of the last unit that had
    // one. Success is set only after the buffer has been read to its end.
    void Run() override
    {
        CBufferPosition pos;
        while (CReportUnit* pUnit = m_pBuffer->GetNext(pos))
        {
            ++m_nUnits;
            if (const CLLineCommand* pLine = pUnit->GetLLine(pUnit->NumLines() - 1))
                if (const CLColumnCommand* pColumn = pLine->GetColumn(pLine->NumColumns() - 1))
                    m_strLast = pColumn->GetField(0)->GetText().str();
        }
        m_pBuffer->ReleaseReader(pos);
        m_bSucceeded = 1;
    }

private:
    long& m_nUnits;
    std::string& m_strLast;
    CReportBuffer* m_pBuffer = nullptr;
};

void BM_ReportListIntoCountingOutput(benchmark::State& state)
{
    // Comes before the view: the fixture sets the home and makes the table that MustUse opens.
    SFixture& f = Fixture();
    CDBViewOuter list(ListDef());
    list.MustUse(0);
    CListDatabase db(&list);
    long nTotalUnits = 0;
    for (auto _ : state)
    {
        // New for each run, so a count never carries over, and declared before the printer so that
        // they are destroyed after it.
        long nUnits = 0;
        std::string strLast;
        std::unique_ptr<CQorComponent> pPrinter(CMenuComponents().GetComponent("401"));
        auto* pReport = static_cast<IReportPrinter*>(pPrinter->ConvertTo("IReportPrinter"));
        pReport->SetDatabase(&db);
        (void)pReport->SetReportFile(f.strLayout.c_str());
        (void)pReport->SetReportPrefix("BENCHR");
        pReport->AddOutput(new CCountingOutput(nUnits, strLast));
        if (!pPrinter->Do(true))
        {
            state.SkipWithError(pPrinter->GetReason().c_str());
            return;
        }
        // The start unit, one per record, the rule and the total line.
        if (nUnits != f.nRecords + 3 || strLast != std::to_string(f.nRecords))
        {
            // For 100000 records a whole report is 100003 units ending in the text 100000.
            // Checking both catches a unit lost on the way to the output as well as a record the
            // processor did not count.
            state.SkipWithError("the report lost records");
            return;
        }
        // The rate reported is in units, not records: three runs of 100000 records give 300009
        // items.
        nTotalUnits += nUnits;
    }
    state.SetItemsProcessed(nTotalUnits);
    state.counters["records"] = static_cast<double>(f.nRecords);
}
// Wall time is the measure because the work is spread over threads that the benchmark's own
// processor time does not cover.
BENCHMARK(BM_ReportListIntoCountingOutput)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
