// The counting model of the monthly loan statistics: the months of a
// period, the classification groups, the kinds of copy, which loan and
// history records count, the borrower test, and the counts a layout reads
// through the month and statistics tables.
#include "MonthStatFixture.h"

#include "MonthStatistic.h"
#include "MonthStatisticClassif.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "testing/InterruptedLoans.h"

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace kel250test;

namespace
{

class CMonthCountTest : public CMonthStatFixture
{
protected:
    // Every row of every month of the last build, as "class total".
    std::set<std::string> Classes()
    {
        std::set<std::string> set;
        const auto& months = m_pDlg->GetMonths();
        for (int i = 0; i < months.GetSize(); ++i)
            for (int r = 0; r < months[i]->GetRows().GetSize(); ++r)
                set.insert(months[i]->GetRows()[r]->GetClassification().str());
        return set;
    }
};

} // namespace

TEST(CMonthStatisticClassifTest, KindsDaysAndTotals)
{
    CMonthStatisticClassif row("100");
    struct SCase
    {
        const char* pszBarcode;
        int nDay;
        const char* pszKind;
    };
    // The kind is the barcode's first character after trimming, exactly.
    for (const SCase& c : {SCase{"T123", 3, "T"}, {"e55", 3, "O"}, {" E55 ", 3, "E"}, {"t9", 30, "O"}, {"", 31, "O"},
                           {"E1", 31, "E"}})
    {
        SCOPED_TRACE(c.pszBarcode);
        const int nBefore = row.GetCount(c.nDay, c.pszKind);
        row.Count(CDate(c.nDay, 4, 2024), c.pszBarcode);
        EXPECT_EQ(row.GetCount(c.nDay, c.pszKind), nBefore + 1);
    }
    row.Count(CDate(), "T1");  // no date: nothing
    EXPECT_EQ(row.GetCount(3), 3);
    EXPECT_EQ(row.GetCount(31), 2);
    EXPECT_EQ(row.GetTotal("T"), 1);
    EXPECT_EQ(row.GetTotal("E"), 2);
    EXPECT_EQ(row.GetTotal("O"), 3);
    EXPECT_EQ(row.GetTotal("X"), 3) << "any other letter is kind O";
    EXPECT_EQ(row.GetTotal(), 6);
    for (int nDay : {0, 32, -1, 40})
        EXPECT_EQ(row.GetCount(nDay), 0) << nDay;
    row.Reset();
    EXPECT_EQ(row.GetTotal(), 0);
}

TEST(CMonthStatisticTest, RowsAreAddedOnceInClassificationOrder)
{
    CMonthStatistic month("March", 3, 2024);
    month.AddHundreds();
    EXPECT_EQ(month.AddClassification("F"), 10);
    EXPECT_EQ(month.AddClassification(" "), 0);
    EXPECT_EQ(month.AddClassification("?"), 11);
    EXPECT_EQ(month.AddClassification("F"), 0) << "a name the month has";
    std::vector<std::string> vec;
    for (int i = 0; i < month.GetRows().GetSize(); ++i)
        vec.push_back(month.GetRows()[i]->GetClassification().str());
    EXPECT_EQ(vec, (std::vector<std::string>{" ", "000", "100", "200", "300", "400", "500", "600", "700", "800", "900",
                                             "?", "F"}));
    // Months order by year, then month.
    EXPECT_EQ(month.Compare(CMonthStatistic("", 12, 2023)), 1);
    EXPECT_EQ(month.Compare(CMonthStatistic("", 4, 2024)), -1);
    EXPECT_EQ(month.Compare(CMonthStatistic("", 3, 2024)), 0);
}

