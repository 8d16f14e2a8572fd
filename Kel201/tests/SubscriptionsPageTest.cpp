// The Subscriptions sub-page: numbering, a new subscription's defaults,
// deleting, the checks, pro-rating, the payment radios, the dates the
// start gives, the dissection's stored form, rights, and a quit while the
// Ordering tab is made.
#include "PeriodicalFixture.h"

#include "PerSubSubcriptionDlg.h"
#include "PerSubs.h"
#include "PeriodicalPage.h"

#include "KelDlg/LookUpCombo.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LDept.h"
#include "VUMAX32/LSubdis.h"

#include <QEventLoop>
#include <QTimer>

using namespace kel201test;

namespace
{

// Works on the Subscriptions sub-page through the main dialog, whose Add, Edit/Save and Delete
// buttons act on the sub-page while it is shown. Helpers fill the page's controls, and Numbers and
// SubField read the stored records through handles of their own, so page and table can be checked
// separately.
class CSubscriptionsPageTest : public CPeriodicalTest
{
public:
    // Runs before each test's dialog is opened, so the dissection and the department are already
    // in their tables when the page looks for them.
    CSubscriptionsPageTest()
    {
        CLSubdis dissections;
        CLibraryBuilder::AddRecord(dissections, {{"DISSCODE", "SCI-001"}, {"DESC", "Science"}}, {});
        CLDept depts;
        CLibraryBuilder::AddRecord(depts, {{"DEPCODE", "ART"}, {"DESC", "Art"}}, {});
    }
    // The order matters: the sub-page is reached through the Ordering page, so the dialog comes
    // first, then the Ordering tab, then the sub-tab.
    CPerSubSubcriptionDlg& OpenSubs()
    {
        Open();
        m_pDlg->OnTab(IDC_TAB_ORDERING);
        m_pDlg->GetOrderingPage()->OnSubPage(IDC_SUBTAB_SUBSCRIPTIONS);
        return *m_pDlg->GetOrderingPage()->GetSubscriptionsPage();
    }
    CPerSubSubcriptionDlg& Subs() { return *m_pDlg->GetOrderingPage()->GetSubscriptionsPage(); }
    CLookUpCombo& Combo(int nID) { return *GetDlgItemAs<CLookUpCombo>(&Subs(), nID); }
    bool Checked(int nID) { return Subs().IsDlgButtonChecked(nID) == BST_CHECKED; }
    // The payment radios' ids do not run in one range.
    void SetRadio(int nRadio)
    {
        // Sets the four marks one by one. CheckDlgButton changes the mark without a click, so the
        // radios' own handlers, which also set flags such as the fine and binding boxes, are not
        // what moves here.
        for (int nID : {IDC_SUB_PAY_BORROWER, IDC_SUB_PAY_DEPARTMENT, IDC_SUB_PAY_DISSECTION, IDC_SUB_PAY_GIFT})
            Subs().CheckDlgButton(nID, nID == nRadio ? BST_CHECKED : BST_UNCHECKED);
    }
    void Add() { Click(*m_pDlg, IDC_FM_ADD); }
    // The same button starts an edit while browsing and saves while editing. A refused save leaves
    // the page in the edit state, which makes the return value false.
    bool Save()
    {
        Click(*m_pDlg, IDC_FM_EDITSAVE);
        return Subs().GetState() == CFileMainDlg::StateBrowse;
    }
    static std::vector<std::string> Numbers(const char* pszCode)
    {
        std::vector<std::string> aNumbers;
        CLPersub table;
        EXPECT_TRUE(table.Use(0, 1));
        // The prefix has to be set before GoTop, so that the walk starts and ends within this
        // periodical's subscriptions.
        table.SetKeyPrefix(0, pszCode);
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
            aNumbers.push_back(table.GetString("SUBNUMBER").str());
        return aNumbers;
    }
    static CText SubField(const char* pszCode, int nSub, const char* pszField)
    {
        CLPersub table;
        EXPECT_TRUE(table.Use(0, 1));
        return table.Seek(table.Key(pszCode, CText(std::to_string(nSub)).c_str())) ? table.GetString(pszField)
                                                                                  : CText("<none>");
    }
    // Fills a valid dissection subscription of 12 months from 1 March 2026.
    void FillValid()
    {
        // Start, length and renewal agree: 1 March 2026 plus 12 months is 1 March 2027. An ASSERT
        // that fails in here ends this helper and not the calling test, although the failure is
        // still reported.
        Subs().SetDlgItemText(IDC_SUB_START, "01/03/2026");
        Subs().SetDlgItemText(IDC_SUB_UNITS, "12");
        ASSERT_TRUE(Combo(IDC_SUB_LENGTH).SelectCode("M"));
        Subs().SetDlgItemText(IDC_SUB_RENEWAL, "01/03/2027");
        // The combo's code has no dash, although the record was added as "SCI-001".
        ASSERT_TRUE(Combo(IDC_SUB_DISSECTION).SelectCode("SCI001"));
        SetRadio(IDC_SUB_PAY_DISSECTION);
    }
};

} // namespace

