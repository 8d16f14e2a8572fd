// The loan statistics by classification dialog over the fixture library:
// the counts per letter for each set of restrictions and the "CRITERIA"
// text; the figures the layouts read by name; a letter with loans and no
// copies; the dialog after a run; the template on the screen.
#include "LoanStatClassFixture.h"

#include "QORDB32/Text.h"
#include "testing/ScreenCheck.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LLoan.h"

#include <QWidget>

#include <map>
#include <string>

using namespace kel641test;

namespace
{

class CLoanStatClassDlgTest : public CLoanStatClassFixture
{
protected:
    void SetUp() override { Open(); }

    void Fill(const std::map<int, const char*>& mapFields)
    {
        for (auto [nID, pszText] : mapFields)
            Set(nID, pszText);
    }
};

struct SCase
{
    const char* pszWhy;
    std::map<int, const char*> mapFields;
    const char* pszFigures;   // loans/returns by letter
    const char* pszCriteria;
};

const SCase s_aCases[] = {
    {"no restriction: every loan and every history record twice; a lower-case class counts as its capital; "
     "digits, L, M, W, Y and no class count nowhere",
     {}, "A3 B2 Z2/A1 B1 Z1", ""},
    {"March: a history record lent in February and back in March is a return only, one lent in March and back "
     "in April a loan only; an undated loan never matches",
     {{IDC_RANGE_DATE_FROM, "01/03/2024"}, {IDC_RANGE_DATE_TO, "31/03/2024"}}, "A3 Z1/A1 B1",
     "Date: 01/03/2024 to 31/03/2024"},
    {"a date from-bound alone", {{IDC_RANGE_DATE_FROM, "01/04/2024"}}, "/Z1", "Date: 01/04/2024 "},
    {"roll class to-bound 5B admits 5B RED; 5b red is compared as stored and refused; no roll class is refused",
     {{IDC_RANGE_ROLL_TO, "5B"}}, "A2 B2/A1 B1", "Roll class: to 5B"},
    {"roll class from-bound 5B: 5b red lies above it as stored, 5A RED below",
     {{IDC_RANGE_ROLL_FROM, "5B"}}, "A2 B1 Z1/A1 Z1", "Roll class: 5B "},
    {"barcodes compare whole: P10 is above P1", {{IDC_RANGE_BARCODE_TO, "P1"}}, "A1/", "Borrower Barcode: to P1"},
    {"only a To name", {{IDC_RANGE_NAME_TO, "B"}}, "A2 Z1/Z1", "Borrower Name: to B"},
    {"name bounds are prefixes", {{IDC_RANGE_NAME_FROM, "CA"}, {IDC_RANGE_NAME_TO, "CA"}}, "A1 B1/A1",
     "Borrower Name: CA to CA"},
    {"groups on lines of their own, in their order",
     {{IDC_RANGE_NAME_FROM, "A"}, {IDC_RANGE_BARCODE_FROM, "P1"}, {IDC_RANGE_DATE_TO, "31/03/2024"},
      {IDC_RANGE_ROLL_FROM, "5A"}},
     "A3 B2 Z1/A1 B1", "Roll class: 5A \r\nDate: to 31/03/2024\r\nBorrower Barcode: P1 \r\nBorrower Name: A "},
    {"a from-bound above the to-bound selects nothing", {{IDC_RANGE_ROLL_FROM, "6"}, {IDC_RANGE_ROLL_TO, "5"}}, "/",
     "Roll class: 6 to 5"},
};

// The copies view of a library that has no copies.
class CNoCopies : public CCopyBarcode
{
public:
    int PassFilter() override { return 0; }
};

} // namespace

TEST_F(CLoanStatClassDlgTest, RestrictionsSelectTheLoansAndDescribeThemselves)
{
    for (const SCase& c : s_aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        Fill(c.mapFields);
        EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText(c.pszCriteria));
        ASSERT_TRUE(m_pDlg->PreReport());
        EXPECT_EQ(Figures(), c.pszFigures);
        EXPECT_EQ(Counts(m_pDlg->GetCopies()), "A2 B1 Z1");
        EXPECT_TRUE(m_pDlg->IsWaitCursor());
        m_pDlg->PostReport();
        EXPECT_FALSE(m_pDlg->IsWaitCursor());
        EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText());
        EXPECT_EQ(Formats().GetCurSel(), -1);
    }
}

