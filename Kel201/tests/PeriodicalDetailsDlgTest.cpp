// The periodical details dialog: the empty file, the orders, the tab
// contract, Delete with what goes with a periodical, the alternative build,
// the accelerators for the Issues page, position cataloguing and rights.
#include "PeriodicalFixture.h"

#include "KELCPNT/MenuComponents.h"
#include "CirculationListsPage.h"
#include "IssuesPage.h"
#include "IssuesIds.h"
#include "KelDlg/FindDlg.h"
#include "QORDB32/Icon.h"
#include "testing/ScreenCheck.h"
#include "VUMAX32/LBibres.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

// Declared here so that the last test can register the module by its function. The C linkage has
// to match the definition, or the name would not link.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace kel201test;

namespace
{

// Adds ways to look at the tabs and their pages to the shared fixture. A test adds its records
// first, then calls Open, since the dialog settles on a record and a state while it is created.
class CPeriodicalDetailsDlgTest : public CPeriodicalTest
{
protected:
    // Which tab buttons are enabled, in template order, as "1" or "-".
    std::string EnabledTabs(CPeriodicalDetailsDlg& dlg)
    {
        std::string str;
        // The place in the string is the place in kTabs, so "1------" means that only the first of
        // the seven tabs is enabled.
        for (int nTab : CPeriodicalDetailsDlg::kTabs)
            str += Enabled(dlg, nTab) ? '1' : '-';
        return str;
    }
    // Gives null when the page is not a CTabPage. GetTold on the result holds what the dialog last
    // passed to the page, which is how the tests see the contract between them.
    CTabPage* Page(CPeriodicalDetailsDlg& dlg, int nTab)
    {
        return dynamic_cast<CTabPage*>(dlg.GetPage(nTab));
    }
    CIssuesPage* Issues(CPeriodicalDetailsDlg& dlg)
    {
        return dynamic_cast<CIssuesPage*>(dlg.GetPage(IDC_TAB_ISSUES));
    }
};

} // namespace

TEST_F(CPeriodicalDetailsDlgTest, EmptyFileShowsItsMessageAndOnlyTheCurrentTab)
{
    CPeriodicalDetailsDlg& dlg = Open(true);
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
    // The code field is six characters wide, so an empty code is six blanks and "P1" reads back as
    // "P1" with four blanks after it.
    EXPECT_EQ(dlg.GetPerCode(), CText("      "));
    EXPECT_EQ(dlg.GetCurrentTab(), IDC_TAB_PERIODICAL);
    EXPECT_EQ(EnabledTabs(dlg), "1------");
    EXPECT_FALSE(Enabled(dlg, IDC_BIND));
    EXPECT_FALSE(Enabled(dlg, IDC_POSITION_CATALOGUING));
    EXPECT_FALSE(Enabled(dlg, IDC_ORDER_COMBO));

    // A tab pressed on the empty file passes no record and the blank code.
    dlg.OnTab(IDC_TAB_ISSUES);
    EXPECT_EQ(Issues(dlg)->GetShownPerCode(), CText("      "));
    dlg.OnTab(IDC_TAB_PERIODICAL);
    // A record number of -1 stands for no record, so the page cannot take the empty file for its
    // first record.
    EXPECT_EQ(Page(dlg, IDC_TAB_PERIODICAL)->GetTold().nRecNo, -1);
}

TEST_F(CPeriodicalDetailsDlgTest, BindAndPositionCataloguingAreIconButtonsWithTheirTips)
{
    AddPeriodical("P1", "Periodical one");
    CPeriodicalDetailsDlg& dlg = Open(false);
    const struct
    {
        int nID;
        const char* pszIcon;
        const char* pszTip;
    } aButtons[] = {{IDC_BIND, "IDI_BAR_BIND", "Bind issues"},
                    {IDC_POSITION_CATALOGUING, "IDI_BAR_BINOCULARS", "Position cataloguing"}};
    for (const auto& b : aButtons)
    {
        SCOPED_TRACE(b.pszTip);
        auto* pButton = GetDlgItemAs<CButton>(&dlg, b.nID);
        ASSERT_NE(pButton, nullptr);
        EXPECT_STREQ(GetIconName(pButton->GetIcon()), b.pszIcon);
        // The buttons carry no caption, which leaves the tip as their only wording.
        EXPECT_EQ(dlg.GetDlgItemText(b.nID), "");
        EXPECT_EQ(pButton->GetToolTip(), CText(b.pszTip));
    }
    auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
    // The window is shown before the picture is taken and the layout is examined, as a Qt widget
    // gets its final geometry only when it is shown.
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "periodical-details").empty());
    // Each fault is its own failure, so one run lists them all.
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
}

