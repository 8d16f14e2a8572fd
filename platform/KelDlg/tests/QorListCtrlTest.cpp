// The list view control: sorting with the shared comparison functions,
// deleting the selected rows, selecting all and inverting the selection.
#include "KelDlg/QorListCtrl.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Rows: title, copies, due date, as a loans list shows them.
void FillLoans(CQorListCtrl& list)
{
    // The columns come first because the cells are addressed by column number afterwards.
    list.InsertColumn(0, "Title");
    list.InsertColumn(1, "Copies");
    list.InsertColumn(2, "Due");
    // The rows are chosen to tell the comparisons apart: "Apple" and "apple" differ only in case,
    // "10", "9" and "100" sort differently as text and as numbers, the dates cross a month and a
    // year, and one is blank.
    const char* aRows[][3] = {
        {"banana", "10", "02/03/2026"},
        {"Apple", "9", "28/02/2026"},
        {"cherry", "100", "01/01/2027"},
        {"apple", "9", "  "},
    };
    for (int i = 0; i < 4; ++i)
    {
        // InsertItem answers the row's index, which the other cells and the item data are set by.
        const int n = list.InsertItem(list.GetItemCount(), aRows[i][0]);
        list.SetItemText(n, 1, aRows[i][1]);
        list.SetItemText(n, 2, aRows[i][2]);
        // The item data moves with its row, so 100 to 103 show after a sort where each row went.
        list.SetItemData(n, 100 + i); // record numbers
    }
}

// Item data of the rows in order, as "100,101,...".
std::string Order(const CQorListCtrl& list)
{
    // A comma goes before each number but the first; an empty list gives an empty string.
    std::string str;
    for (int i = 0; i < list.GetItemCount(); ++i)
        str += (i ? "," : "") + std::to_string(list.GetItemData(i));
    return str;
}

} // namespace

