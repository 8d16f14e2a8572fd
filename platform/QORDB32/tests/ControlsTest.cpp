// The controls of a dialog: combo and list boxes, date and money edits,
// typed buttons, the progress bar fed from a worker, the page set, icons and
// the active language.
#include "QORDB32/Controls.h"

#include "ColourRolls.h"
#include "QORDB32/CurrencyEdit.h"
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/Icon.h"
#include "QORDB32/Language.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/QorListBox.h"
#include "QORDB32/QorStaticLink.h"
#include "QORDB32/QorProgressCtrl.h"
#include "QORDB32/ThumbButton.h"
#include "QORDB32/ThumbTab.h"
#include "QORDB32/ViewBox.h"
#include "QORDB32/DBView.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QListWidget>
#include <QProgressBar>

#include <atomic>
#include <thread>

namespace
{
constexpr UINT IDD_CONTROLS = 59201;
constexpr UINT IDD_PAGE_A = 59202;
constexpr UINT IDD_PAGE_B = 59203;
constexpr int IDC_COMBO = 1101;
constexpr int IDC_LIST = 1102;
constexpr int IDC_MULTI = 1103;
constexpr int IDC_DATE = 1104;
constexpr int IDC_MONEY = 1105;
constexpr int IDC_PRINT = 1106;
constexpr int IDC_PROGRESS = 1107;
constexpr int IDC_STATUS = 1108;
constexpr int IDC_EDIT = 1109;
constexpr int IDC_THUMB_A = 1110;
constexpr int IDC_THUMB_B = 1111;
constexpr int IDC_SCROLL = 1112;
constexpr int IDC_VIEWBOX = 1113;
constexpr int IDC_LINK = 1114;

// The tip of IDC_PRINT holds two texts parted by a colon, which the button test switches between.
// The text of IDC_STATUS is only a start: the progress control writes its caption there.
const DLGITEM s_itemsControls[] = {
    {.nID = IDC_COMBO, .nKind = DLG_COMBO, .pszText = "Category", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_LIST, .nKind = DLG_LISTBOX, .pszText = "Loans", .dwStyle = LBS_USETABSTOPS},
    {.nID = IDC_SCROLL, .nKind = DLG_SCROLLBAR, .dwStyle = SBS_VERT},
    {.nID = IDC_MULTI, .nKind = DLG_LISTBOX, .pszText = "Groups", .dwStyle = LBS_MULTIPLESEL},
    {.nID = IDC_VIEWBOX, .nKind = DLG_LISTBOX, .pszText = "Roll classes", .dwStyle = LBS_USETABSTOPS},
    {.nID = IDC_DATE, .nKind = DLG_DATEEDIT, .pszText = "Date"},
    {.nID = IDC_MONEY, .nKind = DLG_CURRENCYEDIT, .pszText = "Amount"},
    {.nID = IDC_EDIT, .nKind = DLG_EDIT, .pszText = "Note"},
    {.nID = IDC_STATUS, .nKind = DLG_STATIC, .pszText = "Note: close Circulation first"},
    {.nID = IDC_PROGRESS, .nKind = DLG_PROGRESS, .pszText = "Progress"},
    {.nID = IDC_LINK, .nKind = DLG_STATIC, .pszText = "Open the borrower"},
    {.nID = IDC_THUMB_A, .nKind = DLG_BUTTON, .pszText = "Borrower"},
    {.nID = IDC_THUMB_B, .nKind = DLG_BUTTON, .pszText = "Address"},
    {.nID = IDC_PRINT, .nKind = DLG_BUTTON, .pszText = "&Print", .pszTip = "Edit the data:Save the data"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON},
};
const CDlgTemplateReg s_regControls(IDD_CONTROLS, "Controls", s_itemsControls);
// The page controls use ids outside the frame's 1101 to 1114, because the frame's GetDlgItem also
// finds controls on its pages.
const DLGITEM s_itemsPageA[] = {{.nID = 1201, .nKind = DLG_EDIT, .pszText = "Surname"}};
const CDlgTemplateReg s_regPageA(IDD_PAGE_A, "", s_itemsPageA);
const DLGITEM s_itemsPageB[] = {{.nID = 1202, .nKind = DLG_EDIT, .pszText = "Street"}};
const CDlgTemplateReg s_regPageB(IDD_PAGE_B, "", s_itemsPageB);

// Binds typed objects to the template's controls. The template names only the kind, so DLG_LISTBOX
// serves a CQorListBox, a CListBox and a CViewBox alike. Two of the handlers count what is
// reported, which lets the tests tell a user's action from a change made by code.
class CControlsDlg : public CQorDlg
{
public:
    explicit CControlsDlg(CPermission* pPermission = nullptr) : CQorDlg(IDD_CONTROLS, nullptr, 1, pPermission)
    {
        MapCommand(IDC_COMBO, CBN_SELCHANGE, &CControlsDlg::OnSelChange);
        MapCommand(IDC_DATE, EN_UPDATE, &CControlsDlg::OnDateUpdate);
        MapCommand(IDC_LINK, BN_CLICKED, &CControlsDlg::OnLink);
    }

