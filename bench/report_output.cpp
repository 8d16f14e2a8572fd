// The fine statistics report printed to a PDF file, end to end: the report
// printer "401" runs the layout processor (402) over the fines ledger with
// the layout the system ships (RZEMAR/FSTATR01.ZMT) and the variable-pitch
// output (406) writes the PDF, as the report's dialog prints with no
// restriction set. Wall time, processor time (every thread), pages a second
// and the PDF's bytes a page for ledgers of 10,000, 100,000 and 1,000,000
// entries (KEL_BENCH_MAX_ENTRIES caps the sizes run; KEL_BENCH_PDF=<path>
// keeps a copy of the PDFs).
//
// The ledger is built once per size in a library of its own: borrowers in
// roll classes, entries spread over them and over a year; written directly
// in the engine's layout in one transaction, then indexed by the engine.
// The modules are loaded as the host loads them (libKel402.so and
// libKel406.so beside the program's libraries, or in KEL_BIN_DIR).
#include "KELCPNT/MenuComponents.h"
#include "KelRept/ReportDatabase.h"
#include "KelRept/ReportInterfaces.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LRoll.h"
#include "outside/ReportPrinter.h"
#include "testing/ScriptedPrinter.h"
#include "win/Path.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <time.h>

namespace {

// Processor time of every thread of the process: the report runs on the
// printer's threads, which the benchmark's own CPU column does not see.
double ProcessSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

constexpr long kBorrowers = 2000;
constexpr int kRollClasses = 24;

void Exec(sqlite3* db, const char* psz)
{
    char* pszError = nullptr;
    if (sqlite3_exec(db, psz, nullptr, nullptr, &pszError) != SQLITE_OK)
    {
        std::fprintf(stderr, "%s: %s\n", psz, pszError);
        std::abort();
    }
}

// A statement of the ledger's build; a layout the engine no longer has
// stops the benchmark instead of timing an empty report.
void Prepare(sqlite3* db, const char* pszSql, int nBytes, sqlite3_stmt** pp, const char** ppTail)
{
    if (sqlite3_prepare_v2(db, pszSql, nBytes, pp, ppTail) != SQLITE_OK)
    {
        std::fprintf(stderr, "%s: %s\n", pszSql, sqlite3_errmsg(db));
        std::abort();
    }
}

std::string BinDir()
{
    if (const char* psz = std::getenv("KEL_BIN_DIR"))
        return psz;
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "bin").string();
}

// The layout as shipped: the source tree's RZEMAR, found from the build
// folder's parent or KEL_SOURCE_DIR.
std::string ShippedLayout()
{
    if (const char* psz = std::getenv("KEL_SOURCE_DIR"))
        return std::string(psz) + "/RZEMAR/FSTATR01.ZMT";
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path() / "RZEMAR" /
            "FSTATR01.ZMT")
        .string();
}

void LoadModule(const char* pszName)
{
    const std::string strPath = BinDir() + "/lib" + pszName + ".so";
    void* pModule = ::dlopen(strPath.c_str(), RTLD_NOW);
    if (!pModule)
    {
        std::fprintf(stderr, "cannot load %s: %s\n", strPath.c_str(), ::dlerror());
        std::abort();
    }
    CMenuComponents::RegisterModule(pszName,
                                    reinterpret_cast<GetMenuComponentFn>(::dlsym(pModule, "GetMenuComponent")));
}

// One library with a ledger of nEntries entries.
struct SLedger
{
    std::string strHome;
    std::string strLayout;
    double fBuildSeconds = 0;