TEST_F(CSubscriptionsPageTest, NumbersTakeTheSmallestFreeOneUpToNinetyNine)
{
    // BRLK is filled so that saving does not create a catalogue record and show the message about
    // it, which this test does not expect.
    AddPeriodical("P1", "Alpha", {{"BRLK", "0000001"}});
    AddPeriodical("P2", "Beta");
    // Numbers 0 to 99 use up the hundred possible ones, so P2 has no free number for another Add.
    for (int n = 0; n < 100; ++n)
        AddSubscription("P2", n);
    OpenSubs();
    EXPECT_EQ(Subs().GetState(), CFileMainDlg::StateEmpty);
    EXPECT_TRUE(Enabled(*m_pDlg, IDC_FM_ADD));

    Add();
    ASSERT_EQ(Subs().GetState(), CFileMainDlg::StateEdit);
    // The page shows two digits, "00", while the table holds plain "0", as Numbers returns below.
    EXPECT_EQ(Subs().GetDlgItemText(IDC_SUB_NUMBER), "00");
    FillValid();
    ASSERT_TRUE(Save());
    Add();
    EXPECT_EQ(Subs().GetDlgItemText(IDC_SUB_NUMBER), "01");
    FillValid();
    ASSERT_TRUE(Save());
    EXPECT_EQ(Numbers("P1"), (std::vector<std::string>{"0", "1"}));

    // Deleting 00 frees it again; its issues keep their number.
    AddIssue("P1", CDate(1, 4, 2026), 0);
    // The page is still on subscription 01 after its save; going to the top makes 00 the one that
    // Delete removes.
    Subs().OnGoTop();
    EXPECT_EQ(Subs().GetDlgItemText(IDC_SUB_NUMBER), "00");
    m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete", MB_YESNO | MB_ICONQUESTION);
    Click(*m_pDlg, IDC_FM_DELETE);
    EXPECT_EQ(Numbers("P1"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(StoredIssues("P1").size(), 1u);
    Add();
    // With only 1 in use the new number is 0, the gap, and not 2, the next after the highest.
    EXPECT_EQ(Subs().GetDlgItemText(IDC_SUB_NUMBER), "00");
    FillValid();
    ASSERT_TRUE(Save());

    // The 101st is refused.
    Click(*m_pDlg, IDC_NEXT);
    ASSERT_EQ(m_pDlg->GetPerCode().AllTrim(), "P2");
    m_user.ExpectMessageBox("The maximum number of subscriptions for this periodical has been reached.", IDOK, "Add",
                            MB_OK | MB_ICONEXCLAMATION);
    Add();
    // The page stays in browsing and the count stays at 100: the refusal comes before a record is
    // added.
    EXPECT_EQ(Subs().GetState(), CFileMainDlg::StateBrowse);
    EXPECT_EQ(Numbers("P2").size(), 100u);
}

TEST_F(CSubscriptionsPageTest, ANewSubscriptionHasItsDefaultsAndALockHeldElsewhereAddsNothing)
{
    // A static member, set before Add so that the new record can be checked for the operator's
    // number.
    CQorControl::m_sOperator = 42;
    AddPeriodical("P1", "Alpha");
    OpenSubs();
    Add();
    ASSERT_EQ(Subs().GetState(), CFileMainDlg::StateEdit);
    // Read from the table while the page is still editing: Add stores the record with its defaults
    // at once, before the first save.
    EXPECT_EQ(SubField("P1", 0, "COPIES"), "1");
    EXPECT_EQ(SubField("P1", 0, "PAYMENT"), "D");
    EXPECT_EQ(SubField("P1", 0, "RENEWAUTO"), "T");
    EXPECT_EQ(SubField("P1", 0, "GENISSUES"), "T");
    EXPECT_EQ(SubField("P1", 0, "TOBIND"), "T");
    EXPECT_EQ(SubField("P1", 0, "OPERATOR"), "42");
    EXPECT_TRUE(Checked(IDC_SUB_PAY_DISSECTION));
    EXPECT_EQ(Subs().GetDlgItemText(IDC_SUB_COPIES), "1");
    m_pDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    Subs().SendMessage(WM_COMMAND, IDCANCEL, 0);

    CLPersub other;
    ASSERT_TRUE(other.Use(1, 1));
    // A second handle plays the other workstation. It must let go after Add and before the test
    // ends, and the lock is on the subscriptions as a whole rather than on one record.
    ASSERT_TRUE(other.LogicalLock());
    m_user.ExpectMessageBox(
        "The subscriptions of this periodical are being changed at another workstation.  Please try again later.",
        IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    Add();
    other.LogicalUnlock();
    // The one record is from the first Add, which cancelling the edit did not remove. The refused
    // Add brought no second one.
    EXPECT_EQ(Numbers("P1").size(), 1u);
    EXPECT_NE(Subs().GetState(), CFileMainDlg::StateEdit);
}

TEST_F(CSubscriptionsPageTest, ChecksRefuseInOrder)
{
    AddPeriodical("P1", "Alpha", {{"BRLK", "0000001"}});
    OpenSubs();
    // Each case starts from a valid subscription and changes what its name says, so the message
    // can be put down to that change. A focus id of 0 means that the focus is not checked.
    struct SCase
    {
        const char* pszName;
        std::function<void(CSubscriptionsPageTest&)> fnChange;
        const char* pszMessage; // null: saved
        int nFocus;
    };
    const SCase aCases[] = {
        {"no payment", [](CSubscriptionsPageTest& t) {
             for (int nID : {IDC_SUB_PAY_BORROWER, IDC_SUB_PAY_DEPARTMENT, IDC_SUB_PAY_DISSECTION, IDC_SUB_PAY_GIFT})
                 t.Subs().CheckDlgButton(nID, BST_UNCHECKED);
         },
         "No payment option has been set.  A payment option must be set for all subscriptions", 0},
        {"no length", [](CSubscriptionsPageTest& t) { t.Combo(IDC_SUB_LENGTH).ClearSelection(); },
         "Both the number of units and unit length must be set for the subscription", IDC_SUB_UNITS},
        {"no units", [](CSubscriptionsPageTest& t) { t.Subs().SetDlgItemText(IDC_SUB_UNITS, "0"); },
         "Both the number of units and unit length must be set for the subscription", IDC_SUB_UNITS},
        {"13 months", [](CSubscriptionsPageTest& t) { t.Subs().SetDlgItemText(IDC_SUB_UNITS, "13"); },
         "The subscription length is invalid.  This may not be set higher than 52 weeks or 12 months", IDC_SUB_UNITS},
        {"53 weeks", [](CSubscriptionsPageTest& t) {
             // 53 weeks is one over the limit and the next case, 52, is the limit itself, which
             // must be saved. The months have the same pair: 13 is refused here and 12 accepted in
             // the last case.
             t.Subs().SetDlgItemText(IDC_SUB_UNITS, "53");
             (void)t.Combo(IDC_SUB_LENGTH).SelectCode("W");
         },
         "The subscription length is invalid.  This may not be set higher than 52 weeks or 12 months", IDC_SUB_UNITS},
        {"52 weeks", [](CSubscriptionsPageTest& t) {
             t.Subs().SetDlgItemText(IDC_SUB_UNITS, "52");
             (void)t.Combo(IDC_SUB_LENGTH).SelectCode("W");
         },
         nullptr, 0},
        {"renewal 13 months", [](CSubscriptionsPageTest& t) {
             t.Subs().SetDlgItemText(IDC_SUB_RENEW_UNITS, "13");
             (void)t.Combo(IDC_SUB_RENEW_LENGTH).SelectCode("M");
         },
         "The renew length is invalid.  This may not be set higher than 52 weeks, or 12 months", IDC_SUB_RENEW_UNITS},
        {"renewal 53 weeks", [](CSubscriptionsPageTest& t) {
             t.Subs().SetDlgItemText(IDC_SUB_RENEW_UNITS, "53");
             (void)t.Combo(IDC_SUB_RENEW_LENGTH).SelectCode("W");
         },
         "The renew length is invalid.  This may not be set higher than 52 weeks, or 12 months", IDC_SUB_RENEW_UNITS},
        {"no start", [](CSubscriptionsPageTest& t) { t.Subs().SetDlgItemText(IDC_SUB_START, ""); },
         "A subscription start date must be supplied", IDC_SUB_START},
        {"borrower pays, none given", [](CSubscriptionsPageTest& t) {
             // The valid filling supplies a dissection and nothing for the other kinds of payment,
             // so moving the mark alone leaves the chosen payment without its field.
             t.SetRadio(IDC_SUB_PAY_BORROWER);
         },
         "A corresponding payment is requried for the payment option selected", 0},
        {"gift without comment", [](CSubscriptionsPageTest& t) {
             t.SetRadio(IDC_SUB_PAY_GIFT);
         },
         "A corresponding payment is requried for the payment option selected", 0},
        {"department without one", [](CSubscriptionsPageTest& t) {
             t.SetRadio(IDC_SUB_PAY_DEPARTMENT);
         },
         "A corresponding payment is requried for the payment option selected", 0},
        {"auto renew without a date", [](CSubscriptionsPageTest& t) {
             t.Subs().SetDlgItemText(IDC_SUB_RENEWAL, "");
             t.Subs().CheckDlgButton(IDC_SUB_AUTORENEW, BST_CHECKED);
         },
         "A renewal date must be entered if a subscription can be auto-renewed", 0},
        {"12 months", [](CSubscriptionsPageTest&) {}, nullptr, 0},
    };
    // Saves one valid subscription first, because the cases edit an existing record instead of
    // adding one.
    Add();
    FillValid();
    ASSERT_TRUE(Save());
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        Click(*m_pDlg, IDC_FM_EDITSAVE);
        ASSERT_EQ(Subs().GetState(), CFileMainDlg::StateEdit);
        // Puts the start, length, renewal and dissection back before the change, since a case that
        // was saved, such as the 52 weeks, leaves its values in the record.
        FillValid();
        c.fnChange(*this);
        if (c.pszMessage)
            m_user.ExpectMessageBox(c.pszMessage, IDOK, "Save Failed", MB_OK);
        EXPECT_EQ(Save(), c.pszMessage == nullptr);
        if (c.nFocus)
        {
            EXPECT_EQ(CWnd::GetFocus(), Subs().GetDlgItem(c.nFocus));
        }
        // A refused save stays in the edit state. Without this cancel the next press of the same
        // button would try to save again instead of starting a new edit.
        if (c.pszMessage)
            Subs().SendMessage(WM_COMMAND, IDCANCEL, 0);
    }
}

// This periodical has no BRLK, unlike those of most neighbouring tests, and that is what leads to
// the created record. The test follows the link both ways: the periodical carries the new number,
// and a title with that number is found.
TEST_F(CSubscriptionsPageTest, ALibrarySubscriptionGetsTheCatalogueRecordMadeAndSavesItsDissection)
{
    AddPeriodical("P1", "Alpha", {{"ISSN", "1234-5678"}});
    OpenSubs();
    Add();
    FillValid();
    m_user.ExpectMessageBox("A library subscription must have a catalogued resource linked to the periodical.\nA new "
                            "resource has been created automatically and linked to this periodical.",
                            IDOK, "Save", MB_OK | MB_ICONINFORMATION);
    EXPECT_TRUE(Save());
    const CText strBrlk = PeriodicalField("P1", "BRLK");
    EXPECT_EQ(strBrlk, "0000001");
    CResBRLK titles;
    ASSERT_TRUE(titles.Use(0, 1));
    EXPECT_TRUE(titles.Seek(titles.Key(strBrlk.c_str())));
    // The table gets the code with its dash while the combo still gives "SCI001", so saving has to
    // convert from one form to the other.
    EXPECT_EQ(SubField("P1", 0, "DISSCODE"), "SCI-001");
    EXPECT_EQ(SubField("P1", 0, "PAYMENT"), "D");
    EXPECT_EQ(Combo(IDC_SUB_DISSECTION).GetCode(), "SCI001");
}

TEST_F(CSubscriptionsPageTest, TheCostIsProRatedFromTheYearlyCostUnlessEntered)
{
    AddPeriodical("P1", "Alpha", {{"BRLK", "0000001"}, {"SUBSCOST", "120.00"}});
    OpenSubs();
    Add();
    struct SCase
    {
        const char* pszLength;
        const char* pszUnits;
        const char* pszCopies;
        const char* pszCostBefore;
        const char* pszWant;
    };
    // Yearly cost 120.00: six months are half a year, 60.00, and two copies make 120.00. Thirteen
    // weeks are a quarter of 52, so one copy costs 30.00. In the last case 15.00 was entered
    // beforehand and stays, while 0.00 counts as not entered.
    const SCase aCases[] = {
        {"M", "6", "2", "0.00", "120.00"},
        {"W", "13", "1", "0.00", "30.00"},
        {"M", "6", "2", "15.00", "15.00"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszLength) + c.pszUnits);
        ASSERT_TRUE(Combo(IDC_SUB_LENGTH).SelectCode(c.pszLength));
        // The cases share one open edit that is not saved between them, so each sets the length,
        // units, copies and cost afresh before the calculation.
        Subs().SetDlgItemText(IDC_SUB_UNITS, c.pszUnits);
        Subs().SetDlgItemText(IDC_SUB_COPIES, c.pszCopies);
        Subs().SetDlgItemText(IDC_SUB_COST, c.pszCostBefore);
        Subs().ProRateCost();
        EXPECT_EQ(Subs().GetDlgItemText(IDC_SUB_COST), c.pszWant);
    }
}

TEST_F(CSubscriptionsPageTest, ThePaymentRadioFollowsTheOrderedForFields)
{
    m_library.AddBorrower("B100");
    AddPeriodical("P1", "Alpha", {{"BRLK", "0000001"}});
    OpenSubs();
    Add();
    // Gives the first marked radio, or 0 when none is marked, so a missing mark fails the
    // comparison with a real id.
    auto Radio = [&] {
        for (int nID : {IDC_SUB_PAY_BORROWER, IDC_SUB_PAY_DEPARTMENT, IDC_SUB_PAY_DISSECTION, IDC_SUB_PAY_GIFT})
            if (Checked(nID))
                return nID;
        return 0;
    };
    Subs().SetDlgItemText(IDC_SUB_BORROWER, "B100");
    EXPECT_EQ(Radio(), IDC_SUB_PAY_BORROWER);
    ASSERT_TRUE(Combo(IDC_SUB_ROLLCLASS).SelectCode("ART"));
    // Selecting a code does not notify the page, so the change message is sent by hand. The text
    // boxes need no such message.
    Subs().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SUB_ROLLCLASS, CBN_SELCHANGE), 0);
    EXPECT_EQ(Radio(), IDC_SUB_PAY_DEPARTMENT);
    // The gift comment outranks department and borrower, which are both still filled. Emptying it
    // falls back to the department, the next in rank.
    Subs().SetDlgItemText(IDC_SUB_GIFT, "From the parents");
    EXPECT_EQ(Radio(), IDC_SUB_PAY_GIFT);
    Subs().SetDlgItemText(IDC_SUB_GIFT, "");
    EXPECT_EQ(Radio(), IDC_SUB_PAY_DEPARTMENT);
    // Clearing the combo sends no message here; the emptied borrower box that follows makes the
    // page choose again. With the three fields blank the mark returns to the dissection.
    Combo(IDC_SUB_ROLLCLASS).ClearSelection();
    Subs().SetDlgItemText(IDC_SUB_BORROWER, "");
    EXPECT_EQ(Radio(), IDC_SUB_PAY_DISSECTION);

    // The radios' own handlers set the flags.
    Click(Subs(), IDC_SUB_PAY_BORROWER);
    EXPECT_TRUE(Checked(IDC_SUB_GENFINE));
    EXPECT_FALSE(Checked(IDC_SUB_GENISSUES));
    EXPECT_FALSE(Checked(IDC_SUB_TOBIND));
    Click(Subs(), IDC_SUB_PAY_DISSECTION);
    EXPECT_FALSE(Checked(IDC_SUB_GENFINE));
    EXPECT_TRUE(Checked(IDC_SUB_GENISSUES));
    EXPECT_TRUE(Checked(IDC_SUB_TOBIND));
    Click(Subs(), IDC_SUB_PAY_GIFT);
    EXPECT_FALSE(Checked(IDC_SUB_GENISSUES));
    EXPECT_FALSE(Subs().GetDlgItem(IDC_SUB_GENFINE)->IsWindowEnabled());
}

