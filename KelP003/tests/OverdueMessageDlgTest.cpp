// The overdue messages file, opened through its menu entry and driven
// through the scripted user: the empty file, the add dialog's refusals, a
// days value already on file, a save that writes the message alone, and a
// save whose change log cannot be opened.
#include "circfiles/OverdueMessageDlg.h"

#include "QORDB32/DBView.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScreenCheck.h"
#include "testing/ScriptedUser.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace overduemessagedlgtest
{

namespace
{

using D = COverdueMessageDlg;

class COverdueMessageDlgTest : public CLibraryTest
{
protected:
    static void AddMessage(int nDays, const char* pszMessage)
    {
        CLOverpar messages;
        CTestLibrary::AddRecord(messages, {{"DAYS", CText(std::to_string(nDays).c_str())}, {"MESSAGE", pszMessage}},
                                {});
    }

    // Every record as "DAYS|MESSAGE".
    static std::vector<std::string> Stored()
    {
        std::vector<std::string> rows;
        CLOverpar messages;
        EXPECT_TRUE(messages.Use(0, 1));
        for (int bOn = messages.GoTop(); bOn; bOn = messages.Skip(1))
            rows.push_back(std::to_string(messages.GetLong("DAYS")) + "|" + messages.GetString("MESSAGE").str());
        return rows;
    }

    void RunFile(const std::function<void(D&)>& fn)
    {
        CMenuEntryRunner runner(KELP003_MODULE_DIR, "KelP003", "31");
        ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
        bool bOpened = false;
        m_user.OnModal(D::IDD, [&](CWnd* pWnd) -> INT_PTR {
            bOpened = true;
            auto& dlg = *static_cast<D*>(pWnd);
            EXPECT_EQ(dlg.GetCaption(), "Overdue Messages: Circulation: Kel");
            fn(dlg);
            return IDCANCEL;
        });
        EXPECT_TRUE(runner.Run("Circulation", "File", "Overdue Messages"));
        EXPECT_TRUE(bOpened);
    }

    // The add dialog: each text typed in turn and OK pressed, until one is
    // accepted; else it is cancelled. Records whether the dialog stayed
    // open after each refusal.
    void TypeDays(std::vector<std::string> vecTexts)
    {
        m_user.OnModal(CAddOverdueMessageDlg::IDD, [this, vecTexts](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            EXPECT_EQ(pDlg->GetDlgItemText(CAddOverdueMessageDlg::IDC_DAYS), "1");
            EXPECT_EQ(GetDlgItemAs<CEdit>(pDlg, CAddOverdueMessageDlg::IDC_DAYS)->GetLimitText(), 3);
            for (const std::string& strText : vecTexts)
            {
                pDlg->SetDlgItemText(CAddOverdueMessageDlg::IDC_DAYS, strText.c_str());
                GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
                if (pDlg->GetResult() == IDOK)
                    return IDOK;
                ++m_nStayedOpen;
            }
            return IDCANCEL;
        });
    }

    static void Click(CQorDlg& dlg, int nID) { GetDlgItemAs<CButton>(&dlg, nID)->Click(); }

    CScriptedUser m_user;
    int m_nStayedOpen = 0;
};

// The empty file shows days 1 and no message; 0 and a negative number are
// refused with the add dialog left open; 12 is added and its message saved.
TEST_F(COverdueMessageDlgTest, EmptyFileRefusesDaysBelowOneAndAddsAMessage)
{
    m_user.ExpectMessageBox("There are no records available.", IDOK, std::string("Empty file"),
                            MB_OK | MB_ICONINFORMATION);
    TypeDays({"0", "-5", "12"});
    for (int i = 0; i < 2; ++i)
        m_user.ExpectMessageBox("Unable to add.\r\nDays must be greater than zero.", IDOK, std::string("Add"),
                                MB_OK | MB_ICONEXCLAMATION);
    RunFile([&](D& dlg) {
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_DAYS), "1");
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_MESSAGE), "");
        Click(dlg, IDC_FM_ADD);
        ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_DAYS), "12");
        EXPECT_TRUE(GetDlgItemAs<CEdit>(&dlg, D::IDC_DAYS)->IsReadOnly());
        EXPECT_FALSE(GetDlgItemAs<CEdit>(&dlg, D::IDC_MESSAGE)->IsReadOnly());
        dlg.SetDlgItemText(D::IDC_MESSAGE, "Please return the item");
        Click(dlg, IDC_FM_EDITSAVE);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
        EXPECT_TRUE(GetDlgItemAs<CEdit>(&dlg, D::IDC_MESSAGE)->IsReadOnly());

        auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
        screencheck::Show(pWindow);
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strFault;
    });
    EXPECT_EQ(m_nStayedOpen, 2);
    EXPECT_EQ(Stored(), std::vector<std::string>{"12|Please return the item"});
}

// A days value already on file is refused and the file stays as it was.
TEST_F(COverdueMessageDlgTest, AnExistingDaysValueIsRefused)
{
    AddMessage(7, "A week");
    TypeDays({"7"});
    m_user.ExpectMessageBox("Unable to add\r\nDays already exists", IDOK, std::string("Add"),
                            MB_OK | MB_ICONEXCLAMATION);
    RunFile([](D& dlg) {
        Click(dlg, IDC_FM_ADD);
        EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_DAYS), "7");
    });
    EXPECT_EQ(Stored(), std::vector<std::string>{"7|A week"});
}

// A save writes the message alone (it may be empty); a save whose change
// log cannot be opened writes nothing and says nothing.
TEST_F(COverdueMessageDlgTest, SaveWritesOnlyTheMessage)
{
    AddMessage(7, "A week");
    AddMessage(14, "Two weeks");
    RunFile([&](D& dlg) {
        ASSERT_EQ(dlg.GetDlgItemText(D::IDC_DAYS), "7");
        Click(dlg, IDC_FM_EDITSAVE);
        dlg.SetDlgItemText(D::IDC_DAYS, "99");
        dlg.SetDlgItemText(D::IDC_MESSAGE, "");
        Click(dlg, IDC_FM_EDITSAVE);
        EXPECT_EQ(Stored(), (std::vector<std::string>{"7|", "14|Two weeks"}));

        Click(dlg, IDC_FM_EDITSAVE);
        dlg.SetDlgItemText(D::IDC_MESSAGE, "Lost");
        CDBView::FailLogOpensForTest("LOverpar", 1);
        Click(dlg, IDC_FM_EDITSAVE);
        CDBView::FailLogOpensForTest("LOverpar", 0);
        EXPECT_EQ(Stored(), (std::vector<std::string>{"7|", "14|Two weeks"}));
        EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    });
}

} // namespace

} // namespace overduemessagedlgtest