TEST_F(CPeriodicalDetailsDlgTest, OrderComboChangesTheIndex)
{
    // Code and title sort in opposite ways: index 0 starts with B1 because of "Alpha", while index
    // 1 starts with A1 because of its code. The two orders can therefore be told apart by their
    // first record.
    AddPeriodical("B1", "Alpha");
    AddPeriodical("A1", "Zeta");
    CPeriodicalDetailsDlg& dlg = Open();
    EXPECT_EQ(dlg.GetCurrentIndex(), 0);
    EXPECT_EQ(dlg.GetPerCode(), CText("B1    "));
    auto* pOrder = GetDlgItemAs<CComboBox>(&dlg, IDC_ORDER_COMBO);
    ASSERT_EQ(pOrder->GetCount(), 3);
    EXPECT_EQ(pOrder->GetCurSel(), 0);
    // Starting at 1 and ending at 0 makes each step a real change of order and leaves the combo
    // where it began.
    for (int nIndex : {1, 2, 0})
    {
        SCOPED_TRACE(nIndex);
        pOrder->SetCurSel(nIndex);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ORDER_COMBO, CBN_SELCHANGE), 0);
        EXPECT_EQ(dlg.GetCurrentIndex(), nIndex);
        EXPECT_EQ(dlg.GetPerCode(), CText("B1    ")) << "the same periodical in another order";
    }
    pOrder->SetCurSel(1);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ORDER_COMBO, CBN_SELCHANGE), 0);
    // A change of order alone keeps the record, so going to the top is what shows that the new
    // index is really in use.
    dlg.OnGoTop();
    EXPECT_EQ(dlg.GetPerCode(), CText("A1    "));
}

TEST_F(CPeriodicalDetailsDlgTest, TabsTellTheirPagesAsTheContractSays)
{
    AddPeriodical("P1", "Periodical one");
    CPeriodicalDetailsDlg& dlg = Open();
    // Taken before any tab is pressed, to prove later that moving between tabs did not move the
    // record.
    const long nRecNo = dlg.GetView()->RecNo();
    dlg.OnTab(IDC_TAB_ISSUES);
    EXPECT_EQ(Issues(dlg)->GetShownPerCode(), CText("P1    "));
    dlg.OnTab(IDC_TAB_CIRCULATION);
    EXPECT_EQ(dynamic_cast<CCirculationListsPage*>(dlg.GetPage(IDC_TAB_CIRCULATION))->GetShownPerCode(),
              CText("P1    "));
    for (int nTab : {IDC_TAB_PERIODICAL})
    {
        SCOPED_TRACE(nTab);
        CTabPage* pPage = Page(dlg, nTab);
        ASSERT_NE(pPage, nullptr);
        // A count is compared because the page may have been told already when the dialog opened;
        // two presses must add exactly two.
        const int nBefore = pPage->GetTold().nShown;
        // Pressing the tab that is shown already tells the page again.
        dlg.OnTab(nTab);
        dlg.OnTab(nTab);
        EXPECT_EQ(dlg.GetCurrentTab(), nTab);
        EXPECT_EQ(pPage->GetTold().nShown, nBefore + 2);
        if (nTab == IDC_TAB_PERIODICAL)
        {
            // The periodical page is told by record number, whereas the issues and circulation
            // pages above were checked by code.
            EXPECT_EQ(pPage->GetTold().nRecNo, nRecNo);
            EXPECT_FALSE(pPage->GetTold().bForce);
            EXPECT_EQ(pPage->GetTold().nState, CFileMainDlg::StateBrowse);
        }
        else
        {
            EXPECT_EQ(pPage->GetTold().strPerCode, CText("P1    "));
            EXPECT_EQ(pPage->GetTold().bForce, nTab != IDC_TAB_CIRCULATION);
        }
    }
    dlg.OnTab(IDC_TAB_ORDERING);
    EXPECT_EQ(EnabledTabs(dlg), "1111111");
    // Neither Ordering (without its subscriptions) nor Setup adds or deletes.
    EXPECT_FALSE(Enabled(dlg, IDC_FM_ADD));
    EXPECT_FALSE(Enabled(dlg, IDC_FM_DELETE));
    dlg.OnTab(IDC_TAB_SETUP);
    EXPECT_FALSE(Enabled(dlg, IDC_FM_ADD));
    EXPECT_FALSE(Enabled(dlg, IDC_FM_DELETE));
    // Going back to the first tab must bring Add and Delete back, so their state follows the
    // current tab and does not stick.
    dlg.OnTab(IDC_TAB_PERIODICAL);
    EXPECT_TRUE(Enabled(dlg, IDC_FM_ADD));
    EXPECT_TRUE(Enabled(dlg, IDC_FM_DELETE));
}

