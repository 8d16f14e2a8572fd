// Global changes to borrowers beside working desks: a desk process lends
// and returns while a rollover of 45,000 borrowers runs and is never turned
// away; a rollover killed halfway (SIGKILL) and started again leaves the
// tables an uninterrupted run leaves; a cancelled change says so and is
// completed by starting it again, with the choices it began with; the same
// change at a second workstation waits for the first.
//
// The desk and the killed rollover are this test executable run again
// (GlobalChangeChild.Run) with their settings in the environment.
#include "circfiles/GlobalChangeProgressDlg.h"
#include "circfiles/GlobalChangeRun.h"
#include "circfiles/ScholasticRollover.h"
#include "circfiles/SchYrChangeDlg.h"
#include "tests/ChainDesk.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Clock.h"
#include "QORDB32/Controls.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LGchrun.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LSchyr.h"
#include "testing/ChildProcess.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "win/Path.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

constexpr const char* kEnvHome = "KEL_GCR_HOME";
constexpr const char* kEnvRole = "KEL_GCR_ROLE";
constexpr const char* kEnvReport = "KEL_GCR_REPORT";
constexpr const char* kEnvStop = "KEL_GCR_STOP";
constexpr int kDeskCopies = 200;
const CDate kToday(10, 3, 2025);

std::string Env(const char* pszName)
{
    const char* psz = std::getenv(pszName);
    return psz ? psz : "";
}

std::string Student(long n)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "S%06ld", n);
    return sz;
}

// Every tenth borrower is staff, who never move; students are in years 1
// to 4 and roll classes 1A to 4A by their number.
bool IsStaff(long n) { return n % 10 == 0; }
std::string YearOf(long n) { return std::to_string(1 + n % 4); }
std::string RollOf(long n) { return std::to_string(1 + n % 4) + "A"; }

// Moves every student on a year and a roll class; year 4 leaves school
// ("L"), roll class 4A stays.
CScholasticRollover Rollover()
{
    return CScholasticRollover(false, "", "", {{"1", "2"}, {"2", "3"}, {"3", "4"}, {"4", "L"}},
                               {{"1A", "2A"}, {"2A", "3A"}, {"3A", "4A"}});
}

// Adds nCount borrowers S000001... in one transaction.
void AddBorrowers(long nCount)
{
    CDBTransaction transaction("add the borrowers");
    CLBorrow borrowers;
    ASSERT_TRUE(borrowers.MustUse(1, 1));
    for (long n = 1; n <= nCount; ++n)
    {
        ASSERT_TRUE(borrowers.AppendBlank());
        borrowers.Replace("BARCODE", Student(n).c_str());
        borrowers.Replace("INTEXT", IsStaff(n) ? "F" : "D");
        borrowers.Replace("SURNAME", ("Surname" + std::to_string(n)).c_str());
        borrowers.Replace("BORRCAT", "A");
        borrowers.Replace("SCHYEAR_CODE", YearOf(n).c_str());
        borrowers.Replace("GROUPCODE", RollOf(n).c_str());
        borrowers.ReplaceRecord();
    }
    transaction.Commit();
}

// Each borrower's year and roll class, by barcode, as stored.
std::map<std::string, std::string> YearsAndRolls()
{
    std::map<std::string, std::string> map;
    CLBorrow borrowers;
    EXPECT_TRUE(borrowers.MustUse(0, 1));
    borrowers.SetOrderTo(0);
    for (int b = borrowers.GoTop(); b; b = borrowers.Skip(1))
        map[borrowers.GetString("BARCODE").str()] =
            borrowers.GetString("SCHYEAR_CODE").str() + "/" + borrowers.GetString("GROUPCODE").str();
    return map;
}

// What one uninterrupted rollover makes of borrowers 1..nCount: each
// student moved exactly once.
std::map<std::string, std::string> RolledOver(long nCount)
{
    const std::map<std::string, std::string> years{{"1", "2"}, {"2", "3"}, {"3", "4"}, {"4", "L"}};
    const std::map<std::string, std::string> rolls{{"1A", "2A"}, {"2A", "3A"}, {"3A", "4A"}, {"4A", "4A"}};
    std::map<std::string, std::string> map;
    for (long n = 1; n <= nCount; ++n)
        map[Student(n)] = IsStaff(n) ? YearOf(n) + "/" + RollOf(n) : years.at(YearOf(n)) + "/" + rolls.at(RollOf(n));
    return map;
}

// The run record's LASTREC, or -1 without a run; read as another
// workstation reads it.
long RunProgress()
{
    CLGchrun runs;
    if (!runs.Use(0, 1) || !runs.Seek(runs.Key(CScholasticRollover::kKind)))
        return -1;
    return runs.GetLong("LASTREC");
}

