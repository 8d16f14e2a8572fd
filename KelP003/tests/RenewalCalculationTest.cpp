// The membership renewal calculation "1005": the period a membership type
// gives from a start or from the current expiry, the warning for a period
// outside today, and a type that is not on file.
#include "circulation/1005Component.h"

#include "VUMAX32/LMemtype.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <string>

namespace renewalcalculationtest
{

namespace
{

// Drives C1005Component over a small set of membership types and checks the start, expiry and
// warning it leaves behind. A test sets the inputs through the interface that Prepare gets from
// ConvertTo, calls Do(true), then reads the results back through that same interface, so start and
// expiry are both input and output. Success and the reason for a failure are read from the
// component itself. Today is fixed at 10 March 2027, and the expected warnings hold for that date
// alone.
const CDate kToday(10, 3, 2027);

class C1005ComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_library.SetToday(kToday);
        // LOW differs from ANN just in the case of its unit. FIX and OLD carry a fixed expiry on
        // either side of today, so the same path is seen with and without a warning.
        AddMemtype("ANN", "1", "Y");
        AddMemtype("TRM", "3", "M");
        AddMemtype("WK2", "2", "W");
        AddMemtype("DAY", "10", "D");
        AddMemtype("LOW", "1", "y");
        AddMemtype("FIX", "1", "Y", CDate(31, 12, 2027));
        AddMemtype("OLD", "1", "Y", CDate(31, 12, 2026));
    }

    // An empty fixed date is stored as empty text, which leaves the period and unit to decide the
    // expiry.
    static void AddMemtype(const char* pszCode, const char* pszPeriod, const char* pszUnit,
                           const CDate& fixed = CDate())
    {
        CLMemtype memtypes;
        CTestLibrary::AddRecord(memtypes,
                                {{"CODE", pszCode},
                                 {"DESC", "A membership"},
                                 {"PERIOD", pszPeriod},
                                 {"UNIT", pszUnit},
                                 {"EXPIRY", fixed.IsEmpty() ? CText() : fixed.DtoS()}},
                                {});
    }

    // A component with its inputs set; its calculation interface through
    // ConvertTo, as the callers reach it.
    static IRenewalCalculation& Prepare(C1005Component& component, const char* pszMemtype, const CDate& start,
                                        const CDate& expiry, bool bRoll)
    {
        // The name given to ConvertTo must match the type in the cast, since static_cast checks
        // nothing at run time.
        auto* pCalculation = static_cast<IRenewalCalculation*>(component.ConvertTo("IRenewalCalculation"));
        EXPECT_NE(pCalculation, nullptr);
        pCalculation->SetMemtype(pszMemtype);
        pCalculation->SetStart(start);
        pCalculation->SetExpiry(expiry);
        pCalculation->SetRollToNext(bRoll);
        return *pCalculation;
    }

    CTestLibrary m_library;
};

