// The Setup tab: its states, and generation through it over a fixture
// periodical with the user's Accept or Reject given by the test during the
// wait; what is written, what is not, and the wait's end on a quit or on the
// dialog's Cancel.
#include "PeriodicalFixture.h"

#include "KelDlg/FindDlg.h"
#include "VUMAX32/LPervar.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

using namespace kel201test;

namespace
{

// Drives the Setup page through the real dialog. A test fills a periodical, opens the page with
// OpenSetup, sets the dates and calls Generate, whose callback answers Accept or Reject while the
// page waits. The results are then read back from the tables rather than from the page, so a test
// sees what was stored and not what was displayed.
class CSetupPageTest : public CPeriodicalTest
{
protected:
    CSetupPage& OpenSetup(bool bEmpty = false)
    {
        CPeriodicalDetailsDlg& dlg = Open(bEmpty);
        dlg.OnTab(IDC_TAB_SETUP);
        EXPECT_NE(dlg.GetSetupPage(), nullptr);
        return *dlg.GetSetupPage();
    }
    // The boxes take day/month/year: "01/03/2005" is 1 March, as the monthly issues expected on
    // 01/03, 01/04 and 01/05 show.
    static void SetDates(CSetupPage& page, const char* pszStart, const char* pszUpTo)
    {
        page.SetDlgItemText(IDC_SETUP_START, pszStart);
        page.SetDlgItemText(IDC_SETUP_UP_TO, pszUpTo);
    }
    // Copies the rows in list order. A test that wants to compare them must call this during the
    // wait, because the list is empty again once the generation has ended.
    static std::vector<std::string> Lines(CSetupPage& page)
    {
        std::vector<std::string> aLines;
        for (int i = 0; i < page.GetList().GetCount(); ++i)
        {
            CText strLine;
            page.GetList().GetText(i, strLine);
            aLines.push_back(strLine.str());
        }
        return aLines;
    }
    // Presses Generate; fnWait runs once the list waits for the user (never
    // when the generation ends before). True when the wait was reached.
    static bool Generate(CSetupPage& page, const std::function<void()>& fnWait)
    {
        bool bWaited = false;
        QTimer timer;
        timer.setInterval(1);
        // Click does not return before the generation has ended, so the answer has to come from
        // inside the wait. The timer polls for it: a tick counts only when the page is generating
        // and Accept is enabled, which is the moment an answer can be taken.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!page.IsGenerating() || !page.GetDlgItem(IDC_SETUP_ACCEPT)->IsWindowEnabled())
                return;
            // Stopped before fnWait runs, since fnWait may process events itself, as the rendering
            // test does. A timer still running could then call fnWait a second time.
            timer.stop();
            bWaited = true;
            fnWait();
        });
        // Must be running before the click, because the click holds control until the user's
        // answer. The lambda's references to the locals stay valid for the same reason: this
        // function is still on the stack during the wait.
        timer.start();
        Click(page, IDC_SETUP_GENERATE);
        return bWaited;
    }
    static void Accept(CSetupPage& page) { Click(page, IDC_SETUP_ACCEPT); }
    static void Reject(CSetupPage& page) { Click(page, IDC_SETUP_REJECT); }

    // Two subscriptions that generate (a borrower's and a dissection's), one
    // that does not, and one for the library itself.
    void AddFixtureSubscriptions(const char* pszCode)
    {
        AddSubscription(pszCode, 1, {{"BORRCODE", "B100"}, {"COPIES", "2"}});
        AddSubscription(pszCode, 2, {{"DISSCODE", "SCI"}, {"COPIES", "3"}});
        // GENISSUES "F" is what keeps subscription 3 out of the generated lines, although it has a
        // borrower like subscription 1.
        AddSubscription(pszCode, 3, {{"BORRCODE", "B300"}, {"GENISSUES", "F"}});
        // Neither borrower nor dissection, so its line reads "Library". Its zero copies come out
        // as one copy in the stored issues.
        AddSubscription(pszCode, 4, {{"COPIES", "0"}});
    }
};

} // namespace

