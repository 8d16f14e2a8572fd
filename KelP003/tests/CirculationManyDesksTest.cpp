// Several desks on one library, as processes: desks lending and returning
// through the module's real chains (loans as import circulation runs them,
// so an item on loan at another desk is returned automatically first;
// returns as the loan worker runs them, without a window), a desk killed at
// random moments, and a desk that finds the library held by another. After
// each run the library is opened again and must hold only whole changes:
// every loan and return a desk reported done there once, no blank or
// half-changed loan or history record, no copy on loan twice, no loan
// returned twice, a change log that replays to the tables, and sound
// database files.
//
// The desks are this test executable run again (CirculationDeskChild.Run)
// with its settings in the environment; a desk writes a line to its report
// file after each operation has returned, so a line means done.
#include "CircMessages.h"
#include "tests/ChainDesk.h"
#include "circulation/CirculationHelper.h"
#include "desk/LoanDetail.h"
#include "desk/ReturnDetail.h"
#include "rules/CirculationPrompt.h"
#include "rules/LoanWorker.h"
#include "rules/ReturnWorker.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Clock.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/LogFile.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "testing/ChangeLogReplay.h"
#include "testing/ChildProcess.h"
#include "testing/Library.h"
#include "testing/SqliteProbe.h"
#include "testing/TestWindow.h"
#include "win/Path.h"
#include "win/Sync.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace {

constexpr const char* kEnvHome = "KEL_DESK_HOME";
constexpr const char* kEnvDesk = "KEL_DESK_NUMBER";
constexpr const char* kEnvRole = "KEL_DESK_ROLE";
constexpr const char* kEnvOps = "KEL_DESK_OPERATIONS";
constexpr const char* kEnvReport = "KEL_DESK_REPORT";
constexpr const char* kEnvSeed = "KEL_DESK_SEED";
constexpr int kOwnCopies = 6;
constexpr int kSharedCopies = 8;
constexpr int kMostDesks = 8;
const CDate kToday(10, 3, 2025); // a Monday

std::string Env(const char* pszName)
{
    const char* psz = std::getenv(pszName);
    return psz ? psz : "";
}

std::string DeskBorrower(int nDesk) { return "D" + std::to_string(nDesk); }
std::string OwnCopy(int nDesk, int n) { return "O" + std::to_string(nDesk) + "-" + std::to_string(n); }
std::string SharedCopy(int n) { return "S" + std::to_string(n); }

// ---- the desk (child side) -------------------------------------------------------

// One desk (tests/ChainDesk.h) lending to and returning from its own borrower.
class CDesk : public CChainDesk
{
public:
    explicit CDesk(int nDesk) : CChainDesk(DeskBorrower(nDesk), kToday) {}
};

// The loan of an item now (record number and borrower), or -1.
long LoanOf(const std::string& strItem, std::string& strBorrower)
{
    CLoanBarcode loans;
    loans.MustUse(0, 1);
    if (!loans.Seek(loans.Key(strItem.c_str())) || loans.GetString("BARCODE") != strItem.c_str())
        return -1;
    strBorrower = loans.GetString("BORRCODE").str();
    return loans.RecNo();
}

class CReport
{
public:
    explicit CReport(const std::string& strFile) : m_fd(open(strFile.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644)) {}
    ~CReport()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    CReport(const CReport&) = delete;
    CReport& operator=(const CReport&) = delete;
    // One whole line, written at once, so that a kill leaves a line whole or
    // not there (an unfinished last line is never read as one).
    void Line(const std::string& str) const
    {
        const std::string strLine = str + "\n";
        (void)!write(m_fd, strLine.data(), strLine.size());
    }

private:
    int m_fd;
};

