// The cancelled orders and ordering statistics dialog over the fixture: the
// order-date scope of the cancelled items, the purge after printing, the
// class rows and shares of the statistics, mode 1's caption, and a dialog
// whose table cannot be opened.
#include "CancelOrderFixture.h"

#include "CancelOrderRptDlg.h"
#include "ClassStatView.h"
#include "Kel192Ids.h"

#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "testing/ScreenCheck.h"

#include <QWidget>

#include <cstdio>
#include <memory>
#include <vector>

using namespace kel1192test;

namespace
{

// Opens the dialog in one mode, sets the order-date scope through its controls and calls PreReport
// and PostReport directly, so the results can be read from the views and tables without printing.
// Mode 2 covers the cancelled items and asks about a purge in PostReport; mode 1 covers the
// statistics and asks nothing. An expected message box must be registered before the call that
// raises it. Tests that change the stored records rebuild them before each case, which needs
// exclusive use of the table.
class CCancelOrderDlgTest : public CCancelOrderFixture
{
protected:
    CCancelOrderDlgTest() { m_permission.SetRights(CPermission::RightAll); }

    // A dialog of the mode, open and with its views open as a run has them.
    std::unique_ptr<CCancelOrderRptDlg> Open(int nMode)
    {
        // Create and OpenViews stand in for a modal run. The checks are EXPECT because ASSERT
        // cannot be used in a function that returns a value. The caller owns the dialog and
        // destroys its window.
        auto pDlg = std::make_unique<CCancelOrderRptDlg>(nullptr, &m_permission, nMode);
        EXPECT_TRUE(pDlg->Create());
        EXPECT_TRUE(pDlg->OpenViews());
        return pDlg;
    }
    // Chooses the scope as the user does; an empty From means "All".
    static void ChooseScope(CCancelOrderRptDlg& dlg, const char* pszFrom, const char* pszTo)
    {
        if (*pszFrom == 0)
        {
            GetDlgItemAs<CButton>(&dlg, IDC_1192_ALL)->Click();
            return;
        }
        // Range comes first because the date fields are disabled while All is chosen. An empty To
        // is passed on as it is, and PreReport then fills it from From.
        GetDlgItemAs<CButton>(&dlg, IDC_1192_RANGE)->Click();
        dlg.SetDlgItemText(IDC_1192_FROM, pszFrom);
        dlg.SetDlgItemText(IDC_1192_TO, pszTo);
    }
    // The BRLKs the layout's "CANCELEDORDERS" loop walks.
    static std::string Walked(CCancelOrderRptDlg& dlg)
    {
        // Call this after PreReport, which applies the scope to the view. The keys are joined in
        // walking order, so "T1 T2" checks both the selection and its order.
        CDBViewOuter* pItems = dlg.GetDBFile(kCancelledOrdersAlias);
        std::string str;
        for (int bOn = pItems->GoTop(); bOn; bOn = pItems->Skip(1))
            str += (str.empty() ? "" : " ") + pItems->GetString("BRLK").str();
        return str;
    }
    // The rows of "CLASSIFICATION_CHINA" that counted something, and the
    // total row: "description titles copies cost | shares of each".
    static std::string ClassRows(CCancelOrderRptDlg& dlg)
    {
        CDBViewOuter* pRows = dlg.GetDBFile(kClassChinaAlias);
        // Both aliases must lead to the same view object, so that moving through one also moves
        // the other.
        EXPECT_EQ(pRows, dlg.GetDBFile(kClassDataAlias));
        std::string str;
        for (int bOn = pRows->GoTop(); bOn; bOn = pRows->Skip(1))
        {
            // The total row is known by its code "{{". In ASCII "{" comes after all the letters,
            // and the expected strings have this row last.
            const bool bTotal = pRows->GetString("CODE") == "{{";
            // A class is left out only if all three counts are zero, so a title with quantity 0
            // still shows, as in "B Code B 1 0 10.00". The total row is kept even when it is all
            // zero.
            if (!bTotal && pRows->GetLong("RESOURCE") == 0 && pRows->GetLong("COPIES") == 0 &&
                pRows->GetDouble("COST") == 0)
                continue;
            // The description comes from the dialog and the numbers from the view, both for the
            // row the view stands on. A text longer than the buffer would be cut and fail the
            // comparison.
            char sz[160];
            std::snprintf(sz, sizeof sz, "%s%s %ld %ld %.2f | %.2f %.2f %.2f", str.empty() ? "" : "; ",
                          dlg.Retrieve("CLASSIFICATION_DESC").c_str(), pRows->GetLong("RESOURCE"),
                          pRows->GetLong("COPIES"), pRows->GetDouble("COST"), pRows->GetDouble("RESPCNT"),
                          pRows->GetDouble("COPYPCNT"), pRows->GetDouble("COSTPCNT"));
            str += sz;
        }
        return str;
    }
    // Puts back the four items the fixture's constructor adds, since a purging case leaves fewer
    // behind.
    static void ResetCancelled()
    {
        {
            // The inner block ends the exclusive use of the table before AddCancelled opens it
            // again through an object of its own.
            CLCanOrd table;
            ASSERT_TRUE(table.MustUse(2, 1));
            table.Zap();
        }
        AddCancelled("T1", CTestLibrary::Day(1, 3, 2026));
        AddCancelled("T2", CTestLibrary::Day(10, 3, 2026));
        AddCancelled("T3", CTestLibrary::Day(20, 3, 2026));
        AddCancelled("T4", "");
    }

