// Shared helpers of the circulation file dialog tests: a fresh library, the
// scripted user and a permission with every right; clicking by id; the
// items of a combo; the code typed into a one-field add dialog.
#pragma once

#include "KelDlg/FileMainDlg.h"
#include "KelDlg/FindDlg.h"
#include "QORDB32/Controls.h"
#include "QORDB32/LogFile.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace circfilestest
{

inline void Click(CQorDlg& dlg, int nID)
{
    auto* pButton = GetDlgItemAs<CButton>(&dlg, nID);
    ASSERT_NE(pButton, nullptr) << nID;
    pButton->Click();
}

inline std::vector<std::string> ComboItems(CQorDlg& dlg, int nID)
{
    std::vector<std::string> vecItems;
    auto* pCombo = GetDlgItemAs<CComboBox>(&dlg, nID);
    for (int i = 0; pCombo && i < pCombo->GetCount(); ++i)
    {
        CText str;
        pCombo->GetLBText(i, str);
        vecItems.push_back(str.str());
    }
    return vecItems;
}

inline std::string ComboText(CQorDlg& dlg, int nID)
{
    auto* pCombo = GetDlgItemAs<CComboBox>(&dlg, nID);
    if (!pCombo || pCombo->GetCurSel() < 0)
        return "<none>";
    CText str;
    pCombo->GetLBText(pCombo->GetCurSel(), str);
    return str.str();
}

// A one-field add dialog: the text typed into nEditID, then OK; the result
// is whatever the dialog ended with (it may stay open and refuse).
inline CScriptedUser::DialogHandler TypeAndOK(int nEditID, const char* pszText)
{
    return [nEditID, strText = std::string(pszText)](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        pDlg->SetDlgItemText(nEditID, strText.c_str());
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        return pDlg->IsOpen() ? IDCANCEL : pDlg->GetResult();
    };
}

// While it lives, no view of the table can open its change log.
class CRefusedChangeLog
{
public:
    explicit CRefusedChangeLog(const char* pszTable) { CChangeLog::RefuseOpenForTesting(pszTable); }
    ~CRefusedChangeLog() { CChangeLog::RefuseOpenForTesting(""); }
    CRefusedChangeLog(const CRefusedChangeLog&) = delete;
    CRefusedChangeLog& operator=(const CRefusedChangeLog&) = delete;
};

class CCircFileTest : public ::testing::Test
{
protected:
    CCircFileTest() { m_permission.SetRights(CPermission::RightAll); }

    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
};

} // namespace circfilestest