TEST_F(CSubscriptionsPageTest, TheStartGivesTheRenewal)
{
    AddPeriodical("P1", "Alpha", {{"BRLK", "0000001"}, {"SUBNO", "12"}});
    OpenSubs();
    Add();
    Subs().SetDlgItemText(IDC_SUB_START, "01/03/2026");
    Subs().SetDlgItemText(IDC_SUB_UNITS, "6");
    ASSERT_TRUE(Combo(IDC_SUB_LENGTH).SelectCode("M"));
    // Called directly because setting the text does not count as leaving the box. Six months from
    // 1 March give 1 September 2026, while the renewal length comes out as 12 months and not as
    // the 6 just entered.
    Subs().OnStartLengthLeft();
    EXPECT_EQ(Subs().GetDlgItemText(IDC_SUB_RENEWAL), "01/09/2026");
    EXPECT_EQ(Subs().GetDlgItemText(IDC_SUB_RENEW_UNITS), "12");
    EXPECT_EQ(Combo(IDC_SUB_RENEW_LENGTH).GetCode(), "M");

    // A start without units runs a year.
    Subs().SetDlgItemText(IDC_SUB_UNITS, "");
    Subs().OnStartDateLeft();
    EXPECT_EQ(Subs().GetDlgItemText(IDC_SUB_UNITS), "12");

    // The alternative build runs subscriptions to the end of the year.
    CQorComponent::m_nCurrentBuild |= 0x200;
    struct SCase
    {
        const char* pszStart;
        const char* pszWantStart;
        const char* pszUnits;
        const char* pszRenewal;
    };
    // From 15 October two whole months remain, November and December, so the renewal is 1 January
    // 2027. From 15 December none remains: the start itself moves to 1 January 2027 and runs 12
    // months to 1 January 2028.
    const SCase aCases[] = {
        {"15/10/2026", "15/10/2026", "2", "01/01/2027"},
        {"15/12/2026", "01/01/2027", "12", "01/01/2028"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszStart);
        Subs().SetDlgItemText(IDC_SUB_START, c.pszStart);
        // Units and renewal are emptied so that the values from the case before are not taken as
        // already entered.
        Subs().SetDlgItemText(IDC_SUB_UNITS, "");
        Subs().SetDlgItemText(IDC_SUB_RENEWAL, "");
        Subs().OnStartDateLeft();
        EXPECT_EQ(Subs().GetDlgItemText(IDC_SUB_START), c.pszWantStart);
        EXPECT_EQ(Subs().GetDlgItemText(IDC_SUB_UNITS), c.pszUnits);
        EXPECT_EQ(Combo(IDC_SUB_LENGTH).GetCode(), "M");
        EXPECT_EQ(Subs().GetDlgItemText(IDC_SUB_RENEWAL), c.pszRenewal);
    }
}