// A monthly periodical from 1 March to 15 May gives issues on 1 March, 1 April and 1 May; 1 June
// would be past the end. Three issues for three generating subscriptions make nine lines, grouped
// by issue and then by subscription number.
TEST_F(CSetupPageTest, GeneratesLinesPerGeneratingSubscriptionAndAcceptWritesThem)
{
    AddPeriodical("P1", "Periodical one");
    AddFixtureSubscriptions("P1");
    CSetupPage& page = OpenSetup();
    SetDates(page, "01/03/2005", "15/05/2005");
    ASSERT_TRUE(Enabled(page, IDC_SETUP_GENERATE));

    // Reject: the list is shown, nothing is written.
    std::vector<std::string> aSeen;
    // While the page waits, the dialog's Add, Next and tab buttons are shut, so the user cannot
    // leave the periodical whose issues are being decided. The list itself stays usable.
    ASSERT_TRUE(Generate(page, [&] {
        aSeen = Lines(page);
        EXPECT_FALSE(Enabled(*m_pDlg, IDC_FM_ADD));
        EXPECT_FALSE(Enabled(*m_pDlg, IDC_NEXT));
        EXPECT_FALSE(Enabled(*m_pDlg, IDC_TAB_PERIODICAL));
        EXPECT_TRUE(Enabled(page, IDC_SETUP_LIST));
        // Row 1 is the SCI line. Its subscription has number 2 and 3 copies, so the expected 2
        // cannot be the number of copies.
        EXPECT_EQ(page.GetList().GetItemData(1), 2u);
        Reject(page);
    }));
    const std::vector<std::string> aWant = {
        "2005 7\t  B100", "2005 7\t  SCI", "2005 7\t  Library",
        "2005 8\t  B100", "2005 8\t  SCI", "2005 8\t  Library",
        "2005 9\t  B100", "2005 9\t  SCI", "2005 9\t  Library",
    };
    EXPECT_EQ(aSeen, aWant);
    EXPECT_TRUE(StoredIssues("P1").empty());
    // The rejected list already showed numbers 7 to 9, yet the stored next number is still 7:
    // numbering is written on Accept, not while the list is built.
    EXPECT_EQ(PeriodicalField("P1", "NXTISSNUM"), CText("7"));
    EXPECT_FALSE(page.IsGenerating());
    EXPECT_EQ(page.GetList().GetCount(), 0);
    EXPECT_FALSE(Enabled(page, IDC_SETUP_ACCEPT));
    EXPECT_TRUE(Enabled(*m_pDlg, IDC_TAB_PERIODICAL));
    EXPECT_TRUE(Enabled(*m_pDlg, IDC_NEXT));

    // Accept: the issues with their copies and subscriptions, and the next number.
    ASSERT_TRUE(Generate(page, [&] { Accept(page); }));
    // The parts are date, description, copies and subscription number. "2|1" is two copies for
    // subscription 1, "3|2" three copies for subscription 2.
    const std::vector<std::string> aIssues = {
        "01/03/2005|2005 7|2|1", "01/03/2005|2005 7|3|2", "01/03/2005|2005 7|1|4",
        "01/04/2005|2005 8|2|1", "01/04/2005|2005 8|3|2", "01/04/2005|2005 8|1|4",
        "01/05/2005|2005 9|2|1", "01/05/2005|2005 9|3|2", "01/05/2005|2005 9|1|4",
    };
    EXPECT_EQ(StoredIssues("P1"), aIssues);
    // Three issues took 7, 8 and 9, so 10 is next. The number advances once per issue, not once
    // per subscription line.
    EXPECT_EQ(PeriodicalField("P1", "NXTISSNUM"), CText("10"));
    EXPECT_EQ(PeriodicalField("P1", "NEXTVOL"), CText("0")) << "untouched without <VOL>";

    // The same range again: no duplicate, the numbers stored again.
    CPeriodCode other;
    // Sets the next number back to 7 through a second handle, under a record lock, so that the
    // same range yields the same descriptions again. Left at 10, the second run would describe its
    // issues as 10 to 12 and prove nothing about duplicates.
    ASSERT_TRUE(other.Use(1, 1));
    ASSERT_TRUE(other.Seek(other.Key("P1")));
    ASSERT_TRUE(other.Lock(0, -1));
    other.Replace("NXTISSNUM", 7L);
    other.ReplaceRecord();
    other.Unlock(-1);
    ASSERT_TRUE(m_pDlg->GoTo(m_pDlg->GetView()->RecNo())); // read as now stored
    SetDates(page, "01/03/2005", "15/05/2005");
    ASSERT_TRUE(Generate(page, [&] { Accept(page); }));
    // Still the same nine issues, while the next number moves from 7 to 10 again although no issue
    // was added.
    EXPECT_EQ(StoredIssues("P1"), aIssues);
    EXPECT_EQ(PeriodicalField("P1", "NXTISSNUM"), CText("10"));
}