TEST_F(CMonthCountTest, NovemberToFebruaryIsFourMonthsAcrossTheYear)
{
    Open();
    Period(11, 2023, 2, 2024);
    Include(true, false);
    EXPECT_EQ(m_pDlg->GetMonthCount(), 4);
    CDBViewOuter* pMonths = m_pDlg->GetDBFile("MONTHYEAR");
    ASSERT_EQ(pMonths, m_pDlg->GetMonthView());
    struct SMonth
    {
        long nIndex;
        std::string strName;
        long nYear;
        size_t nRows;
    };
    std::vector<SMonth> vecMonths;
    for (int bOn = pMonths->GoTop(); bOn; bOn = pMonths->Skip(1))
    {
        CDBViewOuter* pRows = m_pDlg->GetDBFile("CLASSIFICATION");
        size_t nRows = 0;
        for (int b = pRows->GoTop(); b; b = pRows->Skip(1))
            ++nRows;
        vecMonths.push_back({pMonths->GetLong("INDEX"), pMonths->GetString("MONTHNAME").str(),
                             pMonths->GetLong("YEAR"), nRows});
    }
    ASSERT_EQ(vecMonths.size(), 4u);
    const SMonth aWant[] = {{0, "November", 2023, 10}, {1, "December", 2023, 10}, {2, "January", 2024, 10},
                            {3, "February", 2024, 10}};
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(vecMonths[i].nIndex, aWant[i].nIndex);
        EXPECT_EQ(vecMonths[i].strName, aWant[i].strName);
        EXPECT_EQ(vecMonths[i].nYear, aWant[i].nYear);
        EXPECT_EQ(vecMonths[i].nRows, aWant[i].nRows) << "the ten hundreds, counted or not";
    }
    EXPECT_EQ(Count(1, 2024, "500"), 0);
}

TEST_F(CMonthCountTest, ClassificationGroupsInBothModes)
{
    Open();
    Period(3, 2024, 3, 2024);
    Include(true, false);
    (void)m_pDlg->BuildStatistics();
    struct SCase
    {
        const char* pszCopy;  // the fixture copy and its class
        const char* pszAll;
        const char* pszNumeric;
    };
    const SCase aCases[] = {
        {"C8", "000", "000"},     // 0
        {"T1", "000", "000"},     // 5.2
        {"C7", "000", "000"},     // 099
        {"T2", "100", "100"},     // 100
        {"E3", "800", "800"},     // 899.9
        {"E10", "900", "900"},    // 900
        {"C9", "900", "900"},     // 1500
        {"T6", "900", "900"},     // 950
        {"C4", "F", "F SMI"},     // F SMI
        {"C5", " ", ""},          // an empty class
        {"NOSUCH", "?", ""},      // a copy not on file
    };
    for (bool bNumeric : {false, true})
    {
        Numeric(bNumeric);
        for (const SCase& c : aCases)
        {
            SCOPED_TRACE(std::string(c.pszCopy) + (bNumeric ? " numeric" : " all"));
            EXPECT_EQ(m_pDlg->GetClassification(c.pszCopy), CText(bNumeric ? c.pszNumeric : c.pszAll));
        }
    }
}

TEST_F(CMonthCountTest, WhichLoanAndHistoryRecordsCount)
{
    Loan("T2", "D7", Day(10, 3, 2024));                               // a loan, day 10
    Loan("T2", "D7", Day(28, 2, 2024));                               // before the period
    History("T2", "D7", Day(5, 3, 2024), Day(20, 3, 2024), "");       // returned: a loan on day 5
    History("T2", "D7", Day(20, 2, 2024), Day(1, 3, 2024), Day(7, 3, 2024));  // returned, lent before: nothing
    History("T2", "D7", Day(1, 2, 2024), "", Day(12, 3, 2024));       // a renewal, day 12
    History("T2", "D7", Day(1, 3, 2024), "", Day(1, 4, 2024));        // renewed after the period: nothing
    struct SCase
    {
        bool bLoans;
        bool bRenewals;
        std::vector<int> vecDays;
    };
    Open();
    Period(3, 2024, 3, 2024);
    for (const SCase& c : {SCase{true, false, {5, 10}}, {false, true, {12}}, {true, true, {5, 10, 12}}})
    {
        SCOPED_TRACE(std::to_string(c.bLoans) + std::to_string(c.bRenewals));
        Include(c.bLoans, c.bRenewals);
        (void)m_pDlg->GetDBFile("MONTHYEAR");
        std::vector<int> vecDays;
        for (int nDay = 1; nDay <= 31; ++nDay)
            for (int n = Count(3, 2024, "100", nDay); n > 0; --n)
                vecDays.push_back(nDay);
        EXPECT_EQ(vecDays, c.vecDays);
        EXPECT_EQ(Count(3, 2024, "100"), static_cast<int>(c.vecDays.size()));
    }
}

