// The loan rules of a borrower loan category: the kind shown for each shape
// of record, the preview of a loan made today (units, the master due date,
// closed days, a fixed date in the past), a fixed due date without a date,
// a blank unit written back as "D", a pair that exists; the day count the
// desk reads (PERIODDAYS_FROM_TODAY) over each unit; and a rule saved here
// lending at the desk through the real chain.
#include "CircFilesTestSupport.h"
#include "CirculateDlgTestSupport.h"

#include "circfiles/LoanRuleDlg.h"

#include "QORDB32/LDueDate.h"
#include "VUMAX32/LLoan.h"

using namespace circfilestest;

namespace
{

using Dlg = CLoanRuleDlg;

// Asks the three kind buttons in turn and names the first one checked; "none" means that no kind
// is set, so a failed comparison reads as a word instead of a control number.
std::string CheckedKind(CQorDlg& dlg)
{
    if (dlg.IsDlgButtonChecked(Dlg::IDC_FIXED_LENGTH) == 1)
        return "length";
    if (dlg.IsDlgButtonChecked(Dlg::IDC_FIXED_DATE) == 1)
        return "date";
    if (dlg.IsDlgButtonChecked(Dlg::IDC_PART_DAY) == 1)
        return "part day";
    return "none";
}

// Goes through the find field and its button as an operator would, so the record changes by the
// dialog's own path.
void Show(Dlg& dlg, const char* pszLoanType)
{
    dlg.SetDlgItemText(IDC_FM_FINDEDIT, pszLoanType);
    Click(dlg, IDC_FM_FIND);
}

class CLoanRuleDlgTest : public CCircFileTest
{
protected:
    // A fixed today, Friday 1 March 2024, lets the tests state calculated dates as constants.
    CLoanRuleDlgTest() { m_library.SetToday(1, 3, 2024); }
};

} // namespace

TEST_F(CLoanRuleDlgTest, KindShownForEachShapeOfRecord)
{
    m_library.AddBorrowerCategory("S", "Students");
    const struct
    {
        const char* pszLoanType;
        bool bPartDay;
        int nLength;
        const char* pszDue;
        const char* pszKind;
    } aCases[] = {
        {"A", true, 14, "20240320", "part day"}, // a part-day category, whatever the record holds
        {"B", false, 14, "20240320", "length"},  // a date and a length: the length
        {"C", false, 0, "", "part day"},         // neither
        {"D", false, 0, "20240320", "date"},     // a date only
        {"E", false, 7, "", "length"},           // a length only
    };
    for (const auto& c : aCases)
    {
        m_library.AddLoanCategory(c.pszLoanType, "Category", {{"PARTDAY", c.bPartDay ? "T" : "F"}});
        m_library.AddDueDateRule("S", c.pszLoanType, c.nLength, {{"DUEDATE", c.pszDue}});
    }
    // Created after the loop has added all five rules, so each can then be found in the same
    // dialog.
    Dlg dlg(nullptr, "S", &m_permission);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetCaption(), "Students: Loans: BLC: Circulation: Kel");
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszLoanType);
        Show(dlg, c.pszLoanType);
        EXPECT_EQ(CheckedKind(dlg), c.pszKind);
        // No edit has been started, so the unit stays disabled for every kind.
        EXPECT_EQ(dlg.GetDlgItem(Dlg::IDC_UNIT)->IsWindowEnabled(), FALSE);
        if (c.bPartDay)
        {
            EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_LENGTH)->IsWindowEnabled());
            EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_DUEDATE)->IsWindowEnabled());
            // A part-day loan is due today: the record's 14 days and its date of 20 March are both
            // ignored.
            EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_CALCULATED), "01/03/2024");
        }
    }
    // The same choice asked of KindOf directly: with a length of 3 and a date both given, the
    // length wins, as in row "B".
    EXPECT_EQ(Dlg::KindOf(false, 3, CDate(1, 4, 2024)), Dlg::KindFixedLength);
    dlg.DestroyWindow();
}

