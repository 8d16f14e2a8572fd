// Headings given to a list box by code: the header row over its tab-stop
// columns, inside the list's own rectangle, with the rows, selection, item
// data, record numbers and keyboard working as they did without it. A row
// added at the end and selected is drawn with the row it takes the
// selection from, not the whole list, and the screen shows what a full
// repaint draws.
#include "ColourRolls.h"
#include "QORDB32/Controls.h"
#include "QORDB32/DBView.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/ViewBox.h"
#include "testing/Library.h"
#include "testing/ScreenCheck.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPaintEvent>
#include <QScrollBar>

#include <string>

namespace
{
constexpr UINT IDD_HEADED = 59501;
constexpr int IDC_ROLLS = 1401;
constexpr int IDC_EARLY = 1402;
constexpr int IDC_TEMPLATE = 1403;
constexpr int IDC_FIXED = 1404;

const DLGITEM s_items[] = {
    {.nID = IDC_ROLLS, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL, .x = 4, .y = 4,
     .cx = 200, .cy = 80},
    {.nID = IDC_EARLY, .nKind = DLG_LISTBOX, .dwStyle = LBS_USETABSTOPS, .x = 4, .y = 90, .cx = 200, .cy = 40},
    {.nID = IDC_TEMPLATE, .nKind = DLG_LISTBOX, .pszText = "Barcode\tTitle", .dwStyle = LBS_USETABSTOPS, .x = 4,
     .y = 136, .cx = 200, .cy = 40},
    {.nID = IDC_FIXED, .nKind = DLG_LISTBOX, .dwStyle = LBS_USETABSTOPS, .x = 210, .y = 4, .cx = 100, .cy = 60},
};
const CDlgTemplateReg s_reg(IDD_HEADED, "Headed lists", s_items, 320, 180);

class CHeadedDlg : public CQorDlg
{
public:
    CHeadedDlg() : CQorDlg(IDD_HEADED, nullptr, 1)
    {
        // Given before the list is bound: applied when it is.
        m_early.SetHeadings("Code\tName");
        MapCommand(IDC_ROLLS, LBN_SELCHANGE, &CHeadedDlg::OnSelChange);
    }
    CViewBox m_rolls;
    CListBox m_early;
    CListBox m_template;
    CQorListBox m_fixed;
    int m_nSelChanges = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_ROLLS, m_rolls);
        DDX_Control(pDX, IDC_EARLY, m_early);
        DDX_Control(pDX, IDC_TEMPLATE, m_template);
        DDX_Control(pDX, IDC_FIXED, m_fixed);
    }
    void OnSelChange() { ++m_nSelChanges; }
};

QListWidget* ListOf(const CWnd& wnd)
{
    return qobject_cast<QListWidget*>(static_cast<QWidget*>(wnd.GetNativeWidget()));
}

QHeaderView* HeaderOf(const CWnd& wnd)
{
    QListWidget* pList = ListOf(wnd);
    return pList ? pList->findChild<QHeaderView*>() : nullptr;
}

class CListHeadingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.Create());
        m_pWindow = static_cast<QWidget*>(m_dlg.GetNativeWidget());
        screencheck::Show(m_pWindow);
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    CHeadedDlg m_dlg;
    QWidget* m_pWindow = nullptr;
};
} // namespace