// The change date of 1 July falls inside the range. May and June are volume 3, folios 11 and 12;
// the July issue starts volume 4 at folio 1 and August is folio 2. That leaves volume 4 and folio
// 3 as the next values, and the change date moves one year on to 1 July 2006.
TEST_F(CSetupPageTest, VolumeAndFolioRollOverAndTheChangeDateMovesOn)
{
    AddPeriodical("P1", "Periodical one", {{"FORMULA", "Vol <VOL> fol <FOL>"},
                                            {"NEXTVOL", "3"},
                                            {"NEXTFOLIO", "11"},
                                            {"FOVOLCHG", CLibraryBuilder::Day(1, 7, 2005)}});
    AddSubscription("P1", 1);
    CSetupPage& page = OpenSetup();
    // The end date is itself an issue day, and an issue is expected on it: the range includes its
    // last day.
    SetDates(page, "01/05/2005", "01/08/2005");
    ASSERT_TRUE(Generate(page, [&] { Accept(page); }));
    const std::vector<std::string> aWant = {"01/05/2005|Vol 3 fol 11|1|1", "01/06/2005|Vol 3 fol 12|1|1",
                                            "01/07/2005|Vol 4 fol 1|1|1", "01/08/2005|Vol 4 fol 2|1|1"};
    EXPECT_EQ(StoredIssues("P1"), aWant);
    EXPECT_EQ(PeriodicalField("P1", "NEXTVOL"), CText("4"));
    EXPECT_EQ(PeriodicalField("P1", "NEXTFOLIO"), CText("3"));
    EXPECT_EQ(PeriodicalField("P1", "FOVOLCHG"), CLibraryBuilder::Day(1, 7, 2006));
    EXPECT_EQ(PeriodicalField("P1", "NXTISSNUM"), CText("7")) << "untouched without <ISS>";
}

TEST_F(CSetupPageTest, LongDescriptionsAreCutToFiftyBytesOnWholeCharacters)
{
    // 24 two-byte characters and a variable: 48 bytes, then "2005".
    std::string strFormula;
    // Each pass adds one accented letter that takes two bytes in UTF-8, so counting characters
    // instead of bytes would give 24 here and not 48.
    for (int i = 0; i < 24; ++i)
        strFormula += "\xC3\xA9";
    strFormula += "<YR4>";
    AddPeriodical("P1", "Periodical one", {{"FORMULA", CText(strFormula)}});
    AddSubscription("P1", 1);
    CSetupPage& page = OpenSetup();
    // The range holds 1 March but not 1 April, so a single line is enough to compare.
    SetDates(page, "01/03/2005", "15/03/2005");
    std::vector<std::string> aSeen;
    ASSERT_TRUE(Generate(page, [&] {
        aSeen = Lines(page);
        Accept(page);
    }));
    // The 48 bytes plus "2005" make 52, two over the limit of 50, so the year loses its last two
    // digits. The list and the stored issue are both compared with this cut text, so the cut comes
    // before the list is shown.
    const std::string strCut = strFormula.substr(0, 48) + "20";
    ASSERT_EQ(aSeen.size(), 1u);
    EXPECT_EQ(aSeen[0], strCut + "\t  Library");
    EXPECT_EQ(StoredIssues("P1"), std::vector<std::string>{"01/03/2005|" + strCut + "|1|1"});
}

