// The loan activity views over the fixture collection without the dialog:
// what one pass over the copy view delivers (one line per call number and
// title with its counts) for each set of criteria, the loan views' date
// filters, and the topic table's filter and lookups.
#include "LoanActivityFixture.h"

#include "CopyCallActivity.h"
#include "LoanActivityTemp.h"
#include "LoanBarcodeActivity.h"
#include "LoanHisResActivity.h"
#include "ResBRLKActivity.h"

#include "VUMAX32/LLoan.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace kel267test;

namespace
{

CDate Date(const char* pszText)
{
    CDate date;
    if (*pszText)
    {
        EXPECT_TRUE(date.Import(pszText, -2)) << pszText;
    }
    return date;
}

// One delivered record: call number, title key, copies, loans, renewals,
// the average to three places, the average cut to an integer, the multi
// mark.
std::string Line(CDBViewOuter& view)
{
    char szAverage[32];
    std::snprintf(szAverage, sizeof szAverage, "%.3f", view.GetDouble("AVERAGE_LOANS"));
    CText strCall = view.GetString("LOCATION") + " " + view.GetString("DEWCLASS");
    if (!view.GetString("DEWSUFFIX").IsEmpty())
        strCall += " " + view.GetString("DEWSUFFIX");
    return strCall.str() + "|" + view.GetString("BRLK").str() + "|" + std::to_string(view.GetLong("NUM_COPIES")) +
           "|" + std::to_string(view.GetLong("TIMES_BORROWED")) + "|" +
           std::to_string(view.GetLong("TIMES_RENEWED")) + "|" + szAverage + "|" +
           std::to_string(view.GetLong("AVERAGE_LOANS")) + "|" + view.GetString("MULTI_CALL_*").str();
}

std::vector<std::string> Pass(CDBViewOuter& view)
{
    std::vector<std::string> vec;
    for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
        vec.push_back(Line(view));
    return vec;
}

class CLoanActivityViewTest : public CLoanActivityFixture
{
protected:
    CLoanActivityViewTest()
    {
        for (CDBViewOuter* pView : std::initializer_list<CDBViewOuter*>{&m_copies, &m_titles, &m_history, &m_loans})
        {
            EXPECT_TRUE(pView->Use(0));
            pView->SetAbortPtr(&m_bAbort);
        }
    }

    // The criteria as the dialog sets them before a run.
    void Set(const char* pszCategory, const char* pszFrom, const char* pszTo, const char* pszGMD = "",
             const char* pszYearFrom = "", const char* pszYearTo = "", double dLower = 0.001,
             double dUpper = 9999.0)
    {
        m_history.SetFilter(0);
        m_loans.SetFilter(0);
        m_titles.SetFilter(0);
        m_copies.SetFilter(0);
        m_history.SetDateRange(Date(pszFrom), Date(pszTo));
        m_history.SetFilter(1);
        m_loans.SetDateRange(Date(pszFrom), Date(pszTo));
        m_loans.SetFilter(1);
        m_titles.SetGMD(pszGMD);
        m_titles.SetYearRange(pszYearFrom, pszYearTo);
        m_titles.SetFilter(1);
        m_copies.SetLoanCategory(pszCategory);
        m_copies.SetResourceView(&m_titles);
        m_copies.SetLoanHistoryView(&m_history);
        m_copies.SetLoanView(&m_loans);
        m_copies.SetAverageRange(dLower, dUpper);
        m_copies.SetFilter(1);
    }