TEST_F(CLoanRuleDlgTest, PreviewOfALoanMadeToday)
{
    // Today is Friday 1 March 2024; 8 March a holiday, weekends closed.
    for (int nDay : {2, 3, 9, 10, 16, 17})
        m_library.CloseDay(CDate(nDay, 3, 2024), "W");
    // Only these March days are closed. 1 June 2024 and 1 March 2025 are Saturdays too, yet the
    // three months and the year below end on them unmoved.
    m_library.CloseDay(CDate(8, 3, 2024), "H");
    m_library.AddLoanCategory("A", "Standard");
    // The calculated date is today plus the period; the effective one is first limited by the
    // master due date and then moved to an open day. Two weeks give 15 March, a master date of 9
    // March cuts that back, and as the 9th and 10th are closed the loan ends on 11 March, after
    // the master date itself.
    const struct
    {
        const char* pszWhy;
        const char* pszMasterDue;
        int nLength;
        const char* pszUnit;
        const char* pszDue;
        const char* pszCalculated;
        const char* pszEffective;
        bool bMaster;
        bool bLoansPossible;
    } aCases[] = {
        {"two weeks", "", 2, "W", "", "15/03/2024", "15/03/2024", false, true},
        {"ten days to a Monday", "", 10, "D", "", "11/03/2024", "11/03/2024", false, true},
        {"three months", "", 3, "M", "", "01/06/2024", "01/06/2024", false, true},
        {"a year", "", 1, "Y", "", "01/03/2025", "01/03/2025", false, true},
        {"a week to a holiday, moved past the weekend", "", 1, "W", "", "08/03/2024", "11/03/2024", false, true},
        {"a master due date first, then an open day", "20240309", 2, "W", "", "15/03/2024", "11/03/2024", true,
         true},
        {"a master due date later than the loan", "20240401", 2, "W", "", "15/03/2024", "15/03/2024", false, true},
        {"a fixed date in the past", "", 0, "D", "20240220", "20/02/2024", "20/02/2024", false, false},
    };
    char cCategory = '1';
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        // A category of its own for each row, "1" to "8", keeps the master dates and rules apart.
        // With a single rule in each, the dialog shows it without a search.
        const char szCategory[2] = {cCategory++, 0};
        m_library.AddBorrowerCategory(szCategory, "Category", {{"MASTERDUE", c.pszMasterDue}});
        m_library.AddDueDateRule(szCategory, "A", c.nLength, {{"UNIT", c.pszUnit}, {"DUEDATE", c.pszDue}});
        Dlg dlg(nullptr, szCategory, &m_permission);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_CALCULATED), c.pszCalculated);
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_EFFECTIVE), c.pszEffective);
        // IsWindowVisible answers a BOOL, so it is compared with 0 before it meets a bool.
        EXPECT_EQ(dlg.GetDlgItem(Dlg::IDC_MASTER)->IsWindowVisible() != 0, c.bMaster);
        EXPECT_EQ(dlg.IsDlgButtonChecked(Dlg::IDC_LOANS_POSSIBLE), c.bLoansPossible ? 1 : 0);
        dlg.DestroyWindow();
    }
}

TEST_F(CLoanRuleDlgTest, SavingRefusesADueDateKindWithoutADateAndWritesABlankUnitAsDays)
{
    m_library.AddBorrowerCategory("S", "Students");
    m_library.AddLoanCategory("A", "Standard");
    m_library.AddDueDateRule("S", "A", 5, {{"UNIT", ""}, {"FINECODE", "Q"}});
    Dlg dlg(nullptr, "S", &m_permission);
    ASSERT_TRUE(dlg.Create());
    // The blank unit already shows as "D" before any edit; the table gets it only with the save.
    EXPECT_EQ(ComboText(dlg, Dlg::IDC_UNIT).substr(0, 1), "D");

    // One button does both jobs: it starts the edit in browse state and saves in edit state.
    Click(dlg, IDC_FM_EDITSAVE);
    Click(dlg, Dlg::IDC_FIXED_DATE);
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_LENGTH), "0");
    EXPECT_TRUE(dlg.GetDlgItem(Dlg::IDC_DUEDATE)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(Dlg::IDC_LENGTH)->IsWindowEnabled());
    // The refused save keeps the edit open, beeps once and puts the focus on the missing date.
    Click(dlg, IDC_FM_EDITSAVE);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
    EXPECT_EQ(m_user.Beeps().size(), 1u);
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(Dlg::IDC_DUEDATE));

    Click(dlg, Dlg::IDC_FIXED_LENGTH);
    // Choosing the fixed date has set the length to 0, so it must be typed again.
    dlg.SetDlgItemText(Dlg::IDC_LENGTH, "6");
    Click(dlg, IDC_FM_EDITSAVE);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    // Read through a table object of the test's own, so the checks see what was stored and not
    // what the dialog holds.
    CLDueDate rules;
    ASSERT_TRUE(rules.Use(0, 1));
    ASSERT_TRUE(rules.Seek(rules.Key("S", "A")));
    EXPECT_EQ(rules.GetString("UNIT"), "D");
    EXPECT_EQ(rules.GetLong("PERIODDAYS"), 6);
    EXPECT_TRUE(rules.GetDate("DUEDATE").IsEmpty());
    EXPECT_EQ(rules.GetString("FINECODE"), "Q") << "the hidden fine schedule survives";
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_CALCULATED), "07/03/2024");
    dlg.DestroyWindow();
}