TEST_F(CSetupPageTest, NothingToGenerateShowsItsMessages)
{
    AddPeriodical("P1", "Periodical one");
    CSetupPage& page = OpenSetup();
    SetDates(page, "01/03/2005", "15/05/2005");
    // The expected box must be registered before the click, because it is answered while the click
    // is still running.
    m_user.ExpectMessageBox("There are no subscriptions for this periodical.  It is not possible to generate issues "
                            "without a subscription",
                            IDOK, "Generate", MB_OK | MB_ICONEXCLAMATION);
    // False because the message ends the generation before the list waits for an answer, so the
    // empty callback is not reached.
    EXPECT_FALSE(Generate(page, [] {}));

    // Aligned onto the 15th, the first issue falls after "Generate up to".
    AddSubscription("P1", 1);
    // Changes UNIT1 behind the dialog's back through a second handle: lock, replace, write the
    // record, unlock. The dialog then has to go to its record again to see the new value.
    CPeriodCode other;
    ASSERT_TRUE(other.Use(1, 1));
    ASSERT_TRUE(other.Seek(other.Key("P1")));
    ASSERT_TRUE(other.Lock(0, -1));
    other.Replace("UNIT1", "15");
    other.ReplaceRecord();
    other.Unlock(-1);
    ASSERT_TRUE(m_pDlg->GoTo(m_pDlg->GetView()->RecNo())); // read as now stored
    // The 15th of January lies before the start on the 20th, and the next one, 15 February, lies
    // after the end on 10 February. No issue day is left, although the range itself is valid and a
    // subscription now exists.
    SetDates(page, "20/01/2005", "10/02/2005");
    m_user.ExpectMessageBox("There are no issues to generate for this periodical", IDOK, "Generate", MB_OK);
    EXPECT_FALSE(Generate(page, [] {}));
    EXPECT_TRUE(StoredIssues("P1").empty());
    EXPECT_FALSE(page.IsGenerating());
    // The locks are let go: another desk may lock both now.
    ASSERT_TRUE(other.Lock(0, -1));
    other.Unlock(-1);
    CLIssues issues;
    ASSERT_TRUE(issues.Use(1, 1));
    EXPECT_TRUE(issues.LogicalLock(1));
    issues.LogicalUnlock();
}

TEST_F(CSetupPageTest, APeriodicalLockedElsewhereGeneratesNothing)
{
    AddPeriodical("P1", "Periodical one");
    AddSubscription("P1", 1);
    CSetupPage& page = OpenSetup();
    SetDates(page, "01/03/2005", "15/05/2005");
    CPeriodCode other;
    ASSERT_TRUE(other.Use(1, 1));
    ASSERT_TRUE(other.Seek(other.Key("P1")));
    ASSERT_TRUE(other.Lock(0, -1));
    // The record lock held by the second handle makes the generation give up before the list
    // waits. No message box is expected, and afterwards the tab and Generate must be enabled again
    // so the user can retry.
    EXPECT_FALSE(Generate(page, [] {}));
    other.Unlock(-1);
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    EXPECT_FALSE(page.IsGenerating());
    EXPECT_TRUE(StoredIssues("P1").empty());
    EXPECT_TRUE(Enabled(*m_pDlg, IDC_TAB_PERIODICAL));
    EXPECT_TRUE(Enabled(page, IDC_SETUP_GENERATE));
}

TEST_F(CSetupPageTest, IssueLogRefusedStoresNeitherIssuesNorNumbers)
{
    AddPeriodical("P1", "Periodical one");
    AddSubscription("P1", 1);
    CSetupPage& page = OpenSetup();
    SetDates(page, "01/03/2005", "15/05/2005");
    // The refusal is a static setting shared by the whole test program, so it is lifted straight
    // after the generation and before the checks; otherwise it would reach into later tests.
    CChangeLog::RefuseOpenForTesting("LIssues");
    // The list is still shown and Accept still pressed; the refusal takes effect on storing.
    // Issues and next number must then stay out together, since a number moved on without its
    // issues would leave a gap.
    ASSERT_TRUE(Generate(page, [&] { Accept(page); }));
    CChangeLog::RefuseOpenForTesting("");
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    EXPECT_TRUE(StoredIssues("P1").empty());
    EXPECT_EQ(PeriodicalField("P1", "NXTISSNUM"), CText("7"));
}

// "AB" is the beginning of "ABC", so a search by the bare code would also find ABC's records. The
// code is padded to six characters, "AB" and four blanks, which tells the two apart. The
// subscription and the issue belong to ABC alone.
TEST_F(CSetupPageTest, WholeCodesKeepABApartFromABC)
{
    AddPeriodical("AB", "Alpha");
    AddPeriodical("ABC", "Beta");
    AddSubscription("ABC", 1);
    AddIssue("ABC", CDate(1, 8, 2005));
    CSetupPage& page = OpenSetup();
    ASSERT_EQ(m_pDlg->GetPerCode(), CText("AB    "));
    // ABC's last issue is not AB's.
    EXPECT_EQ(page.GetDlgItemText(IDC_SETUP_START), CText(""));
    SetDates(page, "01/03/2005", "15/05/2005");
    m_user.ExpectMessageBox("There are no subscriptions for this periodical.  It is not possible to generate issues "
                            "without a subscription",
                            IDOK, "Generate", MB_OK | MB_ICONEXCLAMATION);
    // The message about missing subscriptions is itself the proof: had ABC's subscription been
    // counted for AB, the list would have been shown instead.
    EXPECT_FALSE(Generate(page, [] {}));
    EXPECT_TRUE(StoredIssues("AB").empty());
}

