// The loan activity dialog over the fixture collection: when Print may be
// pressed, the call-number and loan-date radios, what PreReport makes of
// the fields and hands to the views, the "CRITERIA" text, a topic's report
// (and a topic without titles), the dialog after a report, a topic table
// that cannot be made, and the dialog on a real screen.
#include "LoanActivityFixture.h"

#include "CopyCallActivity.h"
#include "Kel267Ids.h"
#include "LoanActivityDlg.h"
#include "LoanActivityTemp.h"
#include "LoanBarcodeActivity.h"
#include "LoanHisResActivity.h"
#include "ResBRLKActivity.h"

#include "KelDlg/LookUpCombo.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "testing/ScreenCheck.h"

#include <QAbstractButton>
#include <QWidget>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace kel267test;

namespace
{

// The three From fields, then the three To fields. The tests compare texts and enabled states in
// this order, so a change here changes what they must expect.
const int s_aCallEdits[] = {IDC_CALL_LOC_FROM, IDC_CALL_CLAS_FROM, IDC_CALL_SUFFIX_FROM,
                            IDC_CALL_LOC_TO,   IDC_CALL_CLAS_TO,   IDC_CALL_SUFFIX_TO};

// Holds one modeless dialog over the fixture's collection and drives it through its controls, as a
// user would. Open makes the dialog and its views; a test then fills fields, calls PreReport,
// reads the result with Report and calls PostReport before the next run. The helpers that reach
// into the dialog need Open to have succeeded.
class CLoanActivityDlgTest : public CLoanActivityFixture
{
protected:
    CLoanActivityDlgTest() { m_permission.SetRights(CPermission::RightAll); }
    ~CLoanActivityDlgTest() override
    {
        // A test that makes its own dialog never calls Open and leaves this null.
        if (m_pDlg)
            m_pDlg->DestroyWindow();
    }

    void Open()
    {
        m_pDlg = std::make_unique<CLoanActivityDlg>(nullptr, &m_permission);
        // A failed ASSERT leaves only Open, not the test that called it.
        ASSERT_TRUE(m_pDlg->Create());
        ASSERT_TRUE(m_pDlg->OpenViews());
    }
    void Click(int nID) { GetDlgItemAs<CButton>(m_pDlg.get(), nID)->Click(); }
    bool Enabled(int nID) { return m_pDlg->GetDlgItem(nID)->IsWindowEnabled(); }
    bool Checked(int nID) { return GetDlgItemAs<CButton>(m_pDlg.get(), nID)->GetCheck() == BST_CHECKED; }
    CText Text(int nID) { return m_pDlg->GetDlgItemText(nID); }
    void Set(int nID, const char* psz) { m_pDlg->SetDlgItemText(nID, psz); }
    void Fill(const std::map<int, const char*>& mapFields)
    {
        // The map hands the fields over in the order of their IDs, not in the order the test lists
        // them.
        for (auto [nID, psz] : mapFields)
            Set(nID, psz);
    }
    CReportCombo& Formats() { return *GetDlgItemAs<CReportCombo>(m_pDlg.get(), IDC_267_FORMAT); }
    CLookUpCombo& List(int nID) { return *GetDlgItemAs<CLookUpCombo>(m_pDlg.get(), nID); }
    bool PrintEnabled() { return Enabled(IDC_267_PRINT); }
    void LeaveField(int nID)
    {
        // Set only changes the text. What the dialog does when the user leaves a field has to be
        // set off by this notification.
        m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(nID, EN_KILLFOCUS), 0);
    }
    template <class T>
    T& View(const char* pszAlias)
    {
        // T must be the class of the view open under the alias, since the cast gives null for any
        // other class.
        return *dynamic_cast<T*>(m_pDlg->GetView(pszAlias));
    }
    // What the layout would walk as "LOANACTIVITY": title keys with their
    // call numbers and counts of copies and loans, in order.
    std::vector<std::string> Report()
    {
        std::vector<std::string> vec;
        CDBViewOuter* pView = m_pDlg->GetDBFile("LOANACTIVITY");
        // Given back as a line of its own, so that a missing view shows in the failed comparison
        // and is not taken for an empty report.
        if (!pView)
            return {"no view"};
        // One line for each record, such as "NF 500|0000003|2|4": location and class, title key,
        // copies, loans. The suffix and the renewals are left out, so a difference in those alone
        // does not show here.
        for (int bOn = pView->GoTop(); bOn; bOn = pView->Skip(1))
            vec.push_back((pView->GetString("LOCATION") + " " + pView->GetString("DEWCLASS") + "|" +
                           pView->GetString("BRLK") + "|" + CText().FromLong(pView->GetLong("NUM_COPIES")) + "|" +
                           CText().FromLong(pView->GetLong("TIMES_BORROWED")))
                              .str());
        return vec;
    }
    // The criteria of the views are all off and the copy view walks freely.
    void ExpectCriteriaUndone()
    {
        // EXPECT and not ASSERT, so that one view left with its criteria on does not hide the
        // state of the others.
        EXPECT_EQ(View<CCopyCallActivity>(kCopyActivityAlias).GetFilter(), 0);
        EXPECT_EQ(View<CCopyCallActivity>(kCopyActivityAlias).GetRestrictLower(), CText());
        EXPECT_EQ(View<CCopyCallActivity>(kCopyActivityAlias).GetRestrictUpper(), CText());
        EXPECT_EQ(View<CResBRLKActivity>(kResActivityAlias).GetFilter(), 0);
        EXPECT_EQ(View<CLoanHisResActivity>(kLoanHisResAlias).GetFilter(), 0);
        EXPECT_EQ(View<CLoanBarcodeActivity>(kLoanBarcodeAlias).GetFilter(), 0);
    }

