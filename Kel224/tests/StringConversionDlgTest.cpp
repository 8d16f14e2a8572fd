// The string conversions: the empty table, blank and existing texts refused,
// the conversion editable only while editing, the focus after an add, and
// every add, save and delete in the change log.
#include "1224Component.h"
#include "Kel224Ids.h"
#include "StringConversionDlg.h"

#include "QORDB32/Controls.h"
#include "QORDB32/Permission.h"
#include "testing/ChangeLogReplay.h"
#include "testing/Library.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ScreenCheck.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

namespace
{

// Each test gets its own instance, so its table starts empty and the answers scripted for one test
// never reach the other. Members are built in the order declared and destroyed in reverse, and a
// dialog made inside a test body is gone before any of them.
class CStringConversionTest : public ::testing::Test
{
protected:
    CStringConversionTest() { m_permission.SetRights(CPermission::RightAll); }

    // ASSERT_NE returns from Click alone, so a missing button fails the test but the caller's next
    // steps still run.
    static void Click(CQorDlg& dlg, int nID)
    {
        auto* pButton = GetDlgItemAs<CButton>(&dlg, nID);
        ASSERT_NE(pButton, nullptr) << nID;
        pButton->Click();
    }

    // The handler runs only when the add dialog opens, after TypeText has returned, so it holds
    // its own copy of the text.
    static CScriptedUser::DialogHandler TypeText(const char* pszText)
    {
        return [strText = std::string(pszText)](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            pDlg->SetDlgItemText(IDC_SC_NEW_TEXT, strText.c_str());
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            // A dialog still open after OK has refused the text, and IDCANCEL then ends it;
            // otherwise its own result is passed on.
            return pDlg->IsOpen() ? IDCANCEL : pDlg->GetResult();
        };
    }

    // Gives one "TEXT=XLATE" string per record in table order, and an empty list for an empty
    // table. It opens the table itself, so it does not depend on what the dialog shows.
    static std::vector<std::string> Records()
    {
        CLMarconv table;
        EXPECT_TRUE(table.Use(0, 1));
        std::vector<std::string> vec;
        for (int b = table.GoTop(); b; b = table.Skip(1))
            vec.push_back(table.GetString("TEXT").str() + "=" + table.GetString("XLATE").str());
        return vec;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
};

TEST_F(CStringConversionTest, AddsEditsAndDeletesWithTheirMessagesAndChangeLog)
{
    // Must be scripted before the dialog is created, because the empty table is reported while it
    // opens.
    m_user.ExpectMessageBox("There are no records available", IDOK, "Empty file", MB_OK | MB_ICONINFORMATION);
    CStringConversionDlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);
    auto* pXlate = GetDlgItemAs<CEdit>(&dlg, IDC_SC_XLATE);
    auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "string-conversions").empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
    EXPECT_TRUE(pXlate->IsReadOnly());