// The desk's loop: a random copy of its own or of the shared pool; lent
// when it is not on loan to this desk (returning another desk's loan
// first), returned when it is.
void RunDesk(int nDesk, int nOperations, unsigned nSeed, const CReport& report)
{
    CDesk desk(nDesk);
    std::mt19937 random(nSeed);
    report.Line("S");
    for (int i = 0; nOperations <= 0 || i < nOperations; ++i)
    {
        const int nPick = static_cast<int>(random() % (kOwnCopies + kSharedCopies));
        const std::string strItem = nPick < kOwnCopies ? OwnCopy(nDesk, nPick + 1) : SharedCopy(nPick - kOwnCopies + 1);
        std::string strBorrower;
        const long nLoan = LoanOf(strItem, strBorrower);
        std::string strWhy;
        if (nLoan > 0 && strBorrower == DeskBorrower(nDesk))
        {
            if (desk.Return(strItem, strWhy))
                report.Line("R " + std::to_string(nLoan) + " " + strItem);
            else
                report.Line("r " + strItem + " " + strWhy);
        }
        else if (desk.Lend(strItem, strWhy))
        {
            // Another desk may return a shared copy (and lend it again)
            // between this loan and the look-up: then this desk cannot name
            // the loan's record, and the history check alone covers it.
            const long nNew = LoanOf(strItem, strBorrower);
            if (nNew > 0 && strBorrower == DeskBorrower(nDesk))
                report.Line("L " + std::to_string(nNew) + " " + strItem + " " + strBorrower);
            else
                report.Line("T " + strItem);
        }
        else
            report.Line("l " + strItem + " " + strWhy);
    }
    report.Line("E");
}

// ---- the library (test side) ---------------------------------------------------------

// Reported-done operations, read from desks' report files.
struct SReported
{
    std::vector<std::pair<long, std::string>> aLoans;   // record number, item
    std::vector<std::pair<long, std::string>> aReturns; // record number, item
    std::vector<std::string> aRefusals;                 // lines of operations not done
    bool bEnded = false;
    bool bStarted = false;
};

