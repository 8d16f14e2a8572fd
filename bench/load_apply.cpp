// Load files applied at the host's shutdown, in records per second: a MARC
// file of KEL_BENCH_MARC_RECORDS records (default 60,000) carrying
// KEL_BENCH_MARC_COPIES copies (default 100,000), a borrower file of
// KEL_BENCH_LOAD_BORROWERS borrowers (default 20,000: half on file and
// updated, half new) and a loans file of KEL_BENCH_LOAD_LOANS loans (default
// 50,000), each applied by the host's shutdown process into a library of
// KEL_BENCH_COPIES copies (default 100,000) built once per run. A third of
// the MARC records name a series (one of 500), as the foreign-system import
// writes them. Every run checks its answer: the file gone and the tables
// holding what it carried. Goal: 10,000 records a second for the MARC file,
// 5,000 for the others. Beside each rate, the goal, the processor time a
// record cost the process (all its threads; a figure that holds on a busy
// machine where the rate does not) and the load average when the run ended.
#include "CirculationLibrary.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/MarcLoadHeader.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LSubhead.h"
#include "host/LoadFileShutdown.h"
#include "testing/Library.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

using bench::Numbered;
using bench::Setting;

const long kLibraryCopies = Setting("KEL_BENCH_COPIES", 100000);
const long kLibraryBorrowers = 10000;
const long kMarcRecords = Setting("KEL_BENCH_MARC_RECORDS", 60000);
const long kMarcCopies = Setting("KEL_BENCH_MARC_COPIES", 100000);
const long kBorrowers = Setting("KEL_BENCH_LOAD_BORROWERS", 20000);
const long kLoans = std::min(Setting("KEL_BENCH_LOAD_LOANS", 50000), kLibraryCopies);

struct SWorld
{
    CTestLibrary library;
    SWorld()
    {
        CDBTransaction transaction("build the library");
        bench::WriteCirculationLibrary(library, CDate(10, 3, 2025), kLibraryCopies, kLibraryBorrowers);
        transaction.Commit();
    }
};
SWorld& World()
{
    static SWorld s_world;
    return s_world;
}

// Writes a load file and its header as the foreign-system import does.
void WriteLoad(char cType, const char* pszComponent, const std::string& strText)
{
    CMarcLoadHeader header(cType, false, 0x0804);
    header.SetFileType(cType);
    const CText strData = header.CreateUniqueDataFile('?');
    std::ofstream(strData.str(), std::ios::binary) << strText;
    header.SetComponentID(pszComponent);
    header.SetClassification("BARCODE;SEX;SURNAME;GIVENNAME;MEMBERSTRT;MEMBERCURR;EXPIRY;");
    header.SetLoanCat("A");
    header.SetBorrowerType('D');
    header.SetLocale(0x0804);
    (void)header.Save(header.GetHeaderFile('P'));
}

long Count(CDBViewOuter&& view)
{
    view.MustUse(0, 1);
    return view.RecCount();
}