    // Declared before the dialog, which is given a pointer to it: members go in reverse order, so
    // the permission outlives the dialog.
    CPermission m_permission;
    std::unique_ptr<CLoanActivityDlg> m_pDlg;
};

} // namespace

TEST_F(CLoanActivityDlgTest, PrintWaitsForAFormatACallNumberChoiceAndADateChoice)
{
    Open();
    struct SStep
    {
        const char* pszWhy;
        std::function<void()> fnDo;
        bool bPrint;
    };
    // The steps run on one dialog and each starts from what the one before left. The suffix filled
    // in the fifth step, for example, still satisfies the call-number Range when the date Range is
    // clicked, so the Print button going off there is due to the missing dates alone.
    const SStep aSteps[] = {
        {"as the dialog opens: the first format, All of either group", [] {}, true},
        {"no format", [&] {
             // The choice is taken back by code and not by the user, so the test has the dialog
             // work out its controls again.
             Formats().SetCurSel(-1);
             m_pDlg->UpdateControls();
         },
         false},
        {"the format chosen again", [&] { ASSERT_TRUE(Formats().ChooseLayout("01")); }, true},
        {"a call-number Range with all six fields empty", [&] { Click(IDC_CALL_RANGE); }, false},
        {"one of the six filled", [&] { Set(IDC_CALL_SUFFIX_TO, "A"); }, true},
        {"a loan-date Range without dates", [&] { Click(IDC_267_DATES_RANGE); }, false},
        {"a loan-date Range with one date", [&] { Set(IDC_267_DATE_TO, "31/12/2024"); }, true},
        {"a date that is not one counts as none", [&] { Set(IDC_267_DATE_TO, "31/13/2024"); }, false},
        {"the format taken back", [&] {
             // The valid date comes back first. Otherwise the bad date of the step before would
             // keep Print off by itself and the missing format would prove nothing.
             Set(IDC_267_DATE_TO, "31/12/2024");
             Formats().SetCurSel(-1);
             m_pDlg->UpdateControls();
         },
         false},
    };
    for (const SStep& s : aSteps)
    {
        SCOPED_TRACE(s.pszWhy);
        s.fnDo();
        EXPECT_EQ(PrintEnabled(), s.bPrint);
    }
}