// A copy lent many times counts each loan under the class the build read;
// the next build reads the class again.
TEST_F(CMonthCountTest, ACopyLentOftenCountsUnderItsClassAndTheNextBuildReadsItAgain)
{
    for (int nDay : {3, 4, 5})
        Loan("T2", "D7", Day(nDay, 3, 2024));
    Loan("T1", "D7", Day(6, 3, 2024));
    Open();
    Period(3, 2024, 3, 2024);
    Include(true, false);
    (void)m_pDlg->GetDBFile("MONTHYEAR");
    EXPECT_EQ(Count(3, 2024, "100"), 3);
    EXPECT_EQ(Count(3, 2024, "000"), 1);

    CCopyBarcode copies;
    ASSERT_TRUE(CLibraryBuilder::ChangeRecord(copies, "T2", {{"DEWCLASS", "850"}}));
    (void)m_pDlg->GetDBFile("MONTHYEAR");
    EXPECT_EQ(Count(3, 2024, "100"), 0);
    EXPECT_EQ(Count(3, 2024, "800"), 3);
    EXPECT_EQ(Count(3, 2024, "000"), 1);
}

// A build that meets more copies than it seeks one by one reads the rest of
// their classes in one walk of the copies: each copy still counts under its
// own class, and a copy not on file under "?", as when each was sought.
TEST_F(CMonthCountTest, ABuildMeetingManyCopiesCountsEachUnderItsOwnClass)
{
    constexpr int kCopies = 2100;
    {
        CDBTransaction transaction("many copies");
        for (int i = 0; i < kCopies; ++i)
        {
            const std::string strCopy = "M" + std::to_string(i);
            m_library.AddCopy(strCopy.c_str(), "B1", {{"DEWCLASS", i % 3 == 0 ? "310" : i % 3 == 1 ? "720" : "F ABC"}});
            History(strCopy.c_str(), "D7", Day(1 + i % 28, 3, 2024), Day(1 + i % 28, 4, 2024), "");
        }
        History("NOSUCH", "D7", Day(2, 3, 2024), Day(3, 4, 2024), "");
        History("M7", "D10", Day(9, 3, 2024), Day(10, 4, 2024), "");
        transaction.Commit();
    }
    Open();
    Period(3, 2024, 3, 2024);
    Include(true, false);
    (void)m_pDlg->GetDBFile("MONTHYEAR");
    EXPECT_EQ(Count(3, 2024, "300"), kCopies / 3);
    EXPECT_EQ(Count(3, 2024, "700"), kCopies / 3 + 1);
    EXPECT_EQ(Count(3, 2024, "F"), kCopies / 3);
    EXPECT_EQ(Count(3, 2024, "?"), 1);
}

