// The readers of the foreign-system import in rows per second: each reads
// KEL_BENCH_FOREIGN_ROWS rows (default 50,000: books with their five tables
// and a country lookup per record, people, loans) and the periodical reader
// KEL_BENCH_FOREIGN_PAPERS periodicals (default 20,000), from a foreign
// database held by SQLite through the SQLite ODBC driver, and writes its
// load file as the import does. The database is built once per run from a
// fixed seed. Every run checks its answer: the reader succeeded and its
// file holds one record (line, table row) per source row. Goal: 5,000 rows
// a second for each reader.
#include "1228Component.h"
#include "1230Component.h"
#include "1231Component.h"
#include "1232Component.h"

#include "QORDB32/DBView.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/QorFile.h"
#include "sqldb/DataSource.h"
#include "testing/ForeignDatabase.h"
#include "testing/Library.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

long Setting(const char* pszName, long nDefault)
{
    const char* psz = std::getenv(pszName);
    return psz ? std::atol(psz) : nDefault;
}

const long kRows = Setting("KEL_BENCH_FOREIGN_ROWS", 50000);
const long kPapers = Setting("KEL_BENCH_FOREIGN_PAPERS", 20000);

// The library and the foreign database, built on first use.
struct SWorld
{
    CTestLibrary library;
    std::unique_ptr<CForeignDatabase> pForeign;
    SWorld()
    {
        pForeign = std::make_unique<CForeignDatabase>(library.GetHome() + "/foreign");
        pForeign->Populate({.nBooks = kRows, .nBook9 = 0, .nPeople = kRows, .nLoans = kRows, .nPapers = kPapers});
        pForeign->UseForImport();
    }
};
SWorld& World()
{
    static SWorld s_world;
    return s_world;
}

// Removes everything the last reader wrote.
void ClearLoadDirectory()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(CMarcLoadHeader::GetMarcLoadDirectory().str(), error))
        std::filesystem::remove(entry.path(), error);
}

// Lines in the one data file of type cType ('M' counts "001" lines).
long CountRecords(char cType)
{
    const auto aFiles = CQorFile::FindFiles(CMarcLoadHeader::GetMarcLoadDirectory() + "/" + cType + "*.DAT");
    if (aFiles.size() != 1)
        return -1;
    std::ifstream in(aFiles[0].str(), std::ios::binary);
    long n = 0;
    std::string strLine;
    while (std::getline(in, strLine))
        if (cType != 'M' || strLine.rfind("001 ", 0) == 0)
            ++n;
    return n;
}

long CountPeriodicals()
{
    const auto aFiles = CQorFile::FindFiles(CMarcLoadHeader::GetMarcLoadDirectory() + "/M*.PLD");
    if (aFiles.size() != 1)
        return -1;
    CDBViewOuter table;
    table.SetName(std::filesystem::path(aFiles[0].str()).filename().c_str());
    table.SetPath(CMarcLoadHeader::GetMarcLoadDirectory(), 1);
    if (!table.Use(0, 0))
        return -1;
    const long n = table.RecCount();
    table.Close();
    return n;
}

void RunReader(benchmark::State& state, const std::function<CQorComponent*()>& fnReader,
               const std::function<long()>& fnCount, long nExpected)
{
    SWorld& world = World();
    for (auto _ : state)
    {
        state.PauseTiming();
        ClearLoadDirectory();
        state.ResumeTiming();
        std::unique_ptr<CQorComponent> pReader(fnReader());
        CDataSource source;
        CSession session;
        if (FAILED(source.Open("", world.pForeign->GetPath().c_str(), "", "")) || FAILED(session.Open(source)))
        {
            state.SkipWithError("the foreign database cannot be reached");
            return;
        }
        auto* pData = static_cast<ISQLData*>(pReader->ConvertTo("ISQLData"));
        pData->SetDataSource(source);
        pData->SetSession(session);
        pReader->UpdateState(nullptr);
        (void)pReader->Do(true);
        state.PauseTiming();
        const long nWritten = fnCount();
        if (pReader->m_bSucceeded != 1 || nWritten != nExpected)
        {
            state.SkipWithError(("wrong answer: " + std::to_string(nWritten) + " of " + std::to_string(nExpected) +
                                 " rows, " + pReader->GetReason().str())
                                    .c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(nExpected) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

void BM_ResourceReader(benchmark::State& state)
{
    RunReader(state, [] { return new C1228Component(1); }, [] { return CountRecords('M'); }, kRows);
}
void BM_PeriodicalReader(benchmark::State& state)
{
    RunReader(state, [] { return new C1230Component(1); }, CountPeriodicals, kPapers);
}
void BM_BorrowerReader(benchmark::State& state)
{
    RunReader(state, [] { return new C1231Component(1); }, [] { return CountRecords('B'); }, kRows);
}
void BM_LoansReader(benchmark::State& state)
{
    // The column line besides one line per loan.
    RunReader(state, [] { return new C1232Component(1); }, [] { return CountRecords('G') - 1; }, kRows);
}

}  // namespace

BENCHMARK(BM_ResourceReader)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_PeriodicalReader)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_BorrowerReader)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_LoansReader)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

BENCHMARK_MAIN();
