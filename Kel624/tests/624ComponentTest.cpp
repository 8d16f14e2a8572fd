// The loan history fix-up: which dates are filled, what is left alone, the
// progress, and a run stopped or killed half-way and completed by the next.
#include "624Component.h"

#include "BatchedWalk.h"
#include "QORDB32/Date.h"
#include "QORDB32/Progress.h"
#include "VUMAX32/LLoanhis.h"
#include "testing/ChildProcess.h"
#include "testing/Library.h"
#include "testing/RecordingProgress.h"
#include "win/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Set by the killed-run test for its child only; the first also tells the child test that it
// should run at all.
constexpr const char* kEnvHome = "KEL624_CHILD_HOME";
constexpr const char* kEnvMarker = "KEL624_CHILD_MARKER";

// Three different days, so that a value found in a record shows which date it came from. They are
// text in the YYYYMMDD form that Dates returns, and can be compared with it directly.
const CText kDue = CLibraryBuilder::Day(10, 3, 2027);
const CText kSent = CLibraryBuilder::Day(1, 3, 2027);
const CText kRenewed = CLibraryBuilder::Day(5, 3, 2027);

// Each record gets the due date kDue; an empty string leaves its date field empty.
long AddHistory(const char* pszSent, const char* pszActual, const char* pszRenewed)
{
    CLLoanhis history;
    history.MustUse(1, 1);
    return CLibraryBuilder::AddRecord(
        history, {{"BORRCODE", "B1"}, {"DUEDATE", kDue}, {"SENT", pszSent}, {"ACTUAL", pszActual}, {"RENEWDATE", pszRenewed}},
        {});
}

// "SENT ACTUAL" of every record, YYYYMMDD or blanks.
std::vector<std::string> Dates()
{
    CLLoanhis history;
    history.MustUse(0, 1);
    std::vector<std::string> a;
    for (int bOn = history.GoTop(); bOn; bOn = history.Skip(1))
        a.push_back(history.GetDate("SENT").DtoS().str() + " " + history.GetDate("ACTUAL").DtoS().str());
    return a;
}

// Takes the same way in as the host, through Do, and returns m_bSucceeded: 1 when the walk reached
// its end, 2 when it was stopped. The tests that abort pass their own component, since the local
// one is out of their reach.
int Fix(IProgress* pProgress = nullptr, C624Component* pComponent = nullptr)
{
    C624Component own;
    C624Component& fix = pComponent ? *pComponent : own;
    static_cast<ISTAProcess*>(fix.ConvertTo("ISTAProcess"))->SetProgress(pProgress);
    EXPECT_TRUE(fix.Do(true));
    return fix.m_bSucceeded;
}

using C624ComponentTest = CLibraryTest;

TEST_F(C624ComponentTest, FillsEmptySentAndActualDatesOfRecordsNeverRenewed)
{
    AddHistory("", "", kRenewed);       // renewed: left alone
    AddHistory("", kSent, "");          // only SENT empty
    AddHistory("", "", "");             // both empty
    AddHistory(kSent, kSent, "");       // nothing to fill
    EXPECT_EQ(Fix(), 1);
    const std::string strDue = kDue.str();
    const std::string strBlank(8, ' ');
    // In record order: the renewed record stays blank, the second gets only its sent date, the
    // third gets the due date twice, and the last is unchanged.
    const std::vector<std::string> aExpected{strBlank + " " + strBlank, strDue + " " + kSent.str(),
                                             strDue + " " + strDue, kSent.str() + " " + kSent.str()};
    EXPECT_EQ(Dates(), aExpected);
    // The second run must change nothing: a filled record no longer passes NeedsFilling, and the
    // renewed one never did.
    EXPECT_EQ(Fix(), 1);
    EXPECT_EQ(Dates(), aExpected);
}

TEST_F(C624ComponentTest, ProgressAdvancesEveryHundredRecordsAndEndsOnAnEmptyHistory)
{
    // The library starts without history records, so the count is 0 and the walk is left out, but
    // the progress is still reset once.
    CRecordingProgress empty;
    EXPECT_EQ(Fix(&empty), 1);
    EXPECT_EQ(empty.m_nTotal, 0);
    EXPECT_EQ(empty.m_nEnds, 1);
    // Both dates are set, so no record is written. The steps still come, because they depend on
    // the record number: 100 and 200 divide by 100, and 250 does not.
    for (int i = 0; i < 250; ++i)
        AddHistory(kSent, kSent, "");
    CRecordingProgress progress;
    EXPECT_EQ(Fix(&progress), 1);
    EXPECT_EQ(progress.m_nTotal, 250);
    EXPECT_EQ(progress.m_nStepSize, 100);
    EXPECT_EQ(progress.m_nSteps, 2);
    EXPECT_EQ(progress.m_nEnds, 1);
    EXPECT_EQ(progress.m_strCaption, "Fix V2 Loan history");
}

