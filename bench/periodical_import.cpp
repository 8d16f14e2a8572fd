// The periodical import through its whole pipeline (load source, the two
// savers on their threads, a record saver per periodical and supplier):
// a load table of KEL_BENCH_RECORDS rows (default 20,000) into a library
// that holds 5,000 periodicals. Half the rows update a periodical on file
// (each of the 5,000 twice), half add a new one; the rows name 50
// suppliers. Each iteration loads the table afresh into the same library,
// so later iterations update every row. Periodicals per second; every run
// checks that it succeeded and that every row's periodical is on file.
#include "PeriodicalImport.h"

#include "KELCPNT/MenuComponents.h"
#include "PeriodicalLoadTable.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/MarcLoadHeader.h"
#include "VUMAX32/LPeriod.h"
#include "win/Path.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{
constexpr long kOnFile = 5000;

long Rows()
{
    const char* psz = std::getenv("KEL_BENCH_RECORDS");
    return psz ? std::atol(psz) : 20000;
}

// Item code of periodical i as the load table writes it (1-i) and as the
// load source makes it (each part padded to three with zeros).
std::string LoadCode(long i)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "%ld-%ld", i / 1000, i % 1000);
    return sz;
}

std::string StoredCode(long i)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02ld-%03ld", i / 1000, i % 1000);
    return sz;
}

std::string Title(long i) { return "Periodical title " + std::to_string(i); }

struct SFixture
{
    std::string strHome;
    long nRows = Rows();

    SFixture()
    {
        char sz[] = "/tmp/kel-bench-XXXXXX";
        strHome = ::mkdtemp(sz);
        std::filesystem::create_directories(strHome + "/LZEMAR");
        CPath::SetHome(strHome.c_str());
        CMenuComponents::RegisterModule("Kel530", GetMenuComponent);
        CLPeriod periodicals;
        periodicals.MustUse(1, 1);
        CDBTransaction batch("add periodicals");
        for (long i = 0; i < kOnFile; ++i)
        {
            (void)periodicals.AppendBlank();
            periodicals.Replace("PERCODE", ("P" + std::to_string(i)).c_str());
            periodicals.Replace("TITLE", Title(i).c_str());
            periodicals.Replace("ITEMCODE", StoredCode(i).c_str());
            periodicals.ReplaceRecord();
        }
        batch.Commit();
    }
    ~SFixture()
    {
        CPath::SetHome("");
        std::error_code error;
        std::filesystem::remove_all(strHome, error);
    }

    // The waiting table: row r updates periodical r / 2 when r is even,
    // else adds periodical kOnFile + r.
    void MakeTable() const
    {
        CDBViewOuter table;
        table.SetName("ML000001.PLD");
        table.SetPath(CMarcLoadHeader::GetMarcLoadDirectory(), 1);
        (void)table.CreateTable(CPeriodicalLoadTable::Fields());
        (void)table.Use(1, 0);
        CDBTransaction batch(table, "write the load table");
        for (long r = 0; r < nRows; ++r)
        {
            const long i = r % 2 == 0 ? (r / 2) % kOnFile : kOnFile + r;
            (void)table.AppendBlank();
            table.Replace("ITEMCODE", LoadCode(i).c_str());
            table.Replace("TITLE", Title(i).c_str());
            table.Replace("SUBNO", 12L);
            table.Replace("SUBSCOST", 25.5);
            table.Replace("ISSN", "1234-5678");
            table.Replace("SUPNAME", ("Supplier " + std::to_string(r % 50)).c_str());
            table.Replace("PHONE", "0123 456");
            table.ReplaceRecord();
        }
        batch.Commit();
        table.Close();
        // The run before left a loaded table: a run now would only remove it.
        for (const char* psz : {"ML000001.PLX", "ML000001.PLS"})
            std::filesystem::remove(CPath::MapPath((CMarcLoadHeader::GetMarcLoadDirectory() + "/" + psz).c_str()));
    }
};

SFixture& Fixture()
{
    static SFixture fixture;
    return fixture;
}

void BM_PeriodicalImport(benchmark::State& state)
{
    SFixture& fixture = Fixture();
    for (auto _ : state)
    {
        state.PauseTiming();
        fixture.MakeTable();
        state.ResumeTiming();
        C536Component process;
        if (!process.Do(true) || process.m_bSucceeded != 1)
            state.SkipWithError(process.GetReason().c_str());
    }
    state.SetItemsProcessed(state.iterations() * fixture.nRows);
    CPeriodItemCode codes;
    codes.MustUse(0, 1);
    for (long r = 0; r < fixture.nRows; ++r)
    {
        const long i = r % 2 == 0 ? (r / 2) % kOnFile : kOnFile + r;
        if (!codes.Seek(codes.Key(StoredCode(i).c_str())))
        {
            state.SkipWithError("a periodical of the table is not on file");
            break;
        }
    }
}
BENCHMARK(BM_PeriodicalImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
} // namespace

BENCHMARK_MAIN();