// The lines a child wrote to its report file.
std::vector<std::string> ReportLines(const std::string& strFile)
{
    std::ifstream in(strFile);
    std::vector<std::string> aLines;
    for (std::string strLine; std::getline(in, strLine);)
        aLines.push_back(strLine);
    return aLines;
}

// Appends whole lines at once, so that a kill never leaves half a line.
void ReportLine(const std::string& strFile, const std::string& strLine)
{
    const int fd = ::open(strFile.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    const std::string str = strLine + "\n";
    (void)!::write(fd, str.data(), str.size());
    ::close(fd);
}

class CGlobalChangeRunTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        Library().SetToday(kToday);
        Library().AddBorrowerCategory("A");
    }
    void TearDown() override { CGlobalChangeRun::SetBatchLengthForTest(CGlobalChangeRun::kBatch); }

    std::string File(const char* pszName) { return Library().GetHome() + "/" + pszName; }

    bool StartChild(CChildProcess& child, const char* pszRole, unsigned nBatchMs = 0)
    {
        return child.Start(CChildProcess::Self(),
                           {CChildProcess::Self(), "--gtest_filter=GlobalChangeChild.Run", "--gtest_brief=1"},
                           {{kEnvHome, Library().GetHome()},
                            {kEnvRole, pszRole},
                            {kEnvReport, File("report.txt")},
                            {kEnvStop, File("stop")},
                            {"KEL_GCR_BATCH_MS", std::to_string(nBatchMs)}});
    }

    // Waits until the child's report holds at least nLines lines.
    bool WaitLines(size_t nLines, unsigned nTimeoutMs)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
        while (ReportLines(File("report.txt")).size() < nLines)
        {
            if (std::chrono::steady_clock::now() >= until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
};

} // namespace