    CPermission m_permission;
};

} // namespace

TEST_F(CCancelOrderDlgTest, OrderDateScopeSelectsTheCancelledItems)
{
    // One dialog serves all the cases, so each case after the first also depends on PostReport
    // having reset the scope.
    auto pDlg = Open(2);
    struct SCase
    {
        const char* pszWhy;
        const char* pszFrom;  // "" All
        const char* pszTo;
        const char* pszWalked;  // "" nothing to print
        const char* pszCriteria;
    };
    // The items are dated 01/03, 10/03 and 20/03, and T4 has no date, so only All can reach it.
    // The last range, 11/03 to 19/03, lies just between T2 and T3 and would catch a bound that is
    // off by a day.
    const SCase aCases[] = {
        {"all dates, the item without a date included", "", "", "T1 T2 T3 T4", ""},
        {"both ends included", "01/03/2026", "10/03/2026", "T1 T2", "Dates ordered: 01/03/2026 - 10/03/2026"},
        {"only From: that one day", "20/03/2026", "", "T3", "Dates ordered: 20/03/2026 - 20/03/2026"},
        {"a range without items", "11/03/2026", "19/03/2026", "", "Dates ordered: 11/03/2026 - 19/03/2026"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        ChooseScope(*pDlg, c.pszFrom, c.pszTo);
        const bool bPrints = *c.pszWalked != 0;
        if (!bPrints)
            m_user.ExpectMessageBox("Nothing to print.", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(pDlg->PreReport(), bPrints);
        // The criteria text is checked before the early continue, because it must be set even when
        // nothing is found.
        EXPECT_EQ(pDlg->Retrieve("CRITERIA"), CText(c.pszCriteria));
        // PreReport writes From into an empty To: with only 20/03/2026 given, both fields hold
        // that date afterwards.
        if (*c.pszFrom != 0)
            EXPECT_EQ(pDlg->GetDlgItemText(IDC_1192_TO), CText(*c.pszTo ? c.pszTo : c.pszFrom));
        if (!bPrints)
            continue;
        EXPECT_EQ(Walked(*pDlg), c.pszWalked);
        // No keeps the records for the following cases and for the count after the loop.
        m_user.ExpectMessageBox("Do you wish to purge the printed order items?", IDNO, "Orders", MB_YESNO);
        pDlg->PostReport();
        // After printing, the dialog is back at All, with From disabled and To empty.
        EXPECT_EQ(GetDlgItemAs<CButton>(pDlg.get(), IDC_1192_ALL)->GetCheck(), BST_CHECKED);
        EXPECT_EQ(GetDlgItemAs<CButton>(pDlg.get(), IDC_1192_RANGE)->GetCheck(), BST_UNCHECKED);
        EXPECT_FALSE(pDlg->GetDlgItem(IDC_1192_FROM)->IsWindowEnabled());
        EXPECT_EQ(pDlg->GetDlgItemText(IDC_1192_TO), CText());
    }
    EXPECT_EQ(Cancelled(), "T1 T2 T3 T4");
    pDlg->DestroyWindow();
}

TEST_F(CCancelOrderDlgTest, YesPurgesThePrintedItemsExceptOnesHeldElsewhere)
{
    struct SCase
    {
        const char* pszWhy;
        const char* pszFrom;  // "" All
        const char* pszTo;
        const char* pszHeld;  // the BRLK a second view holds locked, "" none
        int nAnswer;
        const char* pszLeft;
    };
    const SCase aCases[] = {
        {"the range's items go, the others stay", "01/03/2026", "10/03/2026", "", IDYES, "T3 T4"},
        {"an item locked elsewhere stays", "01/03/2026", "10/03/2026", "T2", IDYES, "T2 T3 T4"},
        {"All purges every item", "", "", "", IDYES, ""},
        {"No purges nothing", "", "", "", IDNO, "T1 T2 T3 T4"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        ResetCancelled();
        CLCanOrd holder;
        // Opened with 1 rather than 2, because exclusive use would keep the dialog from opening
        // the table at all. Here just one record is to be blocked.
        ASSERT_TRUE(holder.MustUse(1, 1));
        for (int bOn = holder.GoTop(); bOn && *c.pszHeld; bOn = holder.Skip(1))
            if (holder.GetString("BRLK") == c.pszHeld)
            {
                // The break leaves the holder standing on the locked record. With T2 held, the
                // range 01/03 to 10/03 selects T1 and T2 but removes only T1, which leaves "T2 T3
                // T4".
                ASSERT_TRUE(holder.Lock(1, -1));
                break;
            }
        auto pDlg = Open(2);
        ChooseScope(*pDlg, c.pszFrom, c.pszTo);
        ASSERT_TRUE(pDlg->PreReport());
        m_user.ExpectMessageBox("Do you wish to purge the printed order items?", c.nAnswer, "Orders", MB_YESNO);
        pDlg->PostReport();
        // The lock must last until PostReport has tried the purge. After that both the holder and
        // the dialog let go of the table, which the next ResetCancelled opens exclusively.
        holder.Unlock(-1);
        holder.Close();
        pDlg->DestroyWindow();
        pDlg.reset();
        EXPECT_EQ(Cancelled(), c.pszLeft);
    }
}

TEST_F(CCancelOrderDlgTest, StatisticsCountTitlesCopiesAndTheCostAsStoredPerClass)
{
    struct SHistory
    {
        const char* pszBrlk;
        int nDay;  // of March 2026
        const char* pszQuantity;
        const char* pszCost;
    };
    struct SCase
    {
        const char* pszWhy;
        std::vector<SHistory> vecHistory;
        const char* pszRows;
    };
    // Shares are per column. For T1, T2, T1, class B has 2 of 3 titles (66.67), 3 of 4 copies
    // (75.00) and 30.00 of 40.00 (75.00). In the run T1, T5, T1, T3, T1 the first T1 counts; T5
    // has no class, so the second T1 continues the run; T3 ends it, so the last T1 counts again.
    // That gives 2 titles but 3 copies, as copies and cost are added for each T1 record.
    const SCase aCases[] = {
        {"a class b12 counts under B", {{"T1", 2, "2", "30.00"}},
         "B Code B 1 2 30.00 | 100.00 100.00 100.00; TOTAL 1 2 30.00 | 100.00 100.00 100.00"},
        {"L, 5 and no class count nowhere, the total still at 100",
         {{"T3", 2, "1", "5.00"}, {"T4", 3, "1", "6.00"}, {"T5", 4, "1", "7.00"}},
         "TOTAL 0 0 0.00 | 100.00 100.00 100.00"},
        {"consecutive records of one title are one title", {{"T1", 2, "2", "30.00"}, {"T1", 3, "3", "15.00"}},
         "B Code B 1 5 45.00 | 100.00 100.00 100.00; TOTAL 1 5 45.00 | 100.00 100.00 100.00"},
        {"the title again after another counts again",
         {{"T1", 2, "1", "10.00"}, {"T2", 3, "1", "10.00"}, {"T1", 4, "2", "20.00"}},
         "B Code B 2 3 30.00 | 66.67 75.00 75.00; Q Code Q 1 1 10.00 | 33.33 25.00 25.00; "
         "TOTAL 3 4 40.00 | 100.00 100.00 100.00"},
        {"a record without a class keeps the run, one outside the classes ends it",
         {{"T1", 2, "1", "1.00"}, {"T5", 3, "1", "1.00"}, {"T1", 4, "1", "1.00"}, {"T3", 5, "1", "1.00"},
          {"T1", 6, "1", "1.00"}},
         "B Code B 2 3 3.00 | 100.00 100.00 100.00; TOTAL 2 3 3.00 | 100.00 100.00 100.00"},
        {"all quantities 0: no copy shares, the title shares stay",
         {{"T1", 2, "0", "10.00"}, {"T2", 3, "0", "30.00"}},
         "B Code B 1 0 10.00 | 50.00 0.00 25.00; Q Code Q 1 0 30.00 | 50.00 0.00 75.00; "
         "TOTAL 2 0 40.00 | 100.00 100.00 100.00"},
        // As the subscription ordering writes it: the whole cost of 2 copies
        // of 52 issues, and 104 as the quantity.
        {"a subscription's cost counts once", {{"T2", 2, "104", "120.00"}},
         "Q Code Q 1 104 120.00 | 100.00 100.00 100.00; TOTAL 1 104 120.00 | 100.00 100.00 100.00"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        // Removes the history from the fixture's constructor, which would otherwise add to the
        // counts of the case.
        ClearHistory();
        for (const SHistory& h : c.vecHistory)
            AddHistory(h.pszBrlk, CTestLibrary::Day(h.nDay, 3, 2026), h.pszQuantity, h.pszCost);
        auto pDlg = Open(1);
        ChooseScope(*pDlg, "", "");
        // True even for the case in which no record falls in a counted class: history in the scope
        // is enough to print.
        ASSERT_TRUE(pDlg->PreReport());
        EXPECT_EQ(ClassRows(*pDlg), c.pszRows);
        pDlg->PostReport();
        pDlg->DestroyWindow();
    }
}

TEST_F(CCancelOrderDlgTest, StatisticsTakeTheHistoryOfTheOrderDates)
{
    auto pDlg = Open(1);
    EXPECT_EQ(pDlg->GetWindowTextString(), "Ordering Statistics: Reports: Acquisitions");
    // Takes in T1 with 2 copies at 30.00 and T2 twice with 1 copy at 10.00. The two T2 records
    // follow each other and make one title, so the cost shares are 30 and 20 of 50.00.
    ChooseScope(*pDlg, "02/03/2026", "05/03/2026");
    ASSERT_TRUE(pDlg->PreReport());
    EXPECT_EQ(ClassRows(*pDlg), "B Code B 1 2 30.00 | 50.00 50.00 60.00; Q Code Q 1 2 20.00 | 50.00 50.00 40.00; "
                                "TOTAL 2 4 50.00 | 100.00 100.00 100.00");
    // No purge question in this mode.
    pDlg->PostReport();
    // With To empty this is the single day 01/02/2026. The cost stays 99.00 for 5 copies, so it is
    // not multiplied by the quantity.
    ChooseScope(*pDlg, "01/02/2026", "");
    ASSERT_TRUE(pDlg->PreReport());
    EXPECT_EQ(ClassRows(*pDlg), "Q Code Q 1 5 99.00 | 100.00 100.00 100.00; TOTAL 1 5 99.00 | 100.00 100.00 100.00");
    pDlg->PostReport();
    ChooseScope(*pDlg, "01/01/2026", "31/01/2026");
    m_user.ExpectMessageBox("Nothing to print.", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
    EXPECT_FALSE(pDlg->PreReport());
    // The only box of the whole test is the one for the empty January range, which also proves
    // that the two PostReport calls asked nothing.
    EXPECT_EQ(m_user.MessageBoxes().size(), 1u);
    pDlg->DestroyWindow();
}

TEST_F(CCancelOrderDlgTest, BothModesFitTheScreenWithoutOverlaps)
{
    for (int nMode : {1, 2})
    {
        SCOPED_TRACE(nMode);
        auto pDlg = Open(nMode);
        // Range is chosen so that the layout is checked with the date fields in use.
        GetDlgItemAs<CButton>(pDlg.get(), IDC_1192_RANGE)->Click();
        auto* pWindow = static_cast<QWidget*>(pDlg->GetNativeWidget());
        ASSERT_NE(pWindow, nullptr);
        screencheck::Show(pWindow);
        EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, nMode == 1 ? "ordering-statistics" : "cancelled-orders")
                         .empty());
        EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
        // ADD_FAILURE does not stop the test, so one run lists all the faults of both modes.
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
        pDlg->DestroyWindow();
    }
}

TEST_F(CCancelOrderDlgTest, ATableThatCannotBeOpenedEndsTheDialogWithItsReport)
{
    CLCanOrd holder;
    // Exclusive use by this second object is what makes the dialog's own opening fail.
    ASSERT_TRUE(holder.MustUse(2, 1));
    m_user.AnswerMessageBox(IDOK);
    // Runs only if the dialog appears after all. It then records a failure and closes the dialog,
    // so the test cannot hang.
    m_user.OnModal(IDD_CANCELORDER, [](CWnd*) -> INT_PTR {
        ADD_FAILURE() << "the dialog opened without its table";
        return IDCANCEL;
    });
    CCancelOrderRptDlg dlg(nullptr, &m_permission, 2);
    // 3 is distinct from IDCANCEL, which is 2, so the result tells a failed opening from a
    // cancelled dialog.
    EXPECT_EQ(dlg.DoModal(), 3);
    const auto boxes = m_user.MessageBoxes();
    // Must be an ASSERT, since the next lines index the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].strText, "Table LCanOrd: the table is opened exclusively elsewhere");
    EXPECT_EQ(boxes[0].Icon(), static_cast<UINT>(MB_ICONEXCLAMATION));
}
