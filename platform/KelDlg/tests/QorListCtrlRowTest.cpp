// A list view's rows hold the marks over capitals: drawn, no row's text
// reaches its top or bottom edge ("Ñandú" kept its tilde).
#include "KelDlg/QorListCtrl.h"
#include "QORDB32/QorDlg.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTreeWidget>

#include <string>

namespace
{

constexpr UINT IDD_ROWLIST = 59372;
constexpr int IDC_ROWLIST = 1153;
const DLGITEM s_aItems[] = {
    {.nID = IDC_ROWLIST, .nKind = DLG_LISTVIEW, .pszText = "Titles", .dwStyle = LVS_REPORT, .cx = 200, .cy = 80},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close"},
};
const CDlgTemplateReg s_reg(IDD_ROWLIST, "Row list", s_aItems);

class CRowListDlg : public CQorDlg
{
public:
    CRowListDlg() : CQorDlg(IDD_ROWLIST) {}
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_ROWLIST, m_list); }

    CQorListCtrl m_list;
};

// Whether a pixel line of the picture has ink (a dark pixel) between x0 and x1.
bool HasInk(const QImage& image, int y, int x0, int x1)
{
    if (y < 0 || y >= image.height())
        return false;
    for (int x = std::max(0, x0); x < std::min(x1, image.width()); ++x)
        if (qGray(image.pixel(x, y)) < 128)
            return true;
    return false;
}

TEST(CQorListCtrlRowTest, RowsHoldTheMarksOverCapitalsClearOfTheirEdges)
{
    CScriptedUser user;
    CRowListDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.m_list.InsertColumn(0, "Title", 0, 180);
    for (const char* psz : {"\xC3\x91" "and\xC3\xBA", "\xC3\x81vila \xC3\x85gj", "\xC3\x8A\xC3\x96yp"})
        dlg.m_list.InsertItem(dlg.m_list.GetItemCount(), psz);
    auto* pTree = static_cast<QTreeWidget*>(dlg.m_list.GetNativeWidget());
    ASSERT_NE(pTree, nullptr);
    static_cast<QWidget*>(dlg.GetNativeWidget())->show();
    QApplication::processEvents();
    const QImage image = pTree->viewport()->grab().toImage();
    for (int nRow = 0; nRow < pTree->topLevelItemCount(); ++nRow)
    {
        SCOPED_TRACE(nRow);
        const QRect rc = pTree->visualItemRect(pTree->topLevelItem(nRow));
        ASSERT_FALSE(rc.isEmpty());
        // The text is there, and keeps off both edges of its row.
        bool bInk = false;
        for (int y = rc.top(); y <= rc.bottom(); ++y)
            bInk = bInk || HasInk(image, y, rc.left(), rc.right());
        EXPECT_TRUE(bInk);
        EXPECT_FALSE(HasInk(image, rc.top(), rc.left(), rc.right())) << "cut at the top, row height " << rc.height();
        EXPECT_FALSE(HasInk(image, rc.bottom(), rc.left(), rc.right())) << "cut at the bottom";
    }
    dlg.DestroyWindow();
}

} // namespace
