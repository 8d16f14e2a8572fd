// CQorListCtrl: the report-style list view of the dialogs. Rows of column
// texts with an item data word each (a record number when filled from a
// view), several rows selectable; it deletes the selected rows, selects all,
// inverts the selection, and sorts with a comparison function as
// LVM_SORTITEMS does. The ListCtrlColumn... functions below are the shared
// comparisons by column, each given the list control as the sort parameter.
//
// The rows are kept here and mirrored into the list widget when the control
// is bound to a dialog (DDX_Control on a DLG_LISTVIEW item), so the list
// answers the same headless. Selection changes made by the user are read
// back from the widget. UI thread.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/Text.h"

#include <vector>

class CDBViewOuter;
class CImageList;

constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;

// Notifications the list sends its parent with WM_NOTIFY (SendMessage, so
// the record lives only during the call). LVN_ITEMCHANGED: a row's selected
// state changed, by the user or by code (uOldState, uNewState carry
// LVIS_SELECTED); LVN_COLUMNCLICK: a column heading was clicked (iSubItem).
struct NMHDR
{
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

struct NMLISTVIEW
{
    NMHDR hdr;
    int iItem = -1;     // the row; -1 for a column click
    int iSubItem = 0;   // 0 for the row itself; the column of a column click
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;  // LVIF_STATE when the state changed
    LPARAM lParam = 0;  // the row's item data
};

// In-place editing of column 0 (a list with LVS_EDITLABELS, or SetEditLabels):
// LVN_BEGINLABELEDIT when an edit begins (a nonzero answer refuses it; the
// parent may set the edit box's text and mark it modified through
// GetEditControl), LVN_ENDLABELEDIT when it ends, item.pszText the new text,
// or null when it was cancelled or the edit box was not modified; a nonzero
// answer lets the list show the new text, zero refuses it.
struct LVITEM
{
    UINT mask = 0;
    int iItem = -1;
    int iSubItem = 0;
    const char* pszText = nullptr;
    LPARAM lParam = 0;  // the row's item data
};

struct NMLVDISPINFO
{
    NMHDR hdr;
    LVITEM item;
};

constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
constexpr UINT LVN_BEGINLABELEDIT = static_cast<UINT>(-175);
constexpr UINT LVN_ENDLABELEDIT = static_cast<UINT>(-176);
constexpr UINT LVN_COLUMNCLICK = static_cast<UINT>(-108);
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIF_STATE = 0x0008;

// lParam1, lParam2: the item data of two rows; lParamSort: what SortItems was
// given. Negative: the first row goes first.
using PFNLVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

// The edit box of an in-place edit: its text and whether it was modified.
class CListLabelEdit : public CEdit
{
public:
    void SetModify(BOOL bModified = TRUE) { m_bModified = bModified != FALSE; }
    BOOL GetModify() const { return m_bModified ? TRUE : FALSE; }

private:
    bool m_bModified = false;
};

class CQorListCtrl : public CCtrlWnd
{
public:
    CQorListCtrl();
    ~CQorListCtrl() override;

    // ---- Columns ---------------------------------------------------------------
    // nWidth in pixels, -1 automatic. Returns the column's index.
    int InsertColumn(int nCol, const char* pszHeading, int nFormat = 0, int nWidth = -1);
    int GetColumnCount() const { return static_cast<int>(m_vecHeadings.size()); }

    // ---- Rows --------------------------------------------------------------------
    // Inserts a row with column 0's text; returns its index (-1 on failure).
    int InsertItem(int nItem, const char* pszText);
    // The same with the row's image (a number in the small image list).
    int InsertItem(int nItem, const char* pszText, int nImage);
    int GetItemImage(int nItem) const;
    // The images the rows' numbers refer to (not owned); nKind LVSIL_SMALL.
    void SetImageList(CImageList* pImages, int nKind);
    CImageList* GetImageList() const { return m_pImages; }
    BOOL SetItemText(int nItem, int nSubItem, const char* pszText);
    CText GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR nData);
    DWORD_PTR GetItemData(int nItem) const;
    int GetItemCount() const { return static_cast<int>(m_vecRows.size()); }
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    // The row whose item data is nData, -1 when none.
    int FindItemByData(DWORD_PTR nData) const;

    // Fills the list from the view: one row per record from the top, the
    // columns being the tab-separated parts of the named list field; item
    // data the record number. The view's position is put back. Answers the
    // number of rows.
    int FillFromView(CDBViewOuter* pView, const char* pszListField);

