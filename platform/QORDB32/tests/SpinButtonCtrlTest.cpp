// The spin control and the push-like check box with an icon, in a dialog:
// the spin steps within its range, writes its buddy edit and follows what
// is typed there; the push-like box stays down while checked.
#include "QORDB32/Controls.h"
#include "QORDB32/Icon.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/SpinButtonCtrl.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{

constexpr UINT IDD_SPIN = 59261;
constexpr int IDC_OFFSET = 1201;
constexpr int IDC_COUNT = 1202;
constexpr int IDC_SPIN = 1203;

const DLGITEM s_itemsSpin[] = {
    {.nID = IDC_OFFSET, .nKind = DLG_CHECK, .pszText = "", .dwStyle = BS_PUSHLIKE | BS_ICON},
    {.nID = IDC_COUNT, .nKind = DLG_EDIT, .pszText = "Skip", .dwStyle = ES_NUMBER, .nLimit = 2},
    {.nID = IDC_SPIN, .nKind = DLG_SPIN},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close"},
};
// The dialog knows its template only by IDD_SPIN, so this registration has to exist before a
// CSpinDlg is made; at namespace scope it is built ahead of the tests.
const CDlgTemplateReg s_regSpin(IDD_SPIN, "Spin", s_itemsSpin);

class CSpinDlg : public CQorDlg
{
public:
    // Each BN_CLICKED of the box reaches OnOffset, so m_nClicks counts notifications, not changes
    // of state.
    CSpinDlg() : CQorDlg(IDD_SPIN, nullptr, 1) { MapCommand(IDC_OFFSET, BN_CLICKED, &CSpinDlg::OnOffset); }

    void OnOffset() { ++m_nClicks; }

    CButton m_offset;
    CEdit m_count;
    CSpinButtonCtrl m_spin;
    int m_nClicks = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_OFFSET, m_offset);
        DDX_Control(pDX, IDC_COUNT, m_count);
        DDX_Control(pDX, IDC_SPIN, m_spin);
    }
};

// Finds an arrow among the native widget's children by its Qt object name, so that a test can
// click it as an operator would. Null if the spin has no native widget or no child of that name.
QToolButton* Arrow(CSpinButtonCtrl& spin, const char* pszName)
{
    auto* pWidget = static_cast<QWidget*>(spin.GetNativeWidget());
    return pWidget ? pWidget->findChild<QToolButton*>(pszName) : nullptr;
}

} // namespace

TEST(CSpinButtonCtrlTest, StepsWithinItsRangeAndFollowsItsBuddy)
{
    CSpinDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_NE(dynamic_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(IDC_SPIN)), nullptr);
    // The buddy is set before SetPos, so that the first position already shows in the edit.
    dlg.m_spin.SetBuddy(&dlg.m_count);
    dlg.m_spin.SetRange(0, 99);
    EXPECT_EQ(dlg.m_spin.SetPos(0), 0);
    EXPECT_EQ(dlg.m_count.GetWindowTextString(), "0");

    QToolButton* pUp = Arrow(dlg.m_spin, "up");
    QToolButton* pDown = Arrow(dlg.m_spin, "down");
    ASSERT_NE(pUp, nullptr);
    ASSERT_NE(pDown, nullptr);
    pDown->click();
    EXPECT_EQ(dlg.m_spin.GetPos(), 0) << "stops at the lower end";
    pUp->click();
    pUp->click();
    EXPECT_EQ(dlg.m_count.GetWindowTextString(), "2");

    // Typed into the edit: the spin follows, cut to its range.
    dlg.m_count.SetWindowText("98");
    // The first click reads 98 from the edit and makes 99; the second is held there by the range.
    pUp->click();
    pUp->click();
    EXPECT_EQ(dlg.m_spin.GetPos(), 99);
    EXPECT_EQ(dlg.m_count.GetWindowTextString(), "99");
    dlg.m_count.SetWindowText("");
    EXPECT_EQ(dlg.m_spin.GetPos(), 0) << "no number is the lower end";
    // SetPos answers the position before the call, 0 from the empty edit, while 150 is cut to 99.
    EXPECT_EQ(dlg.m_spin.SetPos(150), 0);
    EXPECT_EQ(dlg.m_count.GetWindowTextString(), "99");

    // Disabled, the arrows do nothing.
    dlg.m_spin.EnableWindow(FALSE);
    // Called directly, not through a button, so the control itself has to refuse; a step taken
    // would give 98.
    dlg.m_spin.Step(-1);
    EXPECT_EQ(dlg.m_spin.GetPos(), 99);
    dlg.DestroyWindow();
}

TEST(CSpinButtonCtrlTest, PushLikeCheckBoxStaysDownWhileCheckedAndTakesAnIcon)
{
    CSpinDlg dlg;
    ASSERT_TRUE(dlg.Create());
    auto* pWidget = static_cast<QAbstractButton*>(dlg.m_offset.GetNativeWidget());
    ASSERT_NE(pWidget, nullptr);
    EXPECT_TRUE(pWidget->isCheckable());
    // Natively a push-like box is a checkable push button, not a QCheckBox.
    EXPECT_STREQ(pWidget->metaObject()->className(), "QPushButton");

    HICON hIcon = LoadIcon(nullptr, "IDI_LABEL_OFFSET");
    ASSERT_NE(hIcon, nullptr);
    dlg.m_offset.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon));
    EXPECT_EQ(dlg.m_offset.GetIcon(), hIcon);
    EXPECT_FALSE(pWidget->icon().isNull());

    EXPECT_EQ(dlg.m_offset.GetCheck(), BST_UNCHECKED);
    // Click toggles the box and notifies the dialog; SetCheck further down only changes the state,
    // so the count stays at 1.
    dlg.m_offset.Click();
    EXPECT_EQ(dlg.m_offset.GetCheck(), BST_CHECKED);
    EXPECT_TRUE(pWidget->isChecked());
    EXPECT_EQ(dlg.m_nClicks, 1);
    dlg.m_offset.SetCheck(BST_UNCHECKED);
    EXPECT_FALSE(pWidget->isChecked());
    EXPECT_EQ(dlg.m_nClicks, 1) << "a change by code is not a click";
    dlg.DestroyWindow();
}
