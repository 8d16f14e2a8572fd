// The extend dialog refuses an empty or zero entry and closes on a positive one.
#include "dialogs/ExtendDispatchDlg.h"

#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtendDispatchDlgTest, AcceptsOnlyAPositiveNumberOfDays)
{
    struct Case
    {
        const char* pszDays;
        bool bAccepted;
    };
    // The accepted entry, "5", is also the value expected in m_nDays below; a refused entry must
    // leave 0 there.
    const Case aCases[] = {{"", false}, {"0", false}, {"5", true}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszDays);
        CScriptedUser user;
        // Scripted before DoModal, since the warning comes up during the Click inside the modal
        // handler.
        if (!c.bAccepted)
            user.ExpectMessageBox(CText(IDS_EXTEND_DAYS_REQUIRED, true).str(), IDOK,
                                  CText(IDS_EXTEND_CAPTION, true).str(), MB_OK | MB_ICONEXCLAMATION);
        CExtendDispatchDlg dlg(nullptr);
        bool bStillOpen = false;
        user.OnModal(CExtendDispatchDlg::IDD, [&](CWnd* pDlg) -> INT_PTR {
            pDlg->GetDlgItem(CExtendDispatchDlg::IDC_DAYS)->SetWindowText(c.pszDays);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            // Read before the handler returns, while a refused entry should still have the dialog
            // on screen.
            bStillOpen = dlg.IsOpen();
            return IDCANCEL;
        });
        // The handler returns IDCANCEL for each case, so IDOK can come only from the OK click
        // having ended the dialog.
        EXPECT_EQ(dlg.DoModal(), c.bAccepted ? IDOK : IDCANCEL);
        EXPECT_EQ(dlg.IsAccepted(), c.bAccepted);
        if (!c.bAccepted)
            EXPECT_TRUE(bStillOpen);
        EXPECT_EQ(dlg.m_nDays, c.bAccepted ? 5 : 0);
    }
}

} // namespace
