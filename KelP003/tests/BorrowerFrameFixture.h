// The fixture of the borrower file's tests: a library of the test's own,
// every right, and the borrower frame run modally with the test's steps
// (it closes after them); the user can act while a message box is open.
#pragma once

#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/BorrowerMainDlg.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/HookedUser.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <functional>

namespace borrowerframetest
{

class CBorrowerFrameTest : public CLibraryTest
{
protected:
    void SetUp() override { m_permission.SetRights(CPermission::RightAll); }

    // Opens the frame and runs fn on it; the frame closes after.
    void RunFrame(const std::function<void(CBorrowerMainDlg&)>& fn)
    {
        m_user.OnModal(CBorrowerDetailsDlg::TemplateId(), [&fn](CWnd* pWnd) -> INT_PTR {
            fn(*static_cast<CBorrowerMainDlg*>(pWnd));
            return IDCANCEL;
        });
        CBorrowerMainDlg frame(IDC_FM_FINDEDIT, 1, nullptr, &m_permission);
        frame.DoModal();
    }

    static void Click(CQorDlg& dlg, int nID) { GetDlgItemAs<CButton>(&dlg, nID)->Click(); }
    static bool Enabled(CWnd& wnd, int nID) { return wnd.GetDlgItem(nID)->IsWindowEnabled() != FALSE; }
    static bool Visible(CWnd& wnd, int nID) { return wnd.GetDlgItem(nID)->IsWindowVisible() != FALSE; }
    // The barcode of the borrower the frame shows.
    static CText Shown(CBorrowerMainDlg& frame) { return frame.GetView()->GetString("BARCODE"); }

    // Finds pszText with the frame's find edit.
    static void Find(CBorrowerMainDlg& frame, const char* pszText)
    {
        frame.SetDlgItemText(IDC_FM_FINDEDIT, pszText);
        Click(frame, IDC_FM_FIND);
    }

    // Finds the borrower and checks the frame shows it.
    static void Show(CBorrowerMainDlg& frame, const char* pszBarcode)
    {
        Find(frame, pszBarcode);
        ASSERT_EQ(Shown(frame), pszBarcode);
    }

    CPermission m_permission;
    CHookedUser m_user;
};

} // namespace borrowerframetest
