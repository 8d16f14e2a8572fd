// The start-up workers over a big school's loan history: the loan history
// upgrade (623, a resource key for every record, looked up by the copy's
// barcode among 100,000 copies) and the loan history fix (624, sent and
// actual dates filled from the due date) over KEL_BENCH_RECORDS history
// records (default 1,000,000). Each runs first over a history where every
// record has something to fill, then again with nothing left, as at every
// later start. Records per second; every run checks what it left. The
// workers come from their module libraries, loaded as the host loads them.
#include "KELCPNT/QorComponent.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LLoanhis.h"
#include "testing/LoadedModule.h"
#include "win/Path.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
long Records()
{
    const char* psz = std::getenv("KEL_BENCH_RECORDS");
    return psz ? std::atol(psz) : 1000000;
}

constexpr long kCopies = 100000;

std::string Copy(long i)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "C%07ld", i);
    return sz;
}

struct SFixture
{
    std::string strHome;
    long nRecords = Records();

    SFixture()
    {
        char sz[] = "/tmp/kel-bench-XXXXXX";
        strHome = ::mkdtemp(sz);
        std::filesystem::create_directories(strHome + "/LZEMAR");
        CPath::SetHome(strHome.c_str());
        CLBaritem copies;
        copies.MustUse(1, 1);
        for (long i = 0; i < kCopies;)
        {
            CDBTransaction batch("add copies");
            for (long n = 0; n < 20000 && i < kCopies; ++n, ++i)
            {
                (void)copies.AppendBlank();
                copies.Replace("BARCODE", Copy(i).c_str());
                char szKey[16];
                std::snprintf(szKey, sizeof szKey, "T%06ld", i / 2);
                copies.Replace("BRLK", szKey);
                copies.ReplaceRecord();
            }
            batch.Commit();
        }
        // A history record of every tenth copy's barcode is not in the
        // catalogue: it gets the placeholder key.
        const CDate due(10, 3, 2027);
        CLLoanhis history;
        history.MustUse(1, 1);
        for (long i = 0; i < nRecords;)
        {
            CDBTransaction batch("add history");
            for (long n = 0; n < 20000 && i < nRecords; ++n, ++i)
            {
                (void)history.AppendBlank();
                history.Replace("BORRCODE", "B0001");
                history.Replace("BARCODE", (i % 10 == 0 ? "X" + Copy(i) : Copy(i % kCopies)).c_str());
                history.Replace("DUEDATE", due);
                history.ReplaceRecord();
            }
            batch.Commit();
        }
    }
    ~SFixture()
    {
        CPath::SetHome("");
        std::error_code error;
        std::filesystem::remove_all(strHome, error);
    }
};

SFixture& Fixture()
{
    static SFixture fixture;
    return fixture;
}

// Records still without a key (623) or a sent date (624).
long Unfilled(const char* pszField)
{
    CLLoanhis history;
    history.MustUse(0, 1);
    long n = 0;
    for (int bOn = history.GoTop(); bOn; bOn = history.Skip(1))
        if (history.GetString(pszField).IsEmpty())
            ++n;
    return n;
}

// The first component of module pszModule (623 of Kel623, 624 of Kel624).
std::unique_ptr<CQorComponent> Worker(const char* pszModule)
{
    CLoadedModule module(KEL_BENCH_MODULE_DIR, pszModule);
    auto aComponents = module.MakeComponents();
    if (aComponents.empty())
    {
        std::fprintf(stderr, "%s: %s\n", pszModule, module.GetError().c_str());
        std::abort();
    }
    return std::move(aComponents.front());
}

void RunWorker(benchmark::State& state, const char* pszModule, const char* pszField)
{
    SFixture& fixture = Fixture();
    for (auto _ : state)
    {
        std::unique_ptr<CQorComponent> pWorker = Worker(pszModule);
        if (!pWorker->Do(true) || pWorker->m_bSucceeded != 1)
            state.SkipWithError(pWorker->GetReason().c_str());
    }
    state.SetItemsProcessed(state.iterations() * fixture.nRecords);
    if (Unfilled(pszField) != 0)
        state.SkipWithError("records were left unfilled");
}

void BM_HistoryUpgradeFirstRun(benchmark::State& state) { RunWorker(state, "Kel623", "BRLK"); }
void BM_HistoryFixFirstRun(benchmark::State& state) { RunWorker(state, "Kel624", "SENT"); }
void BM_HistoryUpgradeNothingToDo(benchmark::State& state) { RunWorker(state, "Kel623", "BRLK"); }
void BM_HistoryFixNothingToDo(benchmark::State& state) { RunWorker(state, "Kel624", "SENT"); }

// The first runs change the history, so each runs once, in this order.
BENCHMARK(BM_HistoryUpgradeFirstRun)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HistoryFixFirstRun)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HistoryUpgradeNothingToDo)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HistoryFixNothingToDo)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
