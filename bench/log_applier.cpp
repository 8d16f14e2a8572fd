// The change-log applier replaying KEL_BENCH_LOG (default 100,000) change-log
// records - appends with their fields, edits and deletes over five tables -
// onto a copy of a library of 100,000 copies as it was before them, as a
// replica does. Log records per second; the replay must report nothing and
// leave the tables as the changes left them.
#include "355Component.h"

#include "QORDB32/DBField.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/Date.h"
#include "QORDB32/LogFile.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCstEvent.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/LLoanhis.h"
#include "win/Path.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// An unset variable gives the default. Text that is not a number reads as 0 through atol, and
// MakeChanges then has nothing to reach, so it adds no changes.
long LogRecords()
{
    const char* psz = std::getenv("KEL_BENCH_LOG");
    return psz ? std::atol(psz) : 100000;
}

constexpr long kCopies = 100000;

// Pads the number to seven digits, so codes sort in number order: Code("C", 42) gives "C0000042".
std::string Code(const char* pszPrefix, long i)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%s%07ld", pszPrefix, i);
    return sz;
}

const std::vector<CText> kTables{"LBaritem", "LLoanhis", "LBorrow", "LFamily", "LCSTEVENT"};

struct SFixture
{
    std::string strHome;
    std::string strBefore;
    // The count the log really reached, which can pass the number asked for because MakeChanges
    // stops only between batches.
    long nLogRecords = 0;
    long nCopiesAfter = 0;

    SFixture()
    {
        // mkdtemp writes the folder's name over the X's, so this must be a writable array and not
        // a literal.
        char sz[] = "/tmp/kel-bench-XXXXXX";
        strHome = ::mkdtemp(sz);
        std::filesystem::create_directories(strHome + "/LZEMAR");
        CPath::SetHome(strHome.c_str());
        CLBaritem copies;
        copies.MustUse(1, 1);
        // The inner loop advances i, so the 100,000 copies go in as five transactions of 20,000.
        for (long i = 0; i < kCopies;)
        {
            CDBTransaction batch("add copies");
            for (long n = 0; n < 20000 && i < kCopies; ++n, ++i)
            {
                (void)copies.AppendBlank();
                copies.Replace("BARCODE", Code("C", i).c_str());
                // The code has eight characters and the cut drops its last digit, so twenty copies
                // in a row share one value: i = 40 to 59 give "T0000020" to "T0000029", all cut to
                // "T000002".
                copies.Replace("BRLK", Code("T", i / 2).substr(0, 7).c_str());
                copies.Replace("STATUSDESC", "On the shelf");
                copies.ReplaceRecord();
            }
            batch.Commit();
        }
        // The other tables exist, empty, before the log begins.
        {
            CLLoanhis history;
            CLBorrow borrowers;
            CLFamily families;
            CLCstEvent events;
            for (CDBView* p : std::vector<CDBView*>{&history, &borrowers, &families, &events})
                p->MustUse(1, 1);
        }
        strBefore = strHome + "/before.db";
        // The export has to come before MakeChanges, since this is the state each replay starts
        // from. The counts below are taken after the changes, as what the replay must arrive at.
        CDBViewOuter::ExportTables(kTables, strBefore.c_str());
        MakeChanges();
        CDBViewOuter log(CChangeLog::Definition());
        log.MustUse(0, 1);
        nLogRecords = log.RecCount();
        nCopiesAfter = copies.RecCount();
    }
    ~SFixture()
    {
        CPath::SetHome("");
        // With an error code, remove_all reports a failed removal there instead of throwing out of
        // the destructor.
        std::error_code error;
        std::filesystem::remove_all(strHome, error);
    }

