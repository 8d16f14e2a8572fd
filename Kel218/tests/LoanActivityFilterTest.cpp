// The date filters of the loan activity worksheet over a few loans and
// history records: which records each filter lets through for each switch
// and range, while aborting, and through a copy.
#include "LoanActivityFilter.h"

#include "testing/Library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace
{

// Day 0 stands for no date: it gives an empty CDate, so the tables below can write an undated
// record or an open end of a range as 0.
CDate D(int nDay)
{
    return nDay ? CDate(nDay, 3, 2024) : CDate();
}

// Records go by letter: 'a' to 'd' are loans, 'r' and later are history. Passed relies on that
// split, so a new loan needs a letter before 'r'.
class CLoanActivityFilterTest : public ::testing::Test
{
protected:
    CLoanActivityFilterTest()
    {
        m_library.SetToday(1, 5, 2024);
        // Loans a (lent 1/3), b (10/3), c (31/3), d (undated).
        for (auto [c, nDay] : {std::pair{'a', 1}, {'b', 10}, {'c', 31}, {'d', 0}})
            m_mapRecords[c] = m_library.AddLoan((std::string("I") + c).c_str(), "B1", CDate(1, 6, 2024),
                                                {{"LENT", nDay ? D(nDay).DtoS() : CText()}});
        // History: returned r (sent 1/3), s (31/3), t (unsent); renewals
        // u (renewed 1/3), v (31/3), w (no renewal date).
        const struct
        {
            char c;
            int nSent;
            // This day decides the kind: with a return date the record is a returned loan, without
            // one a renewal. So w, which has no renewal date either, still belongs to the
            // renewals.
            int nActual;
            int nRenewed;
        } aHistory[] = {{'r', 1, 5, 0}, {'s', 31, 31, 0}, {'t', 0, 5, 0},
                        {'u', 1, 0, 1}, {'v', 20, 0, 31}, {'w', 20, 0, 0}};
        for (const auto& h : aHistory)
        {
            CLLoanhis history;
            m_mapRecords[h.c] = CTestLibrary::AddRecord(
                history,
                {{"BARCODE", (std::string("I") + h.c).c_str()}, {"BORRCODE", "B1"},
                 {"SENT", h.nSent ? D(h.nSent).DtoS() : CText()}, {"ACTUAL", h.nActual ? D(h.nActual).DtoS() : CText()},
                 {"RENEWDATE", h.nRenewed ? D(h.nRenewed).DtoS() : CText()}},
                {});
        }
    }

    // Walks the view from the top and gives the letters of the records its filter let through, ""
    // for none.
    std::string Passed(CDBViewOuter& view)
    {
        std::string str;
        // Loans and history are separate tables whose record numbers can coincide, so a letter
        // counts only when its kind matches the view's class as well.
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            for (auto [c, nRecNo] : m_mapRecords)
                if ((c < 'r') == (dynamic_cast<CLLoan*>(&view) != nullptr) && nRecNo == view.RecNo())
                    str += c;
        // Sorted, so that the expected strings don't depend on the order in which the view
        // delivers its records.
        std::sort(str.begin(), str.end());
        return str;
    }

    CTestLibrary m_library;
    std::map<char, long> m_mapRecords;
};

struct SCase
{
    const char* pszWhy;
    int nFrom;     // day of March, 0 none
    int nTo;
    int bSwitch;   // SetFilter's argument
    const char* pszLoans;
    const char* pszReturned;
    const char* pszRenewals;
};

// Example, days 2 to 30: of the loans only b (10) lies inside. Of the renewals, v and w were sent
// on day 20 but renewed on day 31 and never, so neither passes: the sent date doesn't count for
// them.
const SCase s_aCases[] = {
    {"switched off: every loan; the history filters still keep to their kind", 1, 31, 0, "abcd", "rst", "uvw"},
    {"both ends included; an empty date never passes a switched-on filter", 1, 31, 1, "abc", "rs", "uv"},
    {"inside the range", 2, 30, 1, "b", "", ""},
    {"only From: the loan filter stays on, the history filters stay off", 10, 0, 1, "bc", "rst", "uvw"},
    {"only To: the same", 0, 10, 1, "ab", "rst", "uvw"},
    {"no dates: nothing is restricted", 0, 0, 1, "abcd", "rst", "uvw"},
    {"a from-date after the to-date lets nothing through", 31, 1, 1, "", "", ""},
};

} // namespace

