// The monthly loan statistics dialog: its defaults, Print's rule, the
// CRITERIA and INCLUDING texts, what PreReport fills in and PostReport
// resets, tables that cannot be made, and both templates on the screen.
#include "MonthStatFixture.h"

#include "testing/ScreenCheck.h"

#include <QAbstractButton>
#include <QWidget>

#include <fstream>
#include <functional>
#include <vector>

using namespace kel250test;

namespace
{

// Helpers for driving the dialog in m_pDlg, so a test calls Open() before it uses one of them.
// They work through the controls as a user would, and read lists back as plain strings that the
// tests can compare.
class CMonthStatDlgTest : public CMonthStatFixture
{
protected:
    // A choice Print accepts: a format, May 2024, Loans, both restrictions All.
    void ChooseTheMinimum()
    {
        Period(5, 2024, 5, 2024);
        // Loans is a check box, so a click toggles it. Tests that click Loans again after this
        // method therefore take the choice away, which is how the cases without Loans are built.
        Click(IDC_250_LOANS);
        Click(IDC_250_YEAR_ALL);
        Click(IDC_250_SEX_ALL);
        Formats().ChooseLayout("01");
    }
    bool PrintOn() { return Enabled(IDC_250_PRINT); }
    std::vector<std::string> Entries(int nID)
    {
        // Entries are collected in list order, so front() and back() give the first and last line;
        // an empty list gives an empty vector.
        std::vector<std::string> vec;
        for (int i = 0; i < List(nID).GetCount(); ++i)
        {
            CText str;
            List(nID).GetLBText(i, str);
            vec.push_back(str.str());
        }
        return vec;
    }
    CText Chosen(int nID)
    {
        CText str;
        // GetCurSel gives -1 when nothing is chosen. The text then stays empty instead of being
        // asked for at an invalid index.
        if (const int n = List(nID).GetCurSel(); n >= 0)
            List(nID).GetLBText(n, str);
        return str;
    }
};

} // namespace

TEST_F(CMonthStatDlgTest, OpensWithItsDefaults)
{
    Open();
    // Both ends start at the same month and year, so the default period is the single month May
    // 2024.
    EXPECT_EQ(Chosen(IDC_250_FROM_MONTH), CText("May"));
    EXPECT_EQ(Chosen(IDC_250_TO_MONTH), CText("May"));
    EXPECT_EQ(Chosen(IDC_250_FROM_YEAR), CText("2024"));
    EXPECT_EQ(Chosen(IDC_250_TO_YEAR), CText("2024"));
    const std::vector<std::string> vecYears = Entries(IDC_250_FROM_YEAR);
    // Counting from 1990 to 2024 with both ends included gives 2024 - 1990 + 1 = 35 years. The
    // size is an ASSERT because front() on an empty vector would be undefined.
    ASSERT_EQ(vecYears.size(), 35u);
    EXPECT_EQ(vecYears.front(), "1990");
    EXPECT_EQ(Entries(IDC_250_FROM_MONTH).front(), "January");
    EXPECT_EQ(Entries(IDC_250_FROM_MONTH).back(), "December");
    EXPECT_EQ(Entries(IDC_250_CLASSES), (std::vector<std::string>{"All classifications", "Numeric classifications"}));
    EXPECT_EQ(Chosen(IDC_250_CLASSES), CText("All classifications"));
    EXPECT_EQ(Entries(IDC_250_SEX), (std::vector<std::string>{"Female", "Male"}));
    // No sex is preselected, which is why choosing Select for the sex is not yet enough for Print.
    EXPECT_EQ(List(IDC_250_SEX).GetCurSel(), -1);
    for (int nID : {IDC_250_STUDENT, IDC_250_STAFF, IDC_250_EXTERNAL, IDC_250_INSTITUTION})
        EXPECT_TRUE(Checked(nID)) << nID;
    // All is chosen for the restrictions; what to count is the user's.
    for (int nID : {IDC_250_YEAR_ALL, IDC_250_SEX_ALL})
        EXPECT_TRUE(Checked(nID)) << nID;
    for (int nID : {IDC_250_YEAR_SELECT, IDC_250_SEX_SELECT, IDC_250_LOANS, IDC_250_RENEWALS})
        EXPECT_FALSE(Checked(nID)) << nID;
    for (int nID : {IDC_250_YEAR_FROM, IDC_250_YEAR_TO, IDC_250_SEX, IDC_250_PRINT})
        EXPECT_FALSE(Enabled(nID)) << nID;
    EXPECT_TRUE(Enabled(IDC_250_YEAR_ALL));
    // The restrictions' buttons open and close their fields.
    Click(IDC_250_YEAR_SELECT);
    EXPECT_TRUE(Enabled(IDC_250_YEAR_FROM));
    // The student box starts ticked, so this click clears it. The year restriction closes as a
    // whole, its All button included, although Select was just chosen.
    Click(IDC_250_STUDENT);
    EXPECT_FALSE(Enabled(IDC_250_YEAR_FROM)) << "the year range is for students";
    EXPECT_FALSE(Enabled(IDC_250_YEAR_ALL));
    // The sex restriction does not depend on the student box: it still opens here, with Students
    // cleared.
    Click(IDC_250_SEX_SELECT);
    EXPECT_TRUE(Enabled(IDC_250_SEX));
    Click(IDC_250_SEX_ALL);
    EXPECT_FALSE(Enabled(IDC_250_SEX));
}