    // Blank: refused in the add dialog, which stays open.
    m_user.OnModal(IDD_STRING_CONVERSION_ADD, [](CWnd* pWnd) -> INT_PTR {
        auto* pAdd = static_cast<CQorDlg*>(pWnd);
        pAdd->SetDlgItemText(IDC_SC_NEW_TEXT, "   ");
        GetDlgItemAs<CButton>(pAdd, IDOK)->Click();
        EXPECT_TRUE(pAdd->IsOpen());
        return IDCANCEL;
    });
    // Both answers have to be in place before the click, which runs the add dialog and its message
    // to the end before it returns.
    m_user.ExpectMessageBox("Unable to add.\r\nText must be non blank.", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, IDC_FM_ADD);
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateEmpty);

    // An add: the new record is current, the focus in the conversion.
    m_user.OnModal(IDD_STRING_CONVERSION_ADD, TypeText("&amp;"));
    Click(dlg, IDC_FM_ADD);
    ASSERT_EQ(dlg.GetState(), CFileMainDlg::StateEdit);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_SC_TEXT), CText("&amp;"));
    EXPECT_EQ(CWnd::GetFocus(), pXlate);
    EXPECT_FALSE(pXlate->IsReadOnly());
    // The text is the escaped form and the conversion the plain character, so a mix-up of the two
    // fields would show.
    dlg.SetDlgItemText(IDC_SC_XLATE, "&");
    Click(dlg, IDC_FM_EDITSAVE);
    EXPECT_TRUE(pXlate->IsReadOnly());

    m_user.OnModal(IDD_STRING_CONVERSION_ADD, TypeText("ae"));
    Click(dlg, IDC_FM_ADD);
    dlg.SetDlgItemText(IDC_SC_XLATE, "\xC3\xA6");
    Click(dlg, IDC_FM_EDITSAVE);

    // An existing text is refused and shown.
    m_user.OnModal(IDD_STRING_CONVERSION_ADD, TypeText("&amp;"));
    m_user.ExpectMessageBox("Unable to add\r\nString already exists", IDOK, "Add", MB_OK | MB_ICONEXCLAMATION);
    Click(dlg, IDC_FM_ADD);
    // "ae" was added last, so finding "&amp;" here shows that the refused add moved to the
    // existing record.
    EXPECT_EQ(dlg.GetState(), CFileMainDlg::StateBrowse);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_SC_TEXT), CText("&amp;"));
    EXPECT_EQ(dlg.GetDlgItemText(IDC_SC_XLATE), CText("&"));

    // Edit and save, then delete (No keeps it).
    Click(dlg, IDC_FM_EDITSAVE);
    // The one button starts the edit in the browse state and saves in the edit state, hence a
    // click on each side of the change.
    EXPECT_EQ(CWnd::GetFocus(), pXlate);
    dlg.SetDlgItemText(IDC_SC_XLATE, "and");
    Click(dlg, IDC_FM_EDITSAVE);
    m_user.ExpectMessageBox("Are you sure?", IDNO, "Delete", MB_YESNO | MB_ICONQUESTION);
    Click(dlg, IDC_FM_DELETE);
    // After No both records are still there, the first with its edited conversion.
    EXPECT_EQ(Records(), (std::vector<std::string>{"&amp;=and", "ae=\xC3\xA6"}));
    m_user.ExpectMessageBox("Are you sure?", IDYES, "Delete", MB_YESNO | MB_ICONQUESTION);
    Click(dlg, IDC_FM_DELETE);
    m_user.ForgetScript();
    dlg.DestroyWindow();
    EXPECT_EQ(Records(), (std::vector<std::string>{"ae=\xC3\xA6"}));

    CLMarconv table;
    ASSERT_TRUE(table.Use(0, 1));
    // Comparing with an empty list makes a failure print every string the replay returned.
    EXPECT_EQ(ReplayChangeLog({{"LMARCONV", &table, 0}}), std::vector<std::string>{});
}

TEST_F(CStringConversionTest, OpenedFromItsMenuEntry)
{
    CMenuEntryRunner runner(KEL224_MODULE_DIR, "Kel224", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    m_user.OnModal(IDD_STRING_CONVERSION, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<CStringConversionDlg*>(pWnd);
        EXPECT_EQ(dlg.GetCaption(), CText("String conversions: Utilities: System"));
        // Scripted from inside the outer handler, because the add dialog opens while the main
        // dialog is still running.
        m_user.OnModal(IDD_STRING_CONVERSION_ADD, TypeText("oe"));
        Click(dlg, IDC_FM_ADD);
        dlg.SetDlgItemText(IDC_SC_XLATE, "\xC5\x93");
        Click(dlg, IDC_FM_EDITSAVE);
        return IDCANCEL;
    });
    m_user.AnswerMessageBox(IDOK); // the empty table
    EXPECT_TRUE(runner.Run("System", "Utilities", "String conversion"));
    EXPECT_EQ(Records(), (std::vector<std::string>{"oe=\xC5\x93"}));
}

} // namespace