// A build that meets more borrowers than it follows the link to one by one
// reads the kinds of the rest in one walk of the borrowers: each borrower
// still counts by its own kind, one not on file not at all, and the next
// build reads a changed kind again.
TEST_F(CMonthCountTest, ABuildMeetingManyBorrowersCountsEachByItsOwnKind)
{
    constexpr int kBorrowers = 1200;  // by kind: D, F, E in turn
    const auto code = [](int i) { return "B" + std::to_string(i); };
    {
        CDBTransaction transaction("many borrowers");
        for (int i = 0; i < kBorrowers; ++i)
        {
            m_library.AddBorrower(code(i).c_str(), {{"INTEXT", i % 3 == 0 ? "D" : i % 3 == 1 ? "F" : "E"}});
            History("T2", code(i).c_str(), Day(1 + i % 28, 3, 2024), Day(1 + i % 28, 4, 2024), "");
        }
        History("T2", "NOSUCH", Day(2, 3, 2024), Day(3, 4, 2024), "");
        // A borrower met again after the walk.
        History("T2", code(4).c_str(), Day(9, 3, 2024), Day(10, 4, 2024), "");
        transaction.Commit();
    }
    Open();
    Period(3, 2024, 3, 2024);
    Include(true, false);
    Click(IDC_250_STAFF);  // staff unchecked
    (void)m_pDlg->GetDBFile("MONTHYEAR");
    EXPECT_EQ(Count(3, 2024, "100"), 2 * kBorrowers / 3) << "students and externals";

    // One met before the walk and one met after it become staff.
    for (int i : {3, kBorrowers - 3})
    {
        CBorrBarcode borrowers;
        ASSERT_TRUE(CLibraryBuilder::ChangeRecord(borrowers, code(i).c_str(), {{"INTEXT", "F"}}));
    }
    (void)m_pDlg->GetDBFile("MONTHYEAR");
    EXPECT_EQ(Count(3, 2024, "100"), 2 * kBorrowers / 3 - 2);
    Click(IDC_250_STAFF);
    Click(IDC_250_STUDENT);  // staff and externals
    (void)m_pDlg->GetDBFile("MONTHYEAR");
    EXPECT_EQ(Count(3, 2024, "100"), 2 * kBorrowers / 3 + 2 + 1) << "B4 twice";
}

TEST_F(CMonthCountTest, ClassesMetInOneMonthAreInEveryMonthAndNumericModeDropsNone)
{
    Loan("C4", "D7", Day(3, 3, 2024));
    Loan("C5", "D7", Day(4, 4, 2024));
    Loan("NOSUCH", "D7", Day(5, 4, 2024));
    Loan("T1", "N1", Day(6, 4, 2024));  // a borrower without a type
    Open();
    Period(3, 2024, 4, 2024);
    Include(true, false);
    (void)m_pDlg->GetDBFile("MONTHYEAR");
    const std::set<std::string> setHundreds = {"000", "100", "200", "300", "400", "500", "600", "700", "800", "900"};
    std::set<std::string> setAll = setHundreds;
    setAll.insert({" ", "?", "F"});
    EXPECT_EQ(Classes(), setAll);
    for (int nMonth : {3, 4})
        EXPECT_EQ(m_pDlg->GetMonths()[nMonth - 3]->GetRows().GetSize(), 13) << nMonth;
    EXPECT_EQ(Count(4, 2024, "F"), 0);
    EXPECT_EQ(Count(3, 2024, "F", 3), 1);
    EXPECT_EQ(Count(4, 2024, " ", 4), 1);
    EXPECT_EQ(Count(4, 2024, "?", 5), 1);
    EXPECT_EQ(Count(4, 2024, "000"), 0);

    // Numeric mode: the class F SMI counts under its whole text; the empty
    // class and the missing copy do not count.
    Numeric(true);
    (void)m_pDlg->GetDBFile("MONTHYEAR");
    std::set<std::string> setNumeric = setHundreds;
    setNumeric.insert("F SMI");
    EXPECT_EQ(Classes(), setNumeric);
    EXPECT_EQ(Count(3, 2024, "F SMI", 3), 1);
}