    CComboBox m_combo;
    CQorListBox m_list;
    CListBox m_multi;
    CDateEdit m_editDate;
    CCurrencyEdit m_editMoney;
    CQorButton m_btnPrint;
    CViewBox m_viewBox;
    CQorStaticLink m_link;
    int m_nLinkClicks = 0;
    CQorProgressCtrl m_progress;
    CThumbButton m_thumbA;
    CThumbButton m_thumbB;
    int m_nSelChanges = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_COMBO, m_combo);
        DDX_Control(pDX, IDC_LIST, m_list);
        DDX_Control(pDX, IDC_MULTI, m_multi);
        DDX_Control(pDX, IDC_DATE, m_editDate);
        DDX_Control(pDX, IDC_MONEY, m_editMoney);
        DDX_Control(pDX, IDC_PRINT, m_btnPrint);
        DDX_Control(pDX, IDC_PROGRESS, m_progress);
        DDX_Control(pDX, IDC_THUMB_A, m_thumbA);
        DDX_Control(pDX, IDC_THUMB_B, m_thumbB);
        DDX_Control(pDX, IDC_VIEWBOX, m_viewBox);
        DDX_Control(pDX, IDC_LINK, m_link);
    }
    int InitDialog() override
    {
        int n = CQorDlg::InitDialog();
        // Done after the base has set the dialog up, since it looks up the status control; the
        // captions given to the progress control then show there.
        m_progress.SetStatusStatic(GetDlgItem(IDC_STATUS));
        return n;
    }
    void OnSelChange() { ++m_nSelChanges; }
    void OnLink() { ++m_nLinkClicks; }
    void OnDateUpdate() { m_editDate.OnUpdate(); }
};

class CControlsFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dlg.Create()); }
    void TearDown() override { m_dlg.DestroyWindow(); }

    // Declared before the dialog, which is given its address, so it is built first and destroyed
    // last. It starts with no print right.
    CPermission m_permission;
    CControlsDlg m_dlg{&m_permission};
};
} // namespace

