// Component "Z11" as the host sees it, opened through its menu entry: a
// language table is copied, translated, and the translation shows in the
// dialog; both dialogs fit the screen and are saved as pictures.
#include "Z11Component.h"
#include "Z11Fixture.h"

#include "QORDB32/DBView.h"
#include "testing/MenuEntryRunner.h"
#include "testing/ReportFrameRows.h"
#include "testing/ScreenCheck.h"

#include <QTreeWidget>
#include <QWidget>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

TEST(CZ11ComponentTest, TheComponentAndItsMenuPlace)
{
    CheckFrameRows(&GetMenuComponent,
                   {{.pszNumber = "Z11",
                     .nEntryIndex = 0,
                     .nBuildMask = 2u,
                     .vecAliases = {{"System", "Parameters", "Translate", 45}},
                     .nRights = CPermission::RightModify | CPermission::RightDelete | CPermission::RightAdd,
                     .bOnlyTheseRights = true,
                     .nFlags = 2}},
                   1);
}

// Checks a dialog as a person sees it and saves its picture.
void LookAt(CQorDlg& dlg, const char* pszName)
{
    auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pszName;
    EXPECT_EQ(screencheck::LayoutFaults(pWindow), std::vector<std::string>()) << pszName;
    EXPECT_EQ(screencheck::ControlFaults(pWindow), std::vector<std::string>()) << pszName;
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, pszName).empty()) << pszName;
}

class CZ11MenuTest : public CZ11Test
{
};

TEST_F(CZ11MenuTest, OpenedFromTheMenuALanguageIsCopiedTranslatedAndShown)
{
    AddMaster({"Find", "Help", "No more matching entries found"});
    CMenuEntryRunner runner(KELZ11_MODULE_DIR, "KelZ11", "31");
    ASSERT_TRUE(runner.IsLoaded()) << runner.GetError();
    m_user.OnModal(IDD_TRANSLATE, [&](CWnd* pWnd) -> INT_PTR {
        auto& dlg = *static_cast<CTranslateDlg*>(pWnd);
        EXPECT_EQ(dlg.GetCaption(), CText("Translate: Parameters: System: Kel"));
        // A new language from the master: the library's language is "XX".
        m_user.OnModal(IDD_COPY_LANGUAGE, [&](CWnd* pCopy) -> INT_PTR {
            auto& copy = *static_cast<CCopyLanguageDlg*>(pCopy);
            LookAt(copy, "z11-copy-language");
            EXPECT_TRUE(copy.GetLanguageList().SelectText("Master"));
            copy.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_Z11_FROM, CBN_SELCHANGE), 0);
            EXPECT_TRUE(copy.GetLocaleList().SelectValue(0x409));
            copy.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_Z11_TO, CBN_SELCHANGE), 0);
            m_user.ExpectMessageBox("LANGENU\nhas been copied successfully", IDOK, "File copy successful");
            Click(copy, IDOK);
            return copy.GetResult();
        });
        Click(dlg, ID_Z11_COPY);
        EXPECT_EQ(Language("ENU"), (std::vector<std::string>{"Find=", "Help=", "No more matching entries found="}));
        // The current language's table: its texts come from Import.
        Click(dlg, ID_Z11_IMPORT);
        CQorListCtrl& list = dlg.GetList();
        EXPECT_EQ(list.GetItemCount(), 3);
        CListLabelEdit* pEdit = list.EditLabel(RowOf(list, "Find"));
        EXPECT_NE(pEdit, nullptr);
        if (pEdit)
        {
            pEdit->SetWindowText("Chercher");
            list.EndLabelEdit(false);
        }
        EXPECT_EQ(list.GetItemText(RowOf(list, "Find"), 0), "Chercher");
        // The headings and the new translation as the list widget shows them.
        auto* pTree = static_cast<QTreeWidget*>(list.GetNativeWidget());
        EXPECT_NE(pTree, nullptr);
        if (pTree)
        {
            EXPECT_FALSE(pTree->isHeaderHidden());
            EXPECT_EQ(pTree->headerItem()->text(0).toStdString(), "Translation");
            EXPECT_EQ(pTree->headerItem()->text(1).toStdString(), "Original");
        }
        LookAt(dlg, "z11-translate");
        // The dialog's own texts follow the translation.
        m_user.ExpectMessageBox("No more matching entries found", IDOK, "Chercher");
        dlg.SetDlgItemText(IDC_Z11_FIND_ORIGINAL_TEXT, "NOWHERE");
        Click(dlg, IDC_Z11_FIND_ORIGINAL);
        Click(dlg, IDOK);
        return IDOK;
    });
    EXPECT_TRUE(runner.Run("System", "Parameters", "Translate"));
    EXPECT_EQ(Language(), (std::vector<std::string>{"Find=Chercher", "Help=", "No more matching entries found="}));
}

} // namespace