TEST_F(CLoanActivityDlgTest, TheRadiosEnableTheirFields)
{
    Open();
    // One digit for each edit in the order of s_aCallEdits, so a failure shows which field is in
    // the wrong state.
    const auto CallEdits = [&] {
        std::string str;
        for (int nID : s_aCallEdits)
            str += Enabled(nID) ? '1' : '0';
        return str;
    };
    const auto DateFields = [&] {
        // The empty string at the front makes each + append a character; without it the first two
        // characters would be added as numbers.
        return std::string() + (Enabled(IDC_267_DATE_FROM_LABEL) ? '1' : '0') + (Enabled(IDC_267_DATE_FROM) ? '1' : '0') +
               (Enabled(IDC_267_DATE_TO_LABEL) ? '1' : '0') + (Enabled(IDC_267_DATE_TO) ? '1' : '0');
    };
    EXPECT_TRUE(Checked(IDC_CALL_ALL) && Checked(IDC_267_DATES_ALL)) << "All of either group at opening";
    EXPECT_FALSE(Checked(IDC_CALL_RANGE) || Checked(IDC_267_DATES_RANGE));
    EXPECT_EQ(CallEdits(), "000000");
    EXPECT_EQ(DateFields(), "0000");
    Click(IDC_CALL_RANGE);
    EXPECT_EQ(CallEdits(), "111111");
    // One From and one To field are filled, in small letters, to see them turned to capitals at
    // once and then emptied by the All radio.
    Fill({{IDC_CALL_LOC_FROM, "nf"}, {IDC_CALL_CLAS_TO, "5x"}});
    EXPECT_EQ(Text(IDC_CALL_LOC_FROM), CText("NF")) << "typed in capitals";
    Click(IDC_CALL_ALL);
    EXPECT_EQ(CallEdits(), "000000");
    EXPECT_EQ(Text(IDC_CALL_LOC_FROM), CText()) << "All empties the range";
    Click(IDC_267_DATES_RANGE);
    EXPECT_EQ(DateFields(), "1111");
    Click(IDC_267_DATES_ALL);
    EXPECT_EQ(DateFields(), "0000");
    // Locked while a report runs, back after.
    Click(IDC_267_DATES_RANGE);
    // The date Range is chosen at this point, so unlocking must bring its fields back as "1111".
    // The lock has to leave the radio's choice alone for that.
    m_pDlg->EnableWindow(0);
    EXPECT_EQ(DateFields(), "0000");
    EXPECT_FALSE(Enabled(IDC_267_YEAR_FROM) || Enabled(IDC_267_TOPIC) || Enabled(IDC_CALL_ALL));
    m_pDlg->EnableWindow(1);
    EXPECT_EQ(DateFields(), "1111");
    EXPECT_TRUE(Enabled(IDC_267_YEAR_FROM) && Enabled(IDC_267_TOPIC) && Enabled(IDC_CALL_ALL));
}