    explicit SLedger(long nEntries)
    {
        const auto start = std::chrono::steady_clock::now();
        char sz[] = "/tmp/kel-bench-output-XXXXXX";
        strHome = ::mkdtemp(sz);
        CPath::SetHome(strHome.c_str());
        std::filesystem::create_directories(strHome + "/RZEMAR");
        strLayout = strHome + "/RZEMAR/FSTATR01.ZMT";
        std::filesystem::copy_file(ShippedLayout(), strLayout);
        {
            CLRoll roll;
            roll.MustUse(1, 1);
            CLBorrow borrowers;
            borrowers.MustUse(1, 1);
            CLFineled ledger;
            ledger.MustUse(1, 1);
        }
        const std::string strLibrary = CPath::GetDataDirectory() + "/library.db";
        Fill(strLibrary, [](sqlite3* db) {
            sqlite3_stmt* p = nullptr;
            Prepare(db, "INSERT INTO LROLL(_del, CODE, DESC) VALUES(0,?,?)", -1, &p, nullptr);
            for (int i = 0; i < kRollClasses; ++i)
            {
                char szCode[8], szDesc[32];
                std::snprintf(szCode, sizeof szCode, "%d%c", 1 + i / 4, 'A' + i % 4);
                std::snprintf(szDesc, sizeof szDesc, "Class %s", szCode);
                sqlite3_bind_text(p, 1, szCode, -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(p, 2, szDesc, -1, SQLITE_TRANSIENT);
                sqlite3_step(p);
                sqlite3_reset(p);
            }
            sqlite3_finalize(p);
        });
        Fill(strLibrary, [](sqlite3* db) {
            sqlite3_stmt* p = nullptr;
            Prepare(db, "INSERT INTO LBORROW(_del, BARCODE, SURNAME, GIVENNAME, GROUPCODE) VALUES(0,?,?,?,?)",
                               -1, &p, nullptr);
            for (long i = 0; i < kBorrowers; ++i)
            {
                char szBarcode[16], szSurname[32], szGiven[32], szRoll[8];
                std::snprintf(szBarcode, sizeof szBarcode, "B%06ld", i);
                std::snprintf(szSurname, sizeof szSurname, "Surname%ld", i % 613);
                std::snprintf(szGiven, sizeof szGiven, "Given%ld", i % 37);
                std::snprintf(szRoll, sizeof szRoll, "%ld%c", 1 + (i % kRollClasses) / 4, static_cast<char>('A' + (i % kRollClasses) % 4));
                sqlite3_bind_text(p, 1, szBarcode, -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(p, 2, szSurname, -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(p, 3, szGiven, -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(p, 4, szRoll, -1, SQLITE_TRANSIENT);
                sqlite3_step(p);
                sqlite3_reset(p);
            }
            sqlite3_finalize(p);
        });
        Fill(strLibrary, [nEntries](sqlite3* db) {
            sqlite3_stmt* p = nullptr;
            Prepare(db,
                               "INSERT INTO LFINELED(_del, BORRCODE, MEMBER, DATE, DEBIT, CREDIT, DESC) "
                               "VALUES(0,?,?,?,?,?,'Overdue')",
                               -1, &p, nullptr);
            for (long i = 0; i < nEntries; ++i)
            {
                char szBarcode[16], szDate[16];
                std::snprintf(szBarcode, sizeof szBarcode, "B%06ld", (i * 7919) % kBorrowers);
                std::snprintf(szDate, sizeof szDate, "2024%02ld%02ld", 1 + i % 12, 1 + (i / 12) % 28);
                sqlite3_bind_text(p, 1, szBarcode, -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(p, 2, szBarcode, -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(p, 3, szDate, -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(p, 4, static_cast<double>(i % 400) / 4.0);
                sqlite3_bind_double(p, 5, static_cast<double>(i % 3 == 0 ? i % 400 : 0) / 4.0);
                sqlite3_step(p);
                sqlite3_reset(p);
            }
            sqlite3_finalize(p);
        });
        // The engine computes the index keys of what was written.
        {
            CLRoll roll;
            roll.MustUse(0, 1);
            roll.ReIndex();
            CLBorrow borrowers;
            borrowers.MustUse(0, 1);
            borrowers.ReIndex();
            CLFineled ledger;
            ledger.MustUse(0, 1);
            ledger.ReIndex();
        }
        fBuildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ~SLedger() { std::filesystem::remove_all(strHome); }

    template <typename F>
    static void Fill(const std::string& strFile, F fnRows)
    {
        sqlite3* db = nullptr;
        if (sqlite3_open(strFile.c_str(), &db) != SQLITE_OK)
        {
            std::fprintf(stderr, "cannot open %s\n", strFile.c_str());
            std::abort();
        }
        Exec(db, "BEGIN");
        fnRows(db);
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }
};

SLedger& Ledger(long nEntries)
{
    static std::map<long, std::unique_ptr<SLedger>> s_mapLedgers;
    auto& p = s_mapLedgers[nEntries];
    if (!p)
        p = std::make_unique<SLedger>(nEntries);
    CPath::SetHome(p->strHome.c_str());
    return *p;
}

// The report's database as the fine statistics dialog answers it with no
// restriction set: the whole ledger, and no criteria text.
class CLedgerDatabase : public IReportDatabase
{
public:
    explicit CLedgerDatabase(CDBViewOuter* pView) : m_pView(pView) {}
    CDBViewOuter* GetDBFile(const char* pszName) override
    {
        return std::strcmp(pszName, "FINESTAT") == 0 ? m_pView : nullptr;
    }
    CText Retrieve(const char*) override { return CText(); }
    bool OpenViews() override { return true; }

private:
    CDBViewOuter* m_pView;
};

// Pages of a PDF: one "/Type /Page" object each, with or without the blank
// (the page tree is "/Type /Pages").
long PdfPages(const std::string& strFile)
{
    std::ifstream in(strFile, std::ios::binary);
    const std::string str((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    long nPages = 0;
    const std::string strType = "/Type";
    const std::string strPage = "/Page";
    for (size_t n = str.find(strType); n != std::string::npos; n = str.find(strType, n + 1))
    {
        size_t nAt = n + strType.size();
        while (nAt < str.size() && (str[nAt] == ' ' || str[nAt] == '\n' || str[nAt] == '\r'))
            ++nAt;
        const size_t nEnd = nAt + strPage.size();
        if (str.compare(nAt, strPage.size(), strPage) == 0 && nEnd < str.size() &&
            !std::isalnum(static_cast<unsigned char>(str[nEnd])))
            ++nPages;
    }
    return nPages;
}

void BM_FineStatisticsToPdf(benchmark::State& state, long nEntries)
{
    SLedger& ledger = Ledger(nEntries);
    CLFineled view;
    view.MustUse(0);
    CLedgerDatabase db(&view);
    const std::string strPdf = ledger.strHome + "/finestat.pdf";
    long nPages = 0;
    double fBytes = 0;
    double fProcessor = 0;
    for (auto _ : state)
    {
        const double fStart = ProcessSeconds();
        CScriptedPrinter printer;
        printer.PrintToPdf(strPdf).AcceptSetup();
        std::unique_ptr<CQorComponent> pPrinter(CMenuComponents().GetComponent("401"));
        auto* pReport = static_cast<IReportPrinter*>(pPrinter->ConvertTo("IReportPrinter"));
        pReport->SetDatabase(&db);
        (void)pReport->SetReportFile(ledger.strLayout.c_str());
        (void)pReport->SetReportPrefix("FSTATR");
        pReport->AddOutput(CMenuComponents().GetComponent("406"));
        if (!pPrinter->Do(true))
        {
            state.SkipWithError(pPrinter->GetReason().c_str());
            return;
        }
        fProcessor += ProcessSeconds() - fStart;
        state.PauseTiming();
        nPages = PdfPages(strPdf);
        fBytes = static_cast<double>(std::filesystem::file_size(strPdf));
        state.ResumeTiming();
    }
    // KEL_BENCH_PDF keeps the last PDF of each size for a look at it.
    if (const char* psz = std::getenv("KEL_BENCH_PDF"))
        std::filesystem::copy_file(strPdf, std::string(psz) + "-" + std::to_string(nEntries) + ".pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    state.counters["entries"] = static_cast<double>(nEntries);
    state.counters["pages"] = static_cast<double>(nPages);
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(nPages) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["PDF KB"] = fBytes / 1024.0;
    state.counters["KB/page"] = nPages > 0 ? fBytes / 1024.0 / static_cast<double>(nPages) : 0;
    state.counters["build s"] = ledger.fBuildSeconds;
    state.counters["processor s"] = fProcessor / static_cast<double>(state.iterations());
}

// One benchmark a size: three runs each, one of the largest.
void RegisterSizes()
{
    const char* psz = std::getenv("KEL_BENCH_MAX_ENTRIES");
    const long nMax = psz ? std::atol(psz) : 1000000;
    for (long n : {10000L, 100000L, 1000000L})
        if (n <= nMax)
            benchmark::RegisterBenchmark(("BM_FineStatisticsToPdf/" + std::to_string(n)).c_str(),
                                         BM_FineStatisticsToPdf, n)
                ->Iterations(n >= 1000000 ? 1 : 3)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    LoadModule("Kel402");
    LoadModule("Kel406");
    RegisterSizes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