    bool m_bAbort = false;
    CCopyCallActivity m_copies;
    CResBRLKActivity m_titles;
    CLoanHisResActivity m_history;
    CLoanBarcodeActivity m_loans;
};

using Lines = std::vector<std::string>;

// The lines of the whole collection without restrictions.
const Lines s_vecAll = {
    "B 100|0000004|2|1|0|0.500|0|*",
    "FIC ADA|0000001|3|3|1|1.333|1|",
    "NF 500 A|0000002|1|1|0|1.000|1|*",
    "NF 500 A|0000003|2|4|0|2.000|2|",
    "NF 600|0000002|2|1|0|0.500|0|*",
};

struct SCase
{
    const char* pszWhy;
    const char* pszCategory;
    const char* pszFrom;
    const char* pszTo;
    const char* pszGMD;
    const char* pszYearFrom;
    const char* pszYearTo;
    double dLower;
    double dUpper;
    Lines vecLines;
};

const SCase s_aCases[] = {
    {"one line per call number and title; three copies (one on loan, one with two returned loans and a renewal, "
     "one never lent) give 3, 3, 1 and 1.333; a title under two call numbers is marked on both; a group without "
     "loans (REF 900) is left out",
     "", "", "", "", "", "", 0.001, 9999.0, s_vecAll},
    {"a date range: loans and history outside it neither count nor make a copy pass (NF 600 is gone, Gamma's "
     "loan of 2023 no longer counts)",
     "", "01/01/2024", "31/12/2024", "", "", "", 0.001, 9999.0,
     {"B 100|0000004|2|1|0|0.500|0|*", "FIC ADA|0000001|3|3|1|1.333|1|", "NF 500 A|0000002|1|1|0|1.000|1|*",
      "NF 500 A|0000003|2|3|0|1.500|1|"}},
    {"only a From date: an open end", "", "01/03/2024", "", "", "", "", 0.001, 9999.0,
     {"FIC ADA|0000001|3|1|0|0.333|0|", "NF 500 A|0000002|1|1|0|1.000|1|*", "NF 500 A|0000003|2|2|0|1.000|1|"}},
    {"a copy that fails the loan category adds neither a copy nor its loans", "A", "", "", "", "", "", 0.001, 9999.0,
     {"B 100|0000004|2|1|0|0.500|0|*", "FIC ADA|0000001|3|3|1|1.333|1|", "NF 500 A|0000002|1|1|0|1.000|1|*",
      "NF 500 A|0000003|1|2|0|2.000|2|", "NF 600|0000002|2|1|0|0.500|0|*"}},
    {"the category compares exactly", "r", "", "", "", "", "", 0.001, 9999.0, {}},
    {"a loan category that no copy has lists nothing", "X", "", "", "", "", "", 0.001, 9999.0, {}},
    {"a group whose average lies outside the range is skipped whole; both ends included", "", "", "", "", "", "", 1.0,
     1.4, {"FIC ADA|0000001|3|3|1|1.333|1|", "NF 500 A|0000002|1|1|0|1.000|1|*"}},
    {"the title's GMD", "", "", "", "VD", "", "", 0.001, 9999.0, {"NF 500 A|0000003|2|4|0|2.000|2|"}},
    {"the title's years", "", "", "", "", "2000", "2010", 0.001, 9999.0,
     {"NF 500 A|0000002|1|1|0|1.000|1|*", "NF 500 A|0000003|2|4|0|2.000|2|", "NF 600|0000002|2|1|0|0.500|0|*"}},
};

} // namespace

TEST_F(CLoanActivityViewTest, APassDeliversEachCallNumberAndTitleOnceWithItsCounts)
{
    for (const SCase& c : s_aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        Set(c.pszCategory, c.pszFrom, c.pszTo, c.pszGMD, c.pszYearFrom, c.pszYearTo, c.dLower, c.dUpper);
        EXPECT_EQ(Pass(m_copies), c.vecLines);
    }
    // A second pass counts the same; going back over the records too.
    Set("", "", "");
    EXPECT_EQ(Pass(m_copies), s_vecAll);
    EXPECT_EQ(Pass(m_copies), s_vecAll);
    Lines vecBack;
    for (int bOn = m_copies.GoBottom(); bOn; bOn = m_copies.Skip(-1))
        vecBack.insert(vecBack.begin(), Line(m_copies));
    EXPECT_EQ(vecBack, s_vecAll);
}

// The loans of every copy are counted in one pass when a run first needs
// them: copies of one title lent from the history and on loan add up, and
// a loan recorded after a run counts in the next one.
TEST_F(CLoanActivityViewTest, TheLoansOfARunAreTalliedForThatRun)
{
    Set("", "", "");
    EXPECT_EQ(Pass(m_copies), s_vecAll);
    m_library.AddLoan("A3", "P2", CDate(20, 5, 2024), {{"LENT", D(20, 4, 2024)}});
    AddHistory("D2", "0000004", D(1, 3, 2024), "", D(10, 3, 2024));
    Set("", "", "");
    Lines vecWant = s_vecAll;
    vecWant[0] = "B 100|0000004|2|1|1|1.000|1|*";   // D2's renewal
    vecWant[1] = "FIC ADA|0000001|3|4|1|1.667|1|";  // A3 on loan besides A1, A2's history
    EXPECT_EQ(Pass(m_copies), vecWant);
}