TEST_F(CSetupPageTest, AQuitDuringTheWaitReachesTheOuterLoopAndCancelWritesNothing)
{
    AddPeriodical("P1", "Periodical one");
    AddSubscription("P1", 1);
    CSetupPage& page = OpenSetup();
    SetDates(page, "01/03/2005", "15/05/2005");
    QEventLoop loop;
    bool bWaited = false;
    bool bOpenDuringWait = false;
    // Started from a zero timer so that Generate runs inside loop.exec(), and its wait becomes an
    // inner loop nested in the outer one.
    QTimer::singleShot(0, &loop, [&] {
        bWaited = Generate(page, [&] {
            // Quits the outer loop while the inner wait is still on the stack. The exit can take
            // effect only after the wait has ended and control is back in the outer loop.
            loop.quit();
            // The dialog's Cancel ends the wait; the dialog goes afterwards.
            m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            // Read directly after Cancel was sent: a result of 0 means the dialog has not closed
            // yet, because the generation is still using it further up the stack.
            bOpenDuringWait = m_pDlg->GetResult() == 0;
        });
    });
    // Reached only when the quit was lost.
    QTimer::singleShot(static_cast<int>(kWaitMs), &loop, [&] { loop.exit(1); });
    // 0 comes from quit() and 1 from the fallback timer, so the exit code tells a quit that
    // arrived from one that was swallowed by the inner wait.
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_TRUE(bWaited);
    EXPECT_TRUE(bOpenDuringWait) << "the dialog stays until the generation has let go";
    EXPECT_EQ(m_pDlg->GetResult(), IDCANCEL) << "closed once the generation let go";
    EXPECT_TRUE(StoredIssues("P1").empty());
    EXPECT_EQ(PeriodicalField("P1", "NXTISSNUM"), CText("7"));
    CPeriodCode other;
    ASSERT_TRUE(other.Use(1, 1));
    ASSERT_TRUE(other.Seek(other.Key("P1")));
    EXPECT_TRUE(other.Lock(0, -1)) << "the periodical is unlocked";
    other.Unlock(-1);
}

TEST_F(CSetupPageTest, EmptyFileLeavesEverythingEmptyAndReadOnly)
{
    // Without a periodical even the date boxes are read-only, unlike in browsing. The units box
    // shows "0" where the formula and its length are blank, and the unit combo has no selection.
    CSetupPage& page = OpenSetup(true);
    EXPECT_EQ(page.GetDlgItemText(IDC_SETUP_FORMULA), CText(""));
    EXPECT_EQ(page.GetDlgItemText(IDC_SETUP_UNITS), CText("0"));
    EXPECT_EQ(page.GetDlgItemText(IDC_SETUP_EFFECTIVE_LENGTH), CText(""));
    EXPECT_EQ(GetDlgItemAs<CFreqCombo>(&page, IDC_SETUP_UNIT)->GetCurSel(), -1);
    EXPECT_TRUE(GetDlgItemAs<CEdit>(&page, IDC_SETUP_FORMULA)->IsReadOnly());
    EXPECT_TRUE(GetDlgItemAs<CEdit>(&page, IDC_SETUP_START)->IsReadOnly());
    for (int nID : {IDC_SETUP_UNIT, IDC_SETUP_VARIABLE, IDC_SETUP_GENERATE, IDC_SETUP_UNITS_BETWEEN})
        EXPECT_FALSE(Enabled(page, nID)) << nID;
}