// A change log that cannot be opened: the save writes nothing.
TEST_F(CLoanRuleDlgTest, ASaveWithoutItsChangeLogWritesNothing)
{
    m_library.AddBorrowerCategory("S", "Students");
    m_library.AddLoanCategory("A", "Standard");
    m_library.AddDueDateRule("S", "A", 5);
    Dlg dlg(nullptr, "S", &m_permission);
    ASSERT_TRUE(dlg.Create());
    {
        // The refusal lasts for this block only and is over before the table is read below.
        const CRefusedChangeLog refused("LDuedate");
        Click(dlg, IDC_FM_EDITSAVE);
        dlg.SetDlgItemText(Dlg::IDC_LENGTH, "9");
        Click(dlg, IDC_FM_EDITSAVE);
        // The dialog returns to browsing although nothing was saved, so the state proves nothing
        // here; only the stored period, still 5 and not 9, does.
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    }
    CLDueDate rules;
    ASSERT_TRUE(rules.Use(0, 1));
    ASSERT_TRUE(rules.Seek(rules.Key("S", "A")));
    EXPECT_EQ(rules.GetLong("PERIODDAYS"), 5);
    dlg.DestroyWindow();
}

TEST_F(CLoanRuleDlgTest, AddRefusesAnExistingPairAndNoCategory)
{
    m_library.AddBorrowerCategory("S", "Students");
    m_library.AddLoanCategory("A", "Standard");
    m_library.AddLoanCategory("B", "Overnight");
    m_library.AddDueDateRule("S", "A", 14);
    m_library.AddDueDateRule("T", "B", 14); // another category's rule
    Dlg dlg(nullptr, "S", &m_permission);
    ASSERT_TRUE(dlg.Create());
    // Two rules exist, but the list holds only those of category "S".
    EXPECT_EQ(dlg.GetFindDlg()->GetLineCount(), 1);

    // Builds the handler for the add dialog: pick an entry by index, -1 for none, and press OK. If
    // the dialog refuses and stays open, IDCANCEL gives up the add.
    auto choose = [](int nItem) {
        return [nItem](CWnd* pWnd) -> INT_PTR {
            auto* pAdd = static_cast<CQorDlg*>(pWnd);
            GetDlgItemAs<CComboBox>(pAdd, Dlg::IDC_RLC)->SetCurSel(nItem);
            GetDlgItemAs<CButton>(pAdd, IDOK)->Click();
            return pAdd->IsOpen() ? IDCANCEL : pAdd->GetResult();
        };
    };
    m_user.OnModal(CAddLoanRuleDlg::IDD, choose(-1));
    m_user.ExpectMessageBox("'Resource Loan Category' must be non-blank.", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, IDC_FM_ADD);
    // Entry 0 is "A", which "S" already has a rule for.
    m_user.OnModal(CAddLoanRuleDlg::IDD, choose(0));
    m_user.ExpectMessageBox("Unable to add.  Code already exists.", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, IDC_FM_ADD);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);

    // Entry 1 is "B". The rule of "T" for it does not stand in the way, because the pair of both
    // categories must be new, not the loan category alone.
    m_user.OnModal(CAddLoanRuleDlg::IDD, choose(1));
    Click(dlg, IDC_FM_ADD);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_RLC), "Overnight");
    // A new rule has neither length nor date, which shows as part day.
    EXPECT_EQ(CheckedKind(dlg), "part day");
    Click(dlg, Dlg::IDC_FIXED_LENGTH);
    dlg.SetDlgItemText(Dlg::IDC_LENGTH, "1");
    Click(dlg, IDC_FM_EDITSAVE);
    EXPECT_EQ(dlg.GetFindDlg()->GetLineCount(), 2);
    m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete");
    // Deletes the rule just added, which is still the current one, so the count falls from 2 to 1.
    Click(dlg, IDC_FM_DELETE);
    EXPECT_EQ(dlg.GetFindDlg()->GetLineCount(), 1);
    dlg.DestroyWindow();
}

