// The membership renewal dialog run modally through the scripted user: the
// proposed date, what OK takes and refuses, and Cancel.
#include "dialogs/RenewMembershipDlg.h"

#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

const CDate kToday(10, 3, 2027);
const CDate kProposed(9, 3, 2028);

class CRenewMembershipDlgTest : public CLibraryTest
{
protected:
    void SetUp() override { Library().SetToday(kToday); }

    CScriptedUser m_user;
};

TEST_F(CRenewMembershipDlgTest, OKTakesTheShownOrTypedDate)
{
    struct SCase
    {
        const char* pszTyped; // null: the proposed date is left as shown
        CDate expiry;
    };
    const SCase aCases[] = {
        {nullptr, kProposed},
        {" 1/4/2028 ", CDate(1, 4, 2028)},
        {"01/02/2027", CDate(1, 2, 2027)}, // a date already past is the operator's choice
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszTyped ? c.pszTyped : "(proposed)");
        m_user.OnModal(IDD_RENEW_MEMBERSHIP, [&c](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CRenewMembershipDlg*>(pWnd);
            EXPECT_EQ(pDlg->GetDlgItemText(IDC_RENEW_EXPIRY), kProposed.Export(-2));
            if (c.pszTyped)
                pDlg->SetDlgItemText(IDC_RENEW_EXPIRY, c.pszTyped);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->GetResult();
        });
        CRenewMembershipDlg dlg(kProposed);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.IsAccepted(), 1);
        EXPECT_EQ(dlg.GetExpiry(), c.expiry);
    }
}

// An emptied date once made the membership never expire; an unreadable one
// the same. Both are refused and the dialog stays open on the date.
TEST_F(CRenewMembershipDlgTest, EmptyOrUnreadableDateIsRefused)
{
    for (const char* pszTyped : {"", "31/02/2028", "12/2028"})
    {
        SCOPED_TRACE(pszTyped);
        m_user.ExpectMessageBox("Enter a valid membership expiry date.", IDOK, "Renew", MB_OK | MB_ICONEXCLAMATION);
        m_user.OnModal(IDD_RENEW_MEMBERSHIP, [pszTyped](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CRenewMembershipDlg*>(pWnd);
            pDlg->SetDlgItemText(IDC_RENEW_EXPIRY, pszTyped);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            EXPECT_EQ(pDlg->GetResult(), 0);
            EXPECT_EQ(CWnd::GetFocus(), &pDlg->m_editExpiry);
            EXPECT_EQ(pDlg->IsAccepted(), 0);
            GetDlgItemAs<CButton>(pDlg, IDCANCEL)->Click();
            return pDlg->GetResult();
        });
        CRenewMembershipDlg dlg(kProposed);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.IsAccepted(), 0);
    }
}

TEST_F(CRenewMembershipDlgTest, CancelAcceptsNothing)
{
    m_user.OnModal(IDD_RENEW_MEMBERSHIP, [](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CRenewMembershipDlg*>(pWnd);
        std::string strCaption;
        pDlg->GetWindowText(strCaption);
        EXPECT_EQ(strCaption, "Renew: Circulate: Circulation: Kel");
        pDlg->SetDlgItemText(IDC_RENEW_EXPIRY, "01/01/2030");
        GetDlgItemAs<CButton>(pDlg, IDCANCEL)->Click();
        return pDlg->GetResult();
    });
    CRenewMembershipDlg dlg(kProposed);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.IsAccepted(), 0);
    EXPECT_EQ(dlg.GetExpiry(), kProposed);
}

} // namespace