TEST_F(CLoanActivityFilterTest, EachFilterLetsThroughItsKindOfRecordInTheRange)
{
    for (const SCase& c : s_aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        CLoanActivityFilter loans;
        CLoanHisActivityFilter returned;
        CLoanHisRenewalFilter renewals;
        loans.MustUse(0, 1);
        returned.MustUse(0, 1);
        renewals.MustUse(0, 1);
        loans.SetDateRange(D(c.nFrom), D(c.nTo));
        loans.SetFilter(c.bSwitch);
        // The range goes in before the switch: without dates, switching on leaves a history filter
        // off.
        for (CLoanHisActivityFilter* p : {&returned, static_cast<CLoanHisActivityFilter*>(&renewals)})
        {
            p->SetDateRange(1, D(c.nFrom), D(c.nTo));
            p->SetFilter(c.bSwitch);
        }
        EXPECT_EQ(Passed(loans), c.pszLoans);
        EXPECT_EQ(Passed(returned), c.pszReturned);
        EXPECT_EQ(Passed(renewals), c.pszRenewals);

        // A copy keeps its class's rule; a history filter's copy keeps
        // the range, a loan filter's starts switched off.
        std::unique_ptr<CDBViewOuter> pLoans(loans.NewView());
        std::unique_ptr<CDBViewOuter> pReturned(returned.NewView());
        std::unique_ptr<CDBViewOuter> pRenewals(renewals.NewView());
        ASSERT_NE(dynamic_cast<CLoanActivityFilter*>(pLoans.get()), nullptr);
        ASSERT_NE(dynamic_cast<CLoanHisRenewalFilter*>(pRenewals.get()), nullptr);
        // The renewal filter derives from the returned one, so only this negative check tells a
        // plain copy from a renewal copy.
        EXPECT_EQ(dynamic_cast<CLoanHisRenewalFilter*>(pReturned.get()), nullptr);
        pLoans->MustUse(0, 1);
        pReturned->MustUse(0, 1);
        pRenewals->MustUse(0, 1);
        EXPECT_EQ(Passed(*pLoans), "abcd");
        // The switch travels with the range: for days 2 to 30 the copy passes nothing too, where a
        // switched-off one would give "rst".
        EXPECT_EQ(Passed(*pReturned), c.pszReturned);
        EXPECT_EQ(Passed(*pRenewals), c.pszRenewals);
    }
}

TEST_F(CLoanActivityFilterTest, SetDateRangeWithoutSetEmptiesTheDatesAndNothingPassesWhileAborting)
{
    CLoanHisActivityFilter returned;
    returned.MustUse(0, 1);
    // With 0 as first argument the days 2 and 30 are dropped. Had they been kept, none of r, s and
    // t would pass.
    returned.SetDateRange(0, D(2), D(30));
    returned.SetFilter(1);
    EXPECT_EQ(returned.GetFilter(), 0);
    EXPECT_EQ(Passed(returned), "rst");

    bool bAbort = true;
    CLoanActivityFilter loans;
    loans.MustUse(0, 1);
    // The filter keeps the address, not the value: clearing bAbort below lets the loans through
    // again without another call. Aborting also stops this filter, which was never switched on.
    loans.SetAbortPtr(&bAbort);
    EXPECT_EQ(Passed(loans), "");
    returned.SetAbortPtr(&bAbort);
    EXPECT_EQ(Passed(returned), "");
    bAbort = false;
    EXPECT_EQ(Passed(loans), "abcd");
}