SReported ReadReport(const std::string& strFile)
{
    SReported reported;
    std::ifstream in(strFile, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string strAll = buffer.str();
    size_t nStart = 0;
    for (size_t nEnd; (nEnd = strAll.find('\n', nStart)) != std::string::npos; nStart = nEnd + 1)
    {
        std::istringstream line(strAll.substr(nStart, nEnd - nStart));
        std::string strKind;
        line >> strKind;
        long nRecNo = 0;
        std::string strItem;
        if (strKind == "L" && line >> nRecNo >> strItem)
            reported.aLoans.emplace_back(nRecNo, strItem);
        else if (strKind == "R" && line >> nRecNo >> strItem)
            reported.aReturns.emplace_back(nRecNo, strItem);
        else if (strKind == "S")
            reported.bStarted = true;
        else if (strKind == "E")
            reported.bEnded = true;
        else
            reported.aRefusals.push_back(strAll.substr(nStart, nEnd - nStart));
    }
    return reported;
}

class CirculationManyDesksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_lib.SetToday(kToday);
        m_lib.AddBorrowerCategory("A");
        m_lib.AddLoanCategory("A", "Standard");
        m_lib.AddDueDateRule("A", "A", 14);
        m_lib.AddTitle("T1", "A title");
        for (int d = 1; d <= kMostDesks; ++d)
        {
            m_lib.AddBorrower(DeskBorrower(d).c_str());
            for (int n = 1; n <= kOwnCopies; ++n)
                m_lib.AddCopy(OwnCopy(d, n).c_str(), "T1");
        }
        for (int n = 1; n <= kSharedCopies; ++n)
            m_lib.AddCopy(SharedCopy(n).c_str(), "T1");
    }

    std::string ReportFile(int nDesk) const { return m_lib.GetHome() + "/desk" + std::to_string(nDesk) + ".txt"; }

    bool StartDesk(CChildProcess& child, int nDesk, const char* pszRole, int nOperations, unsigned nSeed,
                   bool bStdinPipe = false)
    {
        return child.Start(CChildProcess::Self(),
                           {CChildProcess::Self(), "--gtest_filter=CirculationDeskChild.Run", "--gtest_brief=1"},
                           {{kEnvHome, m_lib.GetHome()},
                            {kEnvDesk, std::to_string(nDesk)},
                            {kEnvRole, pszRole},
                            {kEnvOps, std::to_string(nOperations)},
                            {kEnvReport, ReportFile(nDesk)},
                            {kEnvSeed, std::to_string(nSeed)}},
                           bStdinPipe);
    }

    // Waits until the desk has written its first line (it is ready).
    bool WaitReady(int nDesk, unsigned nTimeoutMs)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
        while (!ReadReport(ReportFile(nDesk)).bStarted)
        {
            if (std::chrono::steady_clock::now() >= until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Waits until desk nDesk has reported an operation done.
    bool WaitFirstOperation(int nDesk, unsigned nTimeoutMs)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
        for (;;)
        {
            const SReported reported = ReadReport(ReportFile(nDesk));
            if (!reported.aLoans.empty() || !reported.aReturns.empty() || reported.bEnded)
                return true;
            if (std::chrono::steady_clock::now() >= until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The library as a reopened desk finds it, against what the desks
    // reported done.
    void CheckLibrary(const std::vector<SReported>& aReported)
    {
        for (const std::string& strFile : sqliteprobe::DatabaseFiles(m_lib.GetHome()))
            EXPECT_EQ(sqliteprobe::IntegrityCheck(strFile), "ok") << strFile;

        CLLoan loans;
        loans.MustUse(0, 1);
        CLLoanhis history;
        history.MustUse(0, 1);

        // Loans: whole, none half-returned, no copy twice on loan.
        std::map<long, std::pair<bool, std::string>> mapLoans; // record -> deleted, item
        std::multiset<std::string> aReturned;                   // item + borrower of deleted loans
        std::set<std::string> aOnLoan;
        for (long n = 1; loans.GoTo(n); ++n)
        {
            const std::string strItem = loans.GetString("BARCODE").str();
            const std::string strBorrower = loans.GetString("BORRCODE").str();
            SCOPED_TRACE("loan record " + std::to_string(n) + " " + strItem);
            EXPECT_FALSE(strItem.empty());
            EXPECT_FALSE(strBorrower.empty());
            EXPECT_FALSE(loans.GetDate("LENT").IsEmpty());
            EXPECT_FALSE(loans.GetDate("DUEDATE").IsEmpty());
            mapLoans[n] = {loans.IsDeleted(), strItem};
            if (loans.IsDeleted())
            {
                EXPECT_EQ(loans.GetString("UPDATED"), "R");
                aReturned.insert(strItem + "/" + strBorrower);
            }
            else
            {
                EXPECT_EQ(loans.GetString("UPDATED"), "N");
                EXPECT_TRUE(loans.GetDate("ACTUAL").IsEmpty()) << "a live loan carries a return";
                EXPECT_TRUE(aOnLoan.insert(strItem).second) << strItem << " is on loan twice";
            }
        }
        // History: whole, one record for each returned loan.
        std::multiset<std::string> aHistory;
        for (long n = 1; history.GoTo(n); ++n)
        {
            SCOPED_TRACE("history record " + std::to_string(n));
            EXPECT_FALSE(history.IsDeleted());
            EXPECT_FALSE(history.GetString("BARCODE").IsEmpty());
            EXPECT_FALSE(history.GetString("BORRCODE").IsEmpty());
            EXPECT_FALSE(history.GetDate("SENT").IsEmpty());
            EXPECT_FALSE(history.GetDate("DUEDATE").IsEmpty());
            aHistory.insert(history.GetString("BARCODE").str() + "/" + history.GetString("BORRCODE").str());
        }
        EXPECT_EQ(aHistory, aReturned) << "each returned loan has one history record";

        // Every reported-done operation is there.
        std::set<long> aLent;
        for (const SReported& r : aReported)
        {
            for (const auto& [nRecNo, strItem] : r.aLoans)
            {
                ASSERT_TRUE(mapLoans.count(nRecNo)) << "reported loan " << nRecNo << " is missing";
                EXPECT_EQ(mapLoans[nRecNo].second, strItem);
                EXPECT_TRUE(aLent.insert(nRecNo).second) << "loan " << nRecNo << " reported twice";
            }
            for (const auto& [nRecNo, strItem] : r.aReturns)
            {
                ASSERT_TRUE(mapLoans.count(nRecNo)) << "reported return " << nRecNo << " is missing";
                EXPECT_TRUE(mapLoans[nRecNo].first) << "reported return of loan " << nRecNo << " left it on loan";
                EXPECT_EQ(mapLoans[nRecNo].second, strItem);
            }
        }

        const std::vector<std::string> aFaults =
            ReplayChangeLog({{"LLOAN", &loans, 0}, {"LLOANHIS", &history, 0}});
        std::string strFaults;
        for (const std::string& s : aFaults)
            strFaults += s + "\n";
        EXPECT_TRUE(aFaults.empty()) << strFaults;
        m_nLoansSeen = static_cast<long>(mapLoans.size());
    }

    void KillDesksAtRandomMoments(unsigned nSeed, int nKills);

    CTestLibrary m_lib;
    long m_nLoansSeen = 0;
};

} // namespace

// The desk process; skipped when the test runs it as a test of its own.
TEST(CirculationDeskChild, Run)
{
    const std::string strHome = Env(kEnvHome);
    if (strHome.empty())
        GTEST_SKIP() << "run only as a desk of another test";
    CPath::SetHome(strHome.c_str());
    CQorControl::m_sParams.Reset();
    const int nDesk = std::atoi(Env(kEnvDesk).c_str());
    CQorControl::SetOperator("TST", nDesk, "");
    CClock::SetToday(kToday.GetDay(), kToday.GetMonth(), kToday.GetYear());
    CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
    const CReport report(Env(kEnvReport));
    if (Env(kEnvRole) == "hold")
    {
        // Holds the library for writing until its input ends.
        CDBTransaction transaction("hold the library");
        report.Line("S");
        CChildProcess::StayUntilReleased();
    }
    else
        RunDesk(nDesk, std::atoi(Env(kEnvOps).c_str()), static_cast<unsigned>(std::atol(Env(kEnvSeed).c_str())), report);
    CMenuComponents::UnregisterModule(&GetMenuComponent);
    // A desk ends as a process ends: nothing of the test runner's own
    // teardown can change what the library holds.
    std::fflush(nullptr);
    std::_Exit(0);
}

// Kills a desk at random moments, nKills times on one library, alternating
// two desks, and checks after each kill that only whole changes are left.
// The kills come in series of 25 tests each, so that one test stays well
// within its time on a slow machine (a sanitizer build).
void CirculationManyDesksTest::KillDesksAtRandomMoments(unsigned nSeed, int nKills)
{
    std::mt19937 random(nSeed);
    std::vector<SReported> aReported;
    for (int nKill = 0; nKill < nKills; ++nKill)
    {
        SCOPED_TRACE("kill " + std::to_string(nKill + 1));
        const int nDesk = 1 + nKill % 2;
        std::remove(ReportFile(nDesk).c_str());
        CChildProcess desk;
        ASSERT_TRUE(StartDesk(desk, nDesk, "desk", 0, static_cast<unsigned>(random())));
        ASSERT_TRUE(WaitReady(nDesk, 20000));
        // Every other desk dies only after its first operation: on a slow
        // machine (a sanitizer build) the random moment could otherwise fall
        // before any loan every time.
        if (nKill % 2)
            ASSERT_TRUE(WaitFirstOperation(nDesk, 20000));
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 250));
        desk.Kill();
        aReported.push_back(ReadReport(ReportFile(nDesk)));
        CheckLibrary(aReported);
        if (HasFatalFailure() || HasFailure())
            return;
    }
    EXPECT_GE(m_nLoansSeen, nKills / 2) << "the desks were killed before they lent anything";
}