TEST_F(CMonthStatDlgTest, PrintNeedsACompleteChoice)
{
    struct SCase
    {
        const char* pszName;
        // Runs after ChooseTheMinimum on a newly opened dialog, so each row describes only its
        // difference from a choice that Print accepts.
        std::function<void()> fnChange;
        bool bPrint;
    };
    // The period rows mark the limit. March 2004 to February 2005 is 12 + (2 - 3) + 1 = 12 months
    // and passes; ending in March 2005 makes it 13 and turns Print off. An end before the start is
    // refused as well, even within one year.
    const SCase aCases[] = {
        {"the minimum", [] {}, true},
        {"March 2004 to February 2005", [this] { Period(3, 2004, 2, 2005); }, true},
        {"March 2004 to March 2005", [this] { Period(3, 2004, 3, 2005); }, false},
        {"May to April", [this] { Period(5, 2004, 4, 2004); }, false},
        {"no format", [this] { Formats().SetCurSel(-1); m_pDlg->Check(); }, false},
        {"no type",
         [this] {
             // The four type boxes start ticked, so one click on each leaves none.
             for (int nID : {IDC_250_STUDENT, IDC_250_STAFF, IDC_250_EXTERNAL, IDC_250_INSTITUTION})
                 Click(nID);
         },
         false},
        {"staff alone", [this] {
             for (int nID : {IDC_250_STUDENT, IDC_250_EXTERNAL, IDC_250_INSTITUTION})
                 Click(nID);
         },
         true},
        {"year Select without From", [this] { Click(IDC_250_YEAR_SELECT); }, false},
        {"year Select with From",
         [this] {
             // To stays empty here and Print is still on: From alone completes the year
             // restriction, because PreReport fills To from it.
             Click(IDC_250_YEAR_SELECT);
             Set(IDC_250_YEAR_FROM, "7");
         },
         true},
        {"sex Select without an entry", [this] { Click(IDC_250_SEX_SELECT); }, false},
        {"sex Select with an entry",
         [this] {
             Click(IDC_250_SEX_SELECT);
             List(IDC_250_SEX).SetCurSel(1);
             // In Win32 a selection set from code sends no change notification, so Check is called
             // by hand to make Print follow the new entry.
             m_pDlg->Check();
         },
         true},
        {"neither Loans nor Renewals", [this] { Click(IDC_250_LOANS); }, false},
        {"Renewals alone",
         [this] {
             // The second click on Loans clears it, so Renewals alone has to satisfy the rule that
             // something is counted.
             Click(IDC_250_LOANS);
             Click(IDC_250_RENEWALS);
         },
         true},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        Open();
        ChooseTheMinimum();
        c.fnChange();
        EXPECT_EQ(PrintOn(), c.bPrint);
        // The window is closed while its dialog object still exists, and only then is the object
        // released. The next row thus opens with the defaults and inherits no clicks.
        m_pDlg->DestroyWindow();
        m_pDlg.reset();
    }
    // A restriction chosen without its value keeps Print off.
    Open();
    // ChooseTheMinimum is left out on purpose: it would click the All buttons itself, and this
    // part shows that the defaults set by opening are enough.
    Period(5, 2024, 5, 2024);
    Click(IDC_250_LOANS);
    Formats().ChooseLayout("01");
    EXPECT_TRUE(PrintOn()) << "All is chosen for the year and the sex";
    Click(IDC_250_SEX_SELECT);
    EXPECT_FALSE(PrintOn());
    Click(IDC_250_SEX_ALL);
    EXPECT_TRUE(PrintOn());
}

