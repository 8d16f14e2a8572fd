// Component 201 opened through its menu entry on an empty library and used
// as a new user would: a periodical added, edited on its Periodical,
// Pricing and Setup tabs, given two subscriptions, and its expected issues
// generated.
#include "Kel201Ids.h"

#include "KelDlg/FileMainDlg.h"
#include "KelDlg/LookUpCombo.h"
#include "VUMAX32/LIssues.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPersub.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScriptedUser.h"
#include "win/Wnd.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace
{

// A missing control ends Press() alone, with its id in the message: the assertion returns from
// this helper and the calling test carries on.
void Press(CWnd& dlg, int nID)
{
    CButton* pButton = GetDlgItemAs<CButton>(&dlg, nID);
    ASSERT_NE(pButton, nullptr) << nID;
    pButton->Click();
}

void Type(CWnd& dlg, int nID, const char* pszText)
{
    CWnd* pControl = dlg.GetDlgItem(nID);
    ASSERT_NE(pControl, nullptr) << nID;
    pControl->SetWindowText(pszText);
}

CLookUpCombo& Combo(CWnd& dlg, int nID)
{
    return *GetDlgItemAs<CLookUpCombo>(&dlg, nID);
}

} // namespace

TEST(CPeriodicalMenuTest, ANewUserAddsEditsAndSubscribesAPeriodical)
{
    CTestLibrary library;
    // Day, month, year: 14 December 2026. A fixed today keeps the run independent of the calendar
    // and puts it before the dates typed below, which begin in January 2027.
    library.SetToday(14, 12, 2026);
    CScriptedUser user;
    CMenuEntryRunner runner(KEL201_BIN_DIR, "Kel201", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    bool bDone = false;
    // Expectations and handlers are queued before the step that opens the window, because that
    // step does not return until the window has been answered.
    user.ExpectMessageBox("There are no records available.", IDOK, "Empty file");
    // The handler plays the user while the dialog is open. It runs inside runner.Run() further
    // down and captures by reference, so the locals here must outlive that call.
    user.OnModal(IDD_PERIODICAL_DETAILS, [&](CWnd* pWnd) -> INT_PTR {
        auto& frame = *static_cast<CFileMainDlg*>(pWnd);
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateEmpty);

        // Add: search, then New with the title typed.
        user.OnModal(IDD_ADD_PERIODICAL, [&](CWnd* pAdd) -> INT_PTR {
            Type(*pAdd, IDC_ADD_SEARCH_EDIT, "Science today");
            user.OnModal(IDD_PERIODICAL_TITLE, [&](CWnd* pTitle) -> INT_PTR {
                Press(*pTitle, IDOK);
                return static_cast<CQorDlg*>(pTitle)->GetResult();
            });
            Press(*pAdd, IDC_ADD_NEW);
            return static_cast<CQorDlg*>(pAdd)->GetResult();
        });
        Press(frame, IDC_FM_ADD);
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        // Pages repeat each other's ids: a page's controls are sought on it.
        auto& periodical = *frame.GetDlgItem(IDC_PER_ITEMCODE)->GetParent();
        Type(periodical, IDC_PER_ITEMCODE, "SCI");
        Type(periodical, IDC_PER_NOTES, "For the science department");
        // One button both starts and saves an edit. After Add the dialog is editing already, so
        // one press saves; on the tabs below a first press starts the edit and a second saves it.
        Press(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);

        // Pricing: monthly at 4.50 an issue.
        Press(frame, IDC_TAB_ORDERING);
        Press(frame, IDC_FM_EDITSAVE);
        auto& pricing = *frame.GetDlgItem(IDC_PRICE_ISSN)->GetParent();
        // Twelve issues a year at 4.50 make the 54.00 expected in SUBSCOST at the end, and give
        // the M expected in TIMEUNIT.
        EXPECT_TRUE(Combo(pricing, IDC_PRICE_ISSUES_YEAR).SelectCode("12"));
        Type(pricing, IDC_PRICE_COST_ISSUE, "4.50");
        Type(pricing, IDC_PRICE_ISSN, "1234-5678");
        Press(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);

        // Setup: the timing came from the pricing; the numbering starts at 1.
        Press(frame, IDC_TAB_SETUP);
        Press(frame, IDC_FM_EDITSAVE);
        Type(frame, IDC_SETUP_NEXT_ISSUE, "1");
        Press(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);

        // Two subscriptions: the library's (which needs the catalogue
        // record, made there and then) and a gift.
        Press(frame, IDC_TAB_ORDERING);
        Press(frame, IDC_SUBTAB_SUBSCRIPTIONS);
        // The sub-page's ids repeat ids of other pages: its controls are
        // sought on it.
        auto& subs = *static_cast<CQorDlg*>(frame.GetDlgItem(IDC_SUB_PAY_GIFT)->GetParent());
        // The empty text stands for the library's own subscription, the other for the gift. The
        // order matters: they are expected back as number 0 with payment D and number 1 with
        // payment G.
        for (const char* pszGift : {"", "From the parents"})
        {
            SCOPED_TRACE(pszGift);
            Press(frame, IDC_FM_ADD);
            Type(subs, IDC_SUB_START, "01/01/2027");
            Type(subs, IDC_SUB_UNITS, "12");
            EXPECT_TRUE(Combo(subs, IDC_SUB_LENGTH).SelectCode("M"));
            Type(subs, IDC_SUB_RENEWAL, "01/01/2028");
            Type(subs, IDC_SUB_RENEW_UNITS, "12");
            EXPECT_TRUE(Combo(subs, IDC_SUB_RENEW_LENGTH).SelectCode("M"));
            if (*pszGift)
            {
                Type(subs, IDC_SUB_GIFT, pszGift);
                subs.CheckDlgButton(IDC_SUB_GENISSUES, BST_CHECKED);
            }
            else
                user.ExpectMessageBox("A library subscription must have a catalogued resource linked to the "
                                      "periodical.\nA new resource has been created automatically and linked to "
                                      "this periodical.",
                                      IDOK, "Save");
            Press(frame, IDC_FM_EDITSAVE);
        }

        // The expected issues of January to March.
        Press(frame, IDC_TAB_SETUP);
        // The range takes in the first of January, February and March 2027, so three monthly
        // issues fall due for each subscription: 3 x 2 = 6 in the check at the end.
        Type(frame, IDC_SETUP_START, "01/01/2027");
        Type(frame, IDC_SETUP_UP_TO, "15/03/2027");
        // Accept has to be pressed while the press on Generate is still running, as the timer dies
        // with this handler. So the timer is started first and polls whenever Generate lets events
        // through.
        QTimer timer;
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!frame.GetDlgItem(IDC_SETUP_ACCEPT)->IsWindowEnabled())
                return;
            // Stopped before the press, so that a timeout arriving while Accept is handled cannot
            // press it a second time.
            timer.stop();
            Press(frame, IDC_SETUP_ACCEPT);
        });
        timer.start();
        Press(frame, IDC_SETUP_GENERATE);
        bDone = true;
        return IDCANCEL;
    });
    EXPECT_TRUE(runner.Run("Periodicals", "Periodicals", ""));
    EXPECT_TRUE(bDone);

    CPeriodCode periods;
    ASSERT_TRUE(periods.Use(0, 1));
    ASSERT_TRUE(periods.Seek(periods.Key("000001")));
    EXPECT_EQ(periods.GetString("TITLE"), "Science today");
    EXPECT_EQ(periods.GetString("ITEMCODE"), "SCI");
    EXPECT_EQ(periods.GetString("SUBSCOST"), "54.00");
    EXPECT_EQ(periods.GetString("TIMEUNIT"), "M");
    // No formula is typed in this test: the program supplies this one. With the year 2027 and next
    // issue 1 it yields the "2027 1" checked last.
    EXPECT_EQ(periods.GetString("FORMULA"), "<YR4> <ISS>");
    EXPECT_EQ(periods.GetString("BRLK"), "0000001");
    CLPersub subs;
    ASSERT_TRUE(subs.Use(0, 1));
    subs.SetKeyPrefix(0, "000001");
    std::vector<std::string> aSubs;
    for (int bOn = subs.GoTop(); bOn; bOn = subs.Skip(1))
        aSubs.push_back(subs.GetString("SUBNUMBER").str() + "|" + subs.GetString("PAYMENT").str());
    EXPECT_EQ(aSubs, (std::vector<std::string>{"0|D", "1|G"}));
    CLIssues issues;
    ASSERT_TRUE(issues.Use(0, 1));
    issues.SetKeyPrefix(0, "000001");
    std::vector<std::string> aIssues;
    for (int bOn = issues.GoTop(); bOn; bOn = issues.Skip(1))
        aIssues.push_back(issues.GetDate("ISSUE").Export(-2).str() + "|" + issues.GetString("DESC").str());
    EXPECT_EQ(aIssues.size(), 6u) << "three months for each of the two subscriptions";
    // The size check above does not stop the test, and front() on an empty vector is undefined.
    if (!aIssues.empty())
        EXPECT_EQ(aIssues.front(), "01/01/2027|2027 1");
}
