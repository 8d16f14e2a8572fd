// The scholastic-year rollover over KEL_BENCH_BORROWERS borrowers (default
// 45,000, nine in ten of them students), run as the dialog runs it: in
// batches of about 50 ms, each its own transaction with its progress
// record. Reports borrowers per second, the number of batches and the
// longest batch (commit included): how long a desk's loan may wait behind
// the change. Beside it the raw SQLite twin: the same change of the same
// rows by one UPDATE in one transaction, the floor no walk reaches. Both
// check that every student moved once. The library is built once per run
// in a temporary folder and rolled back between iterations by the reverse
// map.
//
// The membership expiry worker (1001) over the same borrowers, every one
// given a new expiry date: in batches of about 50 ms as it runs, and with
// one commit per borrower (a batch length of 0), as it wrote before.
#include "circfiles/1001Component.h"
#include "circfiles/GlobalChangeRun.h"
#include "circfiles/ScholasticRollover.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "VUMAX32/LBorrow.h"
#include "win/Path.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

long Borrowers()
{
    const char* psz = std::getenv("KEL_BENCH_BORROWERS");
    return psz ? std::atol(psz) : 45000;
}

bool IsStaff(long n) { return n % 10 == 0; }
long Students(long nBorrowers) { return nBorrowers - nBorrowers / 10; }

// A library home of its own with the borrowers, made once.
const std::string& Home()
{
    static const std::string s_strHome = [] {
        char sz[] = "/tmp/kel-bench-gc-XXXXXX";
        if (!::mkdtemp(sz))
            std::abort();
        CPath::SetHome(sz);
        CDBTransaction transaction("build the library");
        CLBorrow borrowers;
        borrowers.MustUse(1, 1);
        for (long n = 1; n <= Borrowers(); ++n)
        {
            char szBarcode[24];
            std::snprintf(szBarcode, sizeof szBarcode, "S%07ld", n);
            borrowers.AppendBlank();
            borrowers.Replace("BARCODE", szBarcode);
            borrowers.Replace("INTEXT", IsStaff(n) ? "F" : "D");
            borrowers.Replace("SURNAME", szBarcode);
            borrowers.Replace("SCHYEAR_CODE", n % 2 ? "1" : "2");
            borrowers.ReplaceRecord();
        }
        transaction.Commit();
        return std::string(sz);
    }();
    return s_strHome;
}

void BM_ScholasticRollover(benchmark::State& state)
{
    (void)Home();
    // Forward, then back: every iteration moves every student once.
    const CScholasticRollover forward(false, "", "", {{"1", "3"}, {"2", "4"}}, {});
    const CScholasticRollover back(false, "", "", {{"3", "1"}, {"4", "2"}}, {});
    bool bForward = true;
    long nBatches = 0;
    double dLongestMs = 0;
    for (auto _ : state)
    {
        CLBorrow borrowers;
        borrowers.MustUse(1, 1);
        const CScholasticRollover& rollover = bForward ? forward : back;
        bForward = !bForward;
        auto last = std::chrono::steady_clock::now();
        const CGlobalChangeRun::SResult result =
            CGlobalChangeRun::Run(borrowers, rollover.Change(borrowers, "bench"), [&](long, long) {
                const auto now = std::chrono::steady_clock::now();
                dLongestMs = std::max(dLongestMs, std::chrono::duration<double, std::milli>(now - last).count());
                last = now;
                ++nBatches;
                return true;
            });
        if (result.eEnd != CGlobalChangeRun::EEnd::Completed || result.nChanged != Students(Borrowers()))
            state.SkipWithError("the rollover did not move every student once");
    }
    state.SetItemsProcessed(state.iterations() * Borrowers());
    state.counters["batches"] = static_cast<double>(nBatches) / static_cast<double>(state.iterations());
    state.counters["longest_batch_ms"] = dLongestMs;
}

void BM_SqliteRollover(benchmark::State& state)
{
    (void)Home();
    sqlite3* db = nullptr;
    if (sqlite3_open((Home() + "/LZEMAR/library.db").c_str(), &db) != SQLITE_OK)
        state.SkipWithError("the library cannot be opened");
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    bool bForward = true;
    for (auto _ : state)
    {
        const char* pszSql = bForward ? "UPDATE LBORROW SET SCHYEAR_CODE = CASE SCHYEAR_CODE WHEN '1' THEN '3' "
                                        "ELSE '4' END WHERE INTEXT='D' AND SCHYEAR_CODE IN ('1','2')"
                                      : "UPDATE LBORROW SET SCHYEAR_CODE = CASE SCHYEAR_CODE WHEN '3' THEN '1' "
                                        "ELSE '2' END WHERE INTEXT='D' AND SCHYEAR_CODE IN ('3','4')";
        bForward = !bForward;
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_exec(db, pszSql, nullptr, nullptr, nullptr);
        const long nChanged = sqlite3_changes(db);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (nChanged != Students(Borrowers()))
            state.SkipWithError("the update did not move every student once");
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * Borrowers());
}

// Arg: the batch length in milliseconds (0: one commit per borrower).
void BM_MembershipExpiry(benchmark::State& state)
{
    (void)Home();
    CGlobalChangeRun::SetBatchLengthForTest(std::chrono::milliseconds(state.range(0)));
    long nDay = 1;
    for (auto _ : state)
    {
        C1001Component worker;
        worker.SetAll(true);
        worker.SetExpiryDate(CDate(static_cast<int>(nDay++ % 28 + 1), 12, 2030));
        if (!worker.Do(true) || worker.m_bSucceeded != 1 || !worker.GetSkipped().empty())
            state.SkipWithError("the expiry run did not change every borrower");
    }
    CGlobalChangeRun::SetBatchLengthForTest(CGlobalChangeRun::kBatch);
    state.SetItemsProcessed(state.iterations() * Borrowers());
}

} // namespace

BENCHMARK(BM_MembershipExpiry)->Arg(50)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ScholasticRollover)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_SqliteRollover)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Home());
    return 0;
}
