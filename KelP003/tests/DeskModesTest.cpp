// The seven menu entries of the circulation desk: each opens the desk in its
// mode (self-circulation in loan mode under the loans component's rights),
// with its menu aliases and build masks; the loans entry is also the
// navigate screen's "Circulation" folder.
#include "CirculateDlgTestSupport.h"

#include "desk/057Component.h"
#include "desk/2058Component.h"
#include "desk/2059Component.h"
#include "desk/2060Component.h"
#include "desk/2061Component.h"
#include "desk/2071Component.h"
#include "desk/2073Component.h"
#include "desk/ReturnPanel.h"

#include "KELCPNT/DlgComponent.h"
#include "KELCPNT/Interfaces.h"

#include <string>

using namespace desktest;

namespace
{

// What the dialog runner saw of the desk a component opened.
struct SOpened
{
    int nMode = 0;
    bool bSelf = false;
    std::string strPermission;
    // Desks whose window was created. It stays 0 when a component opened no desk or the window
    // could not be made, so a test can tell that apart from fields left at their defaults.
    int nCount = 0;
};
// RunDesk receives only the dialog, so what it saw reaches the tests through this global. It must
// be reset before each component is run, or one case would read the desk of the case before.
SOpened g_opened;

// Takes the place of the usual dialog runner: it creates the desk's window, notes its state and
// deletes it at once, with no message loop and no operator. The state has to be copied out here
// because the desk is gone when the component's call returns.
void RunDesk(CQorDlg* pDlg)
{
    auto* pDesk = dynamic_cast<CCirculateDlg*>(pDlg);
    if (pDesk && pDesk->Create())
    {
        g_opened.nMode = pDesk->GetMode();
        g_opened.bSelf = pDesk->IsSelfCirculation();
        // A desk may have no permission object; that is noted as an empty ID.
        g_opened.strPermission = pDesk->GetPermission() ? pDesk->GetPermission()->GetID() : "";
        ++g_opened.nCount;
    }
    // The runner owns the dialog it is handed, so this stands outside the test above: a dialog
    // that is no desk, or whose window failed, is deleted too.
    delete pDlg;
}

struct SModeCase
{
    const char* pszNumber;
    std::function<CDlgComponent*()> fnMake;
    int nMode;
    bool bSelf;
    const char* apszAlias[3];
    unsigned nPosition;
    unsigned nBuildMask;
};

class CDeskModesTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        g_opened = {};
        // The runner is shared by all components, so the old one is kept and put back in TearDown;
        // otherwise later tests would still open their dialogs through RunDesk.
        m_pfnOldRunner = CDlgComponent::SetDialogRunner(&RunDesk);
    }
    void TearDown() override
    {
        CDlgComponent::SetDialogRunner(m_pfnOldRunner);
        CDeskTest::TearDown();
    }
    CDlgComponent::DialogRunner m_pfnOldRunner = nullptr;
};

// The mode does not always follow from the component number: 2058 opens 1058, but 2060 opens 1052
// and 2073 opens 1064. 057 and 2071 both open 1057 and differ in bSelf.
const SModeCase s_aCases[] = {
    {"057", [] { return new C057Component; }, 1057, false, {"Circulation", "Loans", ""}, 5, 0},
    {"2058", [] { return new C2058Component; }, 1058, false, {"Circulation", "Circulate", "Bookings"}, 10, 2},
    {"2059", [] { return new C2059Component; }, 1059, false, {"Circulation", "Circulate", "Reservations"}, 15, 0},
    {"2060", [] { return new C2060Component; }, 1052, false, {"Circulation", "Circulate", "Fines"}, 20, 2},
    {"2061", [] { return new C2061Component; }, 1061, false, {"Circulation", "Circulate", "Returns"}, 25, 0},
    {"2071", [] { return new C2071Component; }, 1057, true, {"{HIDDEN}", "Circulate", "Self-circulation"}, 30, 0},
    {"2073", [] { return new C2073Component; }, 1064, false, {"Circulation", "Circulate", "Dispatch"}, 35, 512},
};

TEST_F(CDeskModesTest, EachComponentOpensTheDeskInItsMode)
{
    m_library.SetParameter("AllowLoan", "STAFF"); // the self-circulation desk needs a mode
    for (const SModeCase& c : s_aCases)
    {
        SCOPED_TRACE(c.pszNumber);
        // Cleared for each case, so that a count of 1 below means this component opened exactly
        // one desk.
        g_opened = {};
        std::unique_ptr<CDlgComponent> pComponent(c.fnMake());
        EXPECT_STREQ(pComponent->GetID(), c.pszNumber);
        EXPECT_TRUE(pComponent->Do(true));
        EXPECT_EQ(g_opened.nCount, 1);
        EXPECT_EQ(g_opened.nMode, c.nMode);
        EXPECT_EQ(g_opened.bSelf, c.bSelf);
        // Self-circulation is governed by the loans component's rights.
        EXPECT_EQ(g_opened.strPermission, c.bSelf ? "057" : std::string(c.pszNumber));
    }
}