TEST_F(CPeriodicalDetailsDlgTest, DeleteRemovesThePeriodicalWithItsIssuesSubscriptionsAndLists)
{
    m_library.AddTitle("R1", "The catalogue record");
    m_library.AddCopy("C1", "R1");
    AddPeriodical("AB", "Alpha", {{"BRLK", "R1"}});
    AddPeriodical("ABC", "Beta");
    // "AB" is the beginning of "ABC". Deleting by a code that is not filled up to its full width
    // would take the records of both.
    for (const char* pszCode : {"AB", "ABC"})
    {
        AddSubscription(pszCode, 1);
        AddIssue(pszCode, CDate(1, 3, 2005));
        AddListEntry(pszCode, 0, "B1");
    }
    CPeriodicalDetailsDlg& dlg = Open();
    ASSERT_EQ(dlg.GetPerCode(), CText("AB    "));

    // No: nothing goes.
    const char* pszQuestion = "Are you sure?  All associated data will be deleted.";
    // The box is scripted with its text, caption and buttons, so a change in the warning fails the
    // test as well as a wrong effect.
    m_user.ExpectMessageBox(pszQuestion, IDNO, "Delete", MB_YESNO | MB_ICONQUESTION);
    Click(dlg, IDC_FM_DELETE);
    EXPECT_EQ(PeriodicalField("AB", "TITLE"), CText("Alpha"));

    m_user.ExpectMessageBox(pszQuestion, IDYES, "Delete", MB_YESNO | MB_ICONQUESTION);
    Click(dlg, IDC_FM_DELETE);
    EXPECT_EQ(PeriodicalField("AB", "TITLE"), CText("<none>"));
    // The zero also depends on the whole code being compared: a bare "AB" prefix would still count
    // the issue of "ABC".
    EXPECT_EQ(CountByCode<CLIssues>("AB"), 0);
    EXPECT_EQ(CountByCode<CLPersub>("AB"), 0);
    EXPECT_EQ(CountByCode<CLPercirc>("AB"), 0);
    // "ABC" is another periodical, and the catalogue keeps its record and copy.
    EXPECT_EQ(CountByCode<CLIssues>("ABC"), 1);
    EXPECT_EQ(CountByCode<CLPersub>("ABC"), 1);
    EXPECT_EQ(CountByCode<CLPercirc>("ABC"), 1);
    CResBRLK titles;
    // Only the link to the catalogue goes with the periodical; title R1 must still be found.
    ASSERT_TRUE(titles.Use(0, 1));
    EXPECT_TRUE(titles.Seek(titles.Key("R1")));
    // After the delete the dialog moves on to the periodical that remains.
    EXPECT_EQ(dlg.GetPerCode(), CText("ABC   "));

    // A record locked at another desk: nothing deleted, nothing more shown.
    CPeriodCode other;
    ASSERT_TRUE(other.Use(1, 1));
    ASSERT_TRUE(other.Seek(other.Key("ABC")));
    // The lock is held by a second view on the same record, as another workstation would hold it,
    // and it is taken before Delete is pressed.
    ASSERT_TRUE(other.Lock(0, -1));
    m_user.ExpectMessageBox(pszQuestion, IDYES, "Delete", MB_YESNO | MB_ICONQUESTION);
    Click(dlg, IDC_FM_DELETE);
    // The three boxes are the three questions, one answered No and two answered Yes. A fourth
    // would mean that the dialog had shown a message about the lock.
    EXPECT_EQ(m_user.MessageBoxCount(), 3u);
    EXPECT_EQ(PeriodicalField("ABC", "TITLE"), CText("Beta"));
    EXPECT_EQ(CountByCode<CLIssues>("ABC"), 1);
    other.Unlock(-1);
}

