// After the order forms: the check of the listed subscriptions, and on Yes
// their renewal with issues, numbering, payments and order history, over
// the fixture; a row whose records are held elsewhere changes nothing and
// stays in the list.
#include "SubOrderFixture.h"

#include "Kel215Ids.h"
#include "PerSubscriptionOrderDlg.h"

#include "QORDB32/Permission.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LIssues.h"
#include "VUMAX32/LOrdhist.h"

#include <string>

namespace processsubscriptionstest
{

using namespace kel215test;

namespace
{

// PostReport asks this only when its check of the listed rows finds no fault. Yes starts the
// renewal and No ends the matter there.
constexpr const char* kProceed =
    "Has the report printed successfully?  Do you wish to proceed with automatic issue generation?";

// A test fills the list, arranges the answers to the message boxes, calls PostReport and then
// reads the tables through views of its own. PreReport is not called, as the renewal works from
// the rows of the list.
class CProcessSubscriptionsTest : public CSubOrderFixture
{
protected:
    CProcessSubscriptionsTest()
    {
        m_permission.SetRights(CPermission::RightAll);
        CQorComponent::m_nCurrentBuild = 0;
    }

    void OpenAndGenerate()
    {
        m_pDlg = std::make_unique<CPerSubscriptionOrderDlg>(nullptr, &m_permission);
        ASSERT_TRUE(m_pDlg->Create());
        // No choices are set before this, and the dialog as it opens lists the due subscriptions
        // of all suppliers.
        m_pDlg->OnGenerate();
    }
    std::string Rows()
    {
        std::string str;
        // The texts keep their padding here, so the expected rows read "P1    -1", the form the
        // messages use too.
        for (int i = 0; i < m_pDlg->List().GetItemCount(); ++i)
            str += (str.empty() ? "" : " ") + m_pDlg->List().GetItemText(i, 0).str();
        return str;
    }
    // Taking the view by rvalue reference lets a caller pass a new one directly, as in
    // Count(CLIssues()).
    static long Count(CDBViewOuter&& view)
    {
        EXPECT_TRUE(view.MustUse(0, 1));
        return view.RecCount();
    }
    // START, RENEWDATE, RENEWED of a subscription.
    static std::string Subscription(const char* pszCode, int nNumber)
    {
        CLPersub subs;
        EXPECT_TRUE(subs.MustUse(0, 1));
        // The result ends with SUBUNIT and SUBLNGTH run together, such as "20250101 20260101 0
        // 12M". A subscription not on file gives "missing", which no expected value matches.
        for (int bOn = subs.GoTop(); bOn; bOn = subs.Skip())
            if (subs.GetString("PERCODE") == pszCode && subs.GetLong("SUBNUMBER") == nNumber)
                return subs.GetString("START").str() + " " + subs.GetString("RENEWDATE").str() + " " +
                       subs.GetString("RENEWED").str() + " " + subs.GetString("SUBUNIT").str() +
                       subs.GetString("SUBLNGTH").str();
        return "missing";
    }
    static double Spent()
    {
        CLSubdis dissections;
        EXPECT_TRUE(dissections.MustUse(0, 1));
        // The fixture adds a single dissection, so the first record is the one the payments go to.
        // It starts with 100 spent.
        EXPECT_TRUE(dissections.GoTop());
        return dissections.GetDouble("SPENT");
    }