TEST_F(CControlsFixture, ComboKeepsItemsDataAndReportsOnlyUserSelections)
{
    CComboBox& c = m_dlg.m_combo;
    EXPECT_EQ(c.GetCurSel(), CB_ERR);
    EXPECT_EQ(c.AddString("Fiction"), 0);
    EXPECT_EQ(c.AddString("Non-fiction"), 1);
    EXPECT_EQ(c.AddString("Reference"), 2);
    EXPECT_EQ(c.GetCurSel(), CB_ERR); // adding selects nothing
    EXPECT_EQ(c.SetItemData(1, 77), 0);
    EXPECT_EQ(c.GetItemData(1), 77u);
    // Item data is unsigned, so the error for a missing item comes back as CB_ERR cast to that
    // type.
    EXPECT_EQ(c.GetItemData(9), static_cast<DWORD_PTR>(CB_ERR));

    // -1 starts the search at the top. SelectString matches the start of an item, FindStringExact
    // below the whole text; both ignore case.
    EXPECT_EQ(c.SelectString(-1, "non"), 1); // prefix, case ignored
    EXPECT_EQ(c.GetCurSel(), 1);
    EXPECT_EQ(c.GetWindowTextString(), "Non-fiction");
    EXPECT_EQ(c.SelectString(-1, "zzz"), CB_ERR);
    EXPECT_EQ(c.GetCurSel(), 1); // a failed search leaves the selection
    EXPECT_EQ(c.FindStringExact(-1, "reference"), 2);
    CText str;
    c.GetLBText(2, str);
    EXPECT_EQ(str, CText("Reference"));
    EXPECT_EQ(c.SendMessage(CB_GETCURSEL), 1);
    EXPECT_EQ(m_dlg.m_nSelChanges, 0); // code, not the user

    // Setting the index on the Qt widget goes past the CComboBox, so nothing marks the change as
    // made by code. It must differ from the current index, 1, as Qt signals only a real change.
    static_cast<QComboBox*>(c.GetNativeWidget())->setCurrentIndex(2); // as the user picks
    EXPECT_EQ(m_dlg.m_nSelChanges, 1);

    c.ResetContent();
    EXPECT_EQ(c.GetCount(), 0);
    EXPECT_EQ(c.GetCurSel(), CB_ERR);
}

TEST_F(CControlsFixture, ListBoxesSelectSingleAndMultipleItemsWithData)
{
    CQorListBox& l = m_dlg.m_list;
    for (const char* psz : {"B1\t01/02/2024\tBlue", "B2\t02/02/2024\tGreen", "B3\t03/02/2024\tRed"})
        l.AddString(psz);
    const int aStops[] = {40, 90};
    EXPECT_TRUE(l.SetTabStops(2, aStops));
    EXPECT_EQ(l.SetCurSel(1), 1);
    EXPECT_EQ(l.GetCurSel(), 1);
    // An index out of range is an error that also clears the selection, unlike the combo's failed
    // search, which leaves it.
    EXPECT_EQ(l.SetCurSel(7), LB_ERR);
    EXPECT_EQ(l.GetCurSel(), LB_ERR);
    l.SetItemData(2, 3003);
    EXPECT_EQ(l.GetItemData(2), 3003u);
    // Returns the number of lines left. The line with 3003 moves from 2 to 1.
    EXPECT_EQ(l.DeleteString(0), 2);
    EXPECT_EQ(l.GetItemData(1), 3003u); // data moves with its item
    l.SetNumLines(4);
    l.Attach(m_dlg.GetDlgItem(IDC_SCROLL));
    EXPECT_EQ(l.GetNumLines(), 4);

    CListBox& m = m_dlg.m_multi;
    for (const char* psz : {"Staff", "Students", "Visitors", "Alumni"})
        m.AddString(psz);
    m.SetSel(0);
    m.SetSel(2);
    EXPECT_EQ(m.GetSelCount(), 2);
    int aSel[4] = {};
    ASSERT_EQ(m.GetSelItems(4, aSel), 2);
    EXPECT_EQ(aSel[0], 0);
    EXPECT_EQ(aSel[1], 2);
    m.SetSel(-1, FALSE);
    EXPECT_EQ(m.GetSelCount(), 0);
}