TEST_F(CPeriodicalDetailsDlgTest, AlternativeBuildOpensInItemCodeOrderWithoutCirculation)
{
    // The item codes reverse the order of titles and codes: K1 of "B1" comes before Z9 of "A1", so
    // opening on B1 proves that index 2 is in use.
    AddPeriodical("A1", "Alpha", {{"ITEMCODE", "Z9"}});
    AddPeriodical("B1", "Beta", {{"ITEMCODE", "K1"}});
    // The bit has to be set before Open, because it decides which template the dialog is built
    // from. The fixture puts the old value back.
    CQorComponent::m_nCurrentBuild |= 0x200;
    CPeriodicalDetailsDlg& dlg = Open();
    EXPECT_EQ(dlg.GetTemplateID(), IDD_PERIODICAL_DETAILS_ALT);
    EXPECT_EQ(dlg.GetCurrentIndex(), 2);
    EXPECT_EQ(GetDlgItemAs<CComboBox>(&dlg, IDC_ORDER_COMBO)->GetCurSel(), 2);
    EXPECT_EQ(dlg.GetPerCode(), CText("B1    "));
    // Browsing is enabled by hand to check that the general enabling of the tabs does not bring
    // the circulation tab back.
    dlg.EnableBrowse(true);
    EXPECT_FALSE(Enabled(dlg, IDC_TAB_CIRCULATION));
    EXPECT_FALSE(dlg.GetDlgItem(IDC_TAB_CIRCULATION)->IsWindowVisible());
    EXPECT_TRUE(Enabled(dlg, IDC_TAB_ISSUES));
}