TEST_F(CMonthCountTest, TheBorrowerTest)
{
    Open();
    Period(3, 2024, 3, 2024);
    Include(true, false);
    struct SCase
    {
        const char* pszName;
        std::vector<int> vecClicks;  // radios and boxes clicked after opening
        const char* pszFrom;
        const char* pszTo;
        int nSex;  // -1 none chosen, 0 Female, 1 Male
        const char* pszBorrower;
        const char* pszSex;
        const char* pszYear;
        const char* pszType;
        bool bIncluded;
    };
    const SCase aCases[] = {
        {"no restriction", {IDC_250_YEAR_ALL, IDC_250_SEX_ALL}, "", "", -1, "D7", "", "", "D", true},
        {"no type", {IDC_250_YEAR_ALL, IDC_250_SEX_ALL}, "", "", -1, "N1", "F", "", "", false},
        {"unknown type", {IDC_250_YEAR_ALL, IDC_250_SEX_ALL}, "", "", -1, "X1", "F", "", "X", false},
        {"staff unchecked", {IDC_250_STAFF, IDC_250_YEAR_ALL, IDC_250_SEX_ALL}, "", "", -1, "F1", "M", "", "F", false},
        {"staff, any year", {IDC_250_YEAR_SELECT, IDC_250_SEX_ALL}, "5", "10", -1, "F1", "", "", "F", true},
        {"year 7 in 5-10", {IDC_250_YEAR_SELECT, IDC_250_SEX_ALL}, "5", "10", -1, "D7", "F", "7", "D", true},
        {"year 12 past 5-10", {IDC_250_YEAR_SELECT, IDC_250_SEX_ALL}, "5", "10", -1, "D7", "F", "12", "D", false},
        {"year 4 before 5-10", {IDC_250_YEAR_SELECT, IDC_250_SEX_ALL}, " 5", "10", -1, "D7", "F", " 4", "D", false},
        {"year from the file", {IDC_250_YEAR_SELECT, IDC_250_SEX_ALL}, "10", "10", -1, "D10", "M", "", "D", true},
        {"not on file", {IDC_250_YEAR_SELECT, IDC_250_SEX_ALL}, "5", "10", -1, "ZZ", "M", "", "D", false},
        {"K against 5-10", {IDC_250_YEAR_SELECT, IDC_250_SEX_ALL}, "5", "10", -1, "DK", "F", "K", "D", false},
        {"K against k-k", {IDC_250_YEAR_SELECT, IDC_250_SEX_ALL}, "k", "k", -1, "DK", "F", "K", "D", true},
        {"K against A-J", {IDC_250_YEAR_SELECT, IDC_250_SEX_ALL}, "A", "J", -1, "DK", "F", "K", "D", false},
        {"male staff from the file", {IDC_250_YEAR_ALL, IDC_250_SEX_SELECT}, "", "", 1, "F1", "", "", "F", true},
        {"female, staff is male", {IDC_250_YEAR_ALL, IDC_250_SEX_SELECT}, "", "", 0, "F1", "", "", "F", false},
        {"female on the loan", {IDC_250_YEAR_ALL, IDC_250_SEX_SELECT}, "", "", 0, "F1", "F", "", "F", true},
        {"no sex chosen", {IDC_250_YEAR_ALL, IDC_250_SEX_SELECT}, "", "", -1, "E1", "F", "", "E", false},
        {"both tests", {IDC_250_YEAR_SELECT, IDC_250_SEX_SELECT}, "7", "", 0, "D7", "", "", "D", true},
        {"both, wrong sex", {IDC_250_YEAR_SELECT, IDC_250_SEX_SELECT}, "7", "7", 1, "D7", "", "", "D", false},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        m_pDlg->PostReport();  // everything back to the defaults
        for (int nID : c.vecClicks)
            Click(nID);
        Set(IDC_250_YEAR_FROM, c.pszFrom);
        Set(IDC_250_YEAR_TO, c.pszTo);
        List(IDC_250_SEX).SetCurSel(c.nSex);
        if (CText(c.pszTo).IsEmpty())
            (void)m_pDlg->PreReport();  // To taken from From
        EXPECT_EQ(m_pDlg->IsBorrowerIncluded(c.pszBorrower, c.pszSex, c.pszYear, c.pszType), c.bIncluded);
    }
}

