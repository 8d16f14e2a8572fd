// The issue work's windows on a real screen: each fits 1024x768 and no
// control overlaps another.
#include "ReceiveFixture.h"

#include "AddToListDlg.h"
#include "CirculationListReportDlg.h"
#include "PerBindDlg.h"

#include "testing/ScreenCheck.h"

#include <QWidget>

using namespace kel201test;

namespace
{

// Opens the issue dialogs and the tabs of the periodical window in turn and passes each to
// CheckScreen, which shows the native widget, saves a screenshot, tests the size and reports each
// layout fault as a failure of its own. Dialogs are caught by a handler while their modal call
// runs, and are then cancelled. The tabs are pages of the open details window and need no handler.
void CheckScreen(CWnd* pWnd, const char* pszName)
{
    SCOPED_TRACE(pszName);
    auto* pWindow = static_cast<QWidget*>(static_cast<CQorDlg*>(pWnd)->GetNativeWidget());
    // A fatal assertion leaves just this function, so the test goes on to the next window.
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, pszName).empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
}

class CIssueScreensTest : public CReceiveTest
{
};

TEST_F(CIssueScreensTest, DialogsFitTheScreenWithoutOverlaps)
{
    Initiate("P100");
    RunReceive(m_nIssue, 'C', [&](CReceiveIssueDlg& dlg) -> INT_PTR {
        CheckScreen(&dlg, "receive-issue");
        return IDCANCEL;
    });

    CPerBindDlg bind(nullptr, &m_permission, "0000042", "");
    // Set before DoModal, which does not return until the dialog is closed.
    m_user.OnModal(IDD_PER_BIND, [&](CWnd* pWnd) -> INT_PTR {
        CheckScreen(pWnd, "bind-issues");
        return IDCANCEL;
    });
    bind.DoModal();

    CAddToListDlg add(nullptr);
    m_user.OnModal(IDD_ADD_TO_LIST, [&](CWnd* pWnd) -> INT_PTR {
        CheckScreen(pWnd, "add-to-list");
        return IDCANCEL;
    });
    add.DoModal();

    CCirculationListReportDlg report(nullptr, &m_permission);
    m_user.OnModal(IDD_CIRCULATION_LIST_REPORT, [&](CWnd* pWnd) -> INT_PTR {
        CheckScreen(pWnd, "circulation-list-report");
        return IDCANCEL;
    });
    report.DoModal();

    CPeriodicalDetailsDlg& dlg = Open();
    for (int nTab : {IDC_TAB_ISSUES, IDC_TAB_CIRCULATION})
    {
        // Switching comes first, so that the page being measured is the one on show.
        dlg.OnTab(nTab);
        CheckScreen(dlg.GetPage(nTab), nTab == IDC_TAB_ISSUES ? "issues-tab" : "circulation-tab");
    }
    // The frame itself, with its find list in the place kept for it.
    CheckScreen(&dlg, "periodical-details");
}

} // namespace