TEST_F(CMonthStatDlgTest, CriteriaAndIncludingTexts)
{
    struct SCase
    {
        const char* pszName;
        // Clicks are toggles made from the state PostReport leaves: the four types ticked, Loans,
        // Renewals and the restrictions off. Naming a type here therefore removes it, while naming
        // Loans adds it.
        std::vector<int> vecClicks;
        const char* pszFrom;
        const char* pszTo;
        // Index into the sex list: 0 is Female, 1 is Male, -1 leaves nothing chosen.
        int nSex;
        const char* pszCriteria;
        const char* pszIncluding;
    };
    // The line breaks belong to the parts. Renewals ends with one and the sex line begins with
    // one, so renewals followed by a sex gives two, while years followed by a sex gives one. An
    // empty To year leaves "To " with its blank. With no type ticked, INCLUDING is empty and lacks
    // even its leading word.
    const SCase aCases[] = {
        {"loans", {IDC_250_LOANS}, "", "", -1, "Including loans", "Including Students, Staff, External, Institutions"},
        {"renewals", {IDC_250_RENEWALS}, "", "", -1, "Including renewals\n",
         "Including Students, Staff, External, Institutions"},
        {"both and female", {IDC_250_LOANS, IDC_250_RENEWALS, IDC_250_SEX_SELECT}, "", "", 0,
         "Including loans and Including renewals\n\nFor sex : Female",
         "Including Students, Staff, External, Institutions"},
        {"renewals and years", {IDC_250_RENEWALS, IDC_250_YEAR_SELECT}, "5", "10", -1,
         "Including renewals\nFrom scholastic year 5 To 10", "Including Students, Staff, External, Institutions"},
        {"years and male", {IDC_250_YEAR_SELECT, IDC_250_SEX_SELECT}, "K", "", 1,
         "From scholastic year K To \nFor sex : Male", "Including Students, Staff, External, Institutions"},
        {"students and external", {IDC_250_STAFF, IDC_250_INSTITUTION}, "", "", -1, "", "Including Students, External"},
        {"staff", {IDC_250_STUDENT, IDC_250_EXTERNAL, IDC_250_INSTITUTION}, "", "", -1, "", "Including Staff"},
        {"institutions", {IDC_250_STUDENT, IDC_250_STAFF, IDC_250_EXTERNAL}, "", "", -1, "", "Including Institutions"},
        {"no type", {IDC_250_STUDENT, IDC_250_STAFF, IDC_250_EXTERNAL, IDC_250_INSTITUTION}, "", "", -1, "", ""},
    };
    Open();
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // One dialog serves all rows, so each begins by clearing what the last one chose. For the
        // first row this also removes the All buttons that opening sets.
        m_pDlg->PostReport();
        for (int nID : c.vecClicks)
            Click(nID);
        Set(IDC_250_YEAR_FROM, c.pszFrom);
        Set(IDC_250_YEAR_TO, c.pszTo);
        List(IDC_250_SEX).SetCurSel(c.nSex);
        EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText(c.pszCriteria));
        EXPECT_EQ(m_pDlg->Retrieve("INCLUDING"), CText(c.pszIncluding));
    }
    // A name the dialog does not answer itself falls through to the base class, here for the
    // layout prefix.
    EXPECT_EQ(m_pDlg->Retrieve("PREFIX"), CText("MSTATR")) << "other names are the base's";
}