TEST_F(CListHeadingsTest, ViewBoxUnderHeadingsKeepsItsRowsSelectionKeysAndRectangle)
{
    CTestLibrary library;
    static const STableDef def{"THRoll", {{"CODE", 'C', 4}, {"DESC", 'C', 20}}, {{"CODE"}}, {}};
    CDBViewOuter view(def);
    ASSERT_TRUE(view.Use(1, 1));
    const std::array<long, 3> aRec = AddColourRolls(view);
    view.SetOrderTo(1);

    CViewBox& box = m_dlg.m_rolls;
    QListWidget* pList = ListOf(box);
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(HeaderOf(box), nullptr); // none until asked for
    const QRect rcBefore = pList->geometry();
    box.SetView(&view);
    box.SetField("CODE");
    box.AddField("DESC");
    ASSERT_EQ(box.Refill(), 3);
    EXPECT_TRUE(box.SelectRecNo(aRec[0]));

    // Tab stops first, headings after: the columns still start at the stops.
    const int anStops[] = {40};
    box.SetTabStops(1, anStops);
    box.SetHeadings("Code\tDescription");
    screencheck::Show(m_pWindow);

    QHeaderView* pHeader = HeaderOf(box);
    ASSERT_NE(pHeader, nullptr);
    EXPECT_TRUE(pHeader->isVisibleTo(m_pWindow));
    ASSERT_EQ(pHeader->count(), 2);
    EXPECT_EQ(pHeader->model()->headerData(1, Qt::Horizontal).toString(), "Description");
    EXPECT_EQ(box.GetHeadings(), CText("Code\tDescription"));
    const int nCharX = QFontMetrics(pList->font()).averageCharWidth();
    EXPECT_EQ(pHeader->sectionPosition(1), (40 * nCharX + 2) / 4);
    // The header comes out of the list's own rectangle, above the rows.
    EXPECT_EQ(pList->geometry(), rcBefore);
    EXPECT_LE(pHeader->geometry().bottom(), pList->viewport()->geometry().top());
    EXPECT_GE(pHeader->geometry().top(), 0);
    EXPECT_LE(pList->visualItemRect(pList->item(0)).top(), pList->viewport()->height());

    // Rows, selection and record numbers as before.
    CText strRow;
    box.GetText(0, strRow);
    EXPECT_EQ(strRow, CText("A\tAmber"));
    EXPECT_EQ(box.GetCount(), 3);
    EXPECT_EQ(box.GetCurSel(), 1);
    EXPECT_EQ(box.GetSelRecNo(), aRec[0]);
    EXPECT_EQ(box.GetRecNo(2), aRec[2]); // the row's item data
    EXPECT_EQ(box.GetTopIndex(), 0);

    // The keyboard moves the selection and the parent hears of it.
    pList->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(pList, &down);
    EXPECT_EQ(box.GetCurSel(), 2);
    EXPECT_EQ(box.GetSelRecNo(), aRec[2]);
    EXPECT_EQ(m_dlg.m_nSelChanges, 1);
    // A selection made by code is not reported, as before.
    box.SetCurSel(0);
    EXPECT_EQ(m_dlg.m_nSelChanges, 1);
    EXPECT_EQ(box.GetRecNo(0), aRec[1]);

    for (const std::string& strFault : screencheck::LayoutFaults(m_pWindow))
        ADD_FAILURE() << strFault;

    // Empty headings take the header away again.
    box.SetHeadings("");
    EXPECT_EQ(HeaderOf(box), nullptr);
    EXPECT_EQ(box.GetHeadings(), CText());
    EXPECT_EQ(box.GetCount(), 3);
    view.Close();
}