TEST_F(CMonthCountTest, CountNamesOfTheStatisticsTable)
{
    // April 2024 has 30 days.
    Loan("T2", "D7", Day(15, 4, 2024));
    Loan("E3", "D7", Day(15, 4, 2024));
    Loan(" E10", "E1", Day(15, 4, 2024));
    Loan("E10", "E1", Day(30, 4, 2024));
    Loan("C9", "F1", Day(15, 4, 2024));
    Loan("T6", "I1", Day(2, 4, 2024));
    Open();
    Period(4, 2024, 4, 2024);
    Include(true, false);
    CDBViewOuter* pMonths = m_pDlg->GetDBFile("MONTHYEAR");
    ASSERT_TRUE(pMonths->GoTop());
    CDBViewOuter* pRows = m_pDlg->GetDBFile("CLASSIFICATION");
    ASSERT_EQ(pRows, m_pDlg->GetStatisticView());
    std::map<std::string, std::map<std::string, long>> mapRows;
    for (int bOn = pRows->GoTop(); bOn; bOn = pRows->Skip(1))
    {
        auto& mapNames = mapRows[pRows->GetString("DEWCLASS").str()];
        for (const char* pszName : {"COUNT", "COUNTT", "COUNTE", "COUNTO", "COUNT15", "COUNTE15", "COUNTT2",
                                    "COUNT30", "COUNT31", "COUNT40", "COUNTE0", "count15"})
            mapNames[pszName] = pRows->GetLong(pszName);
    }
    ASSERT_EQ(mapRows.size(), 10u);
    const auto& row900 = mapRows["900"];  // E10 twice (one padded), C9 on the 15th, T6 on the 2nd
    EXPECT_EQ(row900.at("COUNT"), 4);
    EXPECT_EQ(row900.at("COUNT"), row900.at("COUNTT") + row900.at("COUNTE") + row900.at("COUNTO"));
    EXPECT_EQ(row900.at("COUNTT"), 1);
    EXPECT_EQ(row900.at("COUNTE"), 2);
    EXPECT_EQ(row900.at("COUNTO"), 1);
    EXPECT_EQ(row900.at("COUNT15"), 2);
    EXPECT_EQ(row900.at("count15"), 2);
    EXPECT_EQ(row900.at("COUNTE15"), 1);
    EXPECT_EQ(row900.at("COUNTT2"), 1);
    EXPECT_EQ(row900.at("COUNT30"), 1);
    EXPECT_EQ(row900.at("COUNT31"), 0) << "April has no day 31";
    EXPECT_EQ(row900.at("COUNT40"), 0);
    EXPECT_EQ(row900.at("COUNTE0"), 0);
    EXPECT_EQ(mapRows["100"].at("COUNT"), 1);
    EXPECT_EQ(mapRows["800"].at("COUNTE15"), 1);
    EXPECT_EQ(mapRows["500"].at("COUNT"), 0);
}

TEST_F(CMonthCountTest, TwoMonthRequestsInOneRunGiveTheSameCounts)
{
    Loan("T2", "D7", Day(15, 4, 2024));
    History("T1", "D10", Day(1, 3, 2024), "", Day(3, 4, 2024));
    Open();
    Period(3, 2024, 4, 2024);
    Include(true, true);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        (void)m_pDlg->GetDBFile("MONTHYEAR");
        EXPECT_EQ(m_pDlg->GetMonths().GetSize(), 2);
        EXPECT_EQ(Count(4, 2024, "100", 15), 1);
        EXPECT_EQ(Count(4, 2024, "000", 3), 1);
        EXPECT_EQ(Count(3, 2024, "100"), 0);
    }
}

TEST_F(CMonthCountTest, TheShortBuildCountsEveryType)
{
    Loan("T2", "D7", Day(15, 4, 2024));
    Loan("T2", "F1", Day(16, 4, 2024));
    Loan("T2", "E1", Day(17, 4, 2024));
    Loan("T2", "I1", Day(18, 4, 2024));
    Loan("T2", "N1", Day(19, 4, 2024));
    Open(IDD_MONTHSTAT_SHORT);
    EXPECT_EQ(m_pDlg->GetDlgItem(IDC_250_STUDENT), nullptr);
    Period(4, 2024, 4, 2024);
    Include(true, false);
    (void)m_pDlg->GetDBFile("MONTHYEAR");
    EXPECT_EQ(Count(4, 2024, "100"), 4) << "every type but none";
    EXPECT_EQ(Count(4, 2024, "100", 19), 0);
    EXPECT_EQ(m_pDlg->Retrieve("INCLUDING"), CText("Including Students, Staff, External, Institutions"));
}

