// The issues of a renewed subscription period: the worked example with its
// numbers, issue days by month and by week, a start after the finish, the
// periodicals whose schedule would never end, and descriptions through the
// library's variables table.
#include "OrderIssueSchedule.h"

#include "QORDB32/DBView.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPervar.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <future>
#include <string>

namespace
{

// Issues adds a new periodical to the library, schedules it and returns the result as text, so a
// case is only the fields in which its record differs.
class COrderIssueScheduleTest : public CLibraryTest
{
protected:
    COrderIssueScheduleTest()
    {
        CLPervar pervar;
        // The look-up in Issues reads formula variables from this table, so it is filled before a
        // test body runs.
        if (pervar.MustUse(1, 1))
            (void)CIssueSchedule::EnsureVariables(pervar);
    }

    // The periodical's issues from start to finish as "date=description"
    // joined by ", ", or "refused" when it cannot be scheduled.
    std::string Issues(const CFieldValues& aFields, const char* pszStart, const char* pszFinish,
                       SIssueNumbers* pNumbers = nullptr)
    {
        CLPeriod add;
        CFieldValues aAll = aFields;
        // The counter makes PERCODE unique within a test: P1, P2 and so on. The pair goes in last
        // because the seek below finds the new record through aAll.back().
        aAll.emplace_back("PERCODE", CText("P") + CText().FromInt(++m_nPeriodicals));
        CTestLibrary::AddRecord(add, aAll, {});
        CPeriodCode periodical;
        EXPECT_TRUE(periodical.MustUse(0, 1));
        EXPECT_TRUE(periodical.Seek(periodical.Key(aAll.back().second)));
        CLPervar pervar;
        EXPECT_TRUE(pervar.MustUse(0, 1));
        // Returns false for an unknown variable and leaves nLength untouched. Comparing CODE after
        // the seek keeps a record with another code from passing as the one asked for.
        const CIssueSchedule::FindVariable fnFind = [&](const CText& strCode, long& nLength) {
            if (!pervar.Seek(pervar.Key(strCode.c_str())) || pervar.GetString("CODE", 0) != strCode)
                return false;
            nLength = pervar.GetLong("LENGTH");
            return true;
        };
        // Schedule takes the numbers by reference and moves them on from here, so they are read
        // from the periodical first.
        SIssueNumbers numbers = COrderIssueSchedule::StartNumbers(periodical);
        std::vector<COrderIssueSchedule::SIssue> vecIssues;
        // Bounded, so that a schedule that never ends fails here.
        auto result = std::async(std::launch::async, [&] {
            return COrderIssueSchedule::Schedule(periodical, CDate().Make(pszStart), CDate().Make(pszFinish), fnFind,
                                                 {"Winter", "Spring", "Summer", "Autumn"}, numbers, vecIssues);
        });
        // The future of std::async waits in its destructor until the task ends. Returning after
        // the time limit would therefore hang as well, and only the abort stops an endless
        // schedule.
        if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
        {
            ADD_FAILURE() << "the schedule did not end";
            std::abort();
        }
        // Copied only once the task is ready, as the other thread writes numbers until then.
        if (pNumbers)
            *pNumbers = numbers;
        // A word of its own keeps a refused periodical apart from one that was accepted but has no
        // issues, which gives an empty string.
        if (!result.get())
            return "refused";
        std::string str;
        // The first five characters of the exported date are day and month, such as 15/01. A
        // description equal to the date is left out, so a periodical without a formula shows dates
        // only.
        for (const auto& issue : vecIssues)
            str += (str.empty() ? "" : ", ") + issue.date.Export(-2).str().substr(0, 5) +
                   (issue.strDescription == issue.date.Export(-2) ? "" : "=" + issue.strDescription.str());
        return str;
    }