TEST_F(CPeriodicalDetailsDlgTest, CtrlPAndCtrlRReachTheIssuesPageOnlyOnItsTab)
{
    m_library.AddTitle("R1", "The catalogue record");
    AddPeriodical("P1", "Periodical one", {{"BRLK", "R1"}});
    AddIssue("P1", CDate(1, 6, 2024));
    CPeriodicalDetailsDlg& dlg = Open();
    // Lists the templates of all dialogs so far, so the lists compared below grow from one check
    // to the next.
    auto shown = [&] {
        std::vector<UINT> aShown;
        for (const auto& dialog : m_user.Dialogs())
            aShown.push_back(dialog.nIDTemplate);
        return aShown;
    };
    // Away from the Issues tab the key is still reported as handled, although no dialog opens;
    // Ctrl+Q, which has no meaning here, is passed on with false.
    EXPECT_TRUE(dlg.TranslateAccelerator(CQorDlg::AccelControl, 'R'));
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(dlg.TranslateAccelerator(CQorDlg::AccelControl, 'Q'));

    dlg.OnTab(IDC_TAB_ISSUES);
    // Ctrl+R opens two dialogs in turn, the second one even though the first was cancelled, and
    // Ctrl+P opens one. All three need an answer in place before the keys are sent.
    m_user.AnswerModal(IDD_INITIATE_RECEIVE, IDCANCEL);
    m_user.AnswerModal(IDD_RECEIVE_ISSUE, IDCANCEL);
    m_user.AnswerModal(IDD_PURGE_ISSUES, IDCANCEL);
    EXPECT_TRUE(dlg.TranslateAccelerator(CQorDlg::AccelControl, 'R'));
    EXPECT_TRUE(dlg.TranslateAccelerator(CQorDlg::AccelControl, 'P'));
    EXPECT_EQ(shown(), (std::vector<UINT>{IDD_INITIATE_RECEIVE, IDD_RECEIVE_ISSUE, IDD_PURGE_ISSUES}));

    // The keys are shortcuts of the dialog's window and send the same.
    auto* pWidget = static_cast<QWidget*>(dlg.GetNativeWidget());
    ASSERT_NE(pWidget, nullptr);
    QShortcut* pCtrlR = nullptr;
    // Found by its key sequence, as the shortcuts are children of the window and are not reached
    // by a control number.
    for (QShortcut* pShortcut : pWidget->findChildren<QShortcut*>())
        if (pShortcut->key() == QKeySequence(QKeySequence::fromString("Ctrl+R")))
            pCtrlR = pShortcut;
    ASSERT_NE(pCtrlR, nullptr);
    // With this context the shortcut works only while the focus is in the dialog's window or one
    // of its children, so it does not act on another window.
    EXPECT_EQ(pCtrlR->context(), Qt::WidgetWithChildrenShortcut);
    m_user.AnswerModal(IDD_INITIATE_RECEIVE, IDCANCEL);
    m_user.AnswerModal(IDD_RECEIVE_ISSUE, IDCANCEL);
    // Raises the signal by name, which runs what is connected to it without a real key press or
    // focus. The result is false if no such signal exists.
    ASSERT_TRUE(QMetaObject::invokeMethod(pCtrlR, "activated"));
    EXPECT_EQ(shown(), (std::vector<UINT>{IDD_INITIATE_RECEIVE, IDD_RECEIVE_ISSUE, IDD_PURGE_ISSUES,
                                          IDD_INITIATE_RECEIVE, IDD_RECEIVE_ISSUE}));
}

TEST_F(CPeriodicalDetailsDlgTest, PositionCataloguingAsksBothComponentsAndSkipsAMissingOne)
{
    m_library.AddTitle("R1", "The catalogue record");
    AddPeriodical("P1", "Periodical one", {{"BRLK", "R1"}});
    // Has no BRLK, for the last check of this test.
    AddPeriodical("P2", "Periodical two");
    CPeriodicalDetailsDlg& dlg = Open();
    ASSERT_TRUE(Enabled(dlg, IDC_POSITION_CATALOGUING));
    Click(dlg, IDC_POSITION_CATALOGUING);
    using SCall = std::pair<std::string, std::string>;
    // The order counts: component 131 is asked before 110, both with the periodical's BRLK.
    EXPECT_EQ(CPositionCataloguingStandIn::Calls(), (std::vector<SCall>{{"131", "R1"}, {"110", "R1"}}));

    CPositionCataloguingStandIn::ClearCalls();
    // An empty factory makes component 131 unavailable, and 110 must still be asked.
    CMenuComponents::RegisterFactory("131", {});
    dlg.PositionCataloguing("R1");
    // Restored straight after the call, since the registration is shared and would otherwise reach
    // the tests that follow.
    CPositionCataloguingStandIn::Register();
    EXPECT_EQ(CPositionCataloguingStandIn::Calls(), (std::vector<SCall>{{"110", "R1"}}));

    // A periodical without a catalogue record has nothing to position on.
    Click(dlg, IDC_NEXT);
    EXPECT_EQ(dlg.GetPerCode(), CText("P2    "));
    // The button follows the record shown: it was enabled on P1 and goes out on moving to P2.
    EXPECT_FALSE(Enabled(dlg, IDC_POSITION_CATALOGUING));
}

