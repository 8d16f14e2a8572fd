// The whole import as the host runs it: the three threads, what a run
// saves, how it fails, and the life of a load table across runs (a
// cancelled, failed or killed run leaves its table to be loaded whole by
// the next).
#include "529Component.h"
#include "531Component.h"
#include "534Component.h"
#include "BatchedSaver.h"
#include "ImportFixture.h"
#include "KelPeriodical500.h"
#include "KelSupplier500.h"
#include "LoadTableCycle.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorException.h"
#include "QORDB32/QorFile.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LLoanhis.h"
#include "host/ProcessRunner.h"
#include "testing/ChildProcess.h"
#include "win/Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>
#include <unistd.h>

namespace
{
// The parent test sets these two variables for its child. Without the first, the child's test
// skips itself, so an ordinary run of all tests passes it by.
constexpr const char* kEnvHome = "KEL530_CHILD_HOME";
constexpr const char* kEnvSignal = "KEL530_CHILD_SIGNAL";

// Shared by both noting savers, which run on threads of their own, hence atomic.
std::atomic<unsigned> g_nLongestQueue{0};

// Raises the maximum without a lock. A failed exchange loads the current value into n, so the loop
// tests again: with 5 stored and a count of 9, another thread's 12 makes the exchange fail, n
// becomes 12, and the loop ends with 12 kept.
void NoteQueue(unsigned nCount)
{
    unsigned n = g_nLongestQueue.load();
    while (nCount > n && !g_nLongestQueue.compare_exchange_weak(n, nCount))
    {
    }
}

// Savers that note the longest their queue was at each save.
class CNotingPeriodicalSaver : public C531Component
{
protected:
    bool DoSavePeriodical(CKelPeriodical500* p) override
    {
        // Noted before the save, and the work then goes to the real saver unchanged.
        NoteQueue(GetReadBuffer()->GetCount());
        return C531Component::DoSavePeriodical(p);
    }
};

// Notes into the same maximum as the periodical saver, so one check of the bound covers both
// queues.
class CNotingSupplierSaver : public C534Component
{
protected:
    bool DoSaveSupplier(CKelSupplier500* p) override
    {
        NoteQueue(GetReadBuffer()->GetCount());
        return C534Component::DoSaveSupplier(p);
    }
};

// A supplier record saver that cannot save "Supplier 3".
class CFailingSupplierSave : public C529Component
{
protected:
    void DoSave(CKelSupplier500* p, bool bAll) override
    {
        // Only this name throws; other suppliers reach the real save. In the numbered rows it
        // belongs to items 3, 11, 19 and so on.
        if (p->GetSupName() == "Supplier 3")
            throw CQorException(4, "The disk is full", "Supplier Save Error");
        C529Component::DoSave(p, bAll);
    }
};

// The extension shows a table's state: .PLD is waiting to be loaded, .PLX has been taken up by a
// run.
bool InMarcDirectory(const char* pszName) { return CQorFile::Exists(MarcDirectory() + "/" + pszName); }

// Item code -> title of every periodical; fails on a duplicate item code.
std::map<std::string, std::string> TitlesByItemCode()
{
    // When a code comes twice, emplace keeps the first title and returns false, so the duplicate
    // is reported and the remaining records are still checked.
    std::map<std::string, std::string> m;
    for (const auto& record : Periodicals({"ITEMCODE", "TITLE"}))
        EXPECT_TRUE(m.emplace(record.at("ITEMCODE"), record.at("TITLE")).second) << record.at("ITEMCODE");
    return m;
}

// Expects exactly the records of NumberedRows(nCount). The row's code "1-5" is looked up as
// "01-005", the padded form in which it is stored. The size check rules out extra records, the
// loop missing ones.
void ExpectEveryPeriodicalOnce(int nCount)
{
    const auto m = TitlesByItemCode();
    EXPECT_EQ(m.size(), static_cast<size_t>(nCount));
    for (int i = 1; i <= nCount; ++i)
    {
        const CText strItemCode = CText().Format("01-%03d", i);
        const auto it = m.find(strItemCode.str());
        // Has to leave the function, because the next line dereferences the iterator.
        ASSERT_NE(it, m.end()) << strItemCode.str();
        EXPECT_EQ(it->second, CText().Format("Title %d", i).str());
    }
}

using CProcessTest = CImportTest;

TEST_F(CProcessTest, SavesEveryRecordAndTheNextRunRemovesTheLoadedTable)
{
    // Item codes 1-1 ... 1-200: the three-digit second part stays unique.
    MakeWaitingTable(NumberedRows(200));
    // The maximum is global and would otherwise carry over from an earlier run.
    g_nLongestQueue = 0;
    // Registered before the run, because the import gets its savers by number. TearDown takes both
    // factories out again.
    CMenuComponents::RegisterFactory("531", [] { return new CNotingPeriodicalSaver; });
    CMenuComponents::RegisterFactory("534", [] { return new CNotingSupplierSaver; });
    CRecordingProgress progress;
    C536Component process;
    ASSERT_EQ(RunProcess(process, &progress), 1) << process.GetReason().str();
    EXPECT_EQ(progress.m_strCaption, "Loading periodicals");
    // Total and steps agree: one step for each row of the table.
    EXPECT_EQ(progress.m_nTotal, 200);
    EXPECT_EQ(progress.m_nSteps, 200);
    ExpectEveryPeriodicalOnce(200);
    // The supplier number is i % 8, so 200 rows name only eight suppliers, and each is added once.
    EXPECT_EQ(Suppliers({"SUPNAME"}).size(), 8u);
    // How far the reader runs ahead depends on the machine (a saver gathers
    // what is queued before it writes, and the reader may be slower): only
    // the bound is certain.
    EXPECT_LE(g_nLongestQueue.load(), 13u);
    // A loaded table is not deleted at once. It stays under .PLX until the next run clears it
    // away.
    EXPECT_TRUE(InMarcDirectory("ML000001.PLX"));
    EXPECT_FALSE(InMarcDirectory("ML000001.PLD"));

    // The next run removes it and loads nothing, not even a waiting table.
    MakeWaitingTable({NumberedRow(201)}, "ML000002.PLD");
    EXPECT_EQ(RunShutdown(), 1);
    EXPECT_FALSE(InMarcDirectory("ML000001.PLX"));
    EXPECT_FALSE(InMarcDirectory("ML000001.PLS"));
    EXPECT_TRUE(InMarcDirectory("ML000002.PLD"));
    // Still 200, so the run that cleared up did not touch row 201.
    EXPECT_EQ(Periodicals({"TITLE"}).size(), 200u);
    // ... which the run after loads.
    EXPECT_EQ(RunShutdown(), 1);
    EXPECT_EQ(Periodicals({"TITLE"}).size(), 201u);
}

// Covers both ways in, the start process and the shutdown process: no table is a success and
// leaves both files empty.
TEST_F(CProcessTest, NoTableSucceedsAndWritesNothing)
{
    C530Component start;
    EXPECT_EQ(RunProcess(start), 1);
    EXPECT_EQ(RunShutdown(), 1);
    EXPECT_TRUE(Periodicals({"TITLE"}).empty());
    EXPECT_TRUE(Suppliers({"SUPNAME"}).empty());
}

// Unlike a waiting table, the fixed one is neither renamed nor removed, so each start loads it
// again. The second load finds its records by item code and updates them, which is why there are
// still 20.
TEST_F(CProcessTest, TheFixedTableIsLoadedByEveryStartAndKeepsItsName)
{
    MakeLoadTable(".\\", "PERIODCL.PLD", NumberedRows(20, 2));
    for (int nRun = 0; nRun < 2; ++nRun)
    {
        C530Component start;
        ASSERT_EQ(RunProcess(start), 1) << start.GetReason().str();
        EXPECT_TRUE(CQorFile::Exists(".\\PERIODCL.PLD"));
    }
    ExpectEveryPeriodicalOnce(20);
    EXPECT_EQ(Suppliers({"SUPNAME"}).size(), 2u);
}

TEST_F(CProcessTest, AnAbortFromAnotherThreadSavesWhatWasQueuedAndTheNextRunLoadsTheRest)
{
    MakeWaitingTable(NumberedRows(200));
    C536Component process;
    CRecordingProgress progress;
    // The hook is called from inside the import. Joining the thread makes sure that Abort has
    // returned before step 100 does, so no further row is read and the count below can be exact.
    progress.m_fnOnStep = [&](long nSteps) {
        if (nSteps == 100)
            std::thread([&] { process.Abort(); }).join();
    };
    EXPECT_EQ(RunProcess(process, &progress), 0);
    EXPECT_EQ(process.GetReason().str(), "Operation cancelled by user request");
    EXPECT_EQ(process.GetFailureCaption().str(), "Periodical loader failure");
    EXPECT_EQ(Periodicals({"TITLE"}).size(), 100u) << "everything queued before the abort is saved";
    // While a run is loading, its table is called .PLX, as the killed run below shows, so a
    // cancelled run has to give the name .PLD back.
    EXPECT_TRUE(InMarcDirectory("ML000001.PLD"));
    EXPECT_FALSE(InMarcDirectory("ML000001.PLX"));

    // The table is loaded from its first row again. The 100 records already saved are found by
    // item code and updated, not doubled.
    EXPECT_EQ(RunShutdown(), 1);
    ExpectEveryPeriodicalOnce(200);
}

// An Abort that comes before Do has to be remembered by it. Such a run ends with a caption of its
// own, not with the loader's failure.
TEST_F(CProcessTest, AnAbortBeforeTheRunReadsNothing)
{
    MakeWaitingTable(NumberedRows(5));
    C536Component process;
    process.Abort();
    EXPECT_EQ(RunProcess(process), 0);
    EXPECT_EQ(process.GetFailureCaption().str(), "Operation cancelled");
    EXPECT_TRUE(InMarcDirectory("ML000001.PLD"));
    EXPECT_TRUE(Periodicals({"TITLE"}).empty());
}

TEST_F(CProcessTest, AFailingSupplierSaverLetsTheRestFinishAndFailsTheRun)
{
    MakeWaitingTable(NumberedRows(200));
    // Replaces only the component that saves a single supplier record. The threads, the queues and
    // the periodical saver are the real ones.
    CMenuComponents::RegisterFactory("529", [] { return new CFailingSupplierSave; });
    C536Component process;
    EXPECT_EQ(RunProcess(process), 0);
    EXPECT_EQ(process.GetReason().str(), "The disk is full");
    EXPECT_EQ(process.GetFailureCaption().str(), "Supplier saver failure");
    // One saver's failure must not stop the other: all 200 periodicals are saved, including those
    // that name Supplier 3.
    ExpectEveryPeriodicalOnce(200);
    EXPECT_TRUE(InMarcDirectory("ML000001.PLD")) << "the table waits to be loaded again";

    // An empty factory puts the module's own component back, so that the waiting table can now be
    // loaded in full.
    CMenuComponents::RegisterFactory("529", {});
    EXPECT_EQ(RunShutdown(), 1);
    EXPECT_EQ(Suppliers({"SUPNAME"}).size(), 8u);
}

TEST_F(CProcessTest, ATableThatWillNotOpenFailsTheRunNamingItAndWaits)
{
    // The temporary stream is closed at the end of this statement, so the run finds the whole
    // file. MapPath turns the library's path into one the stream can open.
    std::ofstream(CPath::MapPath(MarcDirectory() + "/ML000001.PLD")) << "not a table";
    C536Component process;
    EXPECT_EQ(RunProcess(process), 0);
    // The user has to learn which table is bad, so its name must appear somewhere in the reason.
    EXPECT_NE(process.GetReason().str().find("ML000001"), std::string::npos) << process.GetReason().str();
    EXPECT_EQ(process.GetFailureCaption().str(), "Periodical loader failure");
    // A table that cannot be opened keeps its waiting name and is not thrown away.
    EXPECT_TRUE(InMarcDirectory("ML000001.PLD"));
}

TEST_F(CProcessTest, ARecordHeldByAnotherDeskFailsTheRunWithTheCountAndTheNextRunSavesIt)
{
    MakeWaitingTable(NumberedRows(20));
    {
        CLPeriod table;
        table.MustUse(1, 1);
        // Row 5 of the table has item code "1-5", stored as "01-005", so the import will want to
        // update this very record.
        CLibraryBuilder::AddRecord(table, {{"PERCODE", "P5"}, {"TITLE", "Old"}, {"ITEMCODE", "01-005"}}, {});
    }
    {
        CPeriodItemCode desk;
        desk.MustUse(1, 1);
        ASSERT_TRUE(desk.Seek(desk.Key("01-005")));
        // Held until the end of the block: the first run meets the lock, the second comes after
        // its release.
        CRecordLock lock(desk);
        ASSERT_TRUE(lock.IsLocked());
        C536Component process;
        EXPECT_EQ(RunProcess(process), 0);
        EXPECT_EQ(process.GetFailureCaption().str(), "Periodical saver failure");
        const std::string strReason = process.GetReason().str();
        // Position 0 means that the reason begins with the count.
        EXPECT_EQ(strReason.find("1 periodicals"), 0u) << strReason;
        EXPECT_NE(strReason.find("01-005"), std::string::npos) << strReason;
        EXPECT_TRUE(InMarcDirectory("ML000001.PLD"));
    }
    // The record held was left as it was. The next run updates it, so 20 rows still make 20
    // periodicals.
    EXPECT_EQ(TitlesByItemCode().at("01-005"), "Old");
    EXPECT_EQ(RunShutdown(), 1);
    ExpectEveryPeriodicalOnce(20);
}

// A refused row differs from a locked record. Loading it again would be refused again, so the run
// reports failure but its table counts as loaded and is not kept waiting.
TEST_F(CProcessTest, RowsThePeriodicalTableRefusesArePassedOverNamedAndTheTableIsDoneWith)
{
    // TRACK takes "T" or "F": rows 150 and 260 give "-", the others "T".
    std::vector<CRow> aRows = NumberedRows(300);
    for (int i = 1; i <= 300; ++i)
        aRows[static_cast<size_t>(i - 1)].push_back({"TRACK", i == 150 || i == 260 ? "-" : "T"});
    MakeWaitingTable(aRows);
    C536Component process;
    EXPECT_EQ(RunProcess(process), 0);
    EXPECT_EQ(process.GetFailureCaption().str(), "Periodical saver failure");
    const std::string strReason = process.GetReason().str();
    EXPECT_EQ(strReason.find("2 periodicals were passed over"), 0u) << strReason;
    EXPECT_NE(strReason.find("01-150"), std::string::npos) << strReason;
    EXPECT_NE(strReason.find("field TRACK takes \"T\" or \"F\", not \"-\""), std::string::npos) << strReason;
    // Every other row is saved, those after the refused ones too, and
    // nothing of a refused one.
    const auto m = TitlesByItemCode();
    // 300 rows less the two refused.
    EXPECT_EQ(m.size(), 298u);
    EXPECT_EQ(m.count("01-150") + m.count("01-260"), 0u);
    EXPECT_EQ(m.count("01-151") + m.count("01-300"), 2u);
    for (const auto& record : Periodicals({"ITEMCODE", "TRACK"}))
        EXPECT_EQ(record.at("TRACK"), "T") << record.at("ITEMCODE");
    EXPECT_TRUE(InMarcDirectory("ML000001.PLX"));
    EXPECT_FALSE(InMarcDirectory("ML000001.PLD"));

    // The next run removes the table and meets no refusal again.
    EXPECT_EQ(RunShutdown(), 1);
    EXPECT_FALSE(InMarcDirectory("ML000001.PLX"));
    EXPECT_FALSE(InMarcDirectory("ML000001.PLD"));
    EXPECT_EQ(TitlesByItemCode().size(), 298u);
}

TEST_F(CProcessTest, ADeskWritingDuringTheImportMeetsNoBusyFailure)
{
    MakeWaitingTable(NumberedRows(200));
    std::atomic<bool> bDone{false};
    std::atomic<int> nFailures{0};
    std::atomic<int> nWrites{0};
    // Writes small transactions for as long as the import runs, so that the two compete for the
    // database throughout.
    std::thread desk([&] {
        CLLoanhis history;
        history.MustUse(1, 1);
        while (!bDone)
        {
            try
            {
                CDBTransaction transaction("record the loan");
                CLibraryBuilder::AddRecord(history, {{"BORRCODE", "B1"}, {"BARCODE", "C1"}}, {});
                transaction.Commit();
                ++nWrites;
            }
            catch (const CException&)
            {
                // Counted here and not let out, since an exception that leaves a thread's function
                // ends the whole program.
                ++nFailures;
            }
        }
    });
    // The result is kept and checked only after the join. An assertion that returned before it
    // would destroy a running thread object, which also ends the program.
    const int nResult = RunShutdown();
    bDone = true;
    desk.join();
    EXPECT_EQ(nResult, 1);
    EXPECT_EQ(nFailures.load(), 0);
    // Without at least one write, having no failures would prove nothing.
    EXPECT_GT(nWrites.load(), 0);
    ExpectEveryPeriodicalOnce(200);
}

// The shutdown import in a child process, held for ever at its 100th
// record so that the test can kill it there.
TEST(C530ImportChild, Run)
{
    const char* pszHome = std::getenv(kEnvHome);
    if (!pszHome)
        GTEST_SKIP() << "run only as the child of another test";
    // The child works in the parent's library, so the home has to be set before any component
    // opens a table. For the same reason this test does not use the fixture.
    CPath::SetHome(pszHome);
    CMenuComponents::RegisterModule("Kel530", GetMenuComponent);
    // Smaller than the 100 records read before the stop, so the kill does not depend on a first
    // batch still being filled.
    SetSaverBatchForTest(30);
    const std::string strSignal = std::getenv(kEnvSignal);
    CRecordingProgress progress;
    progress.m_fnOnStep = [&](long nSteps) {
        if (nSteps != 100)
            return;
        // First tells the parent that record 100 is reached, then blocks on standard input. Only
        // end of input or a read error would let the import go on.
        CChildSignal::Raise(strSignal);
        char c;
        while (read(STDIN_FILENO, &c, 1) > 0)
        {
        }
    };
    C536Component process;
    static_cast<IShutdown*>(process.ConvertTo("IShutdown"))->SetProgress(&progress);
    (void)process.Do(true);
    // Leaves at once without running destructors or exit handlers.
    std::_Exit(0);
}

TEST_F(CProcessTest, ARunKilledHalfWayLeavesTheTableForTheNextRun)
{
    MakeWaitingTable(NumberedRows(200));
    CChildSignal signal(Library().GetHome() + "/at100");
    ASSERT_TRUE(signal.IsReady());
    CChildProcess child;
    // Starts this same test program again, limited to the child's test, and hands it the home and
    // the signal path.
    ASSERT_TRUE(child.Start(CChildProcess::Self(),
                            {CChildProcess::Self(), "--gtest_filter=C530ImportChild.Run", "--gtest_brief=1"},
                            {{kEnvHome, Library().GetHome()}, {kEnvSignal, signal.GetPath()}}, true));
    // Killing only after the signal makes the run end at a known record and not at a random
    // moment.
    ASSERT_TRUE(signal.Wait(60000)) << "the import did not reach record 100";
    child.Kill();
    // The dead run could not give the name back, so .PLX alone does not prove that a table was
    // loaded. The next run has to tell this case from a finished one and load the table instead of
    // removing it.
    EXPECT_TRUE(InMarcDirectory("ML000001.PLX"));
    EXPECT_LT(Periodicals({"TITLE"}).size(), 200u);

    EXPECT_EQ(RunShutdown(), 1);
    ExpectEveryPeriodicalOnce(200);
    // Now the table has been loaded whole, and only the run after this one removes it.
    EXPECT_TRUE(InMarcDirectory("ML000001.PLX"));
    EXPECT_EQ(RunShutdown(), 1);
    EXPECT_FALSE(InMarcDirectory("ML000001.PLX"));
}

TEST_F(CProcessTest, TheHostRunsTheImportAtStartAndAtShutdown)
{
    std::vector<std::unique_ptr<CQorComponent>> aOwned;
    std::vector<CQorComponent*> aComponents;
    // The catalogue ends at the first null. aOwned deletes the components, while aComponents only
    // lends them to the runner and must not be used after it.
    for (unsigned i = 0; CQorComponent* p = GetMenuComponent(i); ++i)
    {
        aOwned.emplace_back(p);
        aComponents.push_back(p);
    }
    // Of the whole module, one component answers to each alias, and its position comes from that
    // alias.
    const auto aStart = CProcessRunner::List(aComponents, CProcessRunner::StartAlias);
    ASSERT_EQ(aStart.size(), 1u);
    EXPECT_STREQ(aStart[0].pComponent->GetID(), "530");
    EXPECT_EQ(aStart[0].nPosition, 199u);
    const auto aShutdown = CProcessRunner::List(aComponents, CProcessRunner::ShutdownAlias);
    ASSERT_EQ(aShutdown.size(), 1u);
    EXPECT_STREQ(aShutdown[0].pComponent->GetID(), "536");
    EXPECT_EQ(aShutdown[0].nPosition, 221u);

    MakeWaitingTable(NumberedRows(10));
    std::ostringstream err;
    // Only the shutdown process may run here. Messages go to err, which is shown if the list
    // differs.
    const auto aRan = CProcessRunner::RunShutdown(aComponents, nullptr, err);
    EXPECT_EQ(aRan, std::vector<std::string>{"536"}) << err.str();
    ExpectEveryPeriodicalOnce(10);
}
} // namespace
