// The loan history upgrade: the key each history record gets, what is left
// alone, the progress, and a run stopped or killed half-way and completed by
// the next.
#include "623Component.h"

#include "BatchedWalk.h"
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

// Must match the definition in Entry.cpp by hand: with C linkage the linker compares the name
// alone, so a changed parameter would go unnoticed.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{
// The killed-run test hands its child the library's home and the path of the signal through these
// two variables.
constexpr const char* kEnvHome = "KEL623_CHILD_HOME";
constexpr const char* kEnvMarker = "KEL623_CHILD_MARKER";

// On an empty history the nth call makes record n. The tests lean on this, because a placeholder
// key is built from the record number.
long AddHistory(const char* pszBarcode, const char* pszBrlk)
{
    CLLoanhis history;
    history.MustUse(1, 1);
    return CLibraryBuilder::AddRecord(history, {{"BORRCODE", "B1"}, {"BARCODE", pszBarcode}, {"BRLK", pszBrlk}}, {});
}

// Reads the keys untrimmed, in record order. A short key comes back padded to the field's seven
// characters, so an empty one reads as seven blanks.
std::vector<std::string> Keys()
{
    CLLoanhis history;
    history.MustUse(0, 1);
    std::vector<std::string> a;
    for (int bOn = history.GoTop(); bOn; bOn = history.Skip(1))
        a.push_back(history.GetString("BRLK", 0).str());
    return a;
}

// Runs the upgrade through Do and gives back m_bSucceeded: 1 after a complete run, 2 after a
// stopped one. A test passes its own component when it has to abort it or ask for its reason
// afterwards.
int Upgrade(IProgress* pProgress = nullptr, C623Component* pComponent = nullptr)
{
    C623Component own;
    C623Component& upgrade = pComponent ? *pComponent : own;
    static_cast<ISTAProcess*>(upgrade.ConvertTo("ISTAProcess"))->SetProgress(pProgress);
    EXPECT_TRUE(upgrade.Do(true));
    return upgrade.m_bSucceeded;
}

using C623ComponentTest = CLibraryTest;

TEST_F(C623ComponentTest, GivesEachRecordWithoutAKeyTheCopysKeyOrAPlaceholder)
{
    Library().AddCopy("C1", "T1");
    Library().AddCopy("C2", "");
    AddHistory("C1", "KEEP");   // 1: has a key
    AddHistory("C1", "   ");    // 2: blanks count as empty
    AddHistory("C2", "");       // 3: the copy has no key
    AddHistory("GONE", "");     // 4: no such copy
    EXPECT_EQ(Upgrade(), 1);
    const std::vector<std::string> aAfter = Keys();
    // Record 1 keeps its key although copy C1 has another. Records 3 and 4 show that a copy
    // without a key and a missing copy end alike, in a placeholder.
    EXPECT_EQ(aAfter, (std::vector<std::string>{"KEEP   ", "T1     ", "ZZ00003", "ZZ00004"}));
    // A second run finds nothing to do.
    EXPECT_EQ(Upgrade(), 1);
    EXPECT_EQ(Keys(), aAfter);

    EXPECT_EQ(C623Component::PlaceholderKey(42), "ZZ00042");
    // Of a longer number only the last five digits stay, which keeps the key within seven
    // characters.
    EXPECT_EQ(C623Component::PlaceholderKey(123456), "ZZ23456");
}

TEST_F(C623ComponentTest, ProgressAdvancesEveryHundredRecords)
{
    for (int i = 0; i < 250; ++i)
        AddHistory("X", "K");
    CRecordingProgress progress;
    std::vector<long> aAt;
    EXPECT_EQ(Upgrade(&progress), 1);
    EXPECT_EQ(progress.m_nTotal, 250);
    EXPECT_EQ(progress.m_nStepSize, 100);
    // The steps fall at records 100 and 200; the last 50 records add none. The records all have
    // keys, so progress counts records passed, not records written.
    EXPECT_EQ(progress.m_nSteps, 2);
    EXPECT_EQ(progress.m_nEnds, 1);
    EXPECT_EQ(progress.m_strCaption, "Upgrading loan history");

    // An empty history still ends the progress.
    CLLoanhis history;
    history.MustUse(3, 1);
    history.Zap();
    history.Close();
    CRecordingProgress empty;
    EXPECT_EQ(Upgrade(&empty), 1);
    EXPECT_EQ(empty.m_nSteps, 0);
    EXPECT_EQ(empty.m_nEnds, 1);
}

// No copy has barcode X, so each key must be the placeholder of its own record. The index starts
// at 0 and record numbers at 1: aKeys[0] must be ZZ00001.
void ExpectEveryRecordFilledOnce()
{
    const std::vector<std::string> aKeys = Keys();
    ASSERT_EQ(aKeys.size(), 250u);
    for (size_t i = 0; i < aKeys.size(); ++i)
        EXPECT_EQ(aKeys[i], C623Component::PlaceholderKey(static_cast<long>(i) + 1).str());
}

