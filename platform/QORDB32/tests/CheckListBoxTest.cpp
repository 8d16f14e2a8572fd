// The check list box: lines with check boxes and item data; the parent hears
// a check change made by the user (Click), never one made by code.
#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"

#include <gtest/gtest.h>

namespace
{

constexpr UINT IDD_CHECKLIST = 59251;
constexpr int IDC_CHECKS = 1201;

const DLGITEM s_itemsCheckList[] = {
    {.nID = IDC_CHECKS, .nKind = DLG_CHECKLISTBOX, .pszText = "Prompts"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close"},
};
const CDlgTemplateReg s_regCheckList(IDD_CHECKLIST, "Check list", s_itemsCheckList);

// The check changes come to the dialog as a mapped command, and the handler only counts them; the
// test reads the count to tell a user's change from one made by code. The list object is bound to
// IDC_CHECKS in the data exchange, so the test creates the dialog before it fills the list.
class CCheckListDlg : public CQorDlg
{
public:
    CCheckListDlg() : CQorDlg(IDD_CHECKLIST, nullptr, 1)
    {
        MapCommand(IDC_CHECKS, CLBN_CHKCHANGE, &CCheckListDlg::OnCheckChange);
    }

    void OnCheckChange() { ++m_nChanges; }

    CCheckListBox m_checks;
    int m_nChanges = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_CHECKS, m_checks); }
};

} // namespace

TEST(CCheckListBoxTest, LinesCarryChecksAndOnlyTheUsersChangeIsHeard)
{
    CCheckListDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.m_checks.AddString("Colour"), 0);
    EXPECT_EQ(dlg.m_checks.AddString("Club"), 1);
    dlg.m_checks.SetItemData(1, 3);
    EXPECT_EQ(dlg.m_checks.GetItemData(1), 3u);
    EXPECT_EQ(dlg.m_checks.GetCheck(0), 0);
    EXPECT_EQ(dlg.m_checks.GetCheck(2), LB_ERR);

    dlg.m_checks.SetCheck(0, 1);
    EXPECT_EQ(dlg.m_checks.GetCheck(0), 1);
    EXPECT_EQ(dlg.m_nChanges, 0);

    // Click stands for the user's: it turns the check over and is reported, so two clicks leave
    // the line unchecked and the count at 2.
    dlg.m_checks.Click(1);
    EXPECT_EQ(dlg.m_checks.GetCheck(1), 1);
    EXPECT_EQ(dlg.m_nChanges, 1);
    dlg.m_checks.Click(1);
    EXPECT_EQ(dlg.m_checks.GetCheck(1), 0);
    EXPECT_EQ(dlg.m_nChanges, 2);

    // A disabled list takes no click.
    dlg.m_checks.EnableWindow(FALSE);
    dlg.m_checks.Click(0);
    EXPECT_EQ(dlg.m_checks.GetCheck(0), 1);
    EXPECT_EQ(dlg.m_nChanges, 2);

    dlg.m_checks.ResetContent();
    EXPECT_EQ(dlg.m_checks.GetCount(), 0);
    dlg.DestroyWindow();
}