TEST_F(CSetupPageTest, BrowsingOpensTheDatesAndEditingTheSetup)
{
    AddPeriodical("P1", "Periodical one", {{"FORMULA", "Vol <VOL> no <ISS>"}, {"NEXTVOL", "2"}});
    CSetupPage& page = OpenSetup();
    // Compares with FALSE to turn the BOOL of IsReadOnly into a bool for the EXPECT macros.
    auto readOnly = [&](int nID) { return GetDlgItemAs<CEdit>(&page, nID)->IsReadOnly() != FALSE; };
    EXPECT_TRUE(readOnly(IDC_SETUP_FORMULA));
    EXPECT_TRUE(readOnly(IDC_SETUP_UNITS));
    EXPECT_FALSE(readOnly(IDC_SETUP_START));
    EXPECT_FALSE(readOnly(IDC_SETUP_UP_TO));
    // The box is shut because the page is browsing, while its label is enabled because the formula
    // contains <VOL>. The folio label is shut in both states' terms: the formula has no <FOL>.
    EXPECT_FALSE(Enabled(page, IDC_SETUP_VOLUME));
    EXPECT_TRUE(Enabled(page, IDC_SETUP_VOLUME_LABEL));
    EXPECT_FALSE(Enabled(page, IDC_SETUP_FOLIO_LABEL));
    // "Vol " and " no " are four characters apiece, and <VOL> and <ISS> count three apiece: 4 + 3
    // + 4 + 3 = 14.
    EXPECT_EQ(page.GetDlgItemText(IDC_SETUP_EFFECTIVE_LENGTH), CText("14"));

    // Editing swaps the two groups: the setup fields open, the dates and Generate close.
    // Generation therefore works from a saved setup and not from one half changed.
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    ASSERT_EQ(m_pDlg->GetState(), CFileMainDlg::StateEdit);
    EXPECT_FALSE(readOnly(IDC_SETUP_FORMULA));
    EXPECT_FALSE(readOnly(IDC_SETUP_UNITS));
    EXPECT_TRUE(readOnly(IDC_SETUP_START));
    EXPECT_TRUE(readOnly(IDC_SETUP_UP_TO));
    EXPECT_TRUE(Enabled(page, IDC_SETUP_VOLUME));
    EXPECT_FALSE(Enabled(page, IDC_SETUP_FOLIO));
    EXPECT_TRUE(Enabled(page, IDC_SETUP_NEXT_ISSUE));
    EXPECT_TRUE(Enabled(page, IDC_SETUP_CHANGE_DATE));
    EXPECT_FALSE(Enabled(page, IDC_SETUP_GENERATE));
}

TEST_F(CSetupPageTest, IssuesPerUnitNeedsWeeksOrMonthsAndShowsOneListPerIssue)
{
    AddPeriodical("P1", "Periodical one", {{"TIMEUNIT", "D"}, {"UNIT1", ""}});
    CSetupPage& page = OpenSetup();
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    ASSERT_EQ(m_pDlg->GetState(), CFileMainDlg::StateEdit);
    m_user.ExpectMessageBox("The unit of time must be set to Week or Month to use issues per unit of time", IDOK,
                            "Periodicals", MB_OK | MB_ICONINFORMATION);
    // CheckRadioButton moves the mark and the click that follows runs the handler. With the unit
    // on D the handler shows its message and puts the mark back on "units between".
    page.CheckRadioButton(IDC_SETUP_UNITS_BETWEEN, IDC_SETUP_ISSUES_PER_UNIT, IDC_SETUP_ISSUES_PER_UNIT);
    Click(page, IDC_SETUP_ISSUES_PER_UNIT);
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_SETUP_UNITS_BETWEEN), BST_CHECKED);
    EXPECT_EQ(page.GetDlgItemText(IDC_SETUP_UNITS_LABEL), CText("Units between issues"));

    auto* pUnit = GetDlgItemAs<CFreqCombo>(&page, IDC_SETUP_UNIT);
    ASSERT_TRUE(pUnit->SelectCode("M"));
    page.SetDlgItemText(IDC_SETUP_UNITS, "3");
    page.CheckRadioButton(IDC_SETUP_UNITS_BETWEEN, IDC_SETUP_ISSUES_PER_UNIT, IDC_SETUP_ISSUES_PER_UNIT);
    Click(page, IDC_SETUP_ISSUES_PER_UNIT);
    // Gives one character per control: E for shown and enabled, S for shown but disabled, - for
    // hidden. "EEE--" means the first three can be used and the last two are hidden.
    auto shown = [&](const int* pIDs) {
        std::string str;
        for (int i = 0; i < 5; ++i)
            str += page.GetDlgItem(pIDs[i])->IsWindowVisible() ? (Enabled(page, pIDs[i]) ? 'E' : 'S') : '-';
        return str;
    };
    // Written out one by one because the weekday ids jump from 1103 to 1108 and cannot be counted
    // up from the first.
    const int aMonthDays[5] = {1114, 1115, 1116, 1117, 1118};
    const int aWeekdays[5] = {1103, 1108, 1109, 1110, 1111};
    EXPECT_EQ(shown(aMonthDays), "EEE--");
    EXPECT_EQ(shown(aWeekdays), "-----");
    EXPECT_TRUE(page.GetDlgItem(IDC_SETUP_ARRIVE_GROUP)->IsWindowVisible());
    // Seven issues are more than the five lists can hold, and then none is shown, rather than the
    // first five.
    page.SetDlgItemText(IDC_SETUP_UNITS, "7");
    EXPECT_EQ(shown(aMonthDays), "-----");
}