// One title under two call numbers, its copies lent from the history and
// on loan now: each group adds up the loans of its own copies, the date
// range and the loan category apply to the history and the current loans
// alike, and each run counts afresh (a copy moved to the other call number
// joins that group and the title is no longer marked).
TEST_F(CLoanActivityViewTest, EachGroupAddsUpItsCopiesHistoryAndLoansForTheRun)
{
    AddCopyAt("E1A", "0000005", "Z", "1");
    m_library.AddLoan("E1A", "P1", CDate(20, 5, 2024), {{"LENT", D(1, 3, 2024)}});
    AddHistory("E1A", "0000005", D(2, 1, 2024), D(9, 1, 2024));
    AddHistory("E1A", "0000005", D(1, 2, 2024), "", D(15, 2, 2024));
    AddHistory("E1A", "0000005", D(1, 5, 2023), D(9, 5, 2023));
    AddCopyAt("E1B", "0000005", "Z", "1", "", "R");
    AddHistory("E1B", "0000005", D(1, 4, 2024), D(9, 4, 2024));
    AddCopyAt("E2A", "0000005", "Z", "2");
    m_library.AddLoan("E2A", "P2", CDate(20, 5, 2024), {{"LENT", D(10, 12, 2023)}});
    AddHistory("E2A", "0000005", D(2, 4, 2024), D(12, 4, 2024));
    const auto ZPass = [this] {
        m_copies.SetRestrictTo(m_copies.Key("Z", "", ""), CText(m_copies.Key("Z", "", "")).MakeTrim());
        return Pass(m_copies);
    };
    struct SRun
    {
        const char* pszWhy;
        const char* pszCategory;
        const char* pszFrom;
        const char* pszTo;
        Lines vecLines;
    };
    const SRun aRuns[] = {
        {"every loan: Z 1 has E1A's loan, two returns and a renewal and E1B's return; Z 2 E2A's loan and return", "",
         "", "", {"Z 1|0000005|2|4|1|2.500|2|*", "Z 2|0000005|1|2|0|2.000|2|*"}},
        {"2024 only: E1A's return of 2023 and E2A's loan of December 2023 drop out", "", "01/01/2024", "31/12/2024",
         {"Z 1|0000005|2|3|1|2.000|2|*", "Z 2|0000005|1|1|0|1.000|1|*"}},
        {"and category A: E1B counts neither as a copy nor with its return", "A", "01/01/2024", "31/12/2024",
         {"Z 1|0000005|1|2|1|3.000|3|*", "Z 2|0000005|1|1|0|1.000|1|*"}},
    };
    for (const SRun& r : aRuns)
    {
        SCOPED_TRACE(r.pszWhy);
        Set(r.pszCategory, r.pszFrom, r.pszTo);
        EXPECT_EQ(ZPass(), r.vecLines);
    }
    CCopyCall copies;
    ASSERT_TRUE(copies.Use(1));
    ASSERT_TRUE(copies.Seek(copies.Key("Z", "2", "")));
    copies.Replace("DEWCLASS", "1");
    copies.ReplaceRecord();
    Set("", "", "");
    EXPECT_EQ(ZPass(), (Lines{"Z 1|0000005|3|6|1|2.333|2|"}));
}

// A copy added last to the first group lies apart from its group in
// record order, as the counts are made, and has history records the date
// range judges: a return in range, a renewal record without its date and a
// return without SENT. The tally makes the history filter's date test
// itself; the history view filters its own walks again afterwards.
TEST_F(CLoanActivityViewTest, AGroupsCopiesApartInRecordOrderAndTheHistoryDatesAsTheFilterJudges)
{
    AddCopyAt("D3", "0000004", "B", "100");
    AddHistory("D3", "0000004", D(1, 3, 2024), D(9, 3, 2024));
    AddHistory("D3", "0000004", D(1, 3, 2024), "", "");
    AddHistory("D3", "0000004", "", D(9, 3, 2024));
    struct SRun
    {
        const char* pszWhy;
        const char* pszFrom;
        const char* pszTo;
        Lines vecLines;
        int nInRange;  // D3's history records the history view lets through
    };
    const SRun aRuns[] = {
        {"no range: every record counts, dated or not",
         "",
         "",
         {"B 100|0000004|3|3|1|1.333|1|*", s_vecAll[1], s_vecAll[2], s_vecAll[3], s_vecAll[4]},
         3},
        {"2024: only the dated return counts beside D1's",
         "01/01/2024",
         "31/12/2024",
         {"B 100|0000004|3|2|0|0.667|0|*", "FIC ADA|0000001|3|3|1|1.333|1|", "NF 500 A|0000002|1|1|0|1.000|1|*",
          "NF 500 A|0000003|2|3|0|1.500|1|"},
         1},
    };
    for (const SRun& r : aRuns)
    {
        SCOPED_TRACE(r.pszWhy);
        Set("", r.pszFrom, r.pszTo);
        EXPECT_EQ(Pass(m_copies), r.vecLines);
        EXPECT_TRUE(m_history.IsFilterActive());
        int nInRange = 0;
        m_history.SetRestrictTo(m_history.Key("0000004", "D3"));
        for (int bOn = m_history.GoTop(); bOn; bOn = m_history.Skip(1))
            ++nInRange;
        m_history.SetRestrictTo("");
        EXPECT_EQ(nInRange, r.nInRange);
    }
}