    CPermission m_permission;
    std::unique_ptr<CPerSubscriptionOrderDlg> m_pDlg;
};

TEST_F(CProcessSubscriptionsTest, FaultsAreListedInOrderAndNothingChanges)
{
    // P5 lacks its supplier, formula, unit and units, and its subscription lacks length and
    // payment, which makes six faults for one row.
    AddPeriodical("P5", "Faulty", "", "20F",
                  {{"FORMULA", ""}, {"TIMEUNIT", ""}, {"UNITS", "0"}});
    AddSubscription("P5", 1, "1", "1", "20250101", "0", "", {{"PAYMENT", ""}});
    // P6 has a supplier code that is not on file and a weekday that does not exist. The fixture's
    // defaults fill the rest, so it adds exactly two faults.
    AddPeriodical("P6", "Never ends", "NOSUCH", "22N", {{"TIMEUNIT", "W"}, {"UNIT1", "9"}});
    AddSubscription("P6", 1, "1", "1", "20250101", "12", "M");
    OpenAndGenerate();
    // Generate lists the faulty periodicals like the others; their faults come to light only in
    // PostReport.
    ASSERT_EQ(Rows(), "P1    -1 P1    -2 P2    -1 P2    -3 P3    -1 P5    -1 P6    -1");
    // One box gathers the faults of the whole list, row by row, so the user does not meet them one
    // at a time.
    m_user.ExpectMessageBox(
        "Errors were encounted in one of more periodicals.  Automatic issues generation can not proceed"
        "\r\nP5    -1 No formula has been entered for this periodical"
        "\r\nP5    -1 No unit of time has been entered for this periodical"
        "\r\nP5    -1 No units of time or issues per unit have been entered for this periodical"
        "\r\nP5    -1 This periodical does not have a supplier entered"
        "\r\nP5    -1 This subscription does not have a subscription length"
        "\r\nP5    -1 This subscription does not have a payment option associated with it"
        "\r\nP6    -1 This periodical's issue schedule would never end (its unit of time, units or issue days)"
        "\r\nP6    -1 This periodicals supplier could not be located in the supplier authority file",
        IDOK);
    m_pDlg->PostReport();
    // A single box means that the question about proceeding was never asked.
    EXPECT_EQ(m_user.MessageBoxes().size(), 1u);
    EXPECT_EQ(Count(CLIssues()), 0);
    // P1-1 has no fault, yet it stays as it was: one faulty row holds back the whole list.
    EXPECT_EQ(Subscription("P1", 1), "20250101 20260101 0 12M");
    EXPECT_EQ(m_pDlg->List().GetItemCount(), 7);
    m_pDlg->DestroyWindow();
}

TEST_F(CProcessSubscriptionsTest, NoChangesNothing)
{
    OpenAndGenerate();
    m_user.ExpectMessageBox(kProceed, IDNO);
    m_pDlg->PostReport();
    EXPECT_EQ(Count(CLIssues()), 0);
    EXPECT_EQ(Count(CLFineled()), 0);
    EXPECT_EQ(Count(CLOrdhist()), 0);
    EXPECT_EQ(Spent(), 100.0);
    EXPECT_EQ(Subscription("P1", 1), "20250101 20260101 0 12M");
    // The rows stay in the list after No; only a renewal takes them out.
    EXPECT_EQ(m_pDlg->List().GetItemCount(), 5);
    m_pDlg->DestroyWindow();
}

TEST_F(CProcessSubscriptionsTest, YesRenewsWritesIssuesOncePostsPaymentsAndOrderHistory)
{
    // P2-1 is a borrower's, fined; P2-3 a borrower's without a fine: neither
    // is spent from the dissection nor gets order history.
    {
        CLPersub subs;
        ASSERT_TRUE(subs.MustUse(1, 1));
        for (int bOn = subs.GoTop(); bOn; bOn = subs.Skip())
            if (subs.GetString("PERCODE") == "P2")
            {
                // A record is locked before it is changed. The lock is given up again below,
                // because PostReport would otherwise leave the row unrenewed, as a later test
                // shows.
                ASSERT_TRUE(subs.Lock(0, -1));
                subs.Replace("PAYMENT", "B");
                subs.Replace("BORRCODE", subs.GetLong("SUBNUMBER") == 1 ? "B1" : "B2");
                // Only P2-1 gets the fine flag, so the two borrowers' subscriptions differ in just
                // this point.
                subs.Replace("GENFINE", subs.GetLong("SUBNUMBER") == 1);
                subs.ReplaceRecord();
                subs.Unlock(-1);
            }
    }
    // An issue already on file for P1-1 is not written again.
    CLIssues existing;
    // 15 January 2025 is the first issue day of P1-1, so this record meets one of the twelve
    // issues the renewal is about to write.
    CTestLibrary::AddRecord(existing, {{"PERCODE", "P1"}, {"ISSUE", "20250115"}, {"SUBNUMBER", "1"},
                                       {"DESC", "on file"}, {"COPIES", "2"}},
                            {});
    OpenAndGenerate();
    m_user.ExpectMessageBox(kProceed, IDYES);
    m_pDlg->PostReport();
    // Only the question was shown; a second box would name rows that could not be renewed.
    EXPECT_EQ(m_user.MessageBoxes().size(), 1u);
    EXPECT_EQ(Rows(), "");

    // Renewed: the start is the old renewal date, the renewal moves on.
    EXPECT_EQ(Subscription("P1", 1), "20260101 20270101 1 12M");
    // The new period starts on the old renewal date, 1 March 2026. 52 weeks are 364 days, so the
    // next renewal falls on 28 February 2027 and not on 1 March.
    EXPECT_EQ(Subscription("P3", 1), "20260301 20270228 1 52W");
    // The count of renewals goes up from the 2 that the fixture gave this subscription.
    EXPECT_EQ(Subscription("P2", 3), "20260401 20270401 3 12M");
    // 12 + 12 + 12 + 12 + 52 issues, one of them the record on file.
    EXPECT_EQ(Count(CLIssues()), 100);
    // The library's own P1-1 moved P1's numbering past its and P1-2's issues.
    CPeriodCode periodicals;
    ASSERT_TRUE(periodicals.MustUse(0, 1));
    ASSERT_TRUE(periodicals.Seek(periodicals.Key("P1")));
    // P1-1 and P1-2 cover the same twelve issues, so the number moves from 1 to 13 and not to 25.
    EXPECT_EQ(periodicals.GetLong("NXTISSNUM"), 13);
    ASSERT_TRUE(periodicals.Seek(periodicals.Key("P2")));
    // Both listed subscriptions of P2 are borrowers' here, and they leave the periodical's
    // numbering where it was.
    EXPECT_EQ(periodicals.GetLong("NXTISSNUM"), 1);

    // Payments: the fine of P2-1; P1-1, P1-2 and P3-1 from the dissection.
    CLFineled fines;
    ASSERT_TRUE(fines.MustUse(0, 1));
    // P2-3 has no fine flag, so its borrower B2 gets no record.
    ASSERT_EQ(fines.RecCount(), 1);
    ASSERT_TRUE(fines.GoTop());
    EXPECT_EQ(fines.GetString("BORRCODE"), CText("B1"));
    EXPECT_EQ(fines.GetString("DESC"), CText("Periodical Subscription Daily News"));
    EXPECT_DOUBLE_EQ(fines.GetDouble("DEBIT"), 1.15);
    // This makes 127.25; neither 1.15 of P2 is in it, as the borrowers bear those.
    EXPECT_DOUBLE_EQ(Spent(), 100 + 10.25 + 4.5 + 12.5);

    // Order history for the library's subscriptions, the whole cost each:
    // 2 x 12 months x 52 a year = 104; 1 x 12 x 52 = 52; 3 x 52 weeks x 52 = 156.
    CLOrdhist history;
    ASSERT_TRUE(history.MustUse(0, 1));
    std::string strHistory;
    // The expected text depends on the order of the lines, so the view's order is set before the
    // walk.
    history.SetOrderTo(0);
    for (int bOn = history.GoTop(); bOn; bOn = history.Skip())
        strHistory += history.GetString("BRLK").str() + ":" + history.GetString("QUANTITY").str() + ":" +
                      history.GetString("COST").str() + " ";
    EXPECT_EQ(strHistory, "TP1:104:10.25 TP1:52:4.50 TP3:156:12.50 ");
    m_pDlg->DestroyWindow();
}

TEST_F(CProcessSubscriptionsTest, ASubscriptionLockedElsewhereChangesNothingAndStays)
{
    // A second view holds P1-2, as another desk would.
    CLPersub subs;
    ASSERT_TRUE(subs.MustUse(1, 1));
    // The break leaves the view standing on P1-2, the record that the lock below then takes.
    for (int bOn = subs.GoTop(); bOn; bOn = subs.Skip())
        if (subs.GetString("PERCODE") == "P1" && subs.GetLong("SUBNUMBER") == 2)
            break;
    ASSERT_TRUE(subs.Lock(0, -1));
    OpenAndGenerate();
    // The question still comes, because a record in use is not one of the faults the check looks
    // for; it shows only when the row's turn comes.
    m_user.ExpectMessageBox(kProceed, IDYES);
    // The second box gets its answer without an expected text, as its wording is compared
    // afterwards in boxes[1].
    m_user.AnswerMessageBox(IDOK);
    m_pDlg->PostReport();
    EXPECT_EQ(Rows(), "P1    -2");
    const auto boxes = m_user.MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].strText,
              "These subscriptions were not renewed and stay in the list (in use elsewhere or no longer on file):"
              "\r\nP1    -2");
    // The other rows: their issues, renewals and order history.
    EXPECT_EQ(Count(CLIssues()), 12 + 12 + 12 + 52);
    // No trace of a half-made renewal: start, renewal date and count are those of the fixture.
    EXPECT_EQ(Subscription("P1", 2), "20250101 20260101 0 12M");
    EXPECT_EQ(Subscription("P1", 1), "20260101 20270101 1 12M");
    // P2's subscriptions are paid from the dissection in this test, so they get order history as
    // well: P1-1, P2-1, P2-3 and P3-1.
    EXPECT_EQ(Count(CLOrdhist()), 4);
    // The 4.50 of P1-2 is missing from the sum, since a row left out must not be paid for.
    EXPECT_DOUBLE_EQ(Spent(), 100 + 10.25 + 1.15 + 1.15 + 12.5);
    // Held until here so that it covers the whole of PostReport.
    subs.Unlock(-1);
    m_pDlg->DestroyWindow();
}