TEST_F(CControlsFixture, DateEditReadsDisplayDatesAndDropsStrayCharacters)
{
    struct Case
    {
        const char* pszText;
        bool bValid;
        const char* pszExport; // display form, "" for the empty date
    };
    // The day comes first, and day and month may lack their leading zero. Empty text is a valid,
    // empty date; 31 February and 29 February 2023 do not exist, while 2024 is a leap year.
    const Case aCases[] = {
        {"03/02/2024", true, "03/02/2024"},
        {"3/2/2024", true, "03/02/2024"},
        {"", true, ""},
        {"31/02/2024", false, ""},
        {"29/02/2023", false, ""},
        {"29/02/2024", true, "29/02/2024"},
    };
    CDateEdit& e = m_dlg.m_editDate;
    EXPECT_EQ(e.GetLimitText(), CDateEdit::GetDisplayLength());
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszText);
        e.SetWindowText(c.pszText);
        EXPECT_EQ(e.IsValid() != FALSE, c.bValid);
        CDate date;
        EXPECT_EQ(e.GetWindowText(date) != FALSE, c.bValid);
        // An empty date and a refused text both give "" here, so only bValid tells them apart. A
        // refused text must therefore leave the date empty.
        EXPECT_EQ(date.IsEmpty() ? std::string() : date.Export(-2).str(), c.pszExport);
    }
    // The dialog passes EN_UPDATE to the edit, which keeps only date characters.
    e.SetWindowText("1x2/0a3");
    EXPECT_EQ(e.GetWindowTextString(), "12/03");
    // The arguments are day, month, year: 5 June 2025.
    e.SetWindowText(CDate(5, 6, 2025));
    EXPECT_EQ(e.GetWindowTextString(), "05/06/2025");
}

TEST(CCurrencyEditTest, ParsesAndFormatsAmounts)
{
    struct Case
    {
        const char* pszText;
        bool bOk;
        double fAmount;
    };
    // Blanks around the amount and commas between thousands are taken, and empty text is a valid
    // zero. Anything left over after the number, as in "12.5x", refuses the whole text.
    const Case aCases[] = {
        {"12.50", true, 12.5}, {" 3 ", true, 3.0}, {"", true, 0.0}, {"1,234.05", true, 1234.05},
        {"-0.75", true, -0.75}, {"12.5x", false, 0.0}, {"abc", false, 0.0},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszText);
        // Starts at -1 so that the zero for empty text shows that Parse wrote it. After a refusal
        // the value is not looked at.
        double f = -1;
        EXPECT_EQ(CCurrencyEdit::Parse(c.pszText, f), c.bOk);
        if (c.bOk)
            EXPECT_DOUBLE_EQ(f, c.fAmount);
    }
    EXPECT_EQ(CCurrencyEdit::Format(12.5), CText("12.50"));
    EXPECT_EQ(CCurrencyEdit::Format(-0.001), CText("0.00"));
    // 0.125 is exact in a double, so this is a true half, and it rounds up to 0.13.
    EXPECT_EQ(CCurrencyEdit::Format(0.125), CText("0.13"));
}

TEST_F(CControlsFixture, CurrencyEditHoldsAnAmount)
{
    m_dlg.m_editMoney.SetAmount(7.1);
    EXPECT_EQ(m_dlg.m_editMoney.GetWindowTextString(), "7.10");
    EXPECT_DOUBLE_EQ(m_dlg.m_editMoney.GetAmount(), 7.1);
}