TEST_F(CLoanActivityDlgTest, PreReportHandsTheFieldsToTheViews)
{
    Open();
    // Untouched lists answer no choice: every copy of the collection counts,
    // though the category list's code without a choice is a blank.
    EXPECT_EQ(List(IDC_267_LOANCAT).GetCode(), CText(" "));
    // PostReport clears the radios, so each of the three runs in this test begins by choosing both
    // groups again.
    Click(IDC_CALL_ALL);
    Click(IDC_267_DATES_ALL);
    ASSERT_TRUE(m_pDlg->PreReport());
    // The lines without any restriction, which the runs below are measured against: title 0000002
    // stands under two call numbers and so has two lines, and title 0000003 has 4 loans.
    EXPECT_EQ(Report(), (std::vector<std::string>{"B 100|0000004|2|1", "FIC ADA|0000001|3|3", "NF 500|0000002|1|1",
                                                  "NF 500|0000003|2|4", "NF 600|0000002|2|1"}));
    m_pDlg->PostReport();

    // Call numbers trimmed and upper-cased before use; a lone year copied
    // into the other field; 0 loans per copy becomes 0.001.
    Click(IDC_CALL_RANGE);
    // The blanks around the values are part of the test: " nf " must reach the views as "NF" and "
    // 5 " as "5".
    Fill({{IDC_CALL_LOC_FROM, " nf "}, {IDC_CALL_LOC_TO, " nf"}, {IDC_CALL_CLAS_TO, " 5 "}});
    Click(IDC_267_DATES_RANGE);
    // Only one date and one year are given. The year is copied to its other field, while the To
    // date stays open.
    Fill({{IDC_267_DATE_FROM, "01/01/2024"}, {IDC_267_YEAR_TO, "2010"}, {IDC_267_AVERAGE_FROM, "0"}});
    ASSERT_TRUE(m_pDlg->PreReport());
    std::vector<std::string> vecFields;
    for (int nID : s_aCallEdits)
        vecFields.push_back(Text(nID).str());
    // PreReport writes the cleaned values back into the fields, so the user sees what was used.
    EXPECT_EQ(vecFields, (std::vector<std::string>{"NF", "", "", "NF", "5", ""}));
    EXPECT_EQ(Text(IDC_267_YEAR_FROM), CText("2010"));
    EXPECT_EQ(Text(IDC_267_AVERAGE_FROM), CText("0.001"));
    // The bound "NF 5" takes in NF 500 because it works as a prefix. The year 2010 leaves out
    // title 0000002, which the last run finds under 2005. The date bound takes title 0000003 from
    // 4 loans to 3.
    EXPECT_EQ(Report(), (std::vector<std::string>{"NF 500|0000003|2|3"}));
    // With no To date the text shows the date a new CDate holds, so the expected text is built
    // from one and not written out.
    EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"),
              CText("Call numbers from NF to NF 5\nFor resources published from 2010 to 2010\nLoans from 01/01/2024 "
                    "to ") +
                  CDate().Export(-2) + "\nAverage loans per copy from 0.001 to 9999.0\n");
    m_pDlg->PostReport();

    // The GMD and category chosen in their lists.
    Click(IDC_CALL_ALL);
    Click(IDC_267_DATES_ALL);
    ASSERT_TRUE(List(IDC_267_GMD).SelectCode("BK"));
    ASSERT_TRUE(List(IDC_267_LOANCAT).SelectCode("A"));
    // The other direction of the copying above: here From is given and To must follow.
    Set(IDC_267_YEAR_FROM, "2005");
    ASSERT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(Text(IDC_267_YEAR_TO), CText("2005"));
    // Book, Standard and 2005 together leave title 0000002 only, with its copies still split over
    // its two call numbers.
    EXPECT_EQ(Report(), (std::vector<std::string>{"NF 500|0000002|1|1", "NF 600|0000002|2|1"}));
    EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"),
              CText("All call numbers\n\nGMD: Book\nFor resources published from 2005 to 2005\nResource loan "
                    "category: Standard\nAverage loans per copy from 0.001 to 9999.0\n"));
    m_pDlg->PostReport();
}

TEST_F(CLoanActivityDlgTest, TheCriteriaText)
{
    Open();
    struct SCase
    {
        const char* pszWhy;
        int nCallRadio;  // 0 none, else the radio clicked
        std::map<int, const char*> mapFields;
        const char* pszCriteria;
    };
    // Retrieve is called without PreReport, so the text shows the fields as typed: the year is not
    // copied to To, and an average of "0" is not raised to 0.001. "All call numbers" is followed
    // by an empty line, a call-number range is not.
    const SCase aCases[] = {
        {"defaults but the radios: the average line still shows", IDC_CALL_ALL, {},
         "All call numbers\n\nAverage loans per copy from 0.001 to 9999.0\n"},
        {"an empty From", IDC_CALL_RANGE, {{IDC_CALL_CLAS_TO, "500"}},
         "From first call number to 500\nAverage loans per copy from 0.001 to 9999.0\n"},
        {"an empty To; the parts joined by blanks", IDC_CALL_RANGE,
         {{IDC_CALL_LOC_FROM, "NF"}, {IDC_CALL_SUFFIX_FROM, "A"}},
         "Call numbers from NF A to Last\nAverage loans per copy from 0.001 to 9999.0\n"},
        {"the average at 0 and 9999 leaves its line out", IDC_CALL_ALL,
         {{IDC_267_AVERAGE_FROM, "0"}, {IDC_267_AVERAGE_TO, "9999"}}, "All call numbers\n\n"},
        {"year From alone shows an empty To", IDC_CALL_ALL,
         {{IDC_267_YEAR_FROM, "1999"}, {IDC_267_AVERAGE_TO, "2.5"}},
         "All call numbers\n\nFor resources published from 1999 to \nAverage loans per copy from 0.001 to 2.5\n"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        // The radio comes before the fields, because clicking All empties the call-number range.
        Click(c.nCallRadio);
        Click(IDC_267_DATES_ALL);
        Fill(c.mapFields);
        EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText(c.pszCriteria));
        // Puts the fields back to their defaults, so that a year or an average from one case does
        // not turn up in the next.
        m_pDlg->PostReport();
    }
    // A topic and a date range, in their places.
    Click(IDC_CALL_ALL);
    Click(IDC_267_DATES_RANGE);
    Fill({{IDC_267_DATE_FROM, "01/01/2024"}, {IDC_267_DATE_TO, "31/03/2024"}});
    ASSERT_TRUE(List(IDC_267_TOPIC).SelectCode("SPACE"));
    // Fixes the order of the lines: call numbers, topic, loan dates, average.
    EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"),
              CText("All call numbers\n\nTopic: Space travel\nLoans from 01/01/2024 to 31/03/2024\nAverage loans per "
                    "copy from 0.001 to 9999.0\n"));
    // Names the dialog leaves to the base.
    EXPECT_EQ(m_pDlg->Retrieve("PREFIX"), CText("LNACTR"));
    // The name is matched with its case: in small letters it gives an empty text.
    EXPECT_EQ(m_pDlg->Retrieve("criteria"), CText());
}