TEST_F(CSetupPageTest, StartsAfterTheLastIssueAndGeneratesUpToTheRenewal)
{
    AddPeriodical("P1", "Periodical one",
                  {{"UNIT1", ""}, {"RENEWAL", CLibraryBuilder::Day(30, 6, 2005)}});
    AddIssue("P1", CDate(1, 7, 2005));
    AddIssue("P1", CDate(1, 8, 2005));
    AddPeriodical("P2", "Periodical two", {{"RENEWAL", CLibraryBuilder::Day(30, 6, 2005)}});
    CSetupPage& page = OpenSetup();
    // The later of the two issues counts: it is dated 1 August, and one month on gives 1
    // September.
    EXPECT_EQ(page.GetDlgItemText(IDC_SETUP_START), CText("01/09/2005"));
    EXPECT_EQ(page.GetDlgItemText(IDC_SETUP_UP_TO), CText("01/01/2006"));
    EXPECT_TRUE(Enabled(page, IDC_SETUP_GENERATE));

    // A date box that holds no date counts as empty.
    page.SetDlgItemText(IDC_SETUP_START, "31/02/2005");
    EXPECT_FALSE(Enabled(page, IDC_SETUP_GENERATE));
    // Equal to the end date, so this checks the boundary: a start on the same day as the end is
    // refused too.
    page.SetDlgItemText(IDC_SETUP_START, "01/01/2006");
    EXPECT_FALSE(Enabled(page, IDC_SETUP_GENERATE)) << "the start must come before the end";

    // Without issues the start is empty and Generate waits for one.
    Click(*m_pDlg, IDC_NEXT);
    ASSERT_EQ(m_pDlg->GetPerCode(), CText("P2    "));
    EXPECT_EQ(page.GetDlgItemText(IDC_SETUP_START), CText(""));
    EXPECT_FALSE(Enabled(page, IDC_SETUP_GENERATE));
    // The test sets the start alone, and that is enough to enable Generate, so the page has filled
    // in the end date for P2 by itself.
    page.SetDlgItemText(IDC_SETUP_START, "01/03/2005");
    EXPECT_TRUE(Enabled(page, IDC_SETUP_GENERATE));
}

// P1 combines unit Y with ISSUES "I", and P2 combines unit W with a UNIT1 of 9. Both have a
// subscription and dates in the right order, so the setup is what keeps Generate disabled.
TEST_F(CSetupPageTest, SetupsThatCouldNotEndKeepGenerateDisabled)
{
    AddPeriodical("P1", "Periodical one", {{"TIMEUNIT", "Y"}, {"ISSUES", "I"}, {"UNITS", "2"}});
    AddPeriodical("P2", "Periodical two", {{"TIMEUNIT", "W"}, {"UNIT1", "9"}});
    AddSubscription("P1", 1);
    AddSubscription("P2", 1);
    CSetupPage& page = OpenSetup();
    for (const char* pszCode : {"P1    ", "P2    "})
    {
        SCOPED_TRACE(pszCode);
        ASSERT_EQ(m_pDlg->GetPerCode(), CText(pszCode));
        SetDates(page, "01/03/2005", "15/05/2005");
        EXPECT_FALSE(Enabled(page, IDC_SETUP_GENERATE));
        Click(*m_pDlg, IDC_NEXT);
    }
}

TEST_F(CSetupPageTest, AnEmptyVariableTableGetsTheBuildersVariablesOnce)
{
    AddPeriodical("P1", "Periodical one");
    // The page is opened twice on purpose: the first time fills the variable table, the second
    // finds it filled. The record count below would exceed the known variables if the second
    // opening added them again.
    OpenSetup();
    Close();
    OpenSetup();
    CLPervar table;
    ASSERT_TRUE(table.Use(0, 1));
    EXPECT_EQ(table.RecCount(), static_cast<long>(CIssueSchedule::KnownVariables().size()));
    ASSERT_TRUE(table.Seek(table.Key("MONA")));
    EXPECT_EQ(table.GetLong("LENGTH"), 3);
    EXPECT_EQ(table.GetString("CODE_VARIABLE_TRANSLATE"), CText("MONA\tMonth, abbreviated"));
}

