// Dialogs on the screen: placed templates (items where the table puts them,
// pages of the page set in one area, the extra room of a larger window to
// the lists), list boxes with a header row over their tab-stop columns, and
// Help buttons that nothing answers.
#include "QORDB32/Controls.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/QorListBox.h"
#include "QORDB32/ThumbButton.h"
#include "QORDB32/ThumbTab.h"
#include "testing/ScreenCheck.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QToolTip>

namespace
{
constexpr UINT IDD_FRAME = 59401;
constexpr UINT IDD_PAGE_A = 59402;
constexpr UINT IDD_PAGE_B = 59403;
constexpr UINT IDD_LISTS = 59404;
constexpr UINT IDD_HELP = 59405;
constexpr int IDC_NAME = 1301;
constexpr int IDC_NOTE = 1302;
constexpr int IDC_THUMB_A = 1303;
constexpr int IDC_THUMB_B = 1304;
constexpr int IDC_CLOSE_BY = 1305;
constexpr int IDC_LOANS = 1306;
constexpr int IDC_RESERVED = 1307;
constexpr int IDC_PLAIN = 1308;
constexpr int IDC_ANSWERED_HELP = 1309;

// A frame: a field with its label left of it, another hidden, two thumbs
// over the page area, a button below it.
const DLGITEM s_itemsFrame[] = {
    {.nID = IDC_NAME, .nKind = DLG_EDIT, .pszText = "Name", .x = 40, .y = 4, .cx = 80, .cy = 13, .nLabelCx = 36},
    {.nID = IDC_NOTE, .nKind = DLG_EDIT, .pszText = "Note", .dwStyle = CTS_HIDDEN, .x = 40, .y = 30, .cx = 80, .cy = 13},
    {.nID = IDC_THUMB_A, .nKind = DLG_BUTTON, .pszText = "First", .x = 130, .y = 4, .cx = 40, .cy = 14},
    {.nID = IDC_THUMB_B, .nKind = DLG_BUTTON, .pszText = "Second", .x = 172, .y = 4, .cx = 40, .cy = 14},
    {.nKind = DLG_PAGES, .x = 130, .y = 20, .cx = 160, .cy = 100},
    {.nID = IDC_CLOSE_BY, .nKind = DLG_BUTTON, .pszText = "Close", .x = 250, .y = 124, .cx = 40, .cy = 14},
};
const CDlgTemplateReg s_regFrame(IDD_FRAME, "Frame", s_itemsFrame, 300, 142);
const DLGITEM s_itemsPageA[] = {
    {.nID = IDC_LOANS, .nKind = DLG_LISTBOX, .pszText = "Barcode\tDue\tTitle", .dwStyle = LBS_USETABSTOPS}};
const CDlgTemplateReg s_regPageA(IDD_PAGE_A, "", s_itemsPageA);
const DLGITEM s_itemsPageB[] = {{.nID = 1310, .nKind = DLG_EDIT, .pszText = "Street"}};
const CDlgTemplateReg s_regPageB(IDD_PAGE_B, "", s_itemsPageB);

// Lists whose headings come from their own label, from a static before
// them, or not at all.
const DLGITEM s_itemsLists[] = {
    {.nID = IDC_LOANS, .nKind = DLG_LISTBOX, .pszText = "Barcode\tDue\tTitle", .dwStyle = LBS_USETABSTOPS, .cx = 200},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Barcode\tExpires\tTitle"},
    {.nID = IDC_RESERVED, .nKind = DLG_LISTBOX, .dwStyle = LBS_USETABSTOPS, .cx = 200},
    {.nID = IDC_PLAIN, .nKind = DLG_LISTBOX, .pszText = "Groups"},
};
const CDlgTemplateReg s_regLists(IDD_LISTS, "Lists", s_itemsLists);

const DLGITEM s_itemsHelp[] = {
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help"},
    {.nID = IDC_ANSWERED_HELP, .nKind = DLG_BUTTON, .pszText = "Help"},
};
const CDlgTemplateReg s_regHelp(IDD_HELP, "Help", s_itemsHelp);

QWidget* Widget(const CWnd* pWnd)
{
    return static_cast<QWidget*>(pWnd->GetNativeWidget());
}

class CFrameDlg : public CQorDlg
{
public:
    CFrameDlg() : CQorDlg(IDD_FRAME, nullptr, 1) {}
    CThumbButton m_thumbA;
    CThumbButton m_thumbB;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_THUMB_A, m_thumbA);
        DDX_Control(pDX, IDC_THUMB_B, m_thumbB);
    }
};

class CListsDlg : public CQorDlg
{
public:
    CListsDlg() : CQorDlg(IDD_LISTS, nullptr, 1) {}
    CQorListBox m_loans;
    CListBox m_reserved;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_LOANS, m_loans);
        DDX_Control(pDX, IDC_RESERVED, m_reserved);
    }
};
} // namespace