    // Googletest builds a new fixture for every test, so the count starts again at 0.
    int m_nPeriodicals = 0;
};

TEST_F(COrderIssueScheduleTest, TheWorkedExampleWithItsNumbers)
{
    SIssueNumbers numbers;
    const std::string str =
        Issues({{"TIMEUNIT", "M"}, {"UNITS", "1"}, {"UNIT1", "15"}, {"FORMULA", "Vol. <VOL> no. <ISS>"},
                {"NEXTVOL", "3"}, {"NXTISSNUM", "7"}, {"FOVOLCHG", "20040701"}},
               "01/01/2004", "31/12/2004", &numbers);
    EXPECT_EQ(str, "15/01=Vol. 3 no. 7, 15/02=Vol. 3 no. 8, 15/03=Vol. 3 no. 9, 15/04=Vol. 3 no. 10, "
                   "15/05=Vol. 3 no. 11, 15/06=Vol. 3 no. 12, 15/07=Vol. 4 no. 13, 15/08=Vol. 4 no. 14, "
                   "15/09=Vol. 4 no. 15, 15/10=Vol. 4 no. 16, 15/11=Vol. 4 no. 17, 15/12=Vol. 4 no. 18");
    // Issue numbers run on across the volume change: 7 to 12 in volume 3, then 13 to 18 in volume
    // 4 from the first issue after 1 July 2004. The next issue is thus 19, and the change date has
    // moved on one year.
    EXPECT_EQ(numbers.nVolume, 4);
    EXPECT_EQ(numbers.nIssue, 19);
    EXPECT_EQ(numbers.changeDate, CDate(1, 7, 2005));
}

TEST_F(COrderIssueScheduleTest, IssueDaysByMonthAndByWeek)
{
    struct SCase
    {
        const char* pszWhy;
        CFieldValues aFields;
        const char* pszStart;
        const char* pszFinish;
        // Start and finish both count: a start on 01/03 gives the issue of 01/03, and a finish on
        // 15/01 still gives the issue of 15/01.
        const char* pszIssues;
    };
    // 5 January 2004 is a Monday (weekday 1).
    const SCase aCases[] = {
        {"monthly on day 1 from 10 January", {{"TIMEUNIT", "M"}, {"UNITS", "1"}, {"UNIT1", "1"}}, "10/01/2004",
         "30/04/2004", "01/02, 01/03, 01/04"},
        {"twice a month on 1 and 15",
         {{"TIMEUNIT", "M"}, {"UNITS", "2"}, {"ISSUES", "I"}, {"UNIT1", "1"}, {"UNIT2", "15"}}, "01/03/2004",
         "30/04/2004", "01/03, 15/03, 01/04, 15/04"},
        {"weekly from the listed weekday", {{"TIMEUNIT", "W"}, {"UNITS", "1"}, {"UNIT1", "1"}}, "05/01/2004",
         "20/01/2004", "05/01, 12/01, 19/01"},
        {"weekly from another weekday", {{"TIMEUNIT", "W"}, {"UNITS", "1"}, {"UNIT1", "1"}}, "07/01/2004",
         "20/01/2004", "12/01, 19/01"},
        {"twice a week from an unlisted weekday: the next listed one",
         {{"TIMEUNIT", "W"}, {"UNITS", "2"}, {"ISSUES", "I"}, {"UNIT1", "1"}, {"UNIT2", "4"}}, "06/01/2004",
         "15/01/2004", "08/01, 12/01, 15/01"},
        {"a start after the finish gives one issue", {{"TIMEUNIT", "M"}, {"UNITS", "1"}, {"UNIT1", "1"}},
         "10/06/2004", "30/04/2004", "01/07"},
        {"a formula without variables is every issue's description",
         {{"TIMEUNIT", "M"}, {"UNITS", "1"}, {"UNIT1", "21"}, {"FORMULA", "Monthly"}}, "01/03/2004", "30/04/2004",
         "21/03=Monthly, 21/04=Monthly"},
        {"day, ending, month, issue",
         {{"TIMEUNIT", "M"}, {"UNITS", "1"}, {"UNIT1", "21"}, {"FORMULA", "Issue <ISS> - <DOMN><DOME> <MONF>"}},
         "01/03/2004", "31/03/2004", "21/03=Issue 1 - 21st March"},
        {"short year, month number, day, seasons, short month, unknown variable",
         {{"TIMEUNIT", "M"}, {"UNITS", "1"}, {"UNIT1", "5"},
          {"FORMULA", "<YR2> <MONN> <DOM> <SEAN>/<SEAS> <MONA> <AB>"}},
         "01/02/2009", "28/02/2009", "05/02=09 02 5 Winter/Summer Feb <AB  >"},
    };
    // In the last case <SEAN> and <SEAS> give Winter and Summer for the same 5 February, both from
    // the four names Issues passes in. The unknown <AB> stays in the text, filled up to four
    // characters, instead of being dropped.
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        EXPECT_EQ(Issues(c.aFields, c.pszStart, c.pszFinish), c.pszIssues);
    }
}

TEST_F(COrderIssueScheduleTest, SchedulesThatWouldNeverEndAreRefused)
{
    const CFieldValues aCases[] = {
        {{"TIMEUNIT", "Y"}, {"UNITS", "2"}, {"ISSUES", "I"}, {"UNIT1", "1"}},  // issues per year
        {{"TIMEUNIT", "X"}, {"UNITS", "1"}},                                   // an unknown unit
        {{"TIMEUNIT", "M"}, {"UNITS", "-1"}, {"UNIT1", "1"}},                  // negative units
        {{"TIMEUNIT", "W"}, {"UNITS", "1"}, {"UNIT1", "9"}},                   // no such weekday
    };
    for (const CFieldValues& aFields : aCases)
    {
        // The trace joins the first two values, such as Y2 or M-1, so a new case has to begin with
        // TIMEUNIT and UNITS.
        SCOPED_TRACE(aFields.front().second.str() + aFields[1].second.str());
        EXPECT_EQ(Issues(aFields, "01/01/2004", "31/12/2004"), "refused");
    }
}

} // namespace