TEST_F(CLoanStatClassDlgTest, TheFiguresTheLayoutsReadByName)
{
    ASSERT_TRUE(m_pDlg->PreReport());
    m_pDlg->PostReport();
    // A: 3 loans, 2 copies; B: 2 loans, 1 copy; Z: 2 loans, 1 copy. The
    // rate total is the sum of the letters' rates, not 7 loans over 4 copies.
    const std::map<const char*, const char*> mapNames = {
        {"LTOTALA", "3"},  {"LTOTALB", "2"},   {"LTOTALL", "0"},   {"LTOTAL", "0"},     {"LTOTALa", "0"},
        {"RTOTALZ", "1"},  {"RTOTALC", "0"},   {"LRATEA", "1.5"},  {"LRATEB", "2"},     {"LRATEC", "0"},
        {"LRATEM", "0"},   {"LRATE", "0"},     {"LOANTOTAL", "7"}, {"RETURNTOTAL", "3"}, {"RATETOTAL", "5.5"},
        {"DESC", ""},      {"DESC   ", ""},   {"DESCB", "B  Code B"}, {"DESC Q ", "Q  Code Q"},
        {"PREFIX", "LSTCLR"}, {"LOANTOTALS", ""},
    };
    for (auto [pszName, pszWant] : mapNames)
        EXPECT_EQ(m_pDlg->Retrieve(pszName), CText(pszWant)) << pszName;
    // "Code " and the letter go through the system's translation.
    CText::SetXLatTable("Coe", "Klx");
    EXPECT_EQ(m_pDlg->Retrieve("DESCB"), CText("B  Kldx B"));
    CText::SetXLatTable("", "");
}