// The size is asserted first, since a loop over too few records would pass unnoticed.
void ExpectEveryRecordFilled()
{
    const std::vector<std::string> aDates = Dates();
    ASSERT_EQ(aDates.size(), 250u);
    for (const std::string& str : aDates)
        EXPECT_EQ(str, kDue.str() + " " + kDue.str());
}

TEST_F(C624ComponentTest, CancelledHalfWayKeepsWholeBatchesAndTheNextRunCompletes)
{
    for (int i = 0; i < 250; ++i)
        AddHistory("", "", "");
    // Each record needs exactly one write here, so batches end at records 50, 100, 150 and so on.
    SetBatchWritesForTest(50);
    C624Component fix;
    CRecordingProgress progress;
    // Step is called before the walk learns that record 100 was written. The abort is therefore
    // already set when the second batch closes, and the walk ends there.
    progress.m_fnOnStep = [&](long nStep) {
        if (nStep == 1)
            fix.Abort();
    };
    EXPECT_EQ(Fix(&progress, &fix), 2);
    EXPECT_EQ(fix.GetReason(), "The loan history fix was stopped before its end");
    SetBatchWritesForTest(0);
    const std::vector<std::string> aDates = Dates();
    // Records 1 to 100 are filled; record 101, at index 100, is still blank.
    EXPECT_EQ(aDates[99], kDue.str() + " " + kDue.str());
    EXPECT_EQ(aDates[100], std::string(8, ' ') + " " + std::string(8, ' '));
    EXPECT_EQ(Fix(), 1);
    ExpectEveryRecordFilled();
}

// The fix in a child process, stopped for ever at record 100 (inside its
// second batch of 50) so that the test can kill it there.
TEST(C624FixChild, Run)
{
    const char* pszHome = std::getenv(kEnvHome);
    if (!pszHome)
        GTEST_SKIP() << "run only as the child of another test";
    // Points the child at the parent's library; it has to happen before the fix opens the history.
    CPath::SetHome(pszHome);
    const std::string strMarker = std::getenv(kEnvMarker);
    // The batch size lives in the process, so the parent cannot set it for the child.
    SetBatchWritesForTest(50);
    CRecordingProgress progress;
    // Runs first at record 100, after its dates are replaced but before the batch can close. The
    // child tells the parent and then stays there, holding the batch open.
    progress.m_fnOnStep = [&](long) {
        CChildSignal::Raise(strMarker);
        CChildProcess::StayUntilReleased();
    };
    (void)Fix(&progress);
    // Leaves without clean-up, so that nothing more is done to the library the parent is
    // examining.
    std::_Exit(0);
}

TEST_F(C624ComponentTest, KilledHalfWayKeepsWholeBatchesAndTheNextRunCompletes)
{
    for (int i = 0; i < 250; ++i)
        AddHistory("", "", "");
    // The signal must exist before the child starts, as the child gets only its path.
    CChildSignal stopped(Library().GetHome() + "/stopped.fifo");
    ASSERT_TRUE(stopped.IsReady());
    const std::string& strMarker = stopped.GetPath();
    CChildProcess child;
    ASSERT_TRUE(child.StartSelf("C624FixChild.Run", {{kEnvHome, Library().GetHome()}, {kEnvMarker, strMarker}}));
    // The wait has a limit, so a child that fails early makes the test fail instead of hanging it.
    ASSERT_TRUE(stopped.Wait(60000)) << "the fix did not reach record 100";
    child.Kill();
    const std::vector<std::string> aDates = Dates();
    // Only the closed batch survives the kill: record 50 is filled, while record 51 is blank again
    // although the child had already written it.
    EXPECT_EQ(aDates[49], kDue.str() + " " + kDue.str());
    EXPECT_EQ(aDates[50], std::string(8, ' ') + " " + std::string(8, ' '));
    // The next run also has to get past whatever the killed process left open or locked.
    EXPECT_EQ(Fix(), 1);
    ExpectEveryRecordFilled();
}

} // namespace
