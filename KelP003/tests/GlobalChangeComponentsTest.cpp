// Components 164 to 168, 914, 915 and 169 as the host sees them: number,
// menu place, position, the rights they ask for, the builds they are meant
// for and the template of the dialog each opens.
#include "circfiles/164Component.h"
#include "circfiles/165Component.h"
#include "circfiles/166Component.h"
#include "circfiles/167Component.h"
#include "circfiles/168Component.h"
#include "circfiles/169Component.h"
#include "circfiles/914Component.h"
#include "circfiles/915Component.h"

#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/Library.h"
#include "testing/ReportFrameRows.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{

// Opens NewDialog to the test; the dialog is made, never shown.
template <typename TComponent>
struct CProbe : TComponent
{
    using TComponent::NewDialog;
};

// Returns a function instead of the number, so that the dialog is made when the function is
// called. The tests need this because the template can depend on the build set at that moment.
// Every call makes a fresh component and dialog and destroys both.
template <typename TComponent>
std::function<UINT()> TemplateOf()
{
    return [] {
        CProbe<TComponent> probe;
        std::unique_ptr<CQorDlg> pDlg(probe.NewDialog());
        // Zero stands for a component that gave no dialog. No expected template is zero, so that
        // case fails the comparison instead of crashing.
        return pDlg ? pDlg->GetTemplateID() : 0u;
    };
}

class CGlobalChangeComponentsTest : public CLibraryTest
{
};

TEST_F(CGlobalChangeComponentsTest, NumberMenuPlaceRightsBuildsAndTemplate)
{
    // Shared by the three components in the File submenu; the global changes each name their own
    // rights.
    constexpr unsigned kFile = CPermission::RightModify | CPermission::RightDelete | CPermission::RightAdd;
    const struct
    {
        // This instance is used for the menu data only. The function beside it makes a component
        // of its own to ask for the template.
        std::shared_ptr<CDlgComponent> pComponent;
        std::function<UINT()> fnTemplate;
        const char* pszNumber;
        const char* pszSubmenu;
        const char* pszItem;
        unsigned nPosition;
        unsigned nRights;
        unsigned nBuildMask;
        // Written out for each row because it does not always follow from the number: 164 has
        // 16401, but 914 has 16402 and 915 has 16405.
        UINT nTemplate;
    } aCases[] = {
        {std::make_shared<C164Component>(), TemplateOf<C164Component>(), "164", "Global Change", "Scholastic Year", 5,
         CPermission::RightModify, 0x20, 16401},
        {std::make_shared<C165Component>(), TemplateOf<C165Component>(), "165", "Global Change", "Limits", 10,
         CPermission::RightModify, 0, 16501},
        {std::make_shared<C166Component>(), TemplateOf<C166Component>(), "166", "Global Change", "Loan Category", 15,
         CPermission::RightModify, 0, 16601},
        {std::make_shared<C167Component>(), TemplateOf<C167Component>(), "167", "Global Change", "Textbook Control",
         20, CPermission::RightModify, 0x222, 16701},
        {std::make_shared<C168Component>(), TemplateOf<C168Component>(), "168", "Global Change", "Delete", 25,
         CPermission::RightPrint | CPermission::RightDelete, 0x20, 16801},
        {std::make_shared<C914Component>(), TemplateOf<C914Component>(), "914", "File", "Scholastic year", 50, kFile,
         0x20, 16402},
        {std::make_shared<C915Component>(), TemplateOf<C915Component>(), "915", "File", "Roll class / Department", 55,
         kFile, 0, 16405},
        {std::make_shared<C169Component>(), TemplateOf<C169Component>(), "169", "File", "Overdue Messages", 35, kFile,
         0, 16901},
    };
    for (const auto& c : aCases)
    {
        // All eight sit under Circulation with exactly one menu place, so only submenu, item and
        // position vary.
        CheckFrameRow(*c.pComponent, {.pszNumber = c.pszNumber,
                                      .nBuildMask = c.nBuildMask,
                                      .vecAliases = {{"Circulation", c.pszSubmenu, c.pszItem, c.nPosition}},
                                      .nRights = c.nRights,
                                      .bOnlyTheseRights = true});
        // The row for 166 expects 16601, which holds only while bit 0x20 is not set in the current
        // build; the next test covers the other case.
        EXPECT_EQ(c.fnTemplate(), c.nTemplate) << c.pszNumber;
    }
}

// The build without scholastic years opens the loan category change on its
// own template.
TEST_F(CGlobalChangeComponentsTest, LoanCategoryChangeTakesItsOwnTemplateUnderBit0x20)
{
    // The build is a static member shared by all components in the process, so the old value is
    // kept and put back for the tests that follow. The bit is added with an or, leaving the others
    // as they were.
    const unsigned nWas = CQorComponent::m_nCurrentBuild;
    CQorComponent::m_nCurrentBuild = nWas | 0x20;
    // The first pair of parentheses gets the function, the second runs it. It must run while the
    // bit is set, since the dialog is made during this call.
    const UINT nTemplate = TemplateOf<C166Component>()();
    // Put back before the check, so nothing after this line sees the changed build.
    CQorComponent::m_nCurrentBuild = nWas;
    EXPECT_EQ(nTemplate, 16602u);
}

// kel lists the five global changes and the three files where the host
// puts them, whatever the build.
TEST_F(CGlobalChangeComponentsTest, KelListsTheGlobalChangesAndTheFiles)
{
    // The list comes from a separate process, which has its own copy of the current build; nothing
    // set in this test program reaches it. Rights and platform go in through the environment,
    // which must be complete before start.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KEL_OPERATOR_RIGHTS", "31");
    // Lets Qt run without a display, as on a build machine.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(Library().GetHome()));
    process.start(QString::fromStdString(std::string(KELP003_MODULE_DIR) + "/kel"), {"--list"});
    // Stops the test here if the program did not start or did not end within 30 seconds, because
    // the searches below would then report eight misleading failures.
    ASSERT_TRUE(process.waitForFinished(30000));
    const std::string strOut = process.readAllStandardOutput().toStdString();
    // Tabs separate menu, submenu, item, position and number, and the line break closes the
    // number. Each line is searched for on its own, so the order of the entries is not checked.
    for (const char* pszLine :
         {"Circulation\tGlobal Change\tScholastic Year\t5\t164\n", "Circulation\tGlobal Change\tLimits\t10\t165\n",
          "Circulation\tGlobal Change\tLoan Category\t15\t166\n",
          "Circulation\tGlobal Change\tTextbook Control\t20\t167\n", "Circulation\tGlobal Change\tDelete\t25\t168\n",
          "Circulation\tFile\tScholastic year\t50\t914\n", "Circulation\tFile\tRoll class / Department\t55\t915\n",
          "Circulation\tFile\tOverdue Messages\t35\t169\n"})
        EXPECT_NE(strOut.find(pszLine), std::string::npos) << pszLine << strOut;
}

} // namespace