// A borrower with many loans is read once a build: a kind changed between
// two builds counts in the second; where a sex restriction reads each
// record's own sex, two loans of one borrower are tested apart.
TEST_F(CMonthCountTest, ABorrowerIsReadOnceABuildAndEachRecordWhereItsOwnFieldsDecide)
{
    Loan("T2", "F1", Day(4, 4, 2024));
    Loan("T2", "F1", Day(5, 4, 2024));
    Loan("T2", "D7", Day(6, 4, 2024));
    Open();
    Period(4, 2024, 4, 2024);
    Include(true, false);
    Click(IDC_250_STAFF);  // staff unchecked
    (void)m_pDlg->GetDBFile("MONTHYEAR");
    EXPECT_EQ(Count(4, 2024, "100"), 1) << "the student's loan";
    {
        CBorrBarcode borrowers;
        ASSERT_TRUE(CLibraryBuilder::ChangeRecord(borrowers, "F1", {{"INTEXT", "D"}}));
    }
    (void)m_pDlg->GetDBFile("MONTHYEAR");
    EXPECT_EQ(Count(4, 2024, "100"), 3) << "F1 is a student now";

    // D10 is male on file; a record's own sex goes first.
    Loan("T2", "D10", Day(10, 4, 2024), "F");
    Loan("T2", "D10", Day(11, 4, 2024));
    Click(IDC_250_SEX_SELECT);
    List(IDC_250_SEX).SetCurSel(0);  // Female
    (void)m_pDlg->GetDBFile("MONTHYEAR");
    std::vector<int> vecDays;
    for (int nDay = 1; nDay <= 31; ++nDay)
        if (Count(4, 2024, "100", nDay) > 0)
            vecDays.push_back(nDay);
    EXPECT_EQ(vecDays, (std::vector<int>{6, 10})) << "D7 on file, D10 by its record's own sex";
}