TEST(CQorListCtrlTest, SortsByColumnTextNumberAndDate)
{
    struct SCase
    {
        const char* pszName;
        PFNLVCOMPARE pfn;
        const char* pszOrder;
    };
    const SCase aCases[] = {
        // Case ignored; equal keys keep their order.
        {"text ascending", ListCtrlColumn0Asc, "101,103,100,102"},
        {"text descending", ListCtrlColumn0Desc, "102,100,101,103"},
        // "100" after "10" and "9": by value, not by text.
        {"number ascending", ListCtrlColumn1NumAsc, "101,103,100,102"},
        {"number descending", ListCtrlColumn1NumDesc, "102,100,101,103"},
        // The empty date first; February before March across the month end.
        {"date ascending", ListCtrlColumn2DateAsc, "103,101,100,102"},
        {"date descending", ListCtrlColumn2DateDesc, "102,100,101,103"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // A new list for each case starts from the order 100 to 103. Without it, the order left by
        // the case before would decide how equal keys come out.
        CQorListCtrl list;
        FillLoans(list);
        // The list goes along as the LPARAM so that the comparison functions can get at the texts
        // of the rows. Ties keep their order in both directions: descending by title gives 102,
        // 100 and then 101, 103, not 103, 101.
        ASSERT_TRUE(list.SortItems(c.pfn, reinterpret_cast<LPARAM>(&list)));
        EXPECT_EQ(Order(list), c.pszOrder);
    }
    CQorListCtrl list;
    FillLoans(list);
    // Without a comparison function the sort is refused.
    EXPECT_FALSE(list.SortItems(nullptr, 0));
}

// Cherry is row 2 before the descending sort and row 0 after it. Its texts, its selection and the
// selection mark have to move along; a selection kept by index would end up on another title.
TEST(CQorListCtrlTest, SortKeepsTextsAndSelectionWithTheirRows)
{
    CQorListCtrl list;
    FillLoans(list);
    list.SetSelected(2, true); // cherry
    list.SortItems(ListCtrlColumn0Desc, reinterpret_cast<LPARAM>(&list));
    EXPECT_EQ(list.GetItemText(0, 0), "cherry");
    EXPECT_EQ(list.GetItemText(0, 1), "100");
    EXPECT_TRUE(list.IsSelected(0));
    EXPECT_EQ(list.GetSelectionMark(), 0);
    EXPECT_EQ(list.GetSelectedCount(), 1);
}

TEST(CQorListCtrlTest, SelectAllInvertAndDeleteSelected)
{
    CQorListCtrl list;
    FillLoans(list);
    list.SetSelected(1, true);
    list.SetSelected(3, true);
    // Rows 1 and 3 were selected, so inverting leaves 0 and 2. Deleting those removes records 100
    // and 102, although row 2 moves up once row 0 is gone.
    list.InvertSelection();
    EXPECT_EQ(list.GetSelectedCount(), 2);
    EXPECT_TRUE(list.IsSelected(0));
    EXPECT_TRUE(list.IsSelected(2));
    EXPECT_EQ(list.DeleteSelected(), 2);
    EXPECT_EQ(Order(list), "101,103");

    list.SelectAll();
    EXPECT_EQ(list.GetSelectedCount(), 2);
    EXPECT_EQ(list.DeleteSelected(), 2);
    EXPECT_EQ(list.GetItemCount(), 0);
    // With the rows gone the mark is -1 and no longer names a deleted row; deleting again finds
    // nothing and answers 0.
    EXPECT_EQ(list.GetSelectionMark(), -1);
    EXPECT_EQ(list.DeleteSelected(), 0);
}

// Bound to a dialog's list view, filled from a view's records.
#include "QORDB32/LType.h"
#include "QORDB32/QorDlg.h"
#include "testing/Library.h"

namespace
{
constexpr UINT IDD_LIST = 59301;
constexpr int IDC_LIST = 1151;
const DLGITEM s_aListItems[] = {
    {.nID = IDC_LIST, .nKind = DLG_LISTVIEW, .pszText = "Loans", .dwStyle = LVS_REPORT | LVS_SHOWSELALWAYS},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close"},
};
const CDlgTemplateReg s_regList(IDD_LIST, "List", s_aListItems);

// Ties the list to a real control, where the tests above use a list without any window.
class CListDlg : public CQorDlg
{
public:
    CListDlg() : CQorDlg(IDD_LIST) {}
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_LIST, m_list); }
    CQorListCtrl m_list;
};
} // namespace

TEST(CQorListCtrlTest, FillsFromViewThroughNamedField)
{
    CTestLibrary library;
    const long nA = library.AddLoanCategory("A", "Standard");
    const long nB = library.AddLoanCategory("B", "Overnight");
    CLType table;
    ASSERT_TRUE(table.Use(0, 1));
    // The view is put on the second record first. Filling walks through the records, so a position
    // that was not restored would show in the RecNo check below.
    ASSERT_TRUE(table.GoTo(nB));

    CListDlg dlg;
    ASSERT_TRUE(dlg.Create());
    // Looking the control up by number has to give the bound member itself, not a second object
    // for the same control.
    EXPECT_EQ(GetDlgItemAs<CQorListCtrl>(&dlg, IDC_LIST), &dlg.m_list);
    dlg.m_list.InsertColumn(0, "Category");
    // Each row shows DESC and keeps its record number as the item data, which is the way back from
    // a row to its record.
    EXPECT_EQ(dlg.m_list.FillFromView(&table, "DESC"), 2);
    EXPECT_EQ(dlg.m_list.GetItemText(0, 0), "Standard");
    EXPECT_EQ(dlg.m_list.GetItemData(0), static_cast<DWORD_PTR>(nA));
    EXPECT_EQ(dlg.m_list.GetItemData(1), static_cast<DWORD_PTR>(nB));
    EXPECT_EQ(table.RecNo(), nB); // the view's position is put back
    // Records come in as Standard, Overnight; sorting by the title column has to work on rows
    // filled from a view as well and brings Overnight to the top.
    dlg.m_list.SortItems(ListCtrlColumn0Asc, reinterpret_cast<LPARAM>(&dlg.m_list));
    EXPECT_EQ(dlg.m_list.GetItemText(0, 0), "Overnight");
    dlg.DestroyWindow();
}