TEST_F(CControlsFixture, QorButtonEnablesOnlyWithTheRightOfItsType)
{
    CQorButton& b = m_dlg.m_btnPrint;
    // The type is the right the button needs, looked up in the CPermission the dialog was given.
    // Enable returns the state reached, not the one before: FALSE without the right, TRUE once
    // SetRights has given it, and FALSE when told to disable.
    b.SetType(CPermission::RightPrint);
    EXPECT_FALSE(b.IsWindowEnabled()); // nothing granted yet
    EXPECT_FALSE(b.Enable(TRUE));
    m_permission.SetRights(CPermission::RightPrint);
    EXPECT_TRUE(b.Enable(TRUE));
    EXPECT_FALSE(b.Enable(FALSE));

    // Two-part tip and key hint.
    EXPECT_EQ(b.GetToolTip(), CText("Edit the data"));
    b.ChangeTip(1);
    // The hint is kept apart from the two texts and added to the one in use, so it is still there
    // after ChangeTip(0).
    b.SetTip(" (Ctrl+S)");
    EXPECT_EQ(b.GetToolTip(), CText("Save the data (Ctrl+S)"));
    b.ChangeTip(0);
    EXPECT_EQ(b.GetToolTip(), CText("Edit the data (Ctrl+S)"));

    b.SetIconName(IconNameForBuild(2, "IDI_INQ_PRINT", "IDI_BAR_PRINT"));
    EXPECT_STREQ(GetIconName(b.GetIcon()), "IDI_INQ_PRINT");
    EXPECT_TRUE(IsIconShipped(b.GetIcon()));
    EXPECT_EQ(LoadIcon(nullptr, "IDI_BAR_SAVE"), LoadIcon(nullptr, "IDI_BAR_SAVE"));
    EXPECT_FALSE(IsIconShipped(LoadIcon(nullptr, "IDI_NO_SUCH")));
}

TEST_F(CControlsFixture, ProgressFromAWorkerReachesTheBarAndTheStatusOnTheUiThread)
{
    std::atomic<bool> bDone{false};
    std::thread worker([&] {
        IProgress& progress = m_dlg.m_progress;
        progress.SetRange(10);
        progress.SetStep(2);
        progress.SetCaption("Exporting loans");
        // Three steps of the size set above: 3 x 2 = 6 of 10.
        for (int i = 0; i < 3; ++i)
            progress.Step(1);
        bDone = true;
    });
    // Joining before any messages are pumped works only because the worker's calls are posted and
    // return at once. If they waited for the UI thread, which is held here, both would wait for
    // ever.
    worker.join();
    auto* pBar = static_cast<QProgressBar*>(m_dlg.m_progress.GetNativeWidget());
    EXPECT_TRUE(PumpMessagesUntil([&] { return bDone && pBar->value() == 6; }, 10000));
    EXPECT_EQ(pBar->maximum(), 10);
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_STATUS), CText("Exporting loans"));
    // Ten steps of 2 from 6 would reach 26.
    m_dlg.m_progress.Step(10); // capped at the total
    EXPECT_EQ(m_dlg.m_progress.GetPos(), 10);
}

TEST(CQorProgressCtrlTest, CallsAfterTheControlIsGoneAreDropped)
{
    // The order makes the test: the worker posts its call and ends, the control is deleted, and
    // only then are messages pumped. There is no value to check; it passes by getting through.
    auto pProgress = std::make_unique<CQorProgressCtrl>();
    std::thread worker([&] { pProgress->SetCaption("late"); });
    worker.join();
    pProgress.reset();
    PumpWaitingMessages(); // the posted call finds no control and does nothing
    SUCCEED();
}