// The history is read in parts by record number: every record in the
// period counts once, by its kind, whichever part read it; records lent or
// renewed outside the period, deleted records, and borrowers who do not
// count are passed over; a record's own sex decides under a restriction.
TEST_F(CMonthCountTest, AHistoryReadInPartsCountsEveryRecordOnce)
{
    struct SCopy
    {
        const char* pszBarcode;
        const char* pszClass;
    };
    const SCopy aCopies[] = {{"T2", "100"}, {"E3", "800"}, {"T6", "900"}, {"C7", "000"}};
    const char* const apszBorrowers[] = {"D7", "F1", "E1", "N1", "D10"};
    constexpr int kRecords = 700;
    // (sex test on) -> month*100+day -> class -> count
    std::map<bool, std::map<int, std::map<std::string, int>>> mapWant;
    std::vector<long> vecDeleted;
    {
        CLLoanhis history;
        for (int i = 0; i < kRecords; ++i)
        {
            const SCopy& copy = aCopies[i % 4];
            const char* pszBorrower = apszBorrowers[i % 5];
            const bool bReturned = i % 3 != 0;
            const int nDay = 1 + i % 28;
            const int nMonth = 2 + (i / 3) % 4;  // February to May: the period is March and April
            const char* pszSex = i % 7 == 0 ? "M" : "";
            const CText strDate = Day(nDay, nMonth, 2024);
            const CText strOther = Day(1 + (i + 5) % 28, 2 + (i / 5) % 4, 2024);
            const long nRecNo = CTestLibrary::AddRecord(
                history,
                {{"BARCODE", copy.pszBarcode}, {"BORRCODE", pszBorrower}, {"SEX", pszSex},
                 {"SENT", bReturned ? strDate : strOther}, {"ACTUAL", bReturned ? strOther : CText()},
                 {"RENEWDATE", bReturned ? CText() : strDate}, {"DUEDATE", strOther}},
                {});
            if (i % 11 == 5)
            {
                vecDeleted.push_back(nRecNo);
                continue;
            }
            if (nMonth < 3 || nMonth > 4 || std::string(pszBorrower) == "N1")
                continue;
            ++mapWant[false][nMonth * 100 + nDay][copy.pszClass];
            // Female chosen: D7 and E1 on file, unless the record says male.
            const bool bFemale = *pszSex ? false : std::string(pszBorrower) == "D7" || std::string(pszBorrower) == "E1";
            if (bFemale)
                ++mapWant[true][nMonth * 100 + nDay][copy.pszClass];
        }
        ASSERT_TRUE(history.Use(1, 1));
        for (const long nRecNo : vecDeleted)
        {
            ASSERT_TRUE(history.GoTo(nRecNo));
            CRecordLock lock(history);
            history.Delete();
        }
    }
    Open();
    Period(3, 2024, 4, 2024);
    Include(true, true);
    for (const bool bSexTest : {false, true})
    {
        SCOPED_TRACE(bSexTest ? "female only" : "everyone");
        if (bSexTest)
        {
            Click(IDC_250_SEX_SELECT);
            List(IDC_250_SEX).SetCurSel(0);  // Female
        }
        (void)m_pDlg->GetDBFile("MONTHYEAR");
        std::map<int, std::map<std::string, int>> mapGot;
        for (const int nMonth : {3, 4})
            for (int nDay = 1; nDay <= 31; ++nDay)
                for (const SCopy& copy : aCopies)
                    if (const int n = Count(nMonth, 2024, copy.pszClass, nDay); n > 0)
                        mapGot[nMonth * 100 + nDay][copy.pszClass] = n;
        EXPECT_EQ(mapGot, mapWant[bSexTest]);
    }
    // A history view of a class of its own is walked, and counts the same.
    long nRead = 0;
    m_pDlg->AddView("LLOANHIS", new CCountedHistory(&nRead));
    ASSERT_TRUE(m_pDlg->OpenViews());
    (void)m_pDlg->GetDBFile("MONTHYEAR");
    std::map<int, std::map<std::string, int>> mapWalked;
    for (const int nMonth : {3, 4})
        for (int nDay = 1; nDay <= 31; ++nDay)
            for (const SCopy& copy : aCopies)
                if (const int n = Count(nMonth, 2024, copy.pszClass, nDay); n > 0)
                    mapWalked[nMonth * 100 + nDay][copy.pszClass] = n;
    EXPECT_EQ(mapWalked, mapWant[true]);
    EXPECT_GT(nRead, 0);
}

// The loans are counted while the history is being read in parts: an error
// of the loan table ends the build with it, the parts stopped, and the next
// build counts afresh.
TEST_F(CMonthCountTest, AnErrorCountingTheLoansWhileTheHistoryIsReadEndsTheBuild)
{
    Loan("T2", "D7", Day(10, 3, 2024));
    for (int i = 0; i < 300; ++i)
        History("T2", "D7", Day(1 + i % 28, 3, 2024), Day(1, 4, 2024), "");
    Open();
    Period(3, 2024, 3, 2024);
    Include(true, false);
    long nLoansRead = 0;
    m_pDlg->AddView("LLOAN", new CInterruptedLoans(m_pDlg.get(), &nLoansRead, true));
    ASSERT_TRUE(m_pDlg->OpenViews());
    EXPECT_THROW((void)m_pDlg->GetDBFile("MONTHYEAR"), CQorException);
    EXPECT_EQ(nLoansRead, 1);
    m_pDlg->AddView("LLOAN", new CLLoan);
    ASSERT_TRUE(m_pDlg->OpenViews());
    (void)m_pDlg->GetDBFile("MONTHYEAR");
    EXPECT_EQ(Count(3, 2024, "100"), 301);
}
