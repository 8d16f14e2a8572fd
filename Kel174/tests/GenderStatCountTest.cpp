// The statistics table of the loan statistics by gender and the count that
// fills it: the rows of the classification groups in both modes, the
// scholastic-year columns, which records count, borrowers without a
// gender, the fields a layout reads, and a second count in one run.
#include "GenderStatFixture.h"

#include "QORDB32/DBTransaction.h"

#include <string>
#include <vector>

using namespace kel174test;

namespace
{

class CGenderCountTest : public CGenderStatFixture
{
protected:
    static std::map<std::string, std::string> Zeros(std::initializer_list<const char*> groups, const char* pszCounts)
    {
        std::map<std::string, std::string> map;
        for (const char* pszSex : {"F", "M"})
            for (const char* pszGroup : groups)
                map[std::string(pszSex) + "|" + pszGroup] = pszCounts;
        return map;
    }
};

const std::initializer_list<const char*> kHundreds = {"000", "100", "200", "300", "400",
                                                      "500", "600", "700", "800", "900"};

} // namespace

TEST_F(CGenderCountTest, WithoutLoansTheTableHasTheTwentyRows)
{
    Open();
    Choose("01/03/2024", "31/03/2024", true, true);
    EXPECT_EQ(Table(), Zeros(kHundreds, "0 0 0 0 = 0"));
    // The columns: no year first, then in text order.
    std::vector<std::string> vecYears;
    for (int i = 0; i < m_pDlg->GetYears().GetSize(); ++i)
        vecYears.push_back(m_pDlg->GetYears()[i]->str());
    EXPECT_EQ(vecYears, (std::vector<std::string>{"  ", " 7", "10", "K "}));
}

TEST_F(CGenderCountTest, ClassificationGroupsInBothModes)
{
    for (const char* pszCopy : {"C099", "C100", "C950", "CF", "CE", "C823", "NOSUCH"})
        Loan(pszCopy, "F10", Day(10, 3, 2024));
    Open();
    Choose("01/03/2024", "31/03/2024", true, false);
    auto want = Zeros(kHundreds, "0 0 0 0 = 0");
    for (const char* pszRow : {"F|000", "F|100", "F|900", "F|800"})
        want[pszRow] = "0 0 1 0 = 1";
    for (const char* pszRow : {"F|F  ", "M|F  ", "F|   ", "M|   "})
        want[pszRow] = "0 0 0 0 = 0";
    want["F|F  "] = "0 0 1 0 = 1";
    want["F|   "] = "0 0 2 0 = 2";  // no class, and a copy not on file
    EXPECT_EQ(Table(), want);

    // Numeric: the empty and non-numeric classes count nowhere and make no
    // rows.
    m_pDlg->PostReport();
    List(IDC_174_CLASSES).SetCurSel(1);
    Choose("01/03/2024", "31/03/2024", true, false);
    auto wantNumeric = Zeros(kHundreds, "0 0 0 0 = 0");
    for (const char* pszRow : {"F|000", "F|100", "F|900", "F|800"})
        wantNumeric[pszRow] = "0 0 1 0 = 1";
    EXPECT_EQ(Table(), wantNumeric);
}

TEST_F(CGenderCountTest, YearColumnsAndBorrowersWithoutAGender)
{
    for (const char* pszBorrower : {"F7", "M7", "F10", "MK", "F0", "N7", "X7", "NOBODY"})
        Loan("C100", pszBorrower, Day(10, 3, 2024));
    Loan("CF", "N7", Day(10, 3, 2024));  // not counted, but its rows are made
    Open();
    Choose("01/03/2024", "31/03/2024", true, false);
    auto want = Zeros(kHundreds, "0 0 0 0 = 0");
    want["F|100"] = "1 1 1 0 = 3";
    want["M|100"] = "0 1 0 1 = 2";
    want["F|F  "] = "0 0 0 0 = 0";
    want["M|F  "] = "0 0 0 0 = 0";
    EXPECT_EQ(Table(), want);
    EXPECT_EQ(m_pDlg->Retrieve("SCHYEAR_1"), CText("  "));
    EXPECT_EQ(m_pDlg->Retrieve("SCHYEAR_4"), CText("K "));
}

