// The rebuild component: its answers to the host and to IRebuild, a single
// table rebuilt (keys repaired, packed only when asked, the flag left
// alone) and the whole database rebuilt, failed, thrown out of and stopped.
#include "330Component.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Flag.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/ALock.h"
#include "VUMAX32/LAscis.h"
#include "VUMAX32/LLoan.h"
#include "host/ProcessRunner.h"
#include "testing/Library.h"
#include "win/Sync.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

// A progress object that runs fnOnCaption whenever the job names a step.
class CProbeProgress : public IProgress
{
public:
    void SetRange(long nTotal, int) override { m_nTotal = nTotal; }
    void SetStep(long, int) override {}
    void SetCaption(const char* psz, int) override
    {
        // A null caption becomes an empty string, as a std::string cannot be made from null.
        // Whatever the callback throws leaves through SetCaption into the running job, which is
        // how a test makes a rebuild fail midway.
        if (m_fnOnCaption)
            m_fnOnCaption(psz ? psz : "");
    }
    void Step(long, int) override {}
    void Reset(int) override {}
    void Init(int) override {}

    long m_nTotal = -1;
    std::function<void(const std::string&)> m_fnOnCaption;
};

// Gives each test a library with four loans, C1 to C4, of which the second is deleted but still
// stored. A rebuild that does not pack therefore leaves four records and one that packs leaves
// three; the tests tell the two apart by that count.
class C330ComponentTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        // The 10th is not a multiple of 11, so GetRunByDefault is false unless a test sets another
        // day.
        Library().SetToday(10, 3, 2027);
        for (const char* pszItem : {"C1", "C2", "C3", "C4"})
            Library().AddLoan(pszItem, "B1", CDate(24, 3, 2027));
        CLLoan loans;
        loans.MustUse(1, 1);
        ASSERT_TRUE(loans.GoTo(2));
        loans.Delete();
        loans.Close();
    }

    // Records 1 to 4 of the loans that still exist (deleted ones included).
    static int StoredLoans()
    {
        CLLoan loans;
        loans.MustUse(1, 1);
        int n = 0;
        // Packing closes the gap left by C2, so afterwards records 1 to 3 exist and GoTo(4) fails,
        // giving 3.
        for (long nRec = 1; nRec <= 4; ++nRec)
            if (loans.GoTo(nRec))
                ++n;
        return n;
    }

    static bool SeeksFindEveryLoan()
    {
        CLoanBarcode loans;
        loans.MustUse(0, 1);
        // C2 is left out because it is the deleted loan; one failed seek is enough to call the
        // keys damaged.
        for (const char* pszItem : {"C1", "C3", "C4"})
            if (!loans.Seek(loans.Key(pszItem)))
                return false;
        return true;
    }
};

TEST_F(C330ComponentTest, EntryAndHostAnswers)
{
    std::unique_ptr<CQorComponent> p(GetMenuComponent(0));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetID(), "330");
    EXPECT_EQ(p->GetFlags(), 1);
    EXPECT_EQ(GetMenuComponent(1), nullptr);
    for (const char* pszAlias : {"IRebuild", "IShutdown", "ISTAProcess"})
        EXPECT_NE(p->ConvertTo(pszAlias), nullptr) << pszAlias;
    EXPECT_EQ(p->GetAliasPart("IShutdown", 0, 0).str(), "Rebuild");
    EXPECT_EQ(p->GetAliasPart("ISTAProcess", 0, 0).str(), "Rebuild");
    EXPECT_TRUE(p->GetAliasPart("ISTAProcess", 0, 1).IsEmpty());
    // IRebuild can be converted to but has neither a name nor a position, since it is not one of
    // the two process aliases.
    EXPECT_TRUE(p->GetAliasPart("IRebuild", 0, 0).IsEmpty());
    EXPECT_EQ(p->GetAliasPosition("IShutdown", 0), 50u);
    EXPECT_EQ(p->GetAliasPosition("ISTAProcess", 0), 100u);
    EXPECT_EQ(p->GetAliasPosition("ISTAProcess", 1), 0xFFFFFFFFu);
    EXPECT_EQ(p->GetAliasPosition("IRebuild", 0), 0xFFFFFFFFu);
}

