// The borrower load's refresh at shutdown: borrowers of the load's type
// that the file does not hold go, unless something still depends on them;
// those kept, and one held at a desk, are named in the host's log; the
// removal is in the change log; a shutdown killed half-way through the
// removal and run again ends with the tables a whole run gives.
#include "host/LoadFileShutdown.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/MarcLoadHeader.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/LFineled.h"
#include "outside/389BorrowerLoad.h"
#include "testing/ChangeLogReplay.h"
#include "FreezingLoad.h"
#include "testing/ChildProcess.h"
#include "testing/Library.h"
#include "testing/LibraryBuilder.h"
#include "win/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each test fills a library with borrowers, writes a load with WriteLoad, runs the shutdown
// component over it and compares what is left in the tables with what it expects. The log and a
// replay of the change log are checked where they matter. For the kill test the program starts
// itself again as a child, which gets the library's folder and a signal path through the
// environment and freezes in its removals; the parent kills it there and runs the same shutdown to
// the end.
constexpr unsigned kWaitMs = 60000;
// Set only for the child process; without it the child's test skips itself, so an ordinary run of
// all tests does not freeze.
constexpr const char* kEnvHome = "KEL_REFRESH_CHILD_HOME";
// An array, not a pointer, because it is a template argument of CFreezingLoad: a pointer to a
// string literal is not allowed there, an array with static storage is.
constexpr char kEnvSignal[] = "KEL_REFRESH_CHILD_SIGNAL";

// A records-form borrower load as the borrower file load leaves it, of
// students, holding the barcodes given.
void WriteLoad(const std::vector<std::string>& aBarcodes, bool bRefresh)
{
    // One block per borrower, closed by an empty line; INFILE gives "BARCODE=INFILE",
    // "SURNAME=Loaded" and the empty line.
    std::string strData;
    for (const std::string& strBarcode : aBarcodes)
        strData += "BARCODE=" + strBarcode + "\nSURNAME=Loaded\n\n";
    CMarcLoadHeader header('B', false, 0);
    header.SetFileType('B');
    const CText strFile = header.CreateUniqueDataFile('B');
    // The temporary stream closes at the end of the statement, so the data is written out before
    // the header that announces it is saved.
    std::ofstream(strFile.str(), std::ios::binary) << strData;
    header.SetComponentID("389");
    header.SetFormat("RECORDS");
    header.SetLoanCat("A");
    header.SetBorrowerType('D');
    header.SetOption(1, bRefresh);
    header.SetLocale(0);
    // A failed assertion here leaves only this function: the test is marked as failed, but its
    // caller goes on.
    ASSERT_TRUE(header.Save(header.GetHeaderFile('P')));
}

std::set<std::string> Borrowers()
{
    std::set<std::string> set;
    CBorrBarcode borrowers;
    borrowers.MustUse(0, 1);
    for (int bOn = borrowers.GoTop(); bOn; bOn = borrowers.Skip(1))
        set.insert(borrowers.GetString("BARCODE").AllTrim().str());
    return set;
}

long BorrowerRecords()
{
    CLBorrow borrowers;
    borrowers.MustUse(0, 1);
    return borrowers.RecCount();
}

class BorrowerRefreshTest : public CLibraryTest
{
protected:
    // True only when exactly one load was applied, so a run that finds no load, or an earlier one
    // still waiting, fails the test.
    bool Shutdown()
    {
        CLoadFileShutdown process(m_log);
        process.UpdateState(nullptr);
        return process.Do(true) && process.GetAppliedCount() == 1;
    }

    std::string Log() const { return m_log.str(); }

    // Gathers the output of all Shutdown calls in a test and is not cleared between them, so a
    // check that a text is absent must come before the run that writes it.
    std::ostringstream m_log;
};

