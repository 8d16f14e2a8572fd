// The loan item dialog: title and category required, the title trimmed and
// limited, the barcode shown read-only, cancel never accepts.
#include "dialogs/LoanItemDlg.h"

#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

namespace {

// Every test finds one loan category, "A", in the library. The modal dialogs are driven by
// handlers that m_user holds, so a handler must be registered before DoModal is called.
class LoanItemDlgTest : public CLibraryTest
{
protected:
    LoanItemDlgTest() { Library().AddLoanCategory("A", "Standard"); }

    // Types the title, picks the category (null: none), presses OK and
    // reports whether the dialog was still open afterwards.
    INT_PTR Run(CLoanItemDlg& dlg, const char* pszTitle, const char* pszCategory, bool& bStillOpen)
    {
        m_user.OnModal(CLoanItemDlg::IDD, [&](CWnd* pDlg) -> INT_PTR {
            pDlg->GetDlgItem(CLoanItemDlg::IDC_TITLE)->SetWindowText(pszTitle);
            // A null category leaves the combo without a pick, which is how the missing category
            // is tested.
            if (pszCategory)
                EXPECT_TRUE(dlg.m_comboCategory.SelectCode(pszCategory));
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            // Read inside the handler, right after the click, because DoModal has ended the dialog
            // by the time it returns.
            bStillOpen = dlg.IsOpen();
            // This value counts only while the dialog is still open. After an accepted OK, DoModal
            // answers IDOK all the same; after a refused one it answers IDCANCEL.
            return IDCANCEL;
        });
        return dlg.DoModal();
    }

    CScriptedUser m_user;
};

TEST_F(LoanItemDlgTest, AcceptsATrimmedTitleWithACategory)
{
    CLoanItemDlg dlg(nullptr);
    dlg.SetBarcode("X99");
    m_user.OnModal(CLoanItemDlg::IDD, [&](CWnd* pDlg) -> INT_PTR {
        auto* pBarcode = GetDlgItemAs<CEdit>(pDlg, CLoanItemDlg::IDC_BARCODE);
        EXPECT_EQ(pBarcode->GetWindowTextString(), "X99");
        EXPECT_TRUE(pBarcode->IsReadOnly());
        EXPECT_EQ(dlg.m_editTitle.GetLimitText(), 40);
        pDlg->GetDlgItem(CLoanItemDlg::IDC_TITLE)->SetWindowText("  Pamphlet  ");
        EXPECT_TRUE(dlg.m_comboCategory.SelectCode("A"));
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.IsAccepted(), 1);
    EXPECT_EQ(dlg.GetTitle(), "Pamphlet");
    EXPECT_EQ(dlg.GetLoanCategory(), "A");
}

TEST_F(LoanItemDlgTest, TitleLongerThanFortyCharactersIsCut)
{
    CLoanItemDlg dlg(nullptr);
    bool bOpen = true;
    // Fifty characters go in; the first forty, four runs of ten digits, come out.
    EXPECT_EQ(Run(dlg, "12345678901234567890123456789012345678901234567890", "A", bOpen), IDOK);
    EXPECT_EQ(dlg.GetTitle(), "1234567890123456789012345678901234567890");
}

TEST_F(LoanItemDlgTest, MissingTitleOrCategoryKeepsTheDialogOpenWithItsMessage)
{
    struct Case
    {
        const char* pszTitle;
        const char* pszCategory;
        unsigned nMessage;
    };
    // Each row leaves out one thing only, so the message names its cause: four spaces trim to an
    // empty title beside a valid category, then a good title stands without a category.
    const Case aCases[] = {
        {"    ", "A", IDS_LOANITEM_TITLE_REQUIRED},
        {"Pamphlet", nullptr, IDS_LOANITEM_CATEGORY_REQUIRED},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszTitle);
        CLoanItemDlg dlg(nullptr);
        // Announced before Run, since the box opens inside the click on OK.
        m_user.ExpectMessageBox(CText(c.nMessage, true).str(), IDOK, CText(IDS_LOANITEM_CAPTION, true).str(),
                                MB_OK | MB_ICONEXCLAMATION);
        bool bStillOpen = false;
        EXPECT_EQ(Run(dlg, c.pszTitle, c.pszCategory, bStillOpen), IDCANCEL);
        EXPECT_TRUE(bStillOpen);
        EXPECT_EQ(dlg.IsAccepted(), 0);
    }
}

TEST_F(LoanItemDlgTest, CancelNeverAccepts)
{
    CLoanItemDlg dlg(nullptr);
    m_user.OnModal(CLoanItemDlg::IDD, [&](CWnd* pDlg) -> INT_PTR {
        pDlg->GetDlgItem(CLoanItemDlg::IDC_TITLE)->SetWindowText("Pamphlet");
        EXPECT_TRUE(dlg.m_comboCategory.SelectCode("A"));
        GetDlgItemAs<CButton>(pDlg, IDCANCEL)->Click();
        // Deliberately the opposite of the expected result: IDCANCEL from DoModal then proves that
        // the Cancel button had already ended the dialog.
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.IsAccepted(), 0);
}

} // namespace