TEST_F(CDeskModesTest, AliasesPositionsAndBuildMasks)
{
    for (const SModeCase& c : s_aCases)
    {
        SCOPED_TRACE(c.pszNumber);
        std::unique_ptr<CDlgComponent> pComponent(c.fnMake());
        for (unsigned nPart = 0; nPart < 3; ++nPart)
            EXPECT_EQ(pComponent->GetAliasPart(0u, nPart), c.apszAlias[nPart]);
        // Past the end, a fourth part or a second alias reads as empty text, and a missing alias
        // has NoPosition rather than 0.
        EXPECT_EQ(pComponent->GetAliasPart(0u, 3u), "");
        EXPECT_EQ(pComponent->GetAliasPart(1u, 0u), "");
        EXPECT_EQ(pComponent->GetAliasPosition(0u), c.nPosition);
        EXPECT_EQ(pComponent->GetAliasPosition(1u), CDlgComponent::NoPosition);
        EXPECT_EQ(pComponent->m_nBuildMask, c.nBuildMask);
        EXPECT_EQ(pComponent->m_nDialog, 1);
    }
}

TEST_F(CDeskModesTest, LoansComponentIsTheCirculationFolder)
{
    C057Component component;
    // The cast is not checked at run time, so the type named in it must match the interface named
    // in the string.
    auto* pFolder = static_cast<ICustomFolder*>(component.ConvertTo("ICustomFolder"));
    auto* pNavigate = static_cast<INavigateComponent*>(component.ConvertTo("INavigateComponent"));
    ASSERT_NE(pFolder, nullptr);
    ASSERT_NE(pNavigate, nullptr);
    EXPECT_EQ(pNavigate->GetFolderName(0), "Circulation");
    // An interface the component does not offer gives null, which is what makes the null checks
    // above meaningful.
    EXPECT_EQ(component.ConvertTo("ILoanWorker"), nullptr);
    EXPECT_NE(component.ConvertTo("IInterface"), nullptr);

    // The folder's position is separate from the menu alias position, which is 5 for this same
    // component.
    EXPECT_EQ(pFolder->GetFolderPosition(0), 10u);
    EXPECT_EQ(pFolder->GetFolderPosition(1), CDlgComponent::NoPosition);
    EXPECT_TRUE(pFolder->IsFolderIndex(0));
    EXPECT_FALSE(pFolder->IsFolderIndex(1));
    EXPECT_EQ(pFolder->GetFolderImage(0), -1);
    EXPECT_EQ(pFolder->GetFolderName(0), "Circulation");
    EXPECT_EQ(pFolder->GetFolderName(1), "");
    EXPECT_EQ(component.GetAliasStartDlg(0u), -1);
}

TEST_F(CDeskModesTest, ReturnsDeskStartsInReturnsMode)
{
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_RETURNS);
    EXPECT_EQ(desk.GetMode(), CCirculateDlg::MODE_RETURNS);
    EXPECT_EQ(desk.GetModeButton(CCirculateDlg::MODE_RETURNS).GetCheck(), 1);
    EXPECT_EQ(desk.GetPromptLabel(), "Enter ITEM barcode");
}

TEST_F(CDeskModesTest, LeavingReturnsClearsTheLastReturnAndItsStatusOffer)
{
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_RETURNS);
    CReturnPanel& panel = *desk.GetReturnPanel();
    // Puts the panel by hand into the state a finished return leaves, so no return chain has to
    // run.
    panel.m_editBarcode.SetWindowText("C1");
    panel.m_btnStatus.EnableWindow(TRUE);
    panel.m_btnStatus.ShowWindow(SW_SHOWNA);
    Scan("LOAN");
    ASSERT_EQ(desk.GetMode(), CCirculateDlg::MODE_LOANS);
    EXPECT_EQ(panel.m_editBarcode.GetWindowTextString(), "");
    EXPECT_FALSE(panel.m_btnStatus.IsWindowEnabled());
    EXPECT_FALSE(panel.m_btnStatus.IsWindowVisible());
    // Back in returns mode the old Status offer does not come back.
    Scan("RETURN");
    // Being back in returns mode is checked first, so that the button cannot pass as hidden merely
    // because the desk is in another mode.
    ASSERT_EQ(desk.GetMode(), CCirculateDlg::MODE_RETURNS);
    EXPECT_FALSE(panel.m_btnStatus.IsWindowVisible());
}

TEST_F(CDeskModesTest, SelfCirculationOperatorAllowedReturnsOnlyStartsInReturns)
{
    // The operator belongs to STAFF and not to LOANS, so returns is the one mode these four
    // parameters leave open.
    m_library.SetParameter("AllowLoan", "LOANS");
    m_library.SetParameter("AllowBook", "LOANS");
    m_library.SetParameter("AllowResv", "LOANS");
    m_library.SetParameter("AllowRetn", "STAFF");
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_LOANS, 1);
    // Loan mode was asked for, but the operator may not use it, so the desk falls to the mode that
    // is allowed.
    EXPECT_EQ(desk.GetMode(), CCirculateDlg::MODE_RETURNS);
    for (int nMode : {CCirculateDlg::MODE_LOANS, CCirculateDlg::MODE_BOOKINGS, CCirculateDlg::MODE_RESERVATIONS,
                      CCirculateDlg::MODE_FINES, CCirculateDlg::MODE_DISPATCH})
    {
        SCOPED_TRACE(nMode);
        EXPECT_FALSE(desk.GetModeButton(nMode).IsWindowVisible());
    }
    CWnd* pDisk = desk.GetDlgItem(CCirculateDlg::IDC_DISK);
    ASSERT_NE(pDisk, nullptr);
    EXPECT_EQ(pDisk->GetWindowTextString(), "Inquiry");
}

} // namespace
