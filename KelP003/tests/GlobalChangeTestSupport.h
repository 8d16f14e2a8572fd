// Shared helpers of the global change dialog tests: a library with the
// borrowers a case needs, clicks and selections by control id, and a
// dialog run straight through the scripted user.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "VUMAX32/LBorrow.h"
#include "KelDlg/LookUpCombo.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace globalchangetest
{

inline void Click(CQorDlg& dlg, int nID)
{
    auto* pButton = GetDlgItemAs<CButton>(&dlg, nID);
    ASSERT_NE(pButton, nullptr) << nID;
    pButton->Click();
}

// Selects pszCode in lookup combo nID as the user would.
inline void Select(CQorDlg& dlg, int nID, const char* pszCode)
{
    auto* pCombo = GetDlgItemAs<CLookUpCombo>(&dlg, nID);
    ASSERT_NE(pCombo, nullptr) << nID;
    ASSERT_TRUE(pCombo->SelectCode(pszCode)) << pszCode;
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), 0);
}

// Barcode to fn(borrower view) for every borrower.
inline std::map<std::string, std::string> EachBorrower(const std::function<std::string(CLBorrow&)>& fn)
{
    std::map<std::string, std::string> map;
    CLBorrow borrowers;
    EXPECT_TRUE(borrowers.Use(0, 1));
    for (int bOn = borrowers.GoTop(); bOn; bOn = borrowers.Skip(1))
        map[borrowers.GetString("BARCODE").str()] = fn(borrowers);
    return map;
}

// Holds one borrower's record locked, as another desk would, for its life.
class CHeldBorrower
{
public:
    explicit CHeldBorrower(const char* pszBarcode)
    {
        EXPECT_TRUE(m_view.Use(1, 1));
        if (!pszBarcode || !*pszBarcode)
            return;
        for (int bOn = m_view.GoTop(); bOn; bOn = m_view.Skip(1))
            if (m_view.GetString("BARCODE") == pszBarcode)
            {
                m_bHeld = m_view.Lock(0, -1) != 0;
                break;
            }
        EXPECT_TRUE(m_bHeld) << pszBarcode;
    }
    ~CHeldBorrower()
    {
        if (m_bHeld)
            m_view.Unlock(-1);
    }

private:
    CLBorrow m_view;
    bool m_bHeld = false;
};

class CGlobalChangeTest : public ::testing::Test
{
protected:
    CGlobalChangeTest() { m_permission.SetRights(CPermission::RightAll); }

    // Runs a dialog of class TDlg (template nTemplate) straight with fn.
    template <typename TDlg>
    void RunDialog(UINT nTemplate, const std::function<void(TDlg&)>& fn)
    {
        m_user.OnModal(nTemplate, [&](CWnd* pWnd) -> INT_PTR {
            fn(*static_cast<TDlg*>(pWnd));
            return IDCANCEL;
        });
        TDlg dlg(nullptr, &m_permission);
        dlg.DoModal();
    }

    CTestLibrary& Library() { return m_library; }

    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
};

// What a change says at its end about one borrower it passed over because
// another desk held him (the run goes on with the others).
inline std::string PassedOver(const char* pszBarcode)
{
    return std::string("1 record(s) in use at another desk were passed over and not changed:\r\n") + pszBarcode;
}

} // namespace globalchangetest
