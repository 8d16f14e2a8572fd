// The small return dialogs on their own: the fine dialog and the item
// status dialog keep the preset on Cancel and return what was chosen on OK.
#include "dialogs/ItemStatusDlg.h"
#include "dialogs/ReturnFineDlg.h"

#include "QORDB32/Controls.h"
#include "VUMAX32/LLucodes.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

namespace {

// Runs the fine dialog and the item status dialog modally with a scripted user in place of a
// person. A handler registered for the dialog's IDD is called during DoModal with the open dialog;
// it types or chooses, then clicks OK and passes on the result, or returns IDCANCEL. Afterwards
// the test reads IsAccepted and the value from the dialog object. Presets and flags are set before
// DoModal, because the handler already finds them in the controls.
TEST(ReturnFineDlgTest, OkTakesTheAmountCancelKeepsThePreset)
{
    CTestLibrary lib;
    struct Case
    {
        const char* pszName;
        const char* pszTyped; // null: Cancel
        int nAccepted;
        double dFine;
    };
    // The preset is 1.5. Typing 0.75 and OK gives 0.75, OK with nothing typed gives back 1.5 as
    // accepted, and Cancel gives 1.5 as not accepted, so the value alone cannot tell the last two
    // apart.
    const Case aCases[] = {{"OK unchanged", "", 1, 1.5}, {"OK changed", "0.75", 1, 0.75}, {"Cancel", nullptr, 0, 1.5}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // A new user for each case keeps handlers apart. The handler may hold c by reference
        // because DoModal runs within the same pass of the loop.
        CScriptedUser user;
        user.OnModal(CReturnFineDlg::IDD, [&c](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CReturnFineDlg*>(pWnd);
            if (!c.pszTyped)
                return IDCANCEL;
            if (*c.pszTyped)
                pDlg->m_editAmount.SetWindowText(c.pszTyped);
            // Clicking the button, rather than returning IDOK, puts the dialog's own OK handling
            // under test.
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->GetResult();
        });
        CReturnFineDlg dlg;
        dlg.m_dblFine = 1.5;
        dlg.DoModal();
        EXPECT_EQ(dlg.IsAccepted(), c.nAccepted);
        EXPECT_DOUBLE_EQ(dlg.m_dblFine, c.dFine);
    }
}

TEST(ReturnFineDlgTest, AnOperatorWhoMayNotChangeFinesCanOnlyAccept)
{
    CTestLibrary lib;
    CScriptedUser user;
    user.OnModal(CReturnFineDlg::IDD, [](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CReturnFineDlg*>(pWnd);
        EXPECT_TRUE(pDlg->m_editAmount.IsReadOnly());
        EXPECT_FALSE(pDlg->m_btnCancel.IsWindowEnabled());
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        return pDlg->GetResult();
    });
    CReturnFineDlg dlg;
    dlg.m_dblFine = 2;
    dlg.SetAmountReadOnly(true);
    dlg.SetCancelEnabled(false);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(dlg.m_dblFine, 2);
}

TEST(ItemStatusDlgTest, OkTakesTheChosenStatusCancelKeepsThePreset)
{
    CTestLibrary lib;
    CLLucodes codes;
    CTestLibrary::AddRecord(codes, {{"TYPE", "J"}, {"CODE", "D"}, {"DESC", "Disposed"}}, {});
    CTestLibrary::AddRecord(codes, {{"TYPE", "J"}, {"CODE", "M"}, {"DESC", "Missing"}}, {});
    struct Case
    {
        const char* pszChoose; // null: Cancel; "": leave the preset
        int nAccepted;
        const char* pszStatus;
    };
    // From the preset M, choosing D returns D, OK without a choice returns M as accepted, and
    // Cancel returns M as not accepted.
    const Case aCases[] = {{"D", 1, "D"}, {"", 1, "M"}, {nullptr, 0, "M"}};
    for (const Case& c : aCases)
    {
        // The Cancel case has a null pointer here, which cannot serve as trace text.
        SCOPED_TRACE(c.pszChoose ? c.pszChoose : "cancel");
        CScriptedUser user;
        user.OnModal(CItemStatusDlg::IDD, [&c](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CItemStatusDlg*>(pWnd);
            // Checked before the user acts, so the preset must have reached the combo box in the
            // Cancel case too.
            EXPECT_EQ(pDlg->m_comboStatus.GetCode(), "M");
            if (!c.pszChoose)
                return IDCANCEL;
            if (*c.pszChoose)
                pDlg->m_comboStatus.SelectCode(c.pszChoose);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->GetResult();
        });
        CItemStatusDlg dlg;
        dlg.SetStatus("M");
        dlg.DoModal();
        EXPECT_EQ(dlg.IsAccepted(), c.nAccepted);
        EXPECT_EQ(dlg.GetStatus(), c.pszStatus);
    }
}

} // namespace