TEST_F(CMonthStatDlgTest, AnEmptyToYearIsTakenFromFrom)
{
    Open();
    ChooseTheMinimum();
    Click(IDC_250_YEAR_SELECT);
    Set(IDC_250_YEAR_FROM, "7");
    // PreReport writes into the To field itself, so the test reads the control back: From 7 with
    // an empty To becomes 7 to 7. The second call finds 9 there and leaves it alone.
    EXPECT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_250_YEAR_TO), CText("7"));
    Set(IDC_250_YEAR_TO, "9");
    EXPECT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_250_YEAR_TO), CText("9")) << "a To year given stays";
}

TEST_F(CMonthStatDlgTest, AfterARunTheChoicesAreClearedAndTheMonthsFreed)
{
    Loan("T2", "D7", Day(15, 4, 2024));
    Open();
    ChooseTheMinimum();
    Period(3, 2024, 4, 2024);
    Numeric(true);
    // The choices are moved away from the state expected after the run: Renewals joins Loans,
    // Staff loses its tick, and both restrictions go to Select with a value. A reset that missed
    // one of them would show.
    Click(IDC_250_RENEWALS);
    Click(IDC_250_STAFF);
    Click(IDC_250_YEAR_SELECT);
    Set(IDC_250_YEAR_FROM, "7");
    Click(IDC_250_SEX_SELECT);
    List(IDC_250_SEX).SetCurSel(0);
    ASSERT_NE(m_pDlg->GetDBFile("MONTHYEAR"), nullptr);
    // March and April 2024 make two months. Checking this first proves that the zero after
    // PostReport comes from freeing the list and not from a list that was never filled.
    ASSERT_EQ(m_pDlg->GetMonths().GetSize(), 2);
    m_pDlg->PostReport();
    EXPECT_EQ(m_pDlg->GetMonths().GetSize(), 0);
    EXPECT_EQ(Formats().GetCurSel(), -1);
    // The state after a run is not the one after opening: the All buttons are cleared too, so
    // neither button of a restriction is chosen.
    for (int nID : {IDC_250_YEAR_ALL, IDC_250_YEAR_SELECT, IDC_250_SEX_ALL, IDC_250_SEX_SELECT, IDC_250_LOANS,
                    IDC_250_RENEWALS})
        EXPECT_FALSE(Checked(nID)) << nID;
    for (int nID : {IDC_250_STUDENT, IDC_250_STAFF, IDC_250_EXTERNAL, IDC_250_INSTITUTION})
        EXPECT_TRUE(Checked(nID)) << nID;
    EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_250_YEAR_FROM), CText());
    EXPECT_EQ(m_pDlg->GetDlgItemText(IDC_250_YEAR_TO), CText());
    EXPECT_EQ(List(IDC_250_SEX).GetCurSel(), -1);
    for (int nID : {IDC_250_YEAR_FROM_LABEL, IDC_250_YEAR_FROM, IDC_250_YEAR_TO, IDC_250_SEX_LABEL, IDC_250_SEX})
        EXPECT_FALSE(Enabled(nID)) << nID;
    // The period and the classification mode stay.
    EXPECT_EQ(Chosen(IDC_250_FROM_MONTH), CText("March"));
    EXPECT_EQ(Chosen(IDC_250_TO_MONTH), CText("April"));
    EXPECT_EQ(Chosen(IDC_250_CLASSES), CText("Numeric classifications"));
    // A second run needs the restrictions chosen again.
    Formats().ChooseLayout("01");
    // One click is enough, since PostReport cleared Loans. Print stays off until each restriction
    // has a button chosen again, even though format, period and types are complete.
    Click(IDC_250_LOANS);
    EXPECT_FALSE(PrintOn());
    Click(IDC_250_YEAR_ALL);
    Click(IDC_250_SEX_ALL);
    EXPECT_TRUE(PrintOn());
}