TEST_F(CLoanActivityDlgTest, ZeroLoansPerCopyBecomesTheSmallestAverageOnLeavingTheField)
{
    Open();
    // An empty field and a text that is no number count as zero here. PreReport makes the same
    // change for a "0" that was never left, as PreReportHandsTheFieldsToTheViews shows.
    for (const char* pszTyped : {"0", "", "0.000", "abc"})
    {
        SCOPED_TRACE(pszTyped);
        Set(IDC_267_AVERAGE_FROM, pszTyped);
        LeaveField(IDC_267_AVERAGE_FROM);
        EXPECT_EQ(Text(IDC_267_AVERAGE_FROM), CText("0.001"));
    }
    // A value above zero must stay just as it was typed.
    Set(IDC_267_AVERAGE_FROM, "0.5");
    LeaveField(IDC_267_AVERAGE_FROM);
    EXPECT_EQ(Text(IDC_267_AVERAGE_FROM), CText("0.5"));
}

TEST_F(CLoanActivityDlgTest, ATopicWithoutTitlesPrintsNothingAndUndoesTheCriteria)
{
    Open();
    Click(IDC_CALL_ALL);
    Click(IDC_267_DATES_RANGE);
    Set(IDC_267_DATE_FROM, "01/01/2024");
    ASSERT_TRUE(List(IDC_267_TOPIC).SelectCode("EMPTY"));
    // Announced before PreReport runs, because the box comes up inside that call.
    m_user.ExpectMessageBox("Nothing to print.", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
    EXPECT_FALSE(m_pDlg->PreReport());
    EXPECT_EQ(m_user.MessageBoxes().size(), 1u);
    // PostReport is not called on this path, so PreReport itself must have undone the criteria
    // before it returned.
    ExpectCriteriaUndone();
    // The inputs stay for a corrected run.
    EXPECT_EQ(List(IDC_267_TOPIC).GetCode(), CText("EMPTY"));
    EXPECT_EQ(Text(IDC_267_DATE_FROM), CText("01/01/2024"));
}

TEST_F(CLoanActivityDlgTest, ATopicListsItsTitlesCallNumbersInTheRange)
{
    Open();
    Click(IDC_CALL_ALL);
    Click(IDC_267_DATES_ALL);
    ASSERT_TRUE(List(IDC_267_TOPIC).SelectCode("SPACE"));
    ASSERT_TRUE(m_pDlg->PreReport());
    // Delta's REF 900 has no loan: the copy view's filter keeps it out.
    EXPECT_EQ(Report(), (std::vector<std::string>{"B 100|0000004|2|1", "FIC ADA|0000001|3|3"}));
    // One record more than the lines above: the table holds B 100, FIC ADA and REF 900, and REF
    // 900 is passed over in the walk for want of a loan.
    EXPECT_EQ(m_pDlg->GetTopicTable()->RecCount(), 3);
    m_pDlg->PostReport();
    ExpectCriteriaUndone();
    // A second run empties the table first.
    Click(IDC_CALL_RANGE);
    // From "C" leaves out B 100, so FIC ADA and REF 900 remain and the count below must be 2.
    // Records kept from the first run would make it larger.
    Set(IDC_CALL_LOC_FROM, "C");
    Click(IDC_267_DATES_ALL);
    ASSERT_TRUE(List(IDC_267_TOPIC).SelectCode("SPACE"));
    ASSERT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(Report(), (std::vector<std::string>{"FIC ADA|0000001|3|3"}));
    EXPECT_EQ(m_pDlg->GetTopicTable()->RecCount(), 2);
}

// A To bound given as a location alone: the copy view's restriction takes
// every call number of that location; the topic's table must take the same
// ones, not only a call number that is the location alone.
TEST_F(CLoanActivityDlgTest, ARangeToALocationListsTheSameCallNumbersWithATopicAsWithout)
{
    Open();
    struct SRange
    {
        const char* pszWhy;
        std::map<int, const char*> mapFields;
    };
    // Each range has to take in a call number of Alpha or Delta: "B" takes B 100, "FIC A" reaches
    // FIC ADA by its prefix, and From "C" leaves FIC ADA. A range without either would fail the
    // check for an empty list below.
    const SRange aRanges[] = {
        {"To a location alone", {{IDC_CALL_LOC_TO, "B"}}},
        {"From a location to a location", {{IDC_CALL_LOC_FROM, "B"}, {IDC_CALL_LOC_TO, "FIC"}}},
        {"To a location and a class prefix", {{IDC_CALL_LOC_TO, "FIC"}, {IDC_CALL_CLAS_TO, "A"}}},
        {"From alone", {{IDC_CALL_LOC_FROM, "C"}}},
    };
    for (const SRange& r : aRanges)
    {
        SCOPED_TRACE(r.pszWhy);
        // Lives across both passes of the loop below: the pass without a topic fills it and the
        // pass with the topic is compared with it, so the empty topic must come first.
        std::vector<std::string> vecWithout;
        for (const char* pszTopic : {"", "SPACE"})
        {
            Click(IDC_CALL_RANGE);
            Fill(r.mapFields);
            Click(IDC_267_DATES_ALL);
            if (*pszTopic)
            {
                ASSERT_TRUE(List(IDC_267_TOPIC).SelectCode(pszTopic));
            }
            ASSERT_TRUE(m_pDlg->PreReport());
            // Read before PostReport, which takes the criteria off the views again.
            std::vector<std::string> vecLines = Report();
            m_pDlg->PostReport();
            if (!*pszTopic)
            {
                // The topic's titles only: Alpha and Delta.
                for (const std::string& str : vecLines)
                    if (str.find("0000001") != std::string::npos || str.find("0000004") != std::string::npos)
                        vecWithout.push_back(str);
                // Two empty lists would be equal and show nothing, so the pass without a topic
                // must have found lines.
                EXPECT_FALSE(vecWithout.empty());
            }
            else
                EXPECT_EQ(vecLines, vecWithout);
        }
    }
}

TEST_F(CLoanActivityDlgTest, AfterAReportTheDialogIsAsItOpened)
{
    Open();
    ASSERT_TRUE(Formats().ChooseLayout("01"));
    Click(IDC_CALL_RANGE);
    // Every group of inputs gets a value other than its default, since only a changed field can
    // show that PostReport resets it.
    Fill({{IDC_CALL_LOC_FROM, "NF"}, {IDC_CALL_SUFFIX_TO, "Z"}, {IDC_267_YEAR_FROM, "1990"},
          {IDC_267_AVERAGE_FROM, "0.5"}, {IDC_267_AVERAGE_TO, "3"}});
    Click(IDC_267_DATES_RANGE);
    Fill({{IDC_267_DATE_FROM, "01/01/2024"}, {IDC_267_DATE_TO, "31/12/2024"}});
    ASSERT_TRUE(List(IDC_267_GMD).SelectCode("BK"));
    ASSERT_TRUE(List(IDC_267_LOANCAT).SelectCode("A"));
    ASSERT_TRUE(List(IDC_267_TOPIC).SelectCode("SPACE"));
    ASSERT_TRUE(m_pDlg->PreReport());
    m_pDlg->PostReport();
    // The window is enabled and its controls are worked out again first, so that the fields found
    // disabled below are so because no Range is chosen, not because the window is locked.
    m_pDlg->EnableWindow(1);
    m_pDlg->Check();
    // This differs from a dialog just opened, which has the first format and both All radios
    // chosen. After a report none of these is chosen, and Print stays off until the user chooses
    // again.
    EXPECT_EQ(Formats().GetCurSel(), -1);
    for (int nID : {IDC_CALL_ALL, IDC_CALL_RANGE, IDC_267_DATES_ALL, IDC_267_DATES_RANGE})
        EXPECT_FALSE(Checked(nID)) << nID;
    for (int nID : s_aCallEdits)
    {
        EXPECT_EQ(Text(nID), CText()) << nID;
        EXPECT_FALSE(Enabled(nID)) << nID;
    }
    for (int nID : {IDC_267_DATE_FROM, IDC_267_DATE_TO, IDC_267_YEAR_FROM, IDC_267_YEAR_TO})
        EXPECT_EQ(Text(nID), CText()) << nID;
    EXPECT_FALSE(Enabled(IDC_267_DATE_FROM) || Enabled(IDC_267_DATE_TO));
    EXPECT_EQ(Text(IDC_267_AVERAGE_FROM), CText("0.001"));
    EXPECT_EQ(Text(IDC_267_AVERAGE_TO), CText("9999.0"));
    // The two name fields are joined, so the text is empty only when both are.
    for (int nID : {IDC_267_GMD, IDC_267_LOANCAT, IDC_267_TOPIC})
        EXPECT_EQ(List(nID).GetField("DESC").str() + List(nID).GetField("SUBNAME").str(), "") << nID;
    EXPECT_FALSE(PrintEnabled());
    ExpectCriteriaUndone();
}

TEST_F(CLoanActivityDlgTest, ATopicTableThatCannotBeMadeEndsTheDialog)
{
    // Made only to learn the directory in which the topic table is created.
    CLoanActivityTemp probe;
    const std::filesystem::path dir = std::filesystem::path(probe.GetPath().str()) / "LTEMPLAC.D";
    // A directory under the table's own file name stands in the way of creating it. The file put
    // inside keeps it there, since a plain delete fails on a directory that is not empty.
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "keep") << "x";
    m_user.ExpectMessageBox("Unable to create/index loan activity temporary file!", IDOK, "File open",
                            MB_OK | MB_ICONEXCLAMATION);
    m_user.AnswerModal(IDD_LOANACTIVITY, IDOK);
    // A dialog of its own and not Open, which asserts that the views open, while here their
    // failure is what is wanted.
    CLoanActivityDlg dlg(nullptr, &m_permission);
    // The 3 differs from the IDOK scripted above, so the result comes from the failed opening and
    // not from an answer in the dialog.
    EXPECT_EQ(dlg.DoModal(), 3);
    EXPECT_EQ(m_user.MessageBoxes().size(), 1u);
    // Reached even when a check above fails, as those are EXPECTs. A directory left behind would
    // keep later dialogs from making their table.
    std::filesystem::remove_all(dir);
}

TEST_F(CLoanActivityDlgTest, TheDialogOpensSoundOnTheScreen)
{
    Open();
    // Both Range radios are clicked so that the layout is looked at with all range fields enabled.
    Click(IDC_CALL_RANGE);
    Click(IDC_267_DATES_RANGE);
    auto* pWindow = static_cast<QWidget*>(m_pDlg->GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "loan-activity").empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    // Each fault is reported as a failure of its own, so one run lists them all.
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
    for (QAbstractButton* pButton : pWindow->findChildren<QAbstractButton*>())
    {
        if (pButton->isVisibleTo(pWindow))
        {
            // The mnemonic mark is taken out first, so that "&Help" is found as well as "Help".
            EXPECT_NE(pButton->text().remove('&'), "Help") << "a Help button with no help behind it shows";
        }
    }
    // The lists offer the library's entries.
    EXPECT_EQ(List(IDC_267_GMD).GetEntryCount(), 2);
    EXPECT_EQ(List(IDC_267_LOANCAT).GetEntryCount(), 2);
    // The two topics are SPACE, which has titles, and EMPTY, which has none; the tests above
    // choose both.
    EXPECT_EQ(List(IDC_267_TOPIC).GetEntryCount(), 2);
}