// A copy's class and a borrower's roll class and name are read once a run:
// each of many loans still counts under its own copy's letter and passes
// or fails by its own borrower.
TEST_F(CLoanStatClassDlgTest, ManyLoansOfOneBorrowerAndOfCopiesOfOneClassCountEach)
{
    // P1 (5A RED) back from A1 and A2 (both class A) twelve times each in
    // March; P3 (5B RED) once from A2 and once from B1.
    for (int i = 1; i <= 12; ++i)
        for (const char* pszCopy : {"A1", "A2"})
            History(pszCopy, "P1", Day(i, 3, 2024), Day(i + 10, 3, 2024));
    History("A2", "P3", Day(2, 3, 2024), Day(20, 3, 2024));
    History("B1", "P3", Day(3, 3, 2024), Day(21, 3, 2024));
    const struct
    {
        const char* pszWhy;
        std::map<int, const char*> mapFields;
        const char* pszFigures;
    } aCases[] = {
        {"every loan", {}, "A28 B3 Z2/A26 B2 Z1"},
        {"P1's roll class only", {{IDC_RANGE_ROLL_FROM, "5A"}, {IDC_RANGE_ROLL_TO, "5A"}}, "A25 B1/A24 B1"},
        {"P3 by name only", {{IDC_RANGE_NAME_FROM, "CARTER"}, {IDC_RANGE_NAME_TO, "CARTER"}}, "A2 B2/A2 B1"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        Fill(c.mapFields);
        ASSERT_TRUE(m_pDlg->PreReport());
        EXPECT_EQ(Figures(), c.pszFigures);
        EXPECT_EQ(Counts(m_pDlg->GetCopies()), "A2 B1 Z1");
        m_pDlg->PostReport();
    }
}

// The current loans of a library where another desk takes copy pszCopy out
// of the catalogue once the count has read the copies.
class CLoansAfterACopyGoes : public CLLoan
{
public:
    explicit CLoansAfterACopyGoes(const char* pszCopy) : m_strCopy(pszCopy) {}
    int GoTop() override
    {
        CCopyBarcode copies;
        if (copies.Use(1, 1) && copies.Seek(copies.Key(m_strCopy.c_str())))
            copies.Delete();
        return CLLoan::GoTop();
    }

private:
    std::string m_strCopy;
};

// Titles and copies are each read in one walk a run: two copies of one
// title both count under its letter, a copy of a title that is gone counts
// nowhere, a loan of a copy the catalogue never had counts nowhere, and a
// copy counted among the copies counts its loans though another desk
// takes it out during the run. Records sharing one date and one borrower
// are each counted.
TEST_F(CLoanStatClassDlgTest, TitlesAndCopiesReadOnceARunCountEachCopyByItsOwnTitle)
{
    m_library.AddTitle("T00100", "Title B2", {{"CLASSN", "B3"}});
    m_library.AddCopy("B2", "T00100");
    m_library.AddCopy("B3", "T00100");
    m_library.AddCopy("N1", "T00999");
    for (const char* pszCopy : {"B2", "B3", "N1", "GONE"})
        for (int i = 0; i < 2; ++i)
            History(pszCopy, "P1", Day(4, 3, 2024), Day(6, 3, 2024));
    m_pDlg->AddView("LLOAN", new CLoansAfterACopyGoes("A1"));
    ASSERT_TRUE(m_pDlg->OpenViews());
    Fill({{IDC_RANGE_DATE_FROM, "01/03/2024"}, {IDC_RANGE_DATE_TO, "31/03/2024"}});
    ASSERT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(Counts(m_pDlg->GetCopies()), "A2 B3 Z1");
    EXPECT_EQ(Figures(), "A3 B4 Z1/A1 B5");
    m_pDlg->PostReport();
}

TEST_F(CLoanStatClassDlgTest, ALetterWithLoansAndNoCopiesRatesItsLoans)
{
    m_pDlg->AddView("COPYBARCODE", new CNoCopies);
    ASSERT_TRUE(m_pDlg->OpenViews());
    ASSERT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(Counts(m_pDlg->GetCopies()), "");
    EXPECT_EQ(m_pDlg->Retrieve("LRATEA"), CText("3"));
    EXPECT_EQ(m_pDlg->Retrieve("RATETOTAL"), m_pDlg->Retrieve("LOANTOTAL"));
    m_pDlg->PostReport();
}

TEST_F(CLoanStatClassDlgTest, ClearEmptiesTheRangesAndKeepsTheFormat)
{
    EXPECT_TRUE(m_pDlg->GetDlgItem(IDC_641_PRINT)->IsWindowEnabled()) << "the first format at opening";
    Formats().SetCurSel(-1);
    m_pDlg->UpdateControls();
    EXPECT_FALSE(m_pDlg->GetDlgItem(IDC_641_PRINT)->IsWindowEnabled());
    ASSERT_TRUE(Formats().ChooseLayout("01"));
    EXPECT_TRUE(m_pDlg->GetDlgItem(IDC_641_PRINT)->IsWindowEnabled());
    Fill({{IDC_RANGE_ROLL_FROM, "5A"}, {IDC_RANGE_DATE_TO, "31/03/2024"}, {IDC_RANGE_NAME_TO, "B"}});
    GetDlgItemAs<CButton>(m_pDlg.get(), IDC_RANGE_CLEAR)->Click();
    EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText());
    EXPECT_EQ(Formats().GetCurSel(), 0);
    m_pDlg->EnableWindow(0);
    EXPECT_FALSE(m_pDlg->GetDlgItem(IDC_RANGE_NAME_TO_LABEL)->IsWindowEnabled());
    EXPECT_FALSE(m_pDlg->GetDlgItem(IDC_641_FORMAT)->IsWindowEnabled());
    EXPECT_TRUE(m_pDlg->GetDlgItem(IDC_RANGE_CLEAR)->IsWindowEnabled());
    m_pDlg->EnableWindow(1);
    EXPECT_TRUE(m_pDlg->GetDlgItem(IDC_RANGE_DATE_FROM)->IsWindowEnabled());
}

TEST_F(CLoanStatClassDlgTest, TheDialogOpensSoundOnTheScreen)
{
    auto* pWindow = static_cast<QWidget*>(m_pDlg->GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "loan-statistics-by-classification").empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
}
