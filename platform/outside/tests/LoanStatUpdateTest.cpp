// The stand-in statistics generator "363" over a library of loans, returns
// and renewals: the LOANS and RENEWALS it writes for each day, a day the
// calendar lacks, an abort between days, a change log that cannot be opened
// and a period that is not one.
#include "outside/LoanStatUpdate.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/LogFile.h"
#include "QORDB32/Progress.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LLoanhis.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>

namespace {

CDate March(int nDay) { return CDate(nDay, 3, 2027); }

class CAbortingProgress : public IProgress
{
public:
    explicit CAbortingProgress(bool& bAbort) : m_bAbort(bAbort) {}
    void SetRange(long, int) override {}
    void SetStep(long, int) override {}
    void SetCaption(const char*, int) override {}
    void Step(long, int) override
    {
        ++m_nSteps;
        std::atomic_ref<bool>(m_bAbort).store(true);
    }
    void Reset(int) override {}
    void Init(int) override {}
    int m_nSteps = 0;

private:
    bool& m_bAbort;
};

class CLoanStatUpdateTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        CTestLibrary& lib = Library();
        lib.AddBorrower("B1");
        for (const char* psz : {"C1", "C2", "C3", "C4"})
            lib.AddCopy(psz, "T1");
        // Current loans: lent on 1 and 2 March, and one before the period.
        lib.AddLoan("C1", "B1", March(20), {{"LENT", March(1).DtoS()}});
        lib.AddLoan("C2", "B1", March(20), {{"LENT", March(2).DtoS()}});
        lib.AddLoan("C3", "B1", March(20), {{"LENT", CDate(28, 2, 2027).DtoS()}});
        // History: returns (SENT the loan date, ACTUAL set, DUEDATE the
        // return date) and renewals (RENEWDATE set, ACTUAL empty).
        AddReturn(March(1), March(3));
        AddReturn(March(4), March(4));
        AddReturn(CDate(20, 2, 2027), March(2)); // lent before the period
        AddRenewal(CDate(20, 2, 2027), March(2));
        AddRenewal(March(1), March(4));
        AddRenewal(March(2), March(4));
        AddRenewal(March(1), March(9)); // renewed after the period
    }

    // The calendar days of March, with what the desk had added.
    void AddDays(std::initializer_list<int> days)
    {
        CLCalendr calendar;
        for (int n : days)
            CTestLibrary::AddRecord(calendar, {{"DATE", March(n).DtoS()}, {"DAY", "S"}, {"LOANS", "99"}, {"RENEWALS", "99"}},
                                    {});
    }

    static void AddReturn(const CDate& sent, const CDate& returned)
    {
        CLLoanhis history;
        CTestLibrary::AddRecord(history,
                                {{"BORRCODE", "B1"}, {"BARCODE", "C4"}, {"BRLK", "T1"}, {"SENT", sent.DtoS()},
                                 {"ACTUAL", (returned - 1).DtoS()}, {"DUEDATE", returned.DtoS()}},
                                {});
    }
    static void AddRenewal(const CDate& sent, const CDate& renewed)
    {
        CLLoanhis history;
        CTestLibrary::AddRecord(history,
                                {{"BORRCODE", "B1"}, {"BARCODE", "C1"}, {"BRLK", "T1"}, {"SENT", sent.DtoS()},
                                 {"RENEWDATE", renewed.DtoS()}, {"DUEDATE", (renewed + 14).DtoS()}},
                                {});
    }

    // "LOANS/RENEWALS" of each calendar day of March.
    static std::map<int, std::string> Counts()
    {
        std::map<int, std::string> map;
        CLCalendr calendar;
        calendar.MustUse(0, 1);
        for (int b = calendar.GoTop(); b; b = calendar.Skip(1))
            map[calendar.GetDate("DATE").GetDay()] =
                std::to_string(calendar.GetLong("LOANS")) + "/" + std::to_string(calendar.GetLong("RENEWALS"));
        return map;
    }

    static std::unique_ptr<CQorComponent> Run(const CDate& start, const CDate& stop, bool* pAbort = nullptr,
                                              IProgress* pProgress = nullptr)
    {
        std::unique_ptr<CQorComponent> p(CMenuComponents().GetComponent("363"));
        EXPECT_NE(p, nullptr);
        if (!p)
            return p;
        auto* pUpdate = static_cast<ILoanStatUpdate*>(p->ConvertTo("ILoanStatUpdate"));
        EXPECT_NE(pUpdate, nullptr);
        if (pAbort)
            p->SetAbortPtr(pAbort);
        pUpdate->SetStartDate(start);
        pUpdate->SetStopDate(stop);
        pUpdate->SetProgress(pProgress);
        EXPECT_TRUE(p->Do(true));
        return p;
    }
};

TEST_F(CLoanStatUpdateTest, EachDayOfThePeriodGetsItsLoansAndRenewals)
{
    AddDays({1, 2, 3, 4, 5});
    auto p = Run(March(1), March(4));
    EXPECT_EQ(p->m_bSucceeded, 1) << p->GetReason();
    EXPECT_EQ(Counts(), (std::map<int, std::string>{
                            {1, "2/0"},   // C1 and the return lent on the 1st
                            {2, "1/1"},   // C2; one renewal
                            {3, "0/0"},   // nothing: what the desk added goes
                            {4, "1/2"},   // the return lent on the 4th; two renewals
                            {5, "99/99"}, // after the period: untouched
                        }));
}

TEST_F(CLoanStatUpdateTest, ADayMissingFromTheCalendarIsAWarningThatNamesIt)
{
    AddDays({1, 2, 4});
    auto p = Run(March(1), March(4));
    EXPECT_EQ(p->m_bSucceeded, 2);
    EXPECT_NE(p->GetReason().str().find("03/03/2027"), std::string::npos) << p->GetReason();
    EXPECT_EQ(Counts(), (std::map<int, std::string>{{1, "2/0"}, {2, "1/1"}, {4, "1/2"}}));
}

TEST_F(CLoanStatUpdateTest, AnAbortKeepsTheDaysWrittenSoFar)
{
    AddDays({1, 2, 3});
    bool bAbort = false;
    CAbortingProgress progress(bAbort);
    auto p = Run(March(1), March(3), &bAbort, &progress);
    EXPECT_EQ(p->m_bSucceeded, 0);
    EXPECT_EQ(p->GetReason(), "Statistics update aborted at user request");
    EXPECT_EQ(progress.m_nSteps, 1);
    EXPECT_EQ(Counts(), (std::map<int, std::string>{{1, "2/0"}, {2, "99/99"}, {3, "99/99"}}));
}

TEST_F(CLoanStatUpdateTest, FailuresWriteNothing)
{
    AddDays({1, 2});
    CChangeLog::RefuseOpenForTesting("LCalendr");
    auto p = Run(March(1), March(2));
    CChangeLog::RefuseOpenForTesting("");
    EXPECT_EQ(p->m_bSucceeded, 0);
    EXPECT_FALSE(p->GetReason().IsEmpty());

    p = Run(March(2), March(1));
    EXPECT_EQ(p->m_bSucceeded, 0);
    EXPECT_FALSE(p->GetReason().IsEmpty());

    p = Run(CDate(), March(1));
    EXPECT_EQ(p->m_bSucceeded, 0);
    EXPECT_EQ(Counts(), (std::map<int, std::string>{{1, "99/99"}, {2, "99/99"}}));
}

} // namespace
