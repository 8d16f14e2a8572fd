// Every dialog the system has, from the template table, as it first opens:
// it fits a 1024x768 screen, its visible controls lie inside it and none
// over another, no text is cut short, every button reads, no button reads
// "Button1", and no Help button shows with nothing behind it. Screenshots
// land in the test output folder (screens/).
#include "dialogs/ContainerReturnDlg.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorDlg.h"
#include "testing/Library.h"
#include "testing/LoadedModule.h"
#include "testing/ScreenCheck.h"
#include "testing/ScriptedUser.h"

#include <QAbstractButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{

TEST(CDialogScreenTest, EveryTemplateOpensSoundOnTheScreen)
{
    CTestLibrary library;
    CScriptedUser user;
    // The modules with dialogs of their own that this test does not link.
    CLoadedModule fineStatistics(KELP003_MODULE_DIR, "Kel640");
    ASSERT_TRUE(fineStatistics.IsLoaded()) << fineStatistics.GetError();

    const std::vector<UINT> ids = CDlgTemplate::RegisteredIds();
    ASSERT_GT(ids.size(), 30u);
    for (UINT nID : ids)
    {
        SCOPED_TRACE(nID);
        CQorDlg dlg(nID, nullptr, 1);
        ASSERT_TRUE(dlg.Create());
        auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
        ASSERT_NE(pWindow, nullptr);
        screencheck::Show(pWindow);
        EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "dialog-" + std::to_string(nID)).empty());
        EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << nID << ": " << strFault;
        for (const std::string& strFault : screencheck::ContrastFaults(pWindow))
            ADD_FAILURE() << nID << ": " << strFault;
        for (QAbstractButton* pButton : pWindow->findChildren<QAbstractButton*>())
        {
            if (!pButton->isVisibleTo(pWindow))
                continue;
            EXPECT_NE(pButton->text(), "Button1");
            QString strText = pButton->text();
            EXPECT_NE(strText.remove('&'), "Help") << "a Help button with no help behind it shows";
        }
        dlg.DestroyWindow();
    }
}

// The container return dialog's third button is its Help button.
TEST(CDialogScreenTest, ContainerReturnsThirdButtonIsHelp)
{
    CDlgTemplate tpl;
    ASSERT_TRUE(CDlgTemplate::Find(CContainerReturnDlg::IDD, tpl));
    std::vector<const DLGITEM*> buttons;
    for (std::size_t i = 0; i < tpl.nItems; ++i)
        if (tpl.pItems[i].nKind == DLG_BUTTON)
            buttons.push_back(&tpl.pItems[i]);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_STREQ(buttons[2]->pszText, "&Help");
    EXPECT_EQ(buttons[2]->nID, 57670);
}

} // namespace