TEST_F(C330ComponentTest, RunByDefaultOnTheEleventhAndTwentySecond)
{
    C330Component component;
    // The days next to a multiple of 11 are tried as well: 21 % 11 is 10 and 22 % 11 is 0, while
    // 31 % 11 is 9.
    for (const auto& [nDay, bRun] : {std::pair{1, false}, {10, false}, {11, true}, {21, false}, {22, true}, {31, false}})
    {
        Library().SetToday(nDay, 1, 2027);
        EXPECT_EQ(component.GetRunByDefault(), bRun) << nDay;
    }
    EXPECT_TRUE(component.GetUserModify());
}

TEST_F(C330ComponentTest, SettersReturnThePreviousValuesAndDefaultPacks)
{
    C330Component component;
    // Packing is off in a new component. It is switched off again before Default, so the last
    // check shows that Default itself turns it on.
    EXPECT_FALSE(component.GetPack());
    EXPECT_FALSE(component.SetPack(true));
    EXPECT_TRUE(component.SetPack(false));
    EXPECT_TRUE(component.SetFileName("LLoan").IsEmpty());
    EXPECT_EQ(component.SetFileName("LReserve").str(), "LLoan");
    EXPECT_EQ(component.GetFileName().str(), "LReserve");
    CProbeProgress progress;
    component.SetProgress(&progress);
    component.Default();
    EXPECT_TRUE(component.GetPack());
}

TEST_F(C330ComponentTest, OneTableRepairsItsKeysPacksOnlyWhenAskedAndLeavesTheFlag)
{
    CFlag(C330Component::kRebuiltFlag).Set(false);
    Library().DamageKeys("LLoan");
    // Shows that the damage took effect; without it the seeks after the rebuild would prove
    // nothing.
    ASSERT_FALSE(SeeksFindEveryLoan());

    C330Component component;
    CProbeProgress progress;
    component.SetProgress(&progress);
    (void)component.SetFileName("LLoan");
    ASSERT_TRUE(component.Do(true));
    EXPECT_EQ(component.m_bSucceeded, 1) << component.GetReason().str();
    EXPECT_TRUE(SeeksFindEveryLoan());
    EXPECT_EQ(StoredLoans(), 4);  // the pack flag is off: the deleted loan stays

    (void)component.SetPack(true);
    ASSERT_TRUE(component.Do(true));
    EXPECT_EQ(component.m_bSucceeded, 1) << component.GetReason().str();
    EXPECT_EQ(StoredLoans(), 3);
    EXPECT_TRUE(SeeksFindEveryLoan());
    // Two successful runs have not set the flag, because only RebuildDatabase writes it.
    EXPECT_FALSE(CFlag(C330Component::kRebuiltFlag).Get());
}

TEST_F(C330ComponentTest, UnknownTableIsSkipped)
{
    C330Component component;
    (void)component.SetFileName("LNoSuchTable");
    // RebuildTable returns early when no table can be made for the name, so the job counts as a
    // success.
    ASSERT_TRUE(component.Do(true));
    EXPECT_EQ(component.m_bSucceeded, 1);
}

TEST_F(C330ComponentTest, WholeRebuildSetsTheFlag)
{
    Library().DamageKeys("LLoan");
    C330Component component;
    component.Default();
    ASSERT_TRUE(component.Do(true));
    EXPECT_EQ(component.m_bSucceeded, 1) << component.GetReason().str();
    EXPECT_TRUE(CFlag(C330Component::kRebuiltFlag).Get());
    EXPECT_TRUE(SeeksFindEveryLoan());
    EXPECT_EQ(StoredLoans(), 3);
}

TEST_F(C330ComponentTest, WholeRebuildThatFailsLeavesFailureAndTheFlagFalse)
{
    Library().AddReservation("B1", "T1");
    Library().BreakTable("LReserve");
    // Set to true first, so that false at the end shows the rebuild cleared it.
    CFlag(C330Component::kRebuiltFlag).Set(true);
    // On a thread of its own: this one has read the table's layout already.
    C330Component component;
    component.Default();
    CEvent done(FALSE, TRUE);
    component.UpdateState(nullptr);
    ASSERT_TRUE(component.Invoke(&done));
    // The outcome is read only after the event, as the job writes it on the other thread; the time
    // limit keeps a hung rebuild from blocking the tests.
    ASSERT_TRUE(done.Lock(20000));
    EXPECT_EQ(component.m_bSucceeded, 0);
    EXPECT_NE(component.GetReason().str().find("LReserve"), std::string::npos) << component.GetReason().str();
    EXPECT_FALSE(CFlag(C330Component::kRebuiltFlag).Get());
}