TEST_F(CirculationManyDesksTest, DeskKilledAtRandomMomentsLeavesOnlyWholeChanges)
{
    KillDesksAtRandomMoments(20250310, 25);
}

TEST_F(CirculationManyDesksTest, DeskKilledAtOtherRandomMomentsLeavesOnlyWholeChanges)
{
    KillDesksAtRandomMoments(20250311, 25);
}

TEST_F(CirculationManyDesksTest, FourDesksLendAndReturnEachOthersLoansWithoutLossOrDouble)
{
    constexpr int kDesks = 4;
    constexpr int kOperations = 40;
    std::vector<std::unique_ptr<CChildProcess>> aDesks;
    for (int d = 1; d <= kDesks; ++d)
    {
        aDesks.push_back(std::make_unique<CChildProcess>());
        ASSERT_TRUE(StartDesk(*aDesks.back(), d, "desk", kOperations, 1000u + static_cast<unsigned>(d)));
    }
    std::vector<SReported> aReported;
    for (int d = 1; d <= kDesks; ++d)
    {
        SCOPED_TRACE("desk " + std::to_string(d));
        const std::optional<int> status = aDesks[d - 1]->Wait(45000);
        ASSERT_TRUE(status.has_value()) << "the desk hangs";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "the desk died: status " << *status;
        aReported.push_back(ReadReport(ReportFile(d)));
        EXPECT_TRUE(aReported.back().bEnded);
    }
    CheckLibrary(aReported);
    size_t nDone = 0;
    for (const SReported& r : aReported)
        nDone += r.aLoans.size() + r.aReturns.size();
    EXPECT_GT(nDone, static_cast<size_t>(kDesks * kOperations / 2)) << "most operations go through";
}