TEST_F(CSubscriptionsPageTest, WithoutTheAddRightAddStaysDisabled)
{
    AddPeriodical("P1", "Alpha");
    AddSubscription("P1", 0);
    // Set before the page is opened, with the other rights left in place. The existing
    // subscription gives a browsing page where Delete is enabled, so Add is shut by the right and
    // not by an empty table.
    m_permission.SetRights(CPermission::RightAll & ~CPermission::RightAdd);
    OpenSubs();
    EXPECT_EQ(Subs().GetState(), CFileMainDlg::StateBrowse);
    EXPECT_FALSE(Enabled(*m_pDlg, IDC_FM_ADD));
    EXPECT_TRUE(Enabled(*m_pDlg, IDC_FM_DELETE));
    // Leaving the sub-page and coming back makes the buttons be set again, a second path on which
    // Add could be enabled by mistake.
    m_pDlg->GetOrderingPage()->OnSubPage(IDC_SUBTAB_PRICING);
    m_pDlg->GetOrderingPage()->OnSubPage(IDC_SUBTAB_SUBSCRIPTIONS);
    EXPECT_FALSE(Enabled(*m_pDlg, IDC_FM_ADD)) << "nor after the sub-page is shown again";
}

TEST_F(CSubscriptionsPageTest, AQuitWhileTheOrderingTabIsMadeReachesTheHost)
{
    AddPeriodical("P1", "Alpha");
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        // The quit is requested before the dialog is opened, so it is still pending while Open
        // makes the pages. If that work ran a loop of its own and used the quit up, the outer loop
        // would go on until the fallback ends it with 1.
        loop.quit();
        Open();
    });
    // Reached only when the quit was lost.
    QTimer::singleShot(static_cast<int>(kWaitMs), &loop, [&] { loop.exit(1); });
    EXPECT_EQ(loop.exec(), 0);
    ASSERT_NE(m_pDlg, nullptr);
    // The test does not select the Ordering tab, so the page must have been made by Open itself,
    // in spite of the pending quit.
    EXPECT_NE(m_pDlg->GetOrderingPage(), nullptr);
}
