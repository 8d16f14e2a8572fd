// The loan statistics by gender dialog: Print's rule, the CRITERIA,
// GENDER_DESC and SCHYEAR_ texts, the reset after a run, a table that
// cannot be made, and the template on the screen.
#include "GenderStatFixture.h"

#include "testing/ScreenCheck.h"

#include <QWidget>

#include <fstream>
#include <functional>

using namespace kel174test;

namespace
{

class CGenderDlgTest : public CGenderStatFixture
{
protected:
    bool PrintOn() { return Enabled(IDC_174_PRINT); }
};

} // namespace

// All rows share one dialog, so each starts from PostReport's cleared state, and a row can only
// enable Print through its own choices.
TEST_F(CGenderDlgTest, PrintNeedsAFormatARangeAndLoansOrRenewals)
{
    struct SCase
    {
        const char* pszName;
        const char* pszFrom;
        const char* pszTo;
        bool bLoans;
        bool bRenewals;
        bool bFormat;
        bool bPrint;
    };
    // Dates are day/month/year. A one-day range is accepted, while 2 March to 1 March runs
    // backwards and is refused.
    const SCase aCases[] = {
        {"loans", "01/03/2024", "31/03/2024", true, false, true, true},
        {"renewals", "01/03/2024", "31/03/2024", false, true, true, true},
        {"To equal to From", "01/03/2024", "01/03/2024", true, true, true, true},
        {"To before From", "02/03/2024", "01/03/2024", true, false, true, false},
        {"no To", "01/03/2024", "", true, false, true, false},
        {"no From", "", "01/03/2024", true, false, true, false},
        {"neither box", "01/03/2024", "31/03/2024", false, false, true, false},
        {"no format", "01/03/2024", "31/03/2024", true, false, false, false},
    };
    Open();
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        m_pDlg->PostReport();
        // The "no format" row skips this and relies on PostReport having left the list without a
        // selection.
        if (c.bFormat)
            Formats().ChooseLayout("01");
        Choose(c.pszFrom, c.pszTo, c.bLoans, c.bRenewals);
        EXPECT_EQ(PrintOn(), c.bPrint);
    }
}

TEST_F(CGenderDlgTest, CriteriaGenderAndYearTexts)
{
    // The only loan belongs to a male borrower, yet the walk below expects F before M: the genders
    // listed do not depend on the loans found.
    Loan("C100", "M7", Day(10, 3, 2024));
    Open();
    struct SCase
    {
        bool bLoans;
        bool bRenewals;
        const char* pszCriteria;
    };
    // Only the first element names its type. The nested braces after it take no part in type
    // deduction, so without SCase here the list would not compile.
    for (const SCase& c :
         {SCase{true, false, "Including loans\nFrom: 01/03/2024\nTo: 31/03/2024"},
          {false, true, "Including renewals\nFrom: 01/03/2024\nTo: 31/03/2024"},
          {true, true, "Including loans and Including renewals\nFrom: 01/03/2024\nTo: 31/03/2024"}})
    {
        Choose("01/03/2024", "31/03/2024", c.bLoans, c.bRenewals);
        EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText(c.pszCriteria));
    }
    EXPECT_EQ(m_pDlg->Retrieve("criteria"), CText()) << "names are exact";
    // The genders as the layout meets them: F, then M.
    CDBViewOuter* pGenders = m_pDlg->GetDBFile("GENDER");
    ASSERT_TRUE(pGenders->GoTop());
    // The text follows the record on which the GENDER view stands, so moving that view is what
    // changes the answer.
    EXPECT_EQ(m_pDlg->Retrieve("GENDER_DESC"), CText("Female"));
    ASSERT_TRUE(pGenders->Skip(1));
    EXPECT_EQ(m_pDlg->Retrieve("GENDER_DESC"), CText("Male"));
    // The fixture also has borrowers with sex "" and "X"; the walk ending here shows that they get
    // no gender of their own.
    EXPECT_FALSE(pGenders->Skip(1));
    // Year headings: "  ", " 7", "10", "K ".
    for (auto [pszName, pszWant] : {std::pair{"SCHYEAR_0", ""}, {"SCHYEAR_1", "  "}, {"SCHYEAR_2", " 7"},
                                    {"SCHYEAR_4", "K "}, {"SCHYEAR_5", ""}, {"SCHYEAR_", ""}, {"SCHYEAR_X", ""}})
        EXPECT_EQ(m_pDlg->Retrieve(pszName), CText(pszWant)) << pszName;
    EXPECT_EQ(m_pDlg->Retrieve("PREFIX"), CText("GSTATR")) << "other names are the base's";
}

TEST_F(CGenderDlgTest, AnEmptyToTakesFromAndARunEndsBackAtTheStart)
{
    Open();
    Formats().ChooseLayout("01");
    // The last check looks for this index again, after PostReport has cleared the other choices.
    List(IDC_174_CLASSES).SetCurSel(1);
    Choose("01/03/2024", "", true, true);
    // Print stays disabled without a To date, as the first test expects, so PreReport is called
    // directly. It must succeed and write From into the empty box.
    EXPECT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_174_TO), CText("01/03/2024"));
    // Both record sets are asked for to give the run some state, and the years are checked to be
    // there first. Otherwise their absence after PostReport would prove nothing.
    ASSERT_NE(m_pDlg->GetDBFile("GENDER"), nullptr);
    (void)m_pDlg->GetDBFile("CLASSIFICATION");
    ASSERT_GT(m_pDlg->GetYears().GetSize(), 0);
    m_pDlg->PostReport();
    EXPECT_EQ(Formats().GetCurSel(), -1);
    EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_174_FROM), CText());
    EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_174_TO), CText());
    EXPECT_FALSE(Checked(IDC_174_LOANS));
    EXPECT_FALSE(Checked(IDC_174_RENEWALS));
    EXPECT_FALSE(PrintOn());
    EXPECT_EQ(m_pDlg->GetYears().GetSize(), 0);
    EXPECT_EQ(m_pDlg->GetReadingView()->GetUnique(), 0);
    EXPECT_EQ(m_pDlg->GetWritingView()->Key("F", "100"), CText("F100")) << "no gender kept";
    EXPECT_EQ(List(IDC_174_CLASSES).GetCurSel(), 1) << "the classification choice stays";
}

TEST_F(CGenderDlgTest, ATableThatCannotBeMadeEndsTheDialogWithItsText)
{
    CGenderStatTemp probe;
    // A directory that bears the table's file name blocks the file from being created. The file
    // inside it keeps a plain delete from clearing the way.
    const std::filesystem::path dir = std::filesystem::path(probe.GetPath().str()) / "LTEMPSTA.D";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "keep") << "x";
    m_user.ExpectMessageBox("Unable to create statistics temporary file", IDOK, "File open",
                            MB_OK | MB_ICONEXCLAMATION);
    m_user.AnswerModal(IDD_GENDERSTAT, IDOK);
    {
        // DoModal must return 3 and not the scripted IDOK, which shows that the dialog ended by
        // itself. The inner block destroys it before the messages are counted and the directory is
        // removed.
        CGenderStatDlg dlg(nullptr, &m_permission);
        EXPECT_EQ(dlg.DoModal(), 3);
    }
    EXPECT_EQ(m_user.MessageBoxes().size(), 1u) << "one message, the engine's text never";
    std::filesystem::remove_all(dir);
}

TEST_F(CGenderDlgTest, TheDialogOpensSoundOnTheScreen)
{
    Open();
    auto* pWindow = static_cast<QWidget*>(m_pDlg->GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "loan-statistics-by-gender").empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    // Each fault becomes a failure of its own, so one run reports them all.
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
}
