// The tree control bound to a dialog: items and their order, images from
// the image list, selection by code and by the user (both told to the
// parent), and deleting a branch with the selection in it.
#include "KelDlg/ImageList.h"
#include "KelDlg/TreeCtrl.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorDlg.h"
#include "testing/Library.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace treectrltest
{

namespace
{

constexpr UINT IDD_TREE = 59311;
constexpr int IDC_TREE = 1004;
const DLGITEM s_aItems[] = {
    {.nID = IDC_TREE, .nKind = DLG_TREEVIEW, .pszText = "Rules"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close"},
};
const CDlgTemplateReg s_reg(IDD_TREE, "Tree", s_aItems);

class CTreeDlg : public CQorDlg
{
public:
    CTreeDlg() : CQorDlg(IDD_TREE) { MapMessage(WM_NOTIFY, &CTreeDlg::OnNotify); }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_TREE, m_tree); }
    LRESULT OnNotify(WPARAM, LPARAM lParam)
    {
        const auto* pNm = reinterpret_cast<const NMTREEVIEW*>(lParam);
        if (pNm->hdr.code == TVN_SELCHANGED && static_cast<int>(pNm->hdr.idFrom) == IDC_TREE)
            m_vecChanges.push_back(pNm->hNew);
        return 0;
    }
    QTreeWidget* Widget() const { return static_cast<QTreeWidget*>(m_tree.GetNativeWidget()); }

    CTreeCtrl m_tree;
    std::vector<HTREEITEM> m_vecChanges;
};

TEST(CTreeCtrlTest, MirrorsItemsImagesAndSelectionIntoTheDialog)
{
    CTestLibrary library;
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_MASK, 4, 4));
    EXPECT_EQ(images.Add(LoadIcon(nullptr, "IDI_RED")), 0);
    EXPECT_EQ(images.Add(LoadIcon(nullptr, "IDI_GREEN")), 1);
    EXPECT_EQ(images.Add(nullptr), -1);

    CTreeDlg dlg;
    // Items made before the dialog are there once it is up.
    HTREEITEM hFirst = dlg.m_tree.InsertItem("First", 0, 0);
    ASSERT_TRUE(dlg.Create());
    QTreeWidget* pWidget = dlg.Widget();
    ASSERT_NE(pWidget, nullptr);
    dlg.m_tree.SetImageList(&images);
    HTREEITEM hSecond = dlg.m_tree.InsertItem("Second", -1, -1);
    HTREEITEM hChild = dlg.m_tree.InsertItem("Child", 1, 1, hFirst);
    HTREEITEM hAhead = dlg.m_tree.InsertItem("Ahead", -1, -1, TVI_ROOT, TVI_FIRST);
    EXPECT_EQ(dlg.m_tree.InsertItem("Orphan", 0, 0, reinterpret_cast<HTREEITEM>(999)), nullptr);

    EXPECT_EQ(dlg.m_tree.GetRootItem(), hAhead);
    EXPECT_EQ(dlg.m_tree.GetNextSiblingItem(hAhead), hFirst);
    EXPECT_EQ(dlg.m_tree.GetNextSiblingItem(hFirst), hSecond);
    EXPECT_EQ(dlg.m_tree.GetChildItem(hFirst), hChild);
    EXPECT_EQ(dlg.m_tree.GetParentItem(hChild), hFirst);
    EXPECT_EQ(dlg.m_tree.FindChild(hFirst, "Child"), hChild);
    ASSERT_EQ(pWidget->topLevelItemCount(), 3);
    EXPECT_EQ(pWidget->topLevelItem(0)->text(0), "Ahead");
    EXPECT_EQ(pWidget->topLevelItem(1)->child(0)->text(0), "Child");
    EXPECT_FALSE(pWidget->topLevelItem(1)->icon(0).isNull());
    EXPECT_TRUE(pWidget->topLevelItem(0)->icon(0).isNull());
    dlg.m_tree.SetItemImage(hSecond, 1, 1);
    EXPECT_FALSE(pWidget->topLevelItem(2)->icon(0).isNull());

    // By code: the parent hears it, the widget follows.
    dlg.m_tree.SelectItem(hChild);
    EXPECT_EQ(dlg.m_tree.GetSelectedItem(), hChild);
    EXPECT_EQ(pWidget->currentItem(), pWidget->topLevelItem(1)->child(0));
    // By the user.
    pWidget->setCurrentItem(pWidget->topLevelItem(2));
    EXPECT_EQ(dlg.m_tree.GetSelectedItem(), hSecond);
    // Deleting the branch that holds the selection clears it.
    dlg.m_tree.SelectItem(hChild);
    EXPECT_TRUE(dlg.m_tree.DeleteItem(hFirst));
    EXPECT_EQ(dlg.m_tree.GetSelectedItem(), nullptr);
    EXPECT_EQ(dlg.m_tree.GetCount(), 2);
    EXPECT_EQ(pWidget->topLevelItemCount(), 2);
    EXPECT_EQ(dlg.m_vecChanges, (std::vector<HTREEITEM>{hChild, hSecond, hChild, nullptr}));
    dlg.DestroyWindow();
}

} // namespace

} // namespace treectrltest