// Processor time of the process so far, all threads, in milliseconds.
double ProcessorMs()
{
    rusage usage{};
    (void)getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// The machine's load average over the last minute.
double LoadAverage()
{
    double ad[1] = {0};
    return getloadavg(ad, 1) == 1 ? ad[0] : -1;
}

// Applies what waits in the load directory, timed; checks the answer.
void Apply(benchmark::State& state, long nRecords, long nGoal, const std::function<bool()>& fnAnswer)
{
    double dProcessorMs = 0;
    for (auto _ : state)
    {
        std::ostringstream log;
        const double dBefore = ProcessorMs();
        CLoadFileShutdown process(log);
        process.UpdateState(nullptr);
        (void)process.Do(true);
        dProcessorMs += ProcessorMs() - dBefore;
        state.PauseTiming();
        if (process.m_bSucceeded != 1 || process.GetAppliedCount() != 1 || !fnAnswer())
        {
            state.SkipWithError(("wrong answer: " + log.str()).c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(nRecords), benchmark::Counter::kIsRate);
    state.counters["goal"] = static_cast<double>(nGoal);
    state.counters["processor_ms/record"] =
        dProcessorMs / static_cast<double>(nRecords) / static_cast<double>(state.iterations());
    state.counters["load"] = LoadAverage();
}

void BM_ApplyMarcFile(benchmark::State& state)
{
    World();
    const long nBefore = Count(CCopyBarcode());
    std::string strText;
    strText.reserve(static_cast<size_t>(kMarcRecords) * 200);
    long nCopy = 0;
    for (long n = 1; n <= kMarcRecords; ++n)
    {
        strText += "001    " + std::to_string(n % 10000) + "\r\n010   a7-" + std::to_string(100000 + n) +
                   "\r\n      d12.5\r\n200   aLoaded title " + std::to_string(n) + "\r\n      fAuthor " +
                   std::to_string(n % 3000) + "\r\n210   aBeijing\r\n      cPress " + std::to_string(n % 50) +
                   "\r\n      d2003\r\n215   a200p\r\n606   aSubject " + std::to_string(n % 200) +
                   "\r\n690   aI24\r\n905   dI247\r\n      e" + std::to_string(n % 900) + "\r\n";
        if (n % 3 == 0)
            strText += "410   aSeries " + std::to_string(n % 500) + "\r\n";
        // The copies spread over the records: some have two.
        const long nCopies = (n * kMarcCopies) / kMarcRecords - ((n - 1) * kMarcCopies) / kMarcRecords;
        std::string strField;
        for (long k = 0; k < nCopies; ++k)
            strField += std::string(k == 0 ? "906   a" : "      a") + Numbered("M", ++nCopy) + "\r\n      sC\r\n";
        strText += strField + "995   a20030517\r\n";
    }
    WriteLoad('M', "1228", strText);
    Apply(state, kMarcRecords, 10000, [&] {
        CSeries series;
        series.MustUse(0, 1);
        long nSeries = 0;
        for (int bOn = series.GoTop(); bOn; bOn = series.Skip(1))
            ++nSeries;
        CCopyBarcode copies;
        copies.MustUse(0, 1);
        return copies.RecCount() == nBefore + kMarcCopies && nSeries == std::min(kMarcRecords / 3, 500L) &&
               copies.Seek(copies.Key(Numbered("M", 1).c_str())) && copies.GetString("CALLNO") == "I247 1";
    });
}

void BM_ApplyBorrowerFile(benchmark::State& state)
{
    World();
    const long nBefore = Count(CBorrBarcode());
    std::string strText;
    for (long n = 1; n <= kBorrowers; ++n)
    {
        // Half on file (updated), half new.
        const std::string strBarcode = n % 2 ? Numbered("B", n / 2 + 1) : Numbered("N", n);
        strText += strBarcode + "\tF\tLoaded" + std::to_string(n) + "\tGiven\t20200101\t20240101\t20301231\r\n";
    }
    WriteLoad('B', "389", strText);
    Apply(state, kBorrowers, 5000, [&] { return Count(CBorrBarcode()) == nBefore + kBorrowers / 2; });
}

void BM_ApplyLoansFile(benchmark::State& state)
{
    World();
    const long nBefore = Count(CLoanBarcode());
    std::string strText = "BORRCODE\tBARCODE\tLENT\tDUEDATE\r\n";
    for (long n = 1; n <= kLoans; ++n)
        strText += Numbered("B", 1 + n % kLibraryBorrowers) + "\t" + Numbered("C", n) + "\t20250301\t20250315\r\n";
    WriteLoad('G', "1372", strText);
    Apply(state, kLoans, 5000, [&] { return Count(CLoanBarcode()) == nBefore + kLoans; });
}

}  // namespace

BENCHMARK(BM_ApplyMarcFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ApplyBorrowerFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ApplyLoansFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