// A child of the tests above; skipped when run as a test of its own.
//   desk:     lends and returns the copies C1... one after the other,
//             reporting "ok" or "refused <why>" for each, until the stop
//             file appears.
//   rollover: runs the rollover over the library's borrowers.
TEST(GlobalChangeChild, Run)
{
    const std::string strHome = Env(kEnvHome);
    if (strHome.empty())
        GTEST_SKIP() << "run only as a child of another test";
    CPath::SetHome(strHome.c_str());
    CQorControl::m_sParams.Reset();
    CQorControl::SetOperator("TST", 2, "");
    CClock::SetToday(kToday.GetDay(), kToday.GetMonth(), kToday.GetYear());
    const std::string strReport = Env(kEnvReport);
    if (Env(kEnvRole) == "desk")
    {
        CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
        {
            CChainDesk desk("DESK", kToday);
            ReportLine(strReport, "S");
            for (int n = 0; !std::filesystem::exists(Env(kEnvStop)); ++n)
            {
                const std::string strItem = "C" + std::to_string(1 + n % kDeskCopies);
                const bool bLend = (n / kDeskCopies) % 2 == 0;
                std::string strWhy;
                const bool bDone = bLend ? desk.Lend(strItem, strWhy) : desk.Return(strItem, strWhy);
                ReportLine(strReport, bDone ? "ok" : "refused " + strItem + " " + strWhy);
            }
        }
        CMenuComponents::UnregisterModule(&GetMenuComponent);
    }
    else
    {
        CGlobalChangeRun::SetBatchLengthForTest(
            std::chrono::milliseconds(std::atoi(Env("KEL_GCR_BATCH_MS").c_str())));
        const CScholasticRollover rollover = Rollover();
        CLBorrow borrowers;
        borrowers.MustUse(1, 1);
        ReportLine(strReport, "S");
        (void)CGlobalChangeRun::Run(borrowers, rollover.Change(borrowers, "rollover"), nullptr);
        ReportLine(strReport, "E");
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

TEST_F(CGlobalChangeRunTest, KilledHalfwayAndStartedAgainGivesTheTablesOfAnUninterruptedRun)
{
    // Batches of one borrower or two: the child is killed between commits,
    // whatever the speed of the machine.
    constexpr long kBorrowers = 2000;
    AddBorrowers(kBorrowers);
    CChildProcess child;
    ASSERT_TRUE(StartChild(child, "rollover", 0));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (RunProgress() < 100 && std::chrono::steady_clock::now() < until && child.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    child.Kill();
    const long nKilledAt = RunProgress();
    ASSERT_GE(nKilledAt, 100) << "the rollover did not get going";
    ASSERT_LT(nKilledAt, kBorrowers) << "the rollover ended before the kill";

    // Started again: the dialog's first question finds the run to complete.
    const std::optional<CText> strChoices = CGlobalChangeRun::Unfinished(CScholasticRollover::kKind);
    ASSERT_TRUE(strChoices.has_value());
    const CScholasticRollover again{CChoices(*strChoices)};
    CLBorrow borrowers;
    ASSERT_TRUE(borrowers.MustUse(1, 1));
    const CGlobalChangeRun::SResult result =
        CGlobalChangeRun::Run(borrowers, again.Change(borrowers, "rollover"), nullptr);
    EXPECT_EQ(result.eEnd, CGlobalChangeRun::EEnd::Completed);
    EXPECT_TRUE(result.bResumed);
    EXPECT_EQ(result.nChanged, kBorrowers - kBorrowers / 10) << "every student once, over both sessions";
    EXPECT_EQ(YearsAndRolls(), RolledOver(kBorrowers));
    EXPECT_EQ(RunProgress(), -1) << "a completed run leaves no run to complete";
    EXPECT_FALSE(CGlobalChangeRun::Unfinished(CScholasticRollover::kKind).has_value());
}

TEST_F(CGlobalChangeRunTest, ADeskLendsWhileA45000BorrowerRolloverRunsAndNoLoanIsRefused)
{
    constexpr long kBorrowers = 45000;
    AddBorrowers(kBorrowers);
    Library().AddBorrower("DESK", {{"INTEXT", "F"}});
    Library().AddLoanCategory("A", "Standard");
    Library().AddDueDateRule("A", "A", 14);
    Library().AddTitle("T1", "A title");
    for (int n = 1; n <= kDeskCopies; ++n)
        Library().AddCopy(("C" + std::to_string(n)).c_str(), "T1");

    CChildProcess desk;
    ASSERT_TRUE(StartChild(desk, "desk"));
    ASSERT_TRUE(WaitLines(3, 60000)) << "the desk did not start lending";

    // The rollover as the dialog runs it, on this thread, with the desk
    // working at the same time.
    const size_t nBefore = ReportLines(File("report.txt")).size();
    const CScholasticRollover rollover = Rollover();
    CLBorrow borrowers;
    ASSERT_TRUE(borrowers.MustUse(1, 1));
    const CGlobalChangeRun::SResult result =
        CGlobalChangeRun::Run(borrowers, rollover.Change(borrowers, "rollover"), nullptr);
    const size_t nAfter = ReportLines(File("report.txt")).size();
    std::ofstream(File("stop")) << "stop";
    const std::optional<int> status = desk.Wait(60000);
    ASSERT_TRUE(status.has_value()) << "the desk hangs";

    EXPECT_EQ(result.eEnd, CGlobalChangeRun::EEnd::Completed);
    EXPECT_GE(nAfter - nBefore, 3u) << "the desk worked while the rollover ran";
    for (const std::string& strLine : ReportLines(File("report.txt")))
        EXPECT_TRUE(strLine == "S" || strLine == "ok") << strLine;
    std::map<std::string, std::string> expected = RolledOver(kBorrowers);
    std::map<std::string, std::string> stored = YearsAndRolls();
    stored.erase("DESK");
    EXPECT_TRUE(stored == expected) << "the rollover moved every student once";
}

TEST_F(CGlobalChangeRunTest, ACancelledRolloverSaysSoAndStartingItAgainCompletesIt)
{
    constexpr long kBorrowers = 60;
    AddBorrowers(kBorrowers);
    // The scholastic year file the dialog builds its map from; the stopped
    // run is completed with the map it began with, though the file changes.
    CLSchyr years;
    for (const auto& [pszCode, pszNext] : std::initializer_list<std::pair<const char*, const char*>>{
             {"1", "2"}, {"2", "3"}, {"3", "4"}, {"4", "L"}, {"L", "L"}})
        CLibraryBuilder::AddRecord(years, {{"CODE", pszCode}, {"NEXT", pszNext}, {"DESC", pszCode}}, {});
    CGlobalChangeRun::SetBatchLengthForTest(std::chrono::milliseconds(0));
    CScriptedUser user;
    CPermission permission;
    std::vector<std::string> aTexts;
    int nBatches = 0;
    bool bCancel = true; // the first run only, at its tenth batch
    CGlobalChangeProgressDlg::SetBatchObserverForTest([&](CGlobalChangeProgressDlg& progress) {
        if (nBatches++ == 0)
            aTexts.push_back(progress.GetDlgItemText(CGlobalChangeProgressDlg::IDC_RUN_TEXT).str() + "|" +
                             progress.GetDlgItemText(CGlobalChangeProgressDlg::IDC_RUN_NOTE).str());
        if (bCancel && nBatches == 10)
            progress.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    user.ExpectMessageBox("The change was stopped after 10 borrowers.  Starting it again completes it with the "
                          "choices it was started with.",
                          IDOK, "Scholastic Year", MB_OK | MB_ICONINFORMATION);
    user.ExpectMessageBox("The change has completed successfully", IDOK, "Scholastic Year", MB_OK);
    user.OnModal(CSchYrChangeDlg::IDD, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<CSchYrChangeDlg*>(pWnd);
        GetDlgItemAs<CButton>(&dlg, IDOK)->Click();
        EXPECT_EQ(RunProgress(), 10);

        // The year file changes meanwhile; the second start completes the
        // first run with its own map.
        CLSchyr changed;
        EXPECT_TRUE(changed.MustUse(1, 1));
        EXPECT_TRUE(changed.Seek(changed.Key("1")));
        {
            CRecordLock lock(changed);
            changed.Replace("NEXT", "3");
            changed.ReplaceRecord();
        }
        nBatches = 0;
        bCancel = false;
        GetDlgItemAs<CButton>(&dlg, IDOK)->Click();
        return IDCANCEL;
    });
    {
        CSchYrChangeDlg dlg(nullptr, &permission);
        dlg.DoModal();
    }
    CGlobalChangeProgressDlg::SetBatchObserverForTest({});
    EXPECT_EQ(user.MessageBoxCount(), 2u);
    ASSERT_EQ(aTexts.size(), 2u);
    const std::string strNote =
        "A change that is cancelled or cut off is completed by starting it again: nothing already changed is changed "
        "twice.";
    EXPECT_EQ(aTexts[0], "Changing the borrowers|" + strNote);
    EXPECT_EQ(aTexts[1],
              "Completing the change that was stopped before its end, with the choices it was started with|" + strNote);
    // Years only (the dialog was not asked to move roll classes), each
    // student once, by the map the run began with.
    const std::map<std::string, std::string> mapYears{{"1", "2"}, {"2", "3"}, {"3", "4"}, {"4", "L"}};
    std::map<std::string, std::string> expected;
    for (long n = 1; n <= kBorrowers; ++n)
        expected[Student(n)] = (IsStaff(n) ? YearOf(n) : mapYears.at(YearOf(n))) + "/" + RollOf(n);
    EXPECT_EQ(YearsAndRolls(), expected);
}

TEST_F(CGlobalChangeRunTest, TheSameChangeRunningAtAnotherWorkstationIsNotStartedTwice)
{
    AddBorrowers(20);
    CGlobalChangeRun::SetBatchLengthForTest(std::chrono::milliseconds(0));
    const CScholasticRollover rollover = Rollover();
    CLBorrow borrowers;
    ASSERT_TRUE(borrowers.MustUse(1, 1));
    // The first run stops after one batch; its record stays, and another
    // workstation holds it as a running change does.
    int nBatches = 0;
    (void)CGlobalChangeRun::Run(borrowers, rollover.Change(borrowers, "rollover"),
                                [&](long, long) { return ++nBatches < 1; });
    CLGchrun other;
    ASSERT_TRUE(other.MustUse(1, 1));
    ASSERT_TRUE(other.Seek(other.Key(CScholasticRollover::kKind)));
    {
        CRecordLock held(other);
        ASSERT_TRUE(held.IsLocked());
        const std::map<std::string, std::string> before = YearsAndRolls();
        const CGlobalChangeRun::SResult result =
            CGlobalChangeRun::Run(borrowers, rollover.Change(borrowers, "rollover"), nullptr);
        EXPECT_EQ(result.eEnd, CGlobalChangeRun::EEnd::Busy);
        EXPECT_EQ(YearsAndRolls(), before);
    }
    const CGlobalChangeRun::SResult result =
        CGlobalChangeRun::Run(borrowers, rollover.Change(borrowers, "rollover"), nullptr);
    EXPECT_EQ(result.eEnd, CGlobalChangeRun::EEnd::Completed);
    EXPECT_EQ(YearsAndRolls(), RolledOver(20));
}

TEST_F(CGlobalChangeRunTest, BorrowersHeldAtAnotherDeskArePassedOverAndNamed)
{
    AddBorrowers(30);
    CBorrBarcode other;
    ASSERT_TRUE(other.MustUse(1, 1));
    ASSERT_TRUE(other.Seek(other.Key(Student(7).c_str())));
    CRecordLock held(other);
    ASSERT_TRUE(held.IsLocked());
    const CScholasticRollover rollover = Rollover();
    CLBorrow borrowers;
    ASSERT_TRUE(borrowers.MustUse(1, 1));
    const CGlobalChangeRun::SResult result =
        CGlobalChangeRun::Run(borrowers, rollover.Change(borrowers, "rollover"), nullptr);
    EXPECT_EQ(result.eEnd, CGlobalChangeRun::EEnd::Completed);
    EXPECT_EQ(result.aPassedOver, std::vector<CText>{CText(Student(7).c_str())});
    std::map<std::string, std::string> expected = RolledOver(30);
    expected[Student(7)] = YearOf(7) + "/" + RollOf(7);
    EXPECT_EQ(YearsAndRolls(), expected);
}