TEST_F(CLoanActivityViewTest, TheRangeOfACallNumberRestrictionAndTheCriteriaSwitchedOff)
{
    Set("", "", "");
    // To a location alone: every call number of that location.
    m_copies.SetRestrictTo(m_copies.Key("", "", ""), CText(m_copies.Key("NF", "", "")).MakeTrim());
    EXPECT_EQ(Pass(m_copies), (Lines{s_vecAll[0], s_vecAll[1], s_vecAll[2], s_vecAll[3], s_vecAll[4]}));
    m_copies.SetRestrictTo(m_copies.Key("NF", "", ""), CText(m_copies.Key("NF", "", "")).MakeTrim());
    EXPECT_EQ(Pass(m_copies), (Lines{s_vecAll[2], s_vecAll[3], s_vecAll[4]}));
    m_copies.SetRestrictTo("");
    // Switched off, the view walks one record per group, the group without
    // loans included.
    m_copies.SetFilter(0);
    EXPECT_EQ(Pass(m_copies).size(), 6u);
    // Without any criterion the filter does not come on.
    CCopyCallActivity bare;
    bare.SetFilter(1);
    EXPECT_EQ(bare.GetFilter(), 0);
    bare.SetLoanCategory("A");
    bare.SetFilter(1);
    EXPECT_EQ(bare.GetFilter(), 1);
}

TEST_F(CLoanActivityViewTest, AnAbortRefusesEveryRecordOfEveryView)
{
    Set("", "01/01/2024", "31/12/2024");
    m_bAbort = true;
    for (CDBViewOuter* pView : std::initializer_list<CDBViewOuter*>{&m_copies, &m_titles, &m_history, &m_loans})
        EXPECT_FALSE(pView->GoTop());
    m_bAbort = false;
    EXPECT_TRUE(m_copies.GoTop());
}

namespace
{

// The loan views' date filters, on records of their own.
class CLoanDateFilterTest : public CLibraryTest
{
protected:
    CLoanDateFilterTest()
    {
        // History, by the letter in BORRCODE: a returned (dated by SENT),
        // b a renewal record (dated by RENEWDATE), c a renewal record
        // without its date, d returned without SENT, e returned in 2023.
        CLLoanhis history;
        const CFieldValues aRows[] = {
            {{"BORRCODE", "a"}, {"SENT", D(1, 3, 2024)}, {"ACTUAL", D(9, 3, 2024)}, {"RENEWDATE", D(1, 1, 2023)}},
            {{"BORRCODE", "b"}, {"SENT", D(1, 1, 2023)}, {"RENEWDATE", D(1, 3, 2024)}},
            {{"BORRCODE", "c"}, {"SENT", D(1, 3, 2024)}},
            {{"BORRCODE", "d"}, {"ACTUAL", D(9, 3, 2024)}},
            {{"BORRCODE", "e"}, {"SENT", D(1, 5, 2023)}, {"ACTUAL", D(9, 5, 2023)}},
        };
        for (const CFieldValues& row : aRows)
            CTestLibrary::AddRecord(history, row, {{"BRLK", "0000001"}, {"BARCODE", "X1"}});
        // Current loans: a lent 1 March 2024, b without LENT, c lent 2023.
        Library().AddLoan("X1", "a", CDate(1, 6, 2024), {{"LENT", D(1, 3, 2024)}});
        Library().AddLoan("X1", "b", CDate(1, 6, 2024), {{"LENT", ""}});
        Library().AddLoan("X1", "c", CDate(1, 6, 2024), {{"LENT", D(1, 6, 2023)}});
        EXPECT_TRUE(m_history.Use(0));
        EXPECT_TRUE(m_loans.Use(0));
    }

    template <class TView>
    static std::string Passing(TView& view, const char* pszFrom, const char* pszTo)
    {
        view.SetFilter(0);
        view.SetDateRange(Date(pszFrom), Date(pszTo));
        view.SetFilter(1);
        std::string str;
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            str += view.GetString("BORRCODE").str();
        std::sort(str.begin(), str.end());
        return str;
    }

    CLoanHisResActivity m_history;
    CLoanBarcodeActivity m_loans;
};

} // namespace