TEST(CPlacedDialogTest, ItemsStayPutAndPagesShareOneArea)
{
    CFrameDlg frame;
    ASSERT_TRUE(frame.Create());
    QWidget* pWindow = Widget(&frame);
    screencheck::Show(pWindow);
    // The template's size in dialog units, the field where it was put, its
    // label left of it.
    const QSize size = pWindow->size();
    QWidget* pName = Widget(frame.GetDlgItem(IDC_NAME));
    const QRect rcName = pName->geometry();
    EXPECT_GT(rcName.x(), 0);
    const QRect rcLabel = pWindow->findChild<QLabel*>()->geometry();
    EXPECT_LE(rcLabel.right(), rcName.left());
    EXPECT_EQ(rcLabel.top(), rcName.top());

    CQorDlg pageA(IDD_PAGE_A, &frame, 2, nullptr, IDC_THUMB_A, &frame.m_thumbA);
    CQorDlg pageB(IDD_PAGE_B, &frame, 2, nullptr, IDC_THUMB_B, &frame.m_thumbB);
    CQorDlg outside(IDD_PAGE_B, &frame, 2, nullptr, 0, nullptr);
    ASSERT_TRUE(pageA.Create());
    ASSERT_TRUE(pageB.Create());
    CThumbTab tab;
    tab.AddPage(&pageA);
    tab.AddPage(&pageB);
    tab.ShowPage(IDC_THUMB_B);
    screencheck::Show(pWindow);
    // Both pages in the one area, one shown; showing a hidden field moves
    // nothing and the window keeps its size.
    EXPECT_EQ(Widget(&pageA)->geometry(), Widget(&pageB)->geometry());
    EXPECT_FALSE(Widget(&pageA)->isVisibleTo(pWindow));
    EXPECT_TRUE(Widget(&pageB)->isVisibleTo(pWindow));
    frame.GetDlgItem(IDC_NOTE)->ShowWindow(SW_SHOW);
    screencheck::Show(pWindow);
    EXPECT_EQ(pName->geometry(), rcName);
    EXPECT_EQ(pWindow->size(), size);
    EXPECT_TRUE(screencheck::LayoutFaults(pWindow).empty());

    // A larger window: the pages take the room, the button below them moves
    // down, the field beside them stays.
    QWidget* pClose = Widget(frame.GetDlgItem(IDC_CLOSE_BY));
    const QRect rcClose = pClose->geometry();
    const QRect rcPages = Widget(&pageB)->parentWidget()->geometry();
    pWindow->resize(size.width() + 100, size.height() + 50);
    screencheck::Show(pWindow);
    EXPECT_EQ(Widget(&pageB)->parentWidget()->geometry(), rcPages.adjusted(0, 0, 100, 50));
    EXPECT_EQ(pClose->geometry(), rcClose.translated(0, 50));
    EXPECT_EQ(pName->geometry(), rcName);
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
    pageA.DestroyWindow();
    pageB.DestroyWindow();
    frame.DestroyWindow();
}