    // ---- Selection ---------------------------------------------------------------
    bool IsSelected(int nItem) const;
    void SetSelected(int nItem, bool bSelected);
    int GetSelectedCount() const;
    // The first selected row after nAfter (-1: from the start), -1 when none.
    int GetNextSelected(int nAfter = -1) const;
    // The row that last got the selection (-1 when none is selected).
    int GetSelectionMark() const;
    // Removes the selected rows; answers how many were removed.
    int DeleteSelected();
    void SelectAll();
    void InvertSelection();

    // ---- Sorting -----------------------------------------------------------------
    // Sorts the rows (stably) with pfn, given each row's item data and
    // lParamSort; FALSE without a function.
    BOOL SortItems(PFNLVCOMPARE pfn, LPARAM lParamSort);
    // The row of a data word for the comparison functions: during a sort the
    // rows as they were when it began.
    int RowOfData(LPARAM nData) const;

    // ---- Redrawing --------------------------------------------------------------
    // FALSE holds the widget as it is while many rows change (WM_SETREDRAW);
    // TRUE shows the rows again. Counted.
    void SetRedraw(BOOL bRedraw = TRUE);

    // ---- In-place editing of column 0 ------------------------------------------
    // On for a list whose template has LVS_EDITLABELS; a double click on a
    // row begins an edit there.
    void SetEditLabels(bool bOn) { m_bEditLabels = bOn; }
    bool GetEditLabels() const { return m_bEditLabels; }
    // Begins editing row nItem's column 0: the edit box holds the row's text,
    // unmodified, and the parent is told (LVN_BEGINLABELEDIT). Answers the
    // edit box, or null when the parent refused or there is no such row.
    CListLabelEdit* EditLabel(int nItem);
    // The edit box of the edit under way, null when none is.
    CListLabelEdit* GetEditControl() { return m_nEditItem >= 0 ? &m_edit : nullptr; }
    int GetEditItem() const { return m_nEditItem; }
    // Ends the edit under way as the user does: bCancel as Esc does, else as
    // Enter (the edit box's text, when modified) - LVN_ENDLABELEDIT, and the
    // row shows the new text only when the parent accepted it. Answers
    // whether the row's text changed.
    bool EndLabelEdit(bool bCancel);

    // A click on column nCol's heading: sends LVN_COLUMNCLICK to the parent.
    // The widget's header calls it; so may code that acts for the user.
    void ClickColumn(int nCol);

    void OnNativeEvent(int nEvent) override;

protected:
    void OnAttached() override;

private:
    struct SRow
    {
        std::vector<CText> vecTexts; // by column
        DWORD_PTR nData = 0;
        bool bSelected = false;
        int nImage = -1;
    };

    // Writes the rows (and selection) into the widget.
    void SyncToWidget();
    // Reads the user's selection from the widget.
    void SyncSelectionFromWidget();
    // Sets the selected state of the rows in vecSelected (one per row) and
    // tells the parent of every row whose state changed.
    void ApplySelection(const std::vector<bool>& vecSelected);
    void NotifyItemChanged(int nItem, bool bWasSelected, bool bSelected);

    // The widget's editor of row m_nEditItem.
    void ShowEditor();
    void NotifyEditEnded();

    CListLabelEdit m_edit;
    int m_nEditItem = -1;      // the row being edited, -1 when none
    bool m_bEditLabels = false;
    int m_nNoRedraw = 0;       // SetRedraw(FALSE) calls outstanding
    bool m_bSyncPending = false;
    std::vector<CText> m_vecHeadings;
    std::vector<int> m_vecWidths;
    std::vector<SRow> m_vecRows;
    CImageList* m_pImages = nullptr;
    int m_nSelectionMark = -1;
    const std::vector<SRow>* m_pSortRows = nullptr; // rows being sorted, during SortItems
    bool m_bSyncing = false;                         // true while this writes the widget
};

// Comparison functions for SortItems, lParamSort the CQorListCtrl*: by the
// column's text (byte order, case ignored), as a number, or as a date in the
// display form; Asc ascending, Desc descending.
int ListCtrlColumn0Asc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn0Desc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn1Asc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn1Desc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn2Asc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn2Desc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn3Asc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn3Desc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn4Asc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn4Desc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn5Asc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn5Desc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn1NumAsc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn1NumDesc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn2DateAsc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn2DateDesc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn3DateAsc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn3DateDesc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn4DateAsc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn4DateDesc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn5DateAsc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
int ListCtrlColumn5DateDesc(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