TEST_F(CMonthStatDlgTest, ATableThatCannotBeMadeEndsTheDialogWithItsText)
{
    struct SCase
    {
        const char* pszFile;
        const char* pszText;
    };
    // The recorded message boxes add up over both rows, so the expected total is 1 after the first
    // and 2 after the second.
    size_t nShown = 0;
    for (const SCase& c : {SCase{"MONTH_250.D", "Unable to create / index month temporary file"},
                           {"LMTHSTAT.D", "Unable to create / index statistics temporary file"}})
    {
        SCOPED_TRACE(c.pszFile);
        // Made only to learn the folder in which the tables are created.
        CMonthView probe;
        const std::filesystem::path dir = std::filesystem::path(probe.GetPath().str()) / c.pszFile;
        std::filesystem::create_directories(dir);
        // A folder bearing the table's file name stands where the file should go. The file inside
        // keeps it from being deleted as an empty folder would be.
        std::ofstream(dir / "keep") << "x";
        // The expected message and the answer are registered beforehand, because DoModal does not
        // return until the dialog has ended.
        m_user.ExpectMessageBox(c.pszText, IDOK, "File open", MB_OK | MB_ICONEXCLAMATION);
        m_user.AnswerModal(IDD_MONTHSTAT, IDOK);
        {
            CMonthStatisticDlg dlg(IDD_MONTHSTAT, nullptr, &m_permission);
            // The result 3 is neither IDOK (1) nor IDCANCEL (2), so a caller can tell a failed
            // table from a user's choice.
            EXPECT_EQ(dlg.DoModal(), 3);
        }
        EXPECT_EQ(m_user.MessageBoxes().size(), ++nShown) << "one message, the engine's text never";
        // Left in place, the first folder would still block the month table in the second row,
        // which is meant to fail on the statistics table.
        std::filesystem::remove_all(dir);
    }
}

TEST_F(CMonthStatDlgTest, BothTemplatesOpenSoundOnTheScreen)
{
    for (UINT nTemplate : {IDD_MONTHSTAT, IDD_MONTHSTAT_SHORT})
    {
        SCOPED_TRACE(nTemplate);
        Open(nTemplate);
        auto* pWindow = static_cast<QWidget*>(m_pDlg->GetNativeWidget());
        ASSERT_NE(pWindow, nullptr);
        screencheck::Show(pWindow);
        // The template number is part of the picture's name, so the second picture does not
        // replace the first.
        EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "monthly-loan-statistics-" + std::to_string(nTemplate)).empty());
        EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
        // The short template has no type boxes and hides the restrictions.
        const bool bShort = nTemplate == IDD_MONTHSTAT_SHORT;
        // The two templates differ in two ways: the type boxes do not exist in the short one, so
        // GetDlgItem gives null, while the restriction buttons exist but are hidden or disabled.
        // Code shared by both has to allow for a missing type box.
        EXPECT_EQ(m_pDlg->GetDlgItem(IDC_250_STUDENT) == nullptr, bShort);
        EXPECT_EQ(m_pDlg->GetDlgItem(IDC_250_SEX_ALL)->IsWindowVisible(), !bShort);
        EXPECT_EQ(m_pDlg->GetDlgItem(IDC_250_YEAR_ALL)->IsWindowEnabled(), !bShort);
        // It opens with the first format and All chosen; what Print still
        // needs its tip says.
        EXPECT_EQ(Formats().GetSelectedNumber(), CText("01"));
        // Format, period and restrictions are already set on opening, so the tip names only the
        // missing choice of what to count.
        EXPECT_FALSE(PrintOn());
        EXPECT_EQ(GetDlgItemAs<CButton>(m_pDlg.get(), IDC_250_PRINT)->GetToolTip(),
                  CText("Print needs: a choice under Include"));
        if (!bShort)
            for (int nID : {IDC_250_YEAR_ALL, IDC_250_SEX_ALL})
                EXPECT_EQ(GetDlgItemAs<CButton>(m_pDlg.get(), nID)->GetCheck(), BST_CHECKED) << nID;
        if (bShort)
        {
            // Every type counts: a format, a period and Loans suffice.
            Formats().ChooseLayout("01");
            // With no type boxes to tick, the rule that a type is needed must not hold Print back
            // here.
            Click(IDC_250_LOANS);
            EXPECT_TRUE(PrintOn());
        }
        m_pDlg->DestroyWindow();
        m_pDlg.reset();
    }
}