TEST_F(C623ComponentTest, CancelledHalfWayKeepsWholeBatchesAndTheNextRunCompletes)
{
    for (int i = 0; i < 250; ++i)
        AddHistory("X", "");
    // Each of the 250 records needs one write, so a batch closes at every 50th record.
    SetBatchWritesForTest(50);
    C623Component upgrade;
    CRecordingProgress progress;
    // The abort arrives while record 100 is being handled, the last one of the second batch. That
    // batch is still completed, and the walk stops before the third.
    progress.m_fnOnStep = [&](long nStep) {
        if (nStep == 1)
            upgrade.Abort();
    };
    EXPECT_EQ(Upgrade(&progress, &upgrade), 2);
    EXPECT_EQ(upgrade.GetReason(), "The loan history update was stopped before its end");
    // Set back before the next run, so that the batch size of 50 does not carry over.
    SetBatchWritesForTest(0);
    const std::vector<std::string> aKeys = Keys();
    // Index 99 is record 100, the last one written; index 100 is record 101, the first one left
    // alone.
    EXPECT_EQ(aKeys[99], "ZZ00100");
    EXPECT_EQ(aKeys[100], "       ");
    EXPECT_EQ(Upgrade(), 1);
    ExpectEveryRecordFilledOnce();
}

// The upgrade in a child process, stopped for ever at record 100 (inside
// its second batch of 50) so that the test can kill it there.
TEST(C623UpgradeChild, Run)
{
    const char* pszHome = std::getenv(kEnvHome);
    if (!pszHome)
        GTEST_SKIP() << "run only as the child of another test";
    // Must come before the upgrade opens a table, so that the child works on the library its
    // parent filled.
    CPath::SetHome(pszHome);
    const std::string strMarker = std::getenv(kEnvMarker);
    // The parent's setting does not reach another process, so the child sets its own batch size.
    SetBatchWritesForTest(50);
    CRecordingProgress progress;
    progress.m_fnOnStep = [&](long) {
        // The signal has to be raised before the hold; the other way round the parent would wait
        // in vain.
        CChildSignal::Raise(strMarker);
        CChildProcess::StayUntilReleased();
    };
    (void)Upgrade(&progress);
    // Ends the child at once, without destructors or exit handlers, should the upgrade ever
    // return.
    std::_Exit(0);
}

TEST_F(C623ComponentTest, KilledHalfWayKeepsWholeBatchesAndTheNextRunCompletes)
{
    for (int i = 0; i < 250; ++i)
        AddHistory("X", "");
    // Made and checked before the child starts, so that the path it is given already exists.
    CChildSignal stopped(Library().GetHome() + "/stopped.fifo");
    ASSERT_TRUE(stopped.IsReady());
    const std::string& strMarker = stopped.GetPath();
    CChildProcess child;
    ASSERT_TRUE(child.StartSelf("C623UpgradeChild.Run", {{kEnvHome, Library().GetHome()}, {kEnvMarker, strMarker}}));
    ASSERT_TRUE(stopped.Wait(60000)) << "the upgrade did not reach record 100";
    // Killed only after the signal, so the end falls at record 100 in each run of the test and not
    // at a chance moment.
    child.Kill();
    const std::vector<std::string> aKeys = Keys();
    // Record 100 was reached, but its batch was still open, so records 51 to 100 are lost and only
    // the first batch stands. The cancelled run, by contrast, keeps 100 records.
    EXPECT_EQ(aKeys[49], "ZZ00050");
    EXPECT_EQ(aKeys[50], "       ");
    EXPECT_EQ(Upgrade(), 1);
    ExpectEveryRecordFilledOnce();
}

TEST_F(C623ComponentTest, AnswersTheHostAsAMaintenanceProcess)
{
    // The caller owns what the entry makes, hence the unique_ptr.
    std::unique_ptr<CQorComponent> p(GetMenuComponent(0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetMenuComponent(1), nullptr);
    EXPECT_STREQ(p->GetID(), "623");
    EXPECT_NE(p->ConvertTo("ISTAProcess"), nullptr);
    EXPECT_EQ(p->GetAliasPart("ISTAProcess", 0, 0), "Loan history update");
    EXPECT_EQ(p->GetAliasPart("ISTAProcess", 1, 0), "");
    EXPECT_EQ(p->GetAliasPosition("ISTAProcess", 0), 104u);
    // An interface this component has no entry for is answered with all bits set, not with
    // position 0.
    EXPECT_EQ(p->GetAliasPosition("IShutdown", 0), 0xFFFFFFFFu);
}

} // namespace