TEST_F(CGenderCountTest, OnlyTheFirstEighteenYearsAreCounted)
{
    // The fixture's years 7, 10 and K, the years A to V and none: 25 keys,
    // the columns end at O.
    for (char c = 'A'; c <= 'V'; ++c)
    {
        const std::string strYear(1, c);
        m_library.AddBorrower(("Y" + strYear).c_str(), {{"SEX", "F"}, {"SCHYEAR_CODE", strYear.c_str()}});
    }
    Loan("C100", "YO", Day(10, 3, 2024));  // column 18
    Loan("C100", "YP", Day(10, 3, 2024));  // column 19: not counted
    Loan("CF", "YV", Day(10, 3, 2024));    // column 25: not counted, its rows made
    Open();
    Choose("01/03/2024", "31/03/2024", true, false);
    const auto table = Table();
    EXPECT_EQ(m_pDlg->GetYears().GetSize(), 25);
    EXPECT_EQ(table.at("F|100"), "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 = 1");
    EXPECT_EQ(table.at("F|F  "), "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 = 0");
    EXPECT_EQ(m_pDlg->Retrieve("SCHYEAR_18"), CText("O "));
    EXPECT_EQ(m_pDlg->Retrieve("SCHYEAR_19"), CText("P "));
}

TEST_F(CGenderCountTest, WhichLoanAndHistoryRecordsCount)
{
    Loan("C100", "F7", Day(10, 3, 2024));                                      // a loan
    Loan("C100", "F7", Day(10, 4, 2024));                                      // after the range
    History("C100", "F7", Day(5, 3, 2024), Day(20, 3, 2024), "");              // returned, lent in range
    History("C100", "F7", Day(20, 2, 2024), Day(1, 3, 2024), Day(7, 3, 2024)); // returned, lent before
    History("C100", "F7", Day(1, 2, 2024), "", Day(12, 3, 2024));              // a renewal in range
    History("C100", "F7", Day(1, 3, 2024), "", Day(1, 4, 2024));               // renewed after
    struct SCase
    {
        bool bLoans;
        bool bRenewals;
        const char* pszRow;
    };
    Open();
    for (const SCase& c : {SCase{true, false, "0 2 0 0 = 2"}, {false, true, "0 1 0 0 = 1"}, {true, true, "0 3 0 0 = 3"}})
    {
        SCOPED_TRACE(std::to_string(c.bLoans) + std::to_string(c.bRenewals));
        Choose("01/03/2024", "31/03/2024", c.bLoans, c.bRenewals);
        EXPECT_EQ(Table().at("F|100"), c.pszRow);
    }
}

TEST_F(CGenderCountTest, TheFieldsALayoutReads)
{
    Loan("C100", "F10", Day(10, 3, 2024));
    Loan("C100", "F10", Day(11, 3, 2024));
    Loan("C100", "F0", Day(11, 3, 2024));
    Open();
    Choose("01/03/2024", "31/03/2024", true, false);
    ASSERT_TRUE(m_pDlg->GetDBFile("GENDER")->GoTop());
    CDBViewOuter* pRows = m_pDlg->GetDBFile("CLASSIFICATION");
    ASSERT_TRUE(pRows->Seek(pRows->Key("100")));
    EXPECT_EQ(pRows->GetString("SEX"), CText("F"));
    EXPECT_EQ(pRows->GetLong("COUNT3"), 2);
    EXPECT_EQ(pRows->GetLong("TOTAL_COUNT"), 3);
    EXPECT_EQ(pRows->GetString("TEXT_COUNT3"), CText("2"));
    EXPECT_EQ(pRows->GetString("TEXT_COUNT4"), CText("0"));
    EXPECT_EQ(pRows->GetString("TEXT_COUNT5"), CText()) << "past the four year columns";
    EXPECT_EQ(pRows->GetString("TEXT_TOTAL_COUNT"), CText("3"));
    // A view made by NewView has no columns: its TEXT_ fields are empty.
    std::unique_ptr<CDBViewOuter> pCopy(pRows->NewView());
    ASSERT_TRUE(pCopy->Use(0, 1));
    pCopy->SetOrderTo(1);
    ASSERT_TRUE(pCopy->Seek("F100"));
    EXPECT_EQ(pCopy->GetLong("COUNT3"), 2);
    EXPECT_EQ(pCopy->GetString("TEXT_COUNT1"), CText());
    EXPECT_EQ(pCopy->GetString("TEXT_TOTAL_COUNT"), CText("3"));
}