TEST_F(BorrowerRefreshTest, OnlyBorrowersOfTheTypeNothingDependsOnAreRemovedAndTheKeptAreNamed)
{
    Library().AddLoanCategory("A");
    Library().AddTitle("T1");
    for (const char* pszCopy : {"C1", "C2"})
        Library().AddCopy(pszCopy, "T1");
    const CDate due = CDate::GetSysDate() + 14;
    struct SCase
    {
        const char* pszBarcode;
        CFieldValues aMore;
        bool bRemoved;        // with a refresh
        const char* pszKept;  // the log's reason, when kept
    };
    // INFILE names MASTER as its master, which is what keeps MASTER although nothing is lent to
    // him. Families follow their members: FAM1 has INFILE, who stays, and SIBLING, who goes; FAM2
    // has only LONE; FAM3 loses both twins.
    const std::vector<SCase> aCases = {
        {"INFILE", {{"MASTER", "MASTER"}, {"FAMCODE", "FAM1"}}, false, nullptr},
        {"ABSENT", {}, true, nullptr},
        {"PAIDUP", {}, true, nullptr},  // a fine paid in full
        {"LOAN", {}, false, "he has items on loan"},
        {"MEMBER", {{"MASTER", "HEAD"}}, false, "he has items on loan"},  // lent to his master for him
        {"HEAD", {}, false, "he has items on loan"},
        {"FINE", {}, false, "he owes fines"},
        {"RSV", {}, false, "he has reservations"},
        {"ADV", {}, false, "he has bookings"},
        {"MASTER", {}, false, "he is the master of a borrower who stays"},
        {"STAFF", {{"INTEXT", "F"}}, false, nullptr},  // of another type
        {"SIBLING", {{"FAMCODE", "FAM1"}}, true, nullptr},  // INFILE's family stays
        {"LONE", {{"FAMCODE", "FAM2"}}, true, nullptr},     // his family goes with him
        {"TWIN1", {{"FAMCODE", "FAM3"}}, true, nullptr},    // the last of the two takes it
        {"TWIN2", {{"FAMCODE", "FAM3"}}, true, nullptr},
    };
    for (const SCase& c : aCases)
        Library().AddBorrower(c.pszBarcode, c.aMore);
    Library().AddLoan("C1", "LOAN", due);
    // One loan that holds back two borrowers: HEAD, on whose account it is, and MEMBER, named in
    // its MEMBER field.
    Library().AddLoan("C2", "HEAD", due, {{"MEMBER", "MEMBER"}});
    Library().AddFine("FINE", "2.50");
    // The credit equals the fine, so nothing is owed and the ledger entry must not keep PAIDUP.
    Library().AddFine("PAIDUP", "1.00", {{"CREDIT", "1.00"}});
    Library().AddReservation("RSV", "T1");
    for (const char* pszFamily : {"FAM1", "FAM2", "FAM3"})
    {
        CLFamily families;
        CLibraryBuilder::AddRecord(families, {{"FAMCODE", pszFamily}}, {});
    }
    CLAdvbook bookings;
    CLibraryBuilder::AddRecord(bookings, {{"BOOKNUM", "B1"}, {"BRLK", "T1"}, {"BORRCODE", "ADV"}}, {});
    const std::set<std::string> all = Borrowers();

    // The same file without the refresh option comes first, as a control: it shows that the later
    // removals come from the option and not from the load itself.
    WriteLoad({"INFILE"}, false);
    ASSERT_TRUE(Shutdown()) << Log();
    EXPECT_EQ(all, Borrowers()) << "without a refresh nobody goes";
    EXPECT_EQ(std::string::npos, Log().find("refreshed")) << Log();

    const long nRecords = BorrowerRecords();
    WriteLoad({"INFILE"}, true);
    ASSERT_TRUE(Shutdown()) << Log();
    const std::set<std::string> left = Borrowers();
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszBarcode);
        EXPECT_EQ(c.bRemoved ? 0u : 1u, left.count(c.pszBarcode));
        const std::string strKept = "borrower " + std::string(c.pszBarcode) + " (";
        // Checked both ways: a kept borrower must have his line, and one removed, in the file or
        // of another type must have none.
        EXPECT_EQ(c.pszKept != nullptr, Log().find(strKept) != std::string::npos) << Log();
        if (c.pszKept)
        {
            EXPECT_NE(std::string::npos, Log().find(strKept + "Surname" + c.pszBarcode + ", Given" +
                                                    ") is not in the file and is kept: " + c.pszKept))
                << Log();
        }
    }
    // Of the 15 borrowers 6 are removed and 7 kept for a reason; INFILE, in the file, and STAFF,
    // of another type, count as neither.
    EXPECT_NE(std::string::npos, Log().find("refreshed: 6 borrowers not in the file removed, 7 kept")) << Log();
    // What was his alone went with him; the log replays to the table.
    CLFineled ledger;
    ledger.MustUse(0, 1);
    std::vector<std::string> aAccounts;
    for (int bOn = ledger.GoTop(); bOn; bOn = ledger.Skip(1))
        aAccounts.push_back(ledger.GetString("BORRCODE").AllTrim().str());
    // The whole list is compared, so a second entry for FINE would fail as surely as one left
    // behind for PAIDUP.
    EXPECT_EQ(std::vector<std::string>{"FINE"}, aAccounts) << "the paid fine went with its borrower";
    CLFamily families;
    families.MustUse(0, 1);
    std::vector<std::string> aFamilies;
    for (int bOn = families.GoTop(); bOn; bOn = families.Skip(1))
        aFamilies.push_back(families.GetString("FAMCODE").AllTrim().str());
    EXPECT_EQ(std::vector<std::string>{"FAM1"}, aFamilies) << "a family's address stays while a member does";
    CLBorrow borrowers;
    borrowers.MustUse(0, 1);
    EXPECT_EQ(ReplayChangeLog({{"LBORROW", &borrowers, nRecords}}), std::vector<std::string>{});
}