TEST_F(CListHeadingsTest, HeadingsGivenEarlyOrOverATemplatesApplyAndALinedListCountsItsHeader)
{
    // Set before binding.
    QHeaderView* pEarly = HeaderOf(m_dlg.m_early);
    ASSERT_NE(pEarly, nullptr);
    EXPECT_EQ(pEarly->count(), 2);
    EXPECT_EQ(m_dlg.m_early.GetHeadings(), CText("Code\tName"));
    // A code wider than its tab stop widens its column rather than being cut;
    // emptied, the list has its columns at the stops again.
    const int anStops[] = {8};
    m_dlg.m_early.SetTabStops(1, anStops);
    const int nStop = pEarly->sectionSize(0);
    m_dlg.m_early.AddString("ABCDEFGHIJ\tAmber");
    const int nWide = ListOf(m_dlg.m_early)->fontMetrics().horizontalAdvance("ABCDEFGHIJ");
    EXPECT_GE(pEarly->sectionSize(0), nWide + 4);
    m_dlg.m_early.ResetContent();
    EXPECT_EQ(pEarly->sectionSize(0), nStop);

    // The template's headings are read back, and code may replace them.
    EXPECT_EQ(m_dlg.m_template.GetHeadings(), CText("Barcode\tTitle"));
    m_dlg.m_template.SetHeadings("Barcode\tDue\tTitle");
    ASSERT_NE(HeaderOf(m_dlg.m_template), nullptr);
    EXPECT_EQ(HeaderOf(m_dlg.m_template)->count(), 3);

    // A list of a fixed number of lines still shows them all under the header.
    CQorListBox& fixed = m_dlg.m_fixed;
    fixed.SetNumLines(3);
    for (const char* psz : {"1\tOne", "2\tTwo", "3\tThree", "4\tFour"})
        fixed.AddString(psz);
    fixed.SetHeadings("No.\tName");
    screencheck::Show(m_pWindow);
    EXPECT_EQ(fixed.GetVisibleCount(), 3);

    // An unbound list keeps its headings for later.
    CListBox loose;
    loose.SetHeadings("A\tB");
    EXPECT_EQ(loose.GetHeadings(), CText("A\tB"));
}

namespace
{
// The parts of a widget painted since the last look.
class CPaintedRegion : public QObject
{
public:
    explicit CPaintedRegion(QWidget* pWidget) { pWidget->installEventFilter(this); }
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(pEvent)->region();
        return QObject::eventFilter(pObject, pEvent);
    }
    QRegion region;
};

} // namespace

TEST_F(CListHeadingsTest, ARowAddedAtTheEndIsDrawnWithTheRowItTakesTheSelectionFrom)
{
    CListBox& list = m_dlg.m_early;
    const int anStops[] = {30};
    list.SetTabStops(1, anStops);
    QListWidget* pList = ListOf(list);
    ASSERT_NE(pList, nullptr);
    CPaintedRegion painted(pList->viewport());
    auto fnAdd = [&](const char* pszRow)
    {
        PumpWaitingMessages();
        painted.region = QRegion();
        list.SetCurSel(list.AddString(pszRow));
        PumpWaitingMessages();
    };
    for (const char* psz : {"C1	Amber", "C2	Blue"})
        fnAdd(psz);
    const QRect rcFirst = pList->visualItemRect(pList->item(0));
    const QRect rcSecond = pList->visualItemRect(pList->item(1));

    fnAdd("C3	Crimson");
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetCurSel(), 2);
    const QRect rcThird = pList->visualItemRect(pList->item(2));
    EXPECT_TRUE(painted.region.contains(rcThird)) << "the new row is shown";
    EXPECT_TRUE(painted.region.contains(rcSecond)) << "the row that lost the selection";
    EXPECT_FALSE(painted.region.intersects(rcFirst)) << "a row that did not change";
    EXPECT_TRUE(screencheck::ShowsAFullRepaint(m_pWindow));

    // A row too wide for its column widens it, and rows past the bottom
    // bring the scroll bar and scroll: all drawn as a full repaint draws.
    fnAdd("C4-LONGER-THAN-ITS-STOP	Dun");
    EXPECT_TRUE(screencheck::ShowsAFullRepaint(m_pWindow));
    for (int i = 5; i <= 8 || !pList->verticalScrollBar()->isVisible(); ++i)
    {
        ASSERT_LT(i, 40);
        fnAdd(("C" + std::to_string(i) + "	Ebony").c_str());
        EXPECT_TRUE(screencheck::ShowsAFullRepaint(m_pWindow)) << i;
    }
    EXPECT_GT(pList->verticalScrollBar()->value(), 0);
    EXPECT_EQ(list.GetCurSel(), list.GetCount() - 1);
}