TEST_F(CirculationManyDesksTest, LoanWhileAnotherDeskHoldsTheLibraryFailsWithTheReasonThenGoesThrough)
{
    CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
    {
        CDesk desk(1);
        std::string strWhy;
        // A library in use: a loan and a return have been made before.
        ASSERT_TRUE(desk.Lend(OwnCopy(1, 2), strWhy)) << strWhy;
        ASSERT_TRUE(desk.Return(OwnCopy(1, 2), strWhy)) << strWhy;
        auto fnCounts = [] {
            CLLoan loans;
            loans.MustUse(0, 1);
            CLLoanhis history;
            history.MustUse(0, 1);
            CDBViewOuter log(CChangeLog::Definition());
            log.MustUse(0, 1);
            long nLog = 0;
            for (int b = log.GoTop(); b; b = log.Skip(1))
                ++nLog;
            return std::vector<long>{loans.RecCount(), history.RecCount(), nLog};
        };
        const std::vector<long> aBefore = fnCounts();

        CChildProcess holder;
        ASSERT_TRUE(StartDesk(holder, 2, "hold", 0, 0, true));
        ASSERT_TRUE(WaitReady(2, 20000));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(desk.Lend(OwnCopy(1, 1), strWhy));
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_LT(elapsed, std::chrono::seconds(5)) << "a busy library is an answer, not a hang";
        EXPECT_NE(strWhy.find("is being updated at another workstation; try again"), std::string::npos) << strWhy;
        std::string strBorrower;
        EXPECT_EQ(LoanOf(OwnCopy(1, 1), strBorrower), -1);
        EXPECT_EQ(fnCounts(), aBefore) << "the library is unchanged";

        holder.CloseStdin();
        ASSERT_TRUE(holder.Wait(10000).has_value());
        EXPECT_TRUE(desk.Lend(OwnCopy(1, 1), strWhy)) << strWhy;
        EXPECT_GT(LoanOf(OwnCopy(1, 1), strBorrower), 0);
        EXPECT_EQ(strBorrower, DeskBorrower(1));
    }
    CMenuComponents::UnregisterModule(&GetMenuComponent);
}