TEST_F(BorrowerRefreshTest, ABorrowerHeldAtADeskIsLeftOutAndNamedAndGoesWithTheNextRefresh)
{
    for (const char* pszBarcode : {"IN", "GONE1", "HELD", "GONE2"})
        Library().AddBorrower(pszBarcode);
    CBorrBarcode desk;
    desk.MustUse(1, 1);
    ASSERT_TRUE(desk.Seek(desk.Key("HELD")));
    // The lock is held through the first shutdown by a table object of this same process, and
    // released before the second, which can then remove HELD.
    ASSERT_TRUE(desk.Lock(1, -1));
    WriteLoad({"IN"}, true);
    ASSERT_TRUE(Shutdown()) << Log();
    desk.Unlock(-1);
    EXPECT_EQ((std::set<std::string>{"HELD", "IN"}), Borrowers());
    EXPECT_NE(std::string::npos, Log().find(": borrower HELD is in use at a desk")) << Log();
    // HELD is in neither number: the 2 are GONE1 and GONE2, and "kept" counts only borrowers
    // something depends on.
    EXPECT_NE(std::string::npos, Log().find("refreshed: 2 borrowers not in the file removed, 0 kept")) << Log();

    WriteLoad({"IN"}, true);
    ASSERT_TRUE(Shutdown()) << Log();
    EXPECT_EQ((std::set<std::string>{"IN"}), Borrowers());
}

// A "389" that stands still well into its removals: the parent kills the
// process mid-batch.
using CFreezingBorrowerLoad = CFreezingLoad<CBorrowerLoad389, kEnvSignal>;

TEST_F(BorrowerRefreshTest, ChildKilledInTheRemoval)
{
    const char* pszHome = std::getenv(kEnvHome);
    if (!pszHome)
        GTEST_SKIP() << "the child half of a kill test";
    // Points this process at the parent's library instead of the one its own fixture made; it must
    // come before the shutdown opens any table.
    CPath::SetHome(pszHome);
    // The shutdown gets its "389" component from this factory, so the load that runs is the
    // freezing one.
    CMenuComponents::RegisterFactory("389", [] { return new CFreezingBorrowerLoad; });
    (void)Shutdown();
    // Reached only if the load did not freeze. It ends the process at once, without the fixture's
    // teardown.
    std::_Exit(4);
}

TEST_F(BorrowerRefreshTest, AShutdownKilledInTheRemovalAndRunAgainEndsAsAWholeRun)
{
    constexpr long kAbsent = 1200;
    Library().AddLoanCategory("A");
    Library().AddTitle("T1");
    Library().AddCopy("C1", "T1");
    for (const char* pszBarcode : {"IN1", "IN2", "LOAN", "FINE"})
        Library().AddBorrower(pszBarcode);
    {
        CDBTransaction transaction("borrowers");
        // Barcodes run from A10001 to A11200, all of one length, so their order as text is the
        // order in which they were added.
        for (long n = 1; n <= kAbsent; ++n)
            Library().AddBorrower(("A" + std::to_string(10000 + n)).c_str());
        transaction.Commit();
    }
    Library().AddLoan("C1", "LOAN", CDate::GetSysDate() + 14);
    Library().AddFine("FINE", "3.00");
    // Taken before the killed run, so the replay at the end spans both runs.
    const long nRecords = BorrowerRecords();
    // Written once only: the second shutdown must find this same load still waiting after the
    // kill, or its count of one applied load fails.
    WriteLoad({"IN1", "IN2"}, true);
    {
        CChildSignal frozen(Library().GetHome() + "/frozen.fifo");
        CChildProcess child;
        ASSERT_TRUE(child.Start(CChildProcess::Self(),
                                {CChildProcess::Self(), "--gtest_filter=BorrowerRefreshTest.ChildKilledInTheRemoval"},
                                {{kEnvHome, Library().GetHome()}, {kEnvSignal, frozen.GetPath()}}, true));
        // Returns once the child has signalled from within its removals; killing it earlier could
        // hit it before any batch was done.
        ASSERT_TRUE(frozen.Wait(kWaitMs));
        child.Kill();
    }
    // Whole batches: the absent borrowers gone are the first ones, in order.
    const std::set<std::string> afterKill = Borrowers();
    long nGone = 0;
    // Counts the unbroken run of missing barcodes from A10001 on. Had 500 gone, 700 absent ones
    // and the 4 others would be left, 704 in all; a gap further on would make the set smaller than
    // that.
    while (nGone < kAbsent && afterKill.count("A" + std::to_string(10000 + nGone + 1)) == 0)
        ++nGone;
    EXPECT_EQ(static_cast<size_t>(kAbsent - nGone + 4), afterKill.size()) << "the rest all there";
    EXPECT_GT(nGone, 0);
    // Fewer are gone than the child had reached when it froze: the batch it was in left no trace
    // in the table.
    EXPECT_LT(nGone, CFreezingBorrowerLoad::kFreezeAt);

    ASSERT_TRUE(Shutdown()) << Log();
    // LOAN and FINE are not in the file either, but stay for the loan and the unpaid fine.
    EXPECT_EQ((std::set<std::string>{"FINE", "IN1", "IN2", "LOAN"}), Borrowers());
    CLBorrow borrowers;
    borrowers.MustUse(0, 1);
    EXPECT_EQ(ReplayChangeLog({{"LBORROW", &borrowers, nRecords}}), std::vector<std::string>{});
}

}  // namespace