    // Changes under change logs until the log holds the records asked for:
    // each round edits a copy, deletes one, lends into the history (an
    // append with three fields), adds a borrower and a family, and edits a
    // cost event.
    void MakeChanges()
    {
        CCopyBarcode copies;
        copies.MustUse(1, 1);
        CLLoanhis history;
        history.MustUse(1, 1);
        CLBorrow borrowers;
        borrowers.MustUse(1, 1);
        CLFamily families;
        families.MustUse(1, 1);
        CLCstEvent events;
        events.MustUse(1, 1);
        std::vector<CDBView*> aViews{&copies, &history, &borrowers, &families, &events};
        const long nWanted = LogRecords();
        CDBViewOuter log(CChangeLog::Definition());
        log.MustUse(0, 1);
        // The log's length is looked at once per batch of 500 rounds, so the last batch runs to
        // its end even when the wanted number is passed midway.
        for (long i = 0; log.RecCount() < nWanted; ++i)
        {
            CDBTransaction batch("make changes");
            for (CDBView* p : aViews)
                if (!p->OpenLogFile("bench"))
                    std::abort();
            for (long n = 0; n < 500; ++n, ++i)
            {
                // Record numbers start at 1. The step of 7 shares no factor with 100,000, so the
                // numbers do not repeat until all have come up: i = 0, 1, 2 give 1, 8, 15. The
                // deletes below take records away, so the edit depends on GoTo finding one.
                if (copies.GoTo(1 + (i * 7) % kCopies))
                {
                    copies.Replace("STATUSDESC", Code("Status ", i).c_str());
                    copies.ReplaceRecord();
                }
                // One round in three deletes, with a step of 13: i = 3 gives record 40. At i = 0
                // both steps give record 1, so the log holds an edit followed by the delete of the
                // same copy.
                if (i % 3 == 0 && copies.GoTo(1 + (i * 13) % kCopies))
                    copies.Delete();
                (void)history.AppendBlank();
                history.Replace("BORRCODE", Code("B", i % 5000).c_str());
                history.Replace("BARCODE", Code("C", i % kCopies).c_str());
                // The day runs from 1 to 28 and starts over, so the date is valid in any month.
                history.Replace("DUEDATE", CDate(1 + static_cast<int>(i % 28), 3, 2027));
                history.ReplaceRecord();
                if (i % 4 == 0)
                {
                    (void)borrowers.AppendBlank();
                    borrowers.Replace("BARCODE", Code("B", i).c_str());
                    borrowers.Replace("SURNAME", "Surname");
                    borrowers.ReplaceRecord();
                    (void)families.AppendBlank();
                    families.Replace("FAMCODE", Code("F", i).c_str());
                    families.ReplaceRecord();
                }
                // Every tenth round appends a cost event with just its code filled in.
                if (i % 10 == 0)
                {
                    (void)events.AppendBlank();
                    events.Replace("COSTTYPE", Code("COST", i).c_str());
                    events.ReplaceRecord();
                }
            }
            // The logs are closed while the transaction is still open; the next batch opens them
            // again for its own changes.
            for (CDBView* p : aViews)
                p->CloseLogFile();
            batch.Commit();
        }
    }
};

// Built at the first call and kept until the program ends, so the library and its log are made
// once, outside the timed loop.
SFixture& Fixture()
{
    static SFixture fixture;
    return fixture;
}

// Receives what the applier reports. The benchmark expects it to stay empty, so one row in it
// fails the run.
class CReportTable : public CDBViewOuter
{
public:
    explicit CReportTable(const std::string& strHome)
    {
        SetName("BENCHRPT");
        SetPath(strHome.c_str());
        SetLogFile(0);
        if (!CreateTable({CDBField("LINE", 'C', 160)}))
            std::abort();
        MustUse(1, 1);
    }
};

void BM_ReplayChangeLog(benchmark::State& state)
{
    SFixture& fixture = Fixture();
    for (auto _ : state)
    {
        state.PauseTiming();
        // Puts the five tables back as they were before the changes; otherwise the second
        // iteration would replay onto tables already changed. The change log is not among the
        // exported tables.
        CDBViewOuter::ImportTables(fixture.strBefore.c_str());
        CDBViewOuter log(CChangeLog::Definition());
        log.MustUse(0, 1);
        CReportTable report(fixture.strHome);
        state.ResumeTiming();
        C355Component applier;
        applier.SetLogFile(&log);
        applier.SetReportFile(&report);
        (void)applier.SetIndices(true);
        if (!applier.Do(true) || applier.m_bSucceeded != 1)
            state.SkipWithError(applier.GetReason().c_str());
        state.PauseTiming();
        CCopyBarcode copies;
        copies.MustUse(0, 1);
        if (applier.GetErrors() != 0 || report.RecCount() != 0)
            state.SkipWithError("the replay reported problems");
        else if (copies.RecCount() != fixture.nCopiesAfter)
            state.SkipWithError("the copies differ from the library the log was written on");
        // The timer has to be running again when the loop takes its next step. The views and the
        // applier are destroyed after this, within the timed part.
        state.ResumeTiming();
    }
    // Uses the log's real length, so the items per second are log records replayed per second.
    state.SetItemsProcessed(state.iterations() * fixture.nLogRecords);
}

// The count is fixed at two because each iteration carries a long untimed import. The rate is
// taken from elapsed time, not from the main thread's processor time.
BENCHMARK(BM_ReplayChangeLog)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