TEST_F(C1005ComponentTest, PeriodByMembershipType)
{
    struct SCase
    {
        const char* pszWhy;
        const char* pszMemtype;
        CDate start;
        CDate expiry;
        // True starts the new period at the current expiry, false at the given start.
        bool bRoll;
        CDate newStart;
        CDate newExpiry;
        // 0 when today falls inside the new period, and also when nothing was calculated.
        int nWarning;
    };
    const CDate none;
    // TRM rolls from 30/11/2026; three months on there is no 30 February, so the expiry is
    // 28/2/2027, before today, and warns of the past. ANN from 29/2/2028 ends on 28/2/2029 and
    // starts after today. LOW adds nothing, so its expiry equals its start, 1/3/2027, which is
    // also past.
    const SCase aCases[] = {
        {"two weeks from 1 March", "WK2", CDate(1, 3, 2027), none, false, CDate(1, 3, 2027), CDate(15, 3, 2027), 0},
        {"ten days", "DAY", CDate(5, 3, 2027), none, false, CDate(5, 3, 2027), CDate(15, 3, 2027), 0},
        {"a year following the current one", "ANN", CDate(9, 3, 2026), CDate(9, 3, 2027), true, CDate(9, 3, 2027),
         CDate(9, 3, 2028), 0},
        {"months clamp to the month's end, and the period is past", "TRM", none, CDate(30, 11, 2026), true,
         CDate(30, 11, 2026), CDate(28, 2, 2027), IRenewalCalculation::WARNING_PAST},
        {"a year from a leap day, starting in the future", "ANN", none, CDate(29, 2, 2028), true, CDate(29, 2, 2028),
         CDate(28, 2, 2029), IRenewalCalculation::WARNING_FUTURE},
        {"a fixed expiry ignores the period", "FIX", none, CDate(1, 1, 2027), true, CDate(1, 1, 2027),
         CDate(31, 12, 2027), 0},
        {"a fixed expiry already past", "OLD", CDate(1, 1, 2027), none, false, CDate(1, 1, 2027),
         CDate(31, 12, 2026), IRenewalCalculation::WARNING_PAST},
        {"a lower-case unit gives no length", "LOW", CDate(1, 3, 2027), none, false, CDate(1, 3, 2027),
         CDate(1, 3, 2027), IRenewalCalculation::WARNING_PAST},
        {"rolling without a current expiry changes nothing", "ANN", CDate(1, 1, 2027), none, true, CDate(1, 1, 2027),
         none, 0},
        {"no start without rolling changes nothing", "ANN", none, CDate(1, 1, 2027), false, none, CDate(1, 1, 2027),
         0},
        {"no membership type changes nothing", "", CDate(1, 1, 2020), CDate(1, 1, 2021), true, CDate(1, 1, 2020),
         CDate(1, 1, 2021), 0},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        // A new component for each row, because a warning survives from one run to the next and
        // would spoil the rows that expect 0.
        C1005Component component;
        IRenewalCalculation& calculation = Prepare(component, c.pszMemtype, c.start, c.expiry, c.bRoll);
        ASSERT_TRUE(component.Do(true));
        EXPECT_EQ(component.m_bSucceeded, 1) << component.GetReason().str();
        EXPECT_EQ(calculation.GetStart(), c.newStart);
        EXPECT_EQ(calculation.GetExpiry(), c.newExpiry);
        EXPECT_EQ(calculation.GetWarning(), c.nWarning);
        // The view Run opened for itself is gone with the run.
        EXPECT_EQ(component.GetLMemtype(), nullptr);
    }
}

// A missing type still lets Do return true; the failure shows in m_bSucceeded and the reason.
// Rolling is on, so a calculation would have moved the start to 1/2/2027, and the unchanged dates
// prove that none took place.
TEST_F(C1005ComponentTest, TypeNotOnFileFailsWithItsCodeAndLeavesTheDates)
{
    C1005Component component;
    IRenewalCalculation& calculation = Prepare(component, "ZZZ", CDate(1, 1, 2027), CDate(1, 2, 2027), true);
    ASSERT_TRUE(component.Do(true));
    EXPECT_EQ(component.m_bSucceeded, 0);
    EXPECT_EQ(component.GetReason(), "Membership type not found: ZZZ");
    EXPECT_EQ(calculation.GetStart(), CDate(1, 1, 2027));
    EXPECT_EQ(calculation.GetExpiry(), CDate(1, 2, 2027));
}

TEST_F(C1005ComponentTest, CallersViewIsUsedAndTheWarningIsKeptFromRunToRun)
{
    // Declared before the component, which keeps a pointer to it, so that it is destroyed after
    // it.
    CLMemtype memtypes;
    ASSERT_TRUE(memtypes.Use(0, 1));
    C1005Component component;
    IRenewalCalculation& calculation = Prepare(component, "OLD", CDate(1, 1, 2027), CDate(), false);
    calculation.SetLMemtype(&memtypes);
    ASSERT_TRUE(component.Do(true));
    EXPECT_EQ(calculation.GetWarning(), IRenewalCalculation::WARNING_PAST);
    EXPECT_EQ(component.GetLMemtype(), &memtypes);
    EXPECT_TRUE(memtypes.IsOpen());

    // A period inside today leaves the earlier warning standing.
    calculation.SetMemtype("ANN");
    // Rolling is still off, so the expiry of 31/12/2026 left by the first run plays no part: one
    // year from 1/3/2027 gives 1/3/2028.
    calculation.SetStart(CDate(1, 3, 2027));
    ASSERT_TRUE(component.Do(true));
    EXPECT_EQ(calculation.GetExpiry(), CDate(1, 3, 2028));
    EXPECT_EQ(calculation.GetWarning(), IRenewalCalculation::WARNING_PAST);

    auto* pProgress = static_cast<IProgressSupport*>(component.ConvertTo("IProgressSupport"));
    EXPECT_NE(pProgress, nullptr);
}

} // namespace

} // namespace renewalcalculationtest