TEST_F(CGenderCountTest, TwoGenderRequestsInOneRunCountTheSame)
{
    Loan("C100", "F10", Day(10, 3, 2024));
    History("C950", "M7", Day(1, 2, 2024), "", Day(12, 3, 2024));
    Open();
    Choose("01/03/2024", "31/03/2024", true, true);
    const auto first = Table();  // leaves the writing view kept to "M"
    EXPECT_EQ(first.at("F|100"), "0 0 1 0 = 1");
    EXPECT_EQ(first.at("M|900"), "0 1 0 0 = 1");
    EXPECT_EQ(Table(), first);
}

// A count that meets more copies than it seeks one by one reads the rest of
// their classes in one walk of the copies, and every borrower's gender and
// year from the walk that finds the years: each loan still counts under its
// own copy's group and its own borrower's gender and year, a copy not on
// file under no class and a borrower not on file nowhere, as when each was
// sought. In both modes, so that the walk's groups follow the mode.
TEST_F(CGenderCountTest, ACountMeetingManyCopiesCountsEachUnderItsOwnGroup)
{
    constexpr int kCopies = 2100;
    {
        CDBTransaction transaction("many copies");
        for (int i = 0; i < kCopies; ++i)
        {
            const std::string strCopy = "M" + std::to_string(i);
            m_library.AddCopy(strCopy.c_str(), "B1", {{"DEWCLASS", i % 3 == 0 ? "310" : i % 3 == 1 ? "720" : "F ABC"}});
            History(strCopy.c_str(), i % 2 == 0 ? "F7" : "M7", Day(1 + i % 28, 3, 2024), Day(1 + i % 28, 4, 2024), "");
        }
        History("NOSUCH", "F10", Day(2, 3, 2024), Day(3, 4, 2024), "");
        History("M5", "NOBODY", Day(2, 3, 2024), Day(3, 4, 2024), "");
        History("M6", "MK", Day(9, 3, 2024), Day(10, 4, 2024), "");
        transaction.Commit();
    }
    Open();
    Choose("01/03/2024", "31/03/2024", true, false);
    auto want = Zeros(kHundreds, "0 0 0 0 = 0");
    for (const char* pszRow : {"F|300", "M|700", "F|F  ", "M|F  "})
        want[pszRow] = "0 350 0 0 = 350";
    want["M|300"] = "0 350 0 1 = 351";  // and M6 lent to MK
    want["F|700"] = "0 350 0 0 = 350";
    want["F|   "] = "0 0 1 0 = 1";
    want["M|   "] = "0 0 0 0 = 0";
    EXPECT_EQ(Table(), want);

    // Numeric: the class F ABC and the copy not on file count nowhere.
    m_pDlg->PostReport();
    List(IDC_174_CLASSES).SetCurSel(1);
    Choose("01/03/2024", "31/03/2024", true, false);
    want.erase("F|F  ");
    want.erase("M|F  ");
    want.erase("F|   ");
    want.erase("M|   ");
    EXPECT_EQ(Table(), want);
}