TEST_F(C330ComponentTest, WholeRebuildThatThrowsEmptiesAscisAndLeavesTheFlagFalse)
{
    {
        CLAscis ascis;
        ascis.MustUse(1, 1);
        ASSERT_TRUE(ascis.AppendBlank());
        ascis.Replace("ASCISNO", "1");
        ascis.ReplaceRecord();
    }
    CFlag(C330Component::kRebuiltFlag).Set(true);
    CProbeProgress progress;
    // Thrown at the first caption, which comes from CTamselDB::Rebuild after the ASCIS table has
    // been emptied. RunCatching turns the exception into m_bSucceeded 0 and its text into the
    // reason.
    progress.m_fnOnCaption = [](const std::string&) { throw CQorException(4, "the disk is full", "Rebuild"); };
    C330Component component;
    component.SetProgress(&progress);
    (void)component.Do(true);
    EXPECT_EQ(component.m_bSucceeded, 0);
    EXPECT_EQ(component.GetReason().str(), "the disk is full");
    EXPECT_FALSE(CFlag(C330Component::kRebuiltFlag).Get());
    CLAscis ascis;
    ascis.MustUse(0, 1);
    // GoTop finds no record: the one appended above was removed before the throw and is not put
    // back.
    EXPECT_EQ(ascis.GoTop(), 0);
}

TEST_F(C330ComponentTest, AbortStopsAWholeRebuild)
{
    C330Component component;
    CProbeProgress progress;
    int nTables = 0;
    progress.m_fnOnCaption = [&](const std::string&) {
        // Abort is asked for at the second caption; the count staying at 2 shows that no third
        // step was begun.
        if (++nTables == 2)
            component.Abort();
    };
    component.SetProgress(&progress);
    (void)component.Do(true);
    EXPECT_EQ(nTables, 2);
    EXPECT_EQ(component.m_bSucceeded, 0);
    EXPECT_FALSE(CFlag(C330Component::kRebuiltFlag).Get());
}

} // namespace

namespace
{

TEST_F(C330ComponentTest, HostListsRebuildAmongItsProcesses)
{
    C330Component component;
    const std::vector<CQorComponent*> vecComponents{&component};
    for (const auto& [pszAlias, nPosition] :
         {std::pair{CProcessRunner::StartAlias, 100u}, {CProcessRunner::ShutdownAlias, 50u}})
    {
        const auto list = CProcessRunner::List(vecComponents, pszAlias);
        ASSERT_EQ(list.size(), 1u) << pszAlias;
        EXPECT_EQ(list[0].pComponent, &component);
        EXPECT_EQ(list[0].nPosition, nPosition);
    }
}


// The program holds its own application lock from start to end; the
// rebuild it runs at start (on a new, empty library as on a used one) must
// not fail on it.
TEST_F(C330ComponentTest, StartRebuildSucceedsWhileTheProgramHoldsItsApplicationLock)
{
    ASSERT_TRUE(CALock::Hold());
    // Releases the lock even when an ASSERT leaves the test early. It is declared before the
    // component, so the component is destroyed while the lock is still held.
    struct CRelease
    {
        ~CRelease() { CALock::Release(); }
    } release;
    C330Component component;
    std::ostringstream err;
    const auto vecRan = CProcessRunner::RunStart({&component}, nullptr, err);
    // The component runs although the fixture's date is the 10th, when GetRunByDefault is false.
    EXPECT_EQ(vecRan, std::vector<std::string>{"330"});
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(component.m_bSucceeded, 1) << component.GetReason().str();
    EXPECT_TRUE(CFlag(C330Component::kRebuiltFlag).Get());
    EXPECT_TRUE(CALock::IsHeld());
}

} // namespace