TEST(CPlacedDialogTest, ListsWithTabStopsHaveAHeaderRowOverTheirColumns)
{
    CListsDlg dlg;
    ASSERT_TRUE(dlg.Create());
    QWidget* pWindow = Widget(&dlg);
    const int anStops[] = {40, 80};
    dlg.m_loans.SetTabStops(2, anStops);
    dlg.m_loans.SetHorizontalExtent(2000);
    const char* pszLong = "A title far too long for the little room its column has in this list";
    dlg.m_loans.AddString((std::string("C1\t01/02/2027\t") + pszLong).c_str());
    dlg.m_reserved.SetTabStops(2, anStops);
    screencheck::Show(pWindow);

    auto* pLoans = qobject_cast<QListWidget*>(Widget(&dlg.m_loans));
    ASSERT_NE(pLoans, nullptr);
    auto* pHeader = pLoans->findChild<QHeaderView*>();
    ASSERT_NE(pHeader, nullptr);
    EXPECT_TRUE(pHeader->isVisibleTo(pWindow));
    ASSERT_EQ(pHeader->count(), 3);
    EXPECT_EQ(pHeader->model()->headerData(2, Qt::Horizontal).toString(), "Title");
    // Above the rows, the columns at the tab stops, the operator may widen them.
    EXPECT_LE(pHeader->geometry().bottom(), pLoans->viewport()->geometry().top());
    const int nCharX = QFontMetrics(pLoans->font()).averageCharWidth();
    EXPECT_EQ(pHeader->sectionPosition(1), (40 * nCharX + 2) / 4);
    // A column whose text needs more room than its stops leave grows to it.
    EXPECT_GE(pHeader->sectionPosition(2), (80 * nCharX + 2) / 4);
    EXPECT_GE(pHeader->sectionSize(1), QFontMetrics(pLoans->font()).horizontalAdvance("01/02/2027") + 4);
    EXPECT_EQ(pHeader->sectionResizeMode(0), QHeaderView::Interactive);
    // No label beside the list repeats the headings.
    for (QLabel* pLabel : pWindow->findChildren<QLabel*>())
        if (pLabel->isVisibleTo(pWindow))
            EXPECT_FALSE(pLabel->text().contains('\t')) << pLabel->text().toStdString();
    // The row is the same text for the code that reads it.
    CText strRow;
    dlg.m_loans.GetText(0, strRow);
    EXPECT_EQ(strRow.str(), std::string("C1\t01/02/2027\t") + pszLong);

    // The title cut short shows whole as the tooltip; a short one gets none.
    const QRect rcRow = pLoans->visualItemRect(pLoans->item(0));
    auto tipAt = [&](int x) {
        QToolTip::hideText();
        const QPoint pt(x, rcRow.center().y());
        QHelpEvent help(QEvent::ToolTip, pt, pLoans->viewport()->mapToGlobal(pt));
        QCoreApplication::sendEvent(pLoans->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(pHeader->sectionViewportPosition(2) + 5).toStdString(), pszLong);
    EXPECT_NE(tipAt(pHeader->sectionViewportPosition(0) + 5).toStdString(), "C1");

    // Headings from the static before the list; that static does not show.
    auto* pReserved = Widget(&dlg.m_reserved);
    auto* pHeader2 = pReserved->findChild<QHeaderView*>();
    ASSERT_NE(pHeader2, nullptr);
    EXPECT_EQ(pHeader2->model()->headerData(1, Qt::Horizontal).toString(), "Expires");
    // A list without tabbed headings keeps its label and has no header.
    EXPECT_EQ(Widget(dlg.GetDlgItem(IDC_PLAIN))->findChild<QHeaderView*>(), nullptr);
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
    dlg.DestroyWindow();
}

TEST(CPlacedDialogTest, HelpButtonsThatNothingAnswersAreHidden)
{
    class CHelpDlg : public CQorDlg
    {
    public:
        CHelpDlg() : CQorDlg(IDD_HELP, nullptr, 1) { MapCommand(IDC_ANSWERED_HELP, BN_CLICKED, &CHelpDlg::OnHelp); }
        void OnHelp() {}
    } dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_FALSE(dlg.GetDlgItem(57670)->IsWindowVisible());
    EXPECT_FALSE(dlg.GetDlgItem(57670)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_ANSWERED_HELP)->IsWindowVisible());
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowVisible());
    dlg.DestroyWindow();
}

// A page shown by its own ShowWindow still leaves one page on show, and when
// it is hidden again the page it replaced comes back; the thumbs keep the
// tab's choice.
TEST(CPlacedDialogTest, APageShownByItselfTakesTheOthersPlaceAndGivesItBack)
{
    CFrameDlg frame;
    ASSERT_TRUE(frame.Create());
    CQorDlg pageA(IDD_PAGE_A, &frame, 2, nullptr, IDC_THUMB_A, &frame.m_thumbA);
    CQorDlg pageB(IDD_PAGE_B, &frame, 2, nullptr, IDC_THUMB_B, &frame.m_thumbB);
    auto pList = std::make_unique<CQorDlg>(IDD_PAGE_B, &frame, 2, nullptr);
    ASSERT_TRUE(pageA.Create());
    ASSERT_TRUE(pageB.Create());
    ASSERT_TRUE(pList->Create());
    {
        CThumbTab tab;
        tab.AddPage(&pageA);
        tab.AddPage(&pageB);
        tab.AddPage(pList.get());
        EXPECT_FALSE(pList->IsWindowVisible());

        pList->ShowWindow(SW_SHOWNA);
        EXPECT_TRUE(pList->IsWindowVisible());
        EXPECT_FALSE(pageA.IsWindowVisible());
        EXPECT_FALSE(pageB.IsWindowVisible());
        EXPECT_EQ(frame.m_thumbA.GetCheck(), BST_CHECKED);

        pList->ShowWindow(SW_HIDE);
        EXPECT_TRUE(pageA.IsWindowVisible());
        EXPECT_EQ(tab.GetCurrentPage(), &pageA);

        // The tab's choice puts the shown page away as well.
        pList->ShowWindow(SW_SHOWNA);
        tab.ShowPage(IDC_THUMB_B);
        EXPECT_FALSE(pList->IsWindowVisible());
        EXPECT_TRUE(pageB.IsWindowVisible());
        // A page destroyed leaves the set.
        pList->DestroyWindow();
        pList.reset();
        EXPECT_EQ(tab.GetPageCount(), 2);
    }
    // The set gone, its pages no longer tell it anything.
    EXPECT_EQ(pageA.GetPageSet(), nullptr);
    pageA.ShowWindow(SW_SHOWNA);
    pageA.DestroyWindow();
    pageB.DestroyWindow();
    frame.DestroyWindow();
}