// The days from today that the desk adds for a rule: its period in its unit,
// as the preview counts it.
TEST_F(CLoanRuleDlgTest, PeriodDaysFromTodayFollowsTheUnit)
{
    // Months and years are counted by calendar, and a day the target month lacks becomes its last.
    // Three months from 30 November 2023 end on 29 February 2024: 31 + 31 + 29 = 91 days.
    const struct
    {
        CDate today;
        int nLength;
        const char* pszUnit;
        long nDays;
    } aCases[] = {
        {CDate(1, 3, 2024), 10, "D", 10},
        {CDate(1, 3, 2024), 2, "W", 14},
        {CDate(31, 1, 2024), 1, "M", 29},  // to 29 February, the month's last day
        {CDate(30, 11, 2023), 3, "M", 91}, // over the year's end
        {CDate(29, 2, 2024), 1, "Y", 365}, // to 28 February 2025
        {CDate(1, 3, 2023), 1, "Y", 366},  // over 29 February 2024
        {CDate(1, 3, 2024), 0, "D", 0},    // a fixed due date's rule
    };
    char cCategory = '1';
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.today.Export(-2).str() + " " + std::to_string(c.nLength) + c.pszUnit);
        // Set before the field is read, as the same rule gives other day counts from another
        // today: a year is 365 or 366.
        m_library.SetToday(c.today);
        const char szCategory[2] = {cCategory++, 0};
        m_library.AddDueDateRule(szCategory, "A", c.nLength, {{"UNIT", c.pszUnit}});
        CLDueDate rules;
        ASSERT_TRUE(rules.Use(0, 1));
        ASSERT_TRUE(rules.Seek(rules.Key(szCategory, "A")));
        EXPECT_EQ(rules.GetLong("PERIODDAYS_FROM_TODAY"), c.nDays);
        EXPECT_EQ(rules.GetString("PERIODDAYS_FROM_TODAY"), CText().FromLong(c.nDays));
    }
}

namespace
{

// Runs the desk with the module chains in use. They are set up after the base fixture and ended
// after its TearDown, so they stay in place for as long as the desk needs them.
class CLoanRuleAtTheDeskTest : public desktest::CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        UseModuleChains();
    }
    void TearDown() override
    {
        CDeskTest::TearDown();
        EndModuleChains();
    }
};

} // namespace

// A rule of two weeks made in the dialog, then a loan at the desk under it:
// due fourteen days from today, moved to the next open day.
TEST_F(CLoanRuleAtTheDeskTest, RuleSavedInTheDialogLendsForItsPeriod)
{
    m_library.AddBorrowerCategory("A");
    m_library.AddLoanCategory("A", "Standard");
    m_library.AddBorrower("B1");
    m_library.AddTitle("T1", "Rivers of the world");
    m_library.AddCopy("C1", "T1");
    // With today at 10 March 2027, two weeks end on this closed day, so the loan must move to 25
    // March. Without the closure the test could not tell the move from the plain period.
    m_library.CloseDay(CDate(24, 3, 2027));
    {
        CPermission permission;
        permission.SetRights(CPermission::RightAll);
        // Category "A" has no rule yet, so the message for an empty file has to be expected before
        // the dialog is created.
        m_user.ExpectMessageBox("There are no records available.", IDOK, "Empty File");
        Dlg dlg(nullptr, "A", &permission);
        ASSERT_TRUE(dlg.Create());
        m_user.OnModal(CAddLoanRuleDlg::IDD, [](CWnd* pWnd) -> INT_PTR {
            auto* pAdd = static_cast<CQorDlg*>(pWnd);
            GetDlgItemAs<CComboBox>(pAdd, Dlg::IDC_RLC)->SetCurSel(0);
            GetDlgItemAs<CButton>(pAdd, IDOK)->Click();
            return pAdd->GetResult();
        });
        Click(dlg, IDC_FM_ADD);
        Click(dlg, Dlg::IDC_FIXED_LENGTH);
        dlg.SetDlgItemText(Dlg::IDC_LENGTH, "2");
        GetDlgItemAs<CFreqCombo>(&dlg, Dlg::IDC_UNIT)->SelectCode("W");
        Click(dlg, IDC_FM_EDITSAVE);
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_EFFECTIVE), "25/03/2027");
        // The dialog is gone before the desk opens, so the desk can know the rule only from the
        // table.
        dlg.DestroyWindow();
    }
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    ASSERT_EQ(desk.GetBorrowerState(), 7);
    Scan("C1");
    // The loan's workers go on after the scan, so the table is read only once the desk is idle.
    ASSERT_TRUE(WaitIdle());
    CLoanBarcode loans;
    loans.MustUse(0, 1);
    ASSERT_TRUE(loans.Seek(loans.Key("C1"))) << desk.GetMessageText().str();
    // The same date as the dialog's preview: both sides apply the rule and the closed day alike.
    EXPECT_EQ(loans.GetDate("DUEDATE"), CDate(25, 3, 2027));
}