TEST_F(CControlsFixture, ThumbTabShowsOnePageAndPressesItsThumb)
{
    // Each page is given the id of its thumb and the thumb itself. The tab knows its pages by that
    // id, so ShowPage takes the thumb's id and not the page's.
    CQorDlg pageA(IDD_PAGE_A, &m_dlg, 2, nullptr, IDC_THUMB_A, &m_dlg.m_thumbA);
    CQorDlg pageB(IDD_PAGE_B, &m_dlg, 2, nullptr, IDC_THUMB_B, &m_dlg.m_thumbB);
    ASSERT_TRUE(pageA.Create());
    ASSERT_TRUE(pageB.Create());
    CThumbTab tab;
    // The first page added becomes the current one and the next stays hidden.
    tab.AddPage(&pageA);
    tab.AddPage(&pageB);
    EXPECT_EQ(tab.GetCurrentTab(), IDC_THUMB_A);
    EXPECT_FALSE(pageB.IsWindowVisible());
    EXPECT_EQ(m_dlg.m_thumbA.GetCheck(), BST_CHECKED);

    EXPECT_TRUE(tab.ShowPage(IDC_THUMB_B));
    EXPECT_TRUE(pageB.IsWindowVisible());
    EXPECT_FALSE(pageA.IsWindowVisible());
    EXPECT_EQ(m_dlg.m_thumbA.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(m_dlg.m_thumbB.GetCheck(), BST_CHECKED);
    // An id that no page has is refused, and page B stays current.
    EXPECT_FALSE(tab.ShowPage(4242));
    EXPECT_EQ(tab.GetCurrentPage(), &pageB);
    // A page is a child of its frame: the frame finds the page's controls.
    EXPECT_NE(m_dlg.GetDlgItem(1202), nullptr);
    pageA.DestroyWindow();
    pageB.DestroyWindow();
}

TEST(CLanguageTest, DefaultsToEnglishAndRefusesNamesThatLeaveTheFolder)
{
    EXPECT_EQ(CLanguage::GetActiveLanguage(), CText("English"));
    for (const char* psz : {"", "../etc", "a/b", "a\\b", "C:"})
    {
        SCOPED_TRACE(psz);
        EXPECT_FALSE(CLanguage::SetActiveLanguage(psz));
    }
    EXPECT_TRUE(CLanguage::SetActiveLanguage("Maori"));
    EXPECT_EQ(CLanguage::GetActiveLanguage(), CText("Maori"));
    // The active language is shared by the whole test program, so it is put back for the tests
    // that follow.
    EXPECT_TRUE(CLanguage::SetActiveLanguage("English"));
}

TEST_F(CControlsFixture, ViewBoxListsTheViewsRecordsAndSelectsByRecordNumber)
{
    CTestLibrary library;
    static const STableDef def{"TVBRoll", {{"CODE", 'C', 4}, {"DESC", 'C', 20}}, {{"CODE"}}, {}};
    CDBViewOuter view(def);
    ASSERT_TRUE(view.Use(1, 1));
    // Holds the record numbers in order of entry: B, A, C. By key the rows are A, B, C, so row 0
    // is aRec[1] and row 1 is aRec[0].
    const std::array<long, 3> aRec = AddColourRolls(view);
    view.SetOrderTo(1); // by CODE
    // Parks the view on C, so that the check after Refill can tell whether it was put back.
    view.GoTo(aRec[2]);

    CViewBox& box = m_dlg.m_viewBox;
    box.SetView(&view);
    box.SetField("CODE");
    box.AddField("DESC");
    EXPECT_EQ(box.Refill(), 3);
    CText strRow;
    box.GetText(0, strRow);
    EXPECT_EQ(strRow, CText("A\tAmber")); // key order, key column first
    EXPECT_EQ(box.GetRecNo(0), aRec[1]);
    EXPECT_EQ(view.RecNo(), aRec[2]); // the view stays where it was

    // Selecting by record number finds the row, here B in row 1, and also moves the view to that
    // record, from Cyan to Blue.
    EXPECT_TRUE(box.SelectRecNo(aRec[0]));
    EXPECT_EQ(box.GetCurSel(), 1);
    EXPECT_EQ(box.GetSelRecNo(), aRec[0]);
    EXPECT_EQ(view.GetString("DESC"), CText("Blue"));
    EXPECT_FALSE(box.SelectRecNo(999));
    view.Close();
}

TEST_F(CControlsFixture, StaticLinkReportsAClickAsBnClicked)
{
    auto* pLabel = static_cast<QWidget*>(m_dlg.m_link.GetNativeWidget());
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->cursor().shape(), Qt::PointingHandCursor);
    // A left release without a press before it counts as the click. sendEvent runs the handler
    // before it returns, so the count can be read at once.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), pLabel->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pLabel, &release);
    EXPECT_EQ(m_dlg.m_nLinkClicks, 1);
}