TEST_F(CProcessSubscriptionsTest, TheIssueTableLockHeldElsewhereLeavesEveryRow)
{
    CLIssues issues;
    ASSERT_TRUE(issues.MustUse(1, 1));
    // This lock is on the issue table as a whole and not on one record, so it stops the renewal of
    // every row.
    ASSERT_TRUE(issues.LogicalLock(1));
    OpenAndGenerate();
    m_user.ExpectMessageBox(kProceed, IDYES);
    m_user.AnswerMessageBox(IDOK);
    m_pDlg->PostReport();
    EXPECT_EQ(Rows(), "P1    -1 P1    -2 P2    -1 P2    -3 P3    -1");
    const auto boxes = m_user.MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // P3-1 is the last row, so finding it shows that the message goes on to the end of the list.
    EXPECT_NE(boxes[1].strText.find("P3    -1"), std::string::npos);
    // Issues, history, renewal dates and the amount spent are all checked, because a renewal
    // touches these tables together and none may change alone.
    EXPECT_EQ(Count(CLIssues()), 0);
    EXPECT_EQ(Count(CLOrdhist()), 0);
    EXPECT_EQ(Subscription("P1", 1), "20250101 20260101 0 12M");
    EXPECT_EQ(Spent(), 100.0);
    issues.LogicalUnlock();
    m_pDlg->DestroyWindow();
}

} // namespace

} // namespace processsubscriptionstest