TEST_F(CPeriodicalDetailsDlgTest, WithoutTheDeleteRightDeleteStaysDisabledOnEveryTab)
{
    AddPeriodical("P1", "Periodical one");
    // Only the delete bit is cleared, and before Open, so the dialog has the reduced rights from
    // the start.
    m_permission.SetRights(CPermission::RightAll & ~CPermission::RightDelete);
    CPeriodicalDetailsDlg& dlg = Open();
    for (int nTab : CPeriodicalDetailsDlg::kTabs)
    {
        SCOPED_TRACE(nTab);
        // Each change of tab sets the buttons anew, so each one is a chance for Delete to come
        // back by mistake.
        dlg.OnTab(nTab);
        EXPECT_FALSE(Enabled(dlg, IDC_FM_DELETE));
    }
    dlg.OnTab(IDC_TAB_PERIODICAL);
    // Add is still allowed, so the missing right takes away Delete alone.
    EXPECT_TRUE(Enabled(dlg, IDC_FM_ADD));
}

TEST_F(CPeriodicalDetailsDlgTest, ARefusedChangeLogDeletesNothingOfThePeriodical)
{
    AddPeriodical("P1", "Periodical one");
    // One record in each dependent table, so a delete that is undone only in part shows up in the
    // counts below.
    AddSubscription("P1", 1);
    AddIssue("P1", CDate(1, 3, 2005));
    AddListEntry("P1", 0, "B1");
    CPeriodicalDetailsDlg& dlg = Open();
    // The circulation lists go last: what went before them comes back.
    CChangeLog::RefuseOpenForTesting("LPercirc");
    m_user.AnswerMessageBox(IDYES);
    Click(dlg, IDC_FM_DELETE);
    // The refusal is a static setting, so it is lifted before anything else is opened.
    CChangeLog::RefuseOpenForTesting("");
    EXPECT_EQ(PeriodicalField("P1", "TITLE"), CText("Periodical one"));
    EXPECT_EQ(CountByCode<CLIssues>("P1"), 1);
    EXPECT_EQ(CountByCode<CLPersub>("P1"), 1);
    EXPECT_EQ(CountByCode<CLPercirc>("P1"), 1);
    // The dialog must be back to browsing and not be left in the middle of a delete.
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    // The record lock went with the refusal.
    CPeriodCode other;
    ASSERT_TRUE(other.Use(1, 1));
    ASSERT_TRUE(other.Seek(other.Key("P1")));
    // A second view can lock the record only if the dialog has let go of it.
    EXPECT_TRUE(other.Lock(0, -1));
    other.Unlock(-1);
}

TEST_F(CPeriodicalDetailsDlgTest, Component201OpensTheDialogOnAnEmptyAndAFixtureLibrary)
{
    // Registers the component inside this program, so that it is found by its number without
    // loading a module; the matching call is at the end of the test.
    CMenuComponents::RegisterModule("Kel201", &GetMenuComponent);
    // The empty pass has to come first: the periodical added in the second pass stays in the
    // library.
    for (const bool bEmpty : {true, false})
    {
        SCOPED_TRACE(bEmpty);
        if (!bEmpty)
            AddPeriodical("P1", "Periodical one");
        else
            m_user.ExpectMessageBox("There are no records available.", IDOK, "Empty file", MB_OK | MB_ICONINFORMATION);
        // The caller owns the component, so the pointer ends each pass by deleting it.
        std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("201"));
        ASSERT_NE(pComponent, nullptr);
        // The component has its own permission object, so the rights of the fixture do not apply
        // and must be given here before Do.
        pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
        int nState = 0;
        CText strCode;
        m_user.OnModal(IDD_PERIODICAL_DETAILS, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = dynamic_cast<CPeriodicalDetailsDlg*>(pWnd);
            // A lambda that returns a value cannot use ASSERT_NE, which returns without one, so
            // the pointer is checked again before use.
            EXPECT_NE(pDlg, nullptr);
            if (pDlg)
            {
                // State and code are copied while the dialog is up, as it cannot be relied on once
                // Do has returned.
                nState = pDlg->GetState();
                strCode = pDlg->GetPerCode();
            }
            return IDCANCEL;
        });
        EXPECT_TRUE(pComponent->Do(true));
        EXPECT_EQ(nState, bEmpty ? CFileMainDlg::StateEmpty : CFileMainDlg::StateBrowse);
        EXPECT_EQ(strCode, CText(bEmpty ? "      " : "P1    "));
    }
    CMenuComponents::UnregisterModule(&GetMenuComponent);
}
