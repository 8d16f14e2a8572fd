// The container loan dialog: a folder barcode and a positive count are
// required, and Enter after a scanned folder barcode leaves it open.
#include "dialogs/ContainerLoanDlg.h"

#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

namespace {

// Enter as the dialog handles it: the default button, whatever it is, is pressed.
void PressEnter(CWnd* pDlg)
{
    // DM_GETDEFID answers with the control id in the low word and a flag in the high word, so only
    // the low word may go into WM_COMMAND.
    LRESULT nDef = pDlg->SendMessage(DM_GETDEFID);
    pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(LOWORD(nDef), BN_CLICKED), 0);
}

// Runs each pair of texts through a dialog of its own. A refused pair must show its message and
// leave the dialog open; the accepted pair must close it with IDOK.
TEST(ContainerLoanDlgTest, ChecksFolderAndCountBeforeAccepting)
{
    struct Case
    {
        const char* pszFolder;
        const char* pszCount;
        unsigned nMessage; // 0: accepted
    };
    const Case aCases[] = {
        {"", "3", IDS_CONTAINER_FOLDER_REQUIRED},
        {"F1", "0", IDS_CONTAINER_COUNT_REQUIRED},
        {"F1", "", IDS_CONTAINER_COUNT_REQUIRED},
        {"F1", "-2", IDS_CONTAINER_COUNT_REQUIRED},
        {"F1", "x", IDS_CONTAINER_COUNT_REQUIRED},
        {"f1", "12", 0},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszFolder) + "/" + c.pszCount);
        // A new user for each case, so a message expected in one case cannot be answered in the
        // next.
        CScriptedUser user;
        // The expectation has to be in place before DoModal, because the box appears inside the
        // click on OK.
        if (c.nMessage)
            user.ExpectMessageBox(CText(c.nMessage, true).str(), IDOK, CText(IDS_CONTAINER_LOAN_CAPTION, true).str(),
                                  MB_OK | MB_ICONEXCLAMATION);
        CContainerLoanDlg dlg(nullptr);
        bool bStillOpen = false;
        // The handler runs inside DoModal, so it can capture the locals by reference. It notes
        // whether the dialog is open straight after the click, before its own return value ends
        // the dialog.
        user.OnModal(CContainerLoanDlg::IDD, [&](CWnd* pDlg) -> INT_PTR {
            pDlg->GetDlgItem(CContainerLoanDlg::IDC_FOLDER)->SetWindowText(c.pszFolder);
            pDlg->GetDlgItem(CContainerLoanDlg::IDC_COUNT)->SetWindowText(c.pszCount);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            bStillOpen = dlg.IsOpen();
            return IDCANCEL;
        });
        INT_PTR nResult = dlg.DoModal();
        EXPECT_EQ(dlg.IsAccepted(), c.nMessage == 0);
        if (c.nMessage)
            EXPECT_TRUE(bStillOpen);
        if (c.nMessage == 0)
        {
            // IDOK here comes from the dialog itself, since the handler returns IDCANCEL in every
            // case.
            EXPECT_EQ(nResult, IDOK);
            // Only the pair "f1" and "12" gets this far, which is why the count and the barcode
            // are constants.
            EXPECT_EQ(dlg.GetItemCount(), 12);
            EXPECT_EQ(dlg.GetFolderBarcode(), "F1"); // an upper-case edit
        }
    }
}

// A scanner ends its barcode with Enter, so the default button has to depend on which edit has the
// focus. The same key press is tried twice, once for each edit.
TEST(ContainerLoanDlgTest, EnterAfterTheFolderBarcodeKeepsTheDialogOpenForTheCount)
{
    CScriptedUser user;
    CContainerLoanDlg dlg(nullptr);
    user.OnModal(CContainerLoanDlg::IDD, [&](CWnd* pDlg) -> INT_PTR {
        EXPECT_EQ(dlg.m_editCount.GetLimitText(), 6);
        // The focus notifications that the edits send.
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(CContainerLoanDlg::IDC_FOLDER, EN_SETFOCUS), 0);
        pDlg->GetDlgItem(CContainerLoanDlg::IDC_FOLDER)->SetWindowText("F1");
        // With the focus notification of the folder edit sent last, the default button must not be
        // one that closes the dialog.
        PressEnter(pDlg);
        EXPECT_TRUE(dlg.IsOpen());
        // This notification is what moves the default to OK; without it the second Enter would
        // repeat the first.
        pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(CContainerLoanDlg::IDC_COUNT, EN_SETFOCUS), 0);
        pDlg->GetDlgItem(CContainerLoanDlg::IDC_COUNT)->SetWindowText("2");
        PressEnter(pDlg); // now OK is the default
        return IDCANCEL;
    });
    // The handler returned IDCANCEL, so IDOK shows that the second Enter closed the dialog.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetItemCount(), 2);
    EXPECT_EQ(user.MessageBoxCount(), 0u);
}

} // namespace