TEST_F(CLoanDateFilterTest, HistoryByReturnOrRenewalDateAndLoansByLentDate)
{
    struct SRow
    {
        const char* pszWhy;
        const char* pszFrom;
        const char* pszTo;
        const char* pszHistory;
        const char* pszLoans;
    };
    const SRow aRows[] = {
        {"no bound: the filters stay off and pass everything", "", "", "abcde", "abc"},
        {"a returned loan by SENT, a renewal by RENEWDATE; an empty tested date refused", "01/01/2024", "31/12/2024",
         "ab", "a"},
        {"a one-day range includes the day", "01/03/2024", "01/03/2024", "ab", "a"},
        {"From alone is an open end", "02/03/2024", "", "", ""},
        {"To alone is an open end", "", "31/12/2023", "e", "c"},
        {"From alone, early enough for all dated records", "01/01/2020", "", "abe", "ac"},
    };
    for (const SRow& r : aRows)
    {
        SCOPED_TRACE(r.pszWhy);
        EXPECT_EQ(Passing(m_history, r.pszFrom, r.pszTo), r.pszHistory);
        EXPECT_EQ(Passing(m_loans, r.pszFrom, r.pszTo), r.pszLoans);
        EXPECT_EQ(m_history.GetFilter(), *r.pszFrom || *r.pszTo ? 1 : 0);
    }
    // A seek finds only a passing record; standing on no record refuses.
    Passing(m_history, "01/01/2024", "31/12/2024");
    EXPECT_TRUE(m_history.Seek(m_history.Key("0000001", "X1")));
    EXPECT_EQ(m_history.GetString("BORRCODE"), CText("a"));
    m_history.GoTo(-1);
    EXPECT_EQ(m_history.PassFilter(), 0);
    bool bAbort = true;
    m_loans.SetAbortPtr(&bAbort);
    EXPECT_EQ(Passing(m_loans, "", ""), "");
}

TEST_F(CLoanActivityViewTest, TheTopicTablePassesTheRecordsWhoseGroupTheCopyViewFinds)
{
    CLoanActivityTemp table;
    ASSERT_TRUE(table.CreateAndIndex());
    Set("", "01/01/2024", "31/12/2024");
    table.SetLinkedView(&m_copies);
    const auto Call = [](const char* pszLoc, const char* pszClass, const char* pszSuffix) {
        return CText(pszLoc).Pad(3) + CText(pszClass).Pad(40) + CText(pszSuffix).Pad(5);
    };
    // NF 600 has no loan in the range; Epsilon no copy at all.
    for (auto [strCall, pszBrlk] : {std::pair{Call("NF", "600", ""), "0000002"}, {Call("FIC", "ADA", ""), "0000001"},
                                    {Call("NF", "500", "A"), "0000003"}, {Call("NF", "500", "A"), "0000005"}})
    {
        ASSERT_TRUE(table.AppendBlank());
        table.Replace("BRLK", pszBrlk);
        table.Replace("CALLNUM", strCall);
        table.ReplaceRecord();
    }
    std::vector<std::string> vecSeen;
    for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        vecSeen.push_back(table.GetString("BRLK").str() + "|" + std::to_string(table.GetLong("NUM_COPIES")) + "|" +
                          std::to_string(table.GetLong("TIMES_BORROWED")) + "|" +
                          table.GetString("ResBRLK->TITLE").str() + "|" +
                          (table.GetBool("ISBOOKHIRE") ? "T" : "F"));
    // In index order (call number, then title), with the copy view's counts.
    EXPECT_EQ(vecSeen, (std::vector<std::string>{"0000001|3|3|Alpha|F", "0000003|2|3|Gamma|F"}));
    // An abort refuses every record, also one looked up before.
    table.SetAbortPtr(&m_bAbort);
    m_bAbort = true;
    EXPECT_FALSE(table.GoTop());
    m_bAbort = false;
    EXPECT_TRUE(table.GoTop());
    // The two-part key is the index's.
    EXPECT_TRUE(table.Seek(table.Key(Call("NF", "600", ""), "0000002")) == 0) << "the filter hides it";
    table.SetFilterActive(false);
    EXPECT_TRUE(table.Seek(table.Key(Call("nf", "600", ""), "0000002")));
    EXPECT_EQ(table.GetString("CALLNUM", 0), Call("NF", "600", ""));
    // A record the copy view does not find answers empty values.
    EXPECT_EQ(table.GetLong("NUM_COPIES"), 0);
    EXPECT_EQ(table.GetString("ResBRLK->TITLE"), CText());
    table.Close();
    EXPECT_EQ(table.PassFilter(), 0) << "a closed table passes nothing";
    table.EraseTable(1);
}