TEST_F(CSetupPageTest, RendersTheSetupTabWithAGeneratedList)
{
    AddPeriodical("P1", "Periodical one", {{"FORMULA", "Vol <VOL> no <ISS> <MONF> <YR4>"},
                                            {"NEXTVOL", "12"},
                                            {"FOVOLCHG", CLibraryBuilder::Day(1, 1, 2006)}});
    AddFixtureSubscriptions("P1");
    CSetupPage& page = OpenSetup();
    SetDates(page, "01/03/2005", "15/05/2005");
    auto* pWidget = static_cast<QWidget*>(m_pDlg->GetNativeWidget());
    ASSERT_NE(pWidget, nullptr);
    pWidget->show();
    QImage image;
    ASSERT_TRUE(Generate(page, [&] {
        // Lets pending layout and painting finish before the picture is taken. The polling timer
        // of Generate has already stopped, so this cannot enter the callback again.
        QCoreApplication::processEvents();
        // Taken during the wait, because the list is cleared as soon as the answer has been given.
        image = pWidget->grab().toImage();
        Reject(page);
    }));
    ASSERT_FALSE(image.isNull());
    EXPECT_LE(image.width(), 1024);
    EXPECT_LE(image.height(), 768);
    const QString strPath = QCoreApplication::applicationDirPath() + "/PeriodicalSetupTab.png";
    EXPECT_TRUE(image.save(strPath)) << strPath.toStdString();
}

TEST_F(CSetupPageTest, VariableButtonAppendsTheChosenVariable)
{
    AddPeriodical("P1", "Periodical one", {{"FORMULA", "No."}});
    CSetupPage& page = OpenSetup();
    Click(*m_pDlg, IDC_FM_EDITSAVE);
    ASSERT_EQ(m_pDlg->GetState(), CFileMainDlg::StateEdit);
    CLPervar table;
    ASSERT_TRUE(table.Use(0, 1));
    ASSERT_TRUE(table.Seek(table.Key("ISS")));
    // The record number is noted beforehand so the handler can pick the <ISS> row without
    // depending on its position in the list.
    const long nIss = table.RecNo();
    std::string strCaption;
    std::string strFirstLine;
    // Stands in for the user while the find dialog is open. It works on the real dialog: it reads
    // the caption and first row, selects the record, presses OK and hands back the dialog's own
    // result. Any other window type is cancelled.
    m_user.OnModal(IDD_FIND_VARIABLE, [&](CWnd* pWnd) -> INT_PTR {
        auto* pFind = dynamic_cast<CFindDlg*>(pWnd);
        EXPECT_NE(pFind, nullptr);
        if (!pFind)
            return IDCANCEL;
        strCaption = pFind->GetCaption().str();
        strFirstLine = pFind->GetLineText(0).str();
        EXPECT_TRUE(pFind->SelectRecNo(nIss));
        GetDlgItemAs<CButton>(pFind, IDOK)->Click();
        return pFind->GetResult();
    });
    Click(page, IDC_SETUP_VARIABLE);
    EXPECT_EQ(strCaption, "Find Variable: Set: Periodical: Periodicals: Kel");
    EXPECT_EQ(strFirstLine, "DOM\tDay of month");
    EXPECT_EQ(page.GetDlgItemText(IDC_SETUP_FORMULA), CText("No.<ISS>"));
    // "No." is three characters and <ISS> counts three, so the length follows the new formula at
    // once, before it is saved.
    EXPECT_EQ(page.GetDlgItemText(IDC_SETUP_EFFECTIVE_LENGTH), CText("6"));
    EXPECT_TRUE(Enabled(page, IDC_SETUP_NEXT_ISSUE)) << "the numbering follows the new formula";

    // Cancelled: the formula stays as it is.
    m_user.AnswerModal(IDD_FIND_VARIABLE, IDCANCEL);
    Click(page, IDC_SETUP_VARIABLE);
    EXPECT_EQ(page.GetDlgItemText(IDC_SETUP_FORMULA), CText("No.<ISS>"));
}
