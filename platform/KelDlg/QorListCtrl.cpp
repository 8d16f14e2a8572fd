// The list view control and its comparison functions; see QorListCtrl.h.
// The widget behind a bound control is the dialog layer's (a QTreeWidget for
// DLG_LISTVIEW items), reached through its private header.
#include "KelDlg/QorListCtrl.h"

#include "KelDlg/ImageList.h"
#include "QORDB32/DBView.h"
#include "QORDB32/Date.h"
#include "QORDB32/internal/dlg/DlgNative_p.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFontMetrics>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <numeric>
#include <strings.h>

namespace
{

// The object name of the in-place editor while its edit lasts.
const char* const kEditorName = "kelLabelEditor";

// Gives null when no control is bound, when the widget is gone, or when it is not a tree widget.
// Callers take null to mean there is nothing to draw, so the rows can be filled and read before a
// widget exists.
QTreeWidget* TreeOf(CNativeCtrl* pNative)
{
    return pNative ? qobject_cast<QTreeWidget*>(pNative->pWidget.data()) : nullptr;
}

// Rows tall enough for the marks over capitals ("Ñandú", "Ávila"): the
// style sizes a row by the font's ascent and descent, which many faces set
// below the tilde and the acute over a capital, so the row above cut them
// off. Text is centred in its row: the room is added at both ends.
class CAccentRowDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QFontMetrics fm(option.font);
        // The sample holds capitals with marks above and letters that reach below the line, and
        // tightBoundingRect measures the ink itself. Its top is negative above the baseline. With
        // ascent 12 and descent 4, ink from -14 to 3 gives nOver = 14 - 12 = 2 and nUnder = 3 + 1
        // - 4 = 0. The height needed is then 16 + 2 * (2 + 1) = 22. The larger overshoot counts at
        // both ends because the text is centred.
        const QRect marks = fm.tightBoundingRect(QStringLiteral("\u00D1\u00C1\u00C5\u00CA\u00D6gjpy"));
        const int nOver = std::max(0, -marks.top() - fm.ascent());
        const int nUnder = std::max(0, marks.bottom() + 1 - fm.descent());
        // One pixel clear of the row's edges, as the style leaves plain text.
        const int nNeeded = fm.height() + 2 * (std::max(nOver, nUnder) + 1);
        // Only ever raises the height: a row the style already makes taller, for an icon say,
        // keeps its size.
        size.setHeight(std::max(size.height(), nNeeded));
        return size;
    }
};

} // namespace

CQorListCtrl::CQorListCtrl() = default;

CQorListCtrl::~CQorListCtrl() = default;

// Puts a column at nCol, held between 0 and the present column count, and returns the place it
// really got. Rows that already have a text at that place shift it right: inserting at 1 turns
// "A", "B" into "A", "", "B". Shorter rows need no change, because a text that is not stored reads
// as empty.
int CQorListCtrl::InsertColumn(int nCol, const char* pszHeading, int /*nFormat*/, int nWidth)
{
    nCol = std::clamp(nCol, 0, GetColumnCount());
    m_vecHeadings.insert(m_vecHeadings.begin() + nCol, CText(pszHeading));
    m_vecWidths.insert(m_vecWidths.begin() + nCol, nWidth);
    for (SRow& row : m_vecRows)
        if (static_cast<int>(row.vecTexts.size()) > nCol)
            row.vecTexts.insert(row.vecTexts.begin() + nCol, CText());
    SyncToWidget();
    return nCol;
}

// An index below 0 puts the row first and one past the end puts it last, so callers should go on
// with the returned index, not the one they passed. Rows from that place on move down by one.
int CQorListCtrl::InsertItem(int nItem, const char* pszText)
{
    nItem = std::clamp(nItem, 0, GetItemCount());
    SRow row;
    row.vecTexts.emplace_back(pszText);
    m_vecRows.insert(m_vecRows.begin() + nItem, std::move(row));
    SyncToWidget();
    return nItem;
}

// As the form without an image, but the row also keeps nImage, the index SyncToWidget looks up in
// the image list to draw the row's icon.
int CQorListCtrl::InsertItem(int nItem, const char* pszText, int nImage)
{
    nItem = std::clamp(nItem, 0, GetItemCount());
    SRow row;
    row.vecTexts.emplace_back(pszText);
    row.nImage = nImage;
    m_vecRows.insert(m_vecRows.begin() + nItem, std::move(row));
    SyncToWidget();
    return nItem;
}

int CQorListCtrl::GetItemImage(int nItem) const
{
    return nItem >= 0 && nItem < GetItemCount() ? m_vecRows[nItem].nImage : -1;
}

// Only the small-icon list is used; other kinds are ignored. The list is kept by pointer and read
// again at each rebuild of the widget, so it must live as long as it is set here. Null leaves the
// rows without icons.
void CQorListCtrl::SetImageList(CImageList* pImages, int nKind)
{
    if (nKind != LVSIL_SMALL)
        return;
    m_pImages = pImages;
    SyncToWidget();
}

BOOL CQorListCtrl::SetItemText(int nItem, int nSubItem, const char* pszText)
{
    if (nItem < 0 || nItem >= GetItemCount() || nSubItem < 0)
        return FALSE;
    auto& vecTexts = m_vecRows[nItem].vecTexts;
    // A row stores texts only as far as they were set. Setting column 3 of a row that holds one
    // text grows it to four, with columns 1 and 2 empty.
    if (static_cast<int>(vecTexts.size()) <= nSubItem)
        vecTexts.resize(nSubItem + 1);
    vecTexts[nSubItem] = pszText ? pszText : "";
    SyncToWidget();
    return TRUE;
}

// An unknown row or a column with no stored text reads as empty. CompareColumn relies on this when
// RowOfData gives it -1.
CText CQorListCtrl::GetItemText(int nItem, int nSubItem) const
{
    if (nItem < 0 || nItem >= GetItemCount() || nSubItem < 0)
        return {};
    const auto& vecTexts = m_vecRows[nItem].vecTexts;
    return nSubItem < static_cast<int>(vecTexts.size()) ? vecTexts[nSubItem] : CText();
}

// The data value is not shown, so the widget needs no rebuild. Sorting finds rows again by this
// value, so rows that are to be sorted need values that differ.
BOOL CQorListCtrl::SetItemData(int nItem, DWORD_PTR nData)
{
    if (nItem < 0 || nItem >= GetItemCount())
        return FALSE;
    m_vecRows[nItem].nData = nData;
    return TRUE;
}

// 0 is also the answer for a row that does not exist; a caller that stores 0 as data cannot tell
// the two apart.
DWORD_PTR CQorListCtrl::GetItemData(int nItem) const
{
    return nItem >= 0 && nItem < GetItemCount() ? m_vecRows[nItem].nData : 0;
}

BOOL CQorListCtrl::DeleteItem(int nItem)
{
    if (nItem < 0 || nItem >= GetItemCount())
        return FALSE;
    m_vecRows.erase(m_vecRows.begin() + nItem);
    if (m_nSelectionMark >= GetItemCount())
        m_nSelectionMark = -1;
    SyncToWidget();
    return TRUE;
}

// Like the other deletions here, this sends the parent no LVN_ITEMCHANGED for selected rows that
// disappear.
BOOL CQorListCtrl::DeleteAllItems()
{
    m_vecRows.clear();
    m_nSelectionMark = -1;
    SyncToWidget();
    return TRUE;
}

int CQorListCtrl::FindItemByData(DWORD_PTR nData) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_vecRows[i].nData == nData)
            return i;
    return -1;
}

// Replaces all rows with one per record of the view, in the view's order. Each row's data is its
// record number, which leads from a selected row back to its record. With a null or closed view
// the list ends up empty.
int CQorListCtrl::FillFromView(CDBViewOuter* pView, const char* pszListField)
{
    m_vecRows.clear();
    m_nSelectionMark = -1;
    if (pView && pView->IsOpen())
    {
        // The walk moves the view's cursor, so the record it stood on is remembered and gone back
        // to afterwards.
        const long nWas = pView->RecNo();
        for (int bOn = pView->GoTop(); bOn; bOn = pView->Skip(1))
        {
            SRow row;
            CText strLine = pView->GetString(pszListField, 1);
            for (int nStart = 0;;)
            {
                // Each tab starts the next column. For "Smith\t1999" the first tab is at 5, giving
                // Mid(0, 5) = "Smith", and the search goes on from 6, where no tab is left and the
                // rest, "1999", ends the row. An empty line still gives one empty text, so a row
                // always has its column 0.
                const int nTab = strLine.Find('\t', nStart);
                row.vecTexts.push_back(nTab < 0 ? strLine.Mid(nStart) : strLine.Mid(nStart, nTab - nStart));
                if (nTab < 0)
                    break;
                nStart = nTab + 1;
            }
            row.nData = static_cast<DWORD_PTR>(pView->RecNo());
            m_vecRows.push_back(std::move(row));
        }
        if (nWas > 0)
            pView->GoTo(nWas);
    }
    SyncToWidget();
    return GetItemCount();
}

// ---- Selection ----------------------------------------------------------------------

bool CQorListCtrl::IsSelected(int nItem) const
{
    return nItem >= 0 && nItem < GetItemCount() && m_vecRows[nItem].bSelected;
}

// Changes this row only; other selected rows stay selected. The mark follows the row just
// selected, and when the marked row is deselected it passes to a row that is still selected, or to
// -1. The parent is told last, so its handler sees the new state.
void CQorListCtrl::SetSelected(int nItem, bool bSelected)
{
    if (nItem < 0 || nItem >= GetItemCount())
        return;
    const bool bWas = m_vecRows[nItem].bSelected;
    m_vecRows[nItem].bSelected = bSelected;
    if (bSelected)
        m_nSelectionMark = nItem;
    else if (m_nSelectionMark == nItem)
        m_nSelectionMark = GetNextSelected();
    SyncToWidget();
    NotifyItemChanged(nItem, bWas, bSelected);
}

int CQorListCtrl::GetSelectedCount() const
{
    return static_cast<int>(std::count_if(m_vecRows.begin(), m_vecRows.end(), [](const SRow& r) { return r.bSelected; }));
}

// Searches from the row after nAfter, so -1 starts at row 0 and passing each result back in walks
// all selected rows until -1 comes back.
int CQorListCtrl::GetNextSelected(int nAfter) const
{
    for (int i = std::max(0, nAfter + 1); i < GetItemCount(); ++i)
        if (m_vecRows[i].bSelected)
            return i;
    return -1;
}

// The stored mark counts only while its row is selected; otherwise a selected row found by search
// stands in, or -1 if there is none.
int CQorListCtrl::GetSelectionMark() const
{
    return IsSelected(m_nSelectionMark) ? m_nSelectionMark : GetNextSelected();
}

int CQorListCtrl::DeleteSelected()
{
    const int nBefore = GetItemCount();
    m_vecRows.erase(std::remove_if(m_vecRows.begin(), m_vecRows.end(), [](const SRow& r) { return r.bSelected; }),
                    m_vecRows.end());
    m_nSelectionMark = -1;
    SyncToWidget();
    return nBefore - GetItemCount();
}

void CQorListCtrl::SelectAll()
{
    ApplySelection(std::vector<bool>(m_vecRows.size(), true));
}

void CQorListCtrl::InvertSelection()
{
    std::vector<bool> vecSelected;
    for (const SRow& row : m_vecRows)
        vecSelected.push_back(!row.bSelected);
    ApplySelection(vecSelected);
    m_nSelectionMark = GetNextSelected();
}

// Sets many rows with a single rebuild of the widget, where calling SetSelected on each would
// rebuild it every time. The old states are kept so that NotifyItemChanged can pass over rows that
// did not change.
void CQorListCtrl::ApplySelection(const std::vector<bool>& vecSelected)
{
    std::vector<bool> vecWas;
    for (std::size_t i = 0; i < m_vecRows.size() && i < vecSelected.size(); ++i)
    {
        vecWas.push_back(m_vecRows[i].bSelected);
        m_vecRows[i].bSelected = vecSelected[i];
    }
    SyncToWidget();
    // Told after the rows are consistent: a handler may read the whole list.
    for (std::size_t i = 0; i < vecWas.size() && i < m_vecRows.size(); ++i)
        NotifyItemChanged(static_cast<int>(i), vecWas[i], m_vecRows[i].bSelected);
}

// Sends LVN_ITEMCHANGED only for a real change, and only when the control has both a parent and a
// window. The structure lives on this stack frame, so the parent must copy whatever it wants to
// keep after the call.
void CQorListCtrl::NotifyItemChanged(int nItem, bool bWasSelected, bool bSelected)
{
    CWnd* pParent = GetParent();
    if (bWasSelected == bSelected || !pParent || !GetSafeHwnd() || nItem < 0 || nItem >= GetItemCount())
        return;
    NMLISTVIEW nm;
    nm.hdr.hwndFrom = GetSafeHwnd();
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = LVN_ITEMCHANGED;
    nm.iItem = nItem;
    nm.uOldState = bWasSelected ? LVIS_SELECTED : 0;
    nm.uNewState = bSelected ? LVIS_SELECTED : 0;
    nm.uChanged = LVIF_STATE;
    nm.lParam = static_cast<LPARAM>(m_vecRows[nItem].nData);
    pParent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Only reports the click to the parent as LVN_COLUMNCLICK. The order of the rows does not change
// here; a handler that wants them sorted calls SortItems.
void CQorListCtrl::ClickColumn(int nCol)
{
    CWnd* pParent = GetParent();
    if (!pParent || !GetSafeHwnd() || nCol < 0 || nCol >= GetColumnCount())
        return;
    NMLISTVIEW nm;
    nm.hdr.hwndFrom = GetSafeHwnd();
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iSubItem = nCol;
    pParent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// ---- Sorting --------------------------------------------------------------------------

BOOL CQorListCtrl::SortItems(PFNLVCOMPARE pfn, LPARAM lParamSort)
{
    if (!pfn)
        return FALSE;
    // The comparison gets only the rows' data values and may look up their texts through
    // RowOfData, so the control's rows must hold still while it runs. The sort therefore orders a
    // list of indexes against this copy. Texts "b", "a", "c" give the order 1, 0, 2, and row 0 is
    // then written from copy 1. Being stable, it leaves rows that compare equal in their former
    // order.
    const std::vector<SRow> vecBefore = m_vecRows;
    m_pSortRows = &vecBefore;
    std::vector<int> vecOrder(vecBefore.size());
    std::iota(vecOrder.begin(), vecOrder.end(), 0);
    std::stable_sort(vecOrder.begin(), vecOrder.end(), [&](int a, int b) {
        return pfn(static_cast<LPARAM>(vecBefore[a].nData), static_cast<LPARAM>(vecBefore[b].nData), lParamSort) < 0;
    });
    // The copy dies with this call, so the pointer is dropped as soon as the sort is over and
    // RowOfData reads the live rows again.
    m_pSortRows = nullptr;
    // The mark is an index, which will belong to another row once the rows are rewritten. Its data
    // value is taken first and looked up again afterwards.
    const DWORD_PTR nMarkData = IsSelected(m_nSelectionMark) ? vecBefore[m_nSelectionMark].nData : 0;
    const bool bHadMark = IsSelected(m_nSelectionMark);
    for (std::size_t i = 0; i < vecOrder.size(); ++i)
        m_vecRows[i] = vecBefore[vecOrder[i]];
    m_nSelectionMark = bHadMark ? FindItemByData(nMarkData) : -1;
    SyncToWidget();
    return TRUE;
}

// Turns the data value a comparison function receives back into a row index; the first match wins,
// and -1 means none. During SortItems it searches the copy, whose indexes still agree with the
// control's rows.
int CQorListCtrl::RowOfData(LPARAM nData) const
{
    const std::vector<SRow>& vecRows = m_pSortRows ? *m_pSortRows : m_vecRows;
    for (std::size_t i = 0; i < vecRows.size(); ++i)
        if (vecRows[i].nData == static_cast<DWORD_PTR>(nData))
            return static_cast<int>(i);
    return -1;
}

// ---- The widget -------------------------------------------------------------------------

// ---- Redrawing ---------------------------------------------------------------------------

void CQorListCtrl::SetRedraw(BOOL bRedraw)
{
    // Calls nest: after two with FALSE it takes two with TRUE before the widget is redrawn.
    // Changes made meanwhile go into the rows and only mark a rebuild as pending, so a long fill
    // costs one rebuild. A TRUE without a matching FALSE does nothing.
    if (!bRedraw)
    {
        ++m_nNoRedraw;
        return;
    }
    if (m_nNoRedraw > 0 && --m_nNoRedraw == 0 && m_bSyncPending)
        SyncToWidget();
}

// ---- In-place editing ----------------------------------------------------------------------

CListLabelEdit* CQorListCtrl::EditLabel(int nItem)
{
    // An edit still open is ended first and its text kept if the parent accepts it. That can run
    // parent code that changes the rows, so nItem is tested only afterwards.
    if (m_nEditItem >= 0)
        EndLabelEdit(false);
    if (nItem < 0 || nItem >= GetItemCount())
        return nullptr;
    m_nEditItem = nItem;
    // The text goes into the edit box before the parent is asked, and ShowEditor reads it from
    // there, so a handler of LVN_BEGINLABELEDIT may still change what the user will see. The
    // cleared modify flag lets EndLabelEdit tell an untouched text from an edited one.
    m_edit.SetWindowText(GetItemText(nItem, 0).c_str());
    m_edit.SetModify(FALSE);
    if (CWnd* pParent = GetParent(); pParent && GetSafeHwnd())
    {
        NMLVDISPINFO nm;
        nm.hdr.hwndFrom = GetSafeHwnd();
        nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        nm.hdr.code = LVN_BEGINLABELEDIT;
        nm.item.iItem = nItem;
        const CText strText = GetItemText(nItem, 0);
        nm.item.pszText = strText.c_str();
        nm.item.lParam = static_cast<LPARAM>(m_vecRows[nItem].nData);
        // A nonzero answer refuses the edit.
        if (pParent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)) != 0)
        {
            m_nEditItem = -1;
            return nullptr;
        }
    }
    // The parent may have changed the rows (the row's own text) meanwhile.
    if (m_nEditItem < 0 || m_nEditItem >= GetItemCount())
    {
        m_nEditItem = -1;
        return nullptr;
    }
    ShowEditor();
    return &m_edit;
}

// Ends the edit and returns true only if the label changed. The parent hears LVN_ENDLABELEDIT even
// after a cancel or an untouched edit, with a null text in both cases; new text is stored only if
// it answers nonzero. Without a parent new text is accepted as it is.
bool CQorListCtrl::EndLabelEdit(bool bCancel)
{
    const int nItem = m_nEditItem;
    if (nItem < 0)
        return false;
    // Cleared before anything else, because the parent's handler or the editor losing focus when
    // hidden can lead back here. The second call then finds no edit and returns.
    m_nEditItem = -1;
    if (nItem >= GetItemCount())
    {
        SyncToWidget();
        return false;
    }
    const bool bNewText = !bCancel && m_edit.GetModify();
    const CText strText = m_edit.GetWindowTextString();
    LRESULT nAccept = bNewText ? 1 : 0;
    if (CWnd* pParent = GetParent(); pParent && GetSafeHwnd())
    {
        NMLVDISPINFO nm;
        nm.hdr.hwndFrom = GetSafeHwnd();
        nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        nm.hdr.code = LVN_ENDLABELEDIT;
        nm.item.iItem = nItem;
        nm.item.pszText = bNewText ? strText.c_str() : nullptr;
        nm.item.lParam = static_cast<LPARAM>(m_vecRows[nItem].nData);
        nAccept = pParent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    }
    // The row is tested again, since the parent may have deleted rows while handling the notice.
    const bool bChanged = bNewText && nAccept != 0 && nItem < GetItemCount();
    if (bChanged)
        m_vecRows[nItem].vecTexts[0] = strText;
    // The editor may be the sender of the signal that ended the edit: it
    // goes once control is back in the event loop.
    if (QTreeWidget* pTree = TreeOf(GetNative()))
        if (auto* pEditor = pTree->findChild<QLineEdit*>(kEditorName))
        {
            // The editor lives on until the event loop deletes it. Without its name, a later
            // EndLabelEdit cannot find it in place of a newer editor.
            pEditor->setObjectName(QString());
            pEditor->hide();
            pEditor->deleteLater();
        }
    // The editor goes: the rows as they stand now.
    SyncToWidget();
    return bChanged;
}

void CQorListCtrl::ShowEditor()
{
    QTreeWidget* pTree = TreeOf(GetNative());
    // While redrawing is held back, the tree may have fewer items than the control has rows; then
    // no editor is shown.
    if (!pTree || m_nEditItem < 0 || m_nEditItem >= pTree->topLevelItemCount())
        return;
    auto* pEditor = new QLineEdit(QString::fromUtf8(m_edit.GetWindowTextString().c_str()), pTree);
    pEditor->setObjectName(kEditorName);
    // What the user types is the edit box's text, and marks it modified.
    QObject::connect(pEditor, &QLineEdit::textEdited, pEditor, [this](const QString& str) {
        m_edit.SetWindowText(str.toUtf8().constData());
        m_edit.SetModify(TRUE);
    });
    // Enter keeps the text, as does moving the focus elsewhere; Escape drops it.
    QObject::connect(pEditor, &QLineEdit::returnPressed, pEditor, [this]() { EndLabelEdit(false); });
    struct CEscFilter : QObject
    {
        CQorListCtrl* pList;
        explicit CEscFilter(CQorListCtrl* p, QObject* pParent) : QObject(pParent), pList(p) {}
        bool eventFilter(QObject*, QEvent* pEvent) override
        {
            if (pEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape)
            {
                pList->EndLabelEdit(true);
                // Escape is consumed here, so that it ends the edit and does not go on to the line
                // edit or the dialog.
                return true;
            }
            // The test of the edit item stops the focus loss caused by hiding the editor from
            // ending the edit twice.
            if (pEvent->type() == QEvent::FocusOut && pList->GetEditItem() >= 0)
                pList->EndLabelEdit(false);
            return false;
        }
    };
    // The editor owns the filter, so both go together.
    pEditor->installEventFilter(new CEscFilter(this, pEditor));
    pTree->setItemWidget(pTree->topLevelItem(m_nEditItem), 0, pEditor);
    pEditor->selectAll();
    pEditor->setFocus();
}

// Rows, columns and selection set before the widget existed reach it here. The window style can
// switch label editing on, but its absence does not switch it off.
void CQorListCtrl::OnAttached()
{
    SyncToWidget();
    if (GetNative() && (GetNative()->dwStyle & LVS_EDITLABELS))
        m_bEditLabels = true;
    // Once per widget: the header tells whichever control is bound to it.
    CNativeCtrl* pNative = GetNative();
    QTreeWidget* pTree = TreeOf(pNative);
    // The property stays on the widget, so a second control bound to it later does not connect the
    // signals again, which would report each click twice. The handlers look up pOwner at the
    // moment of the click and so reach the control bound then; an owner of another class is
    // ignored.
    if (pTree && !pTree->property("kelColumnClick").toBool())
    {
        pTree->setProperty("kelColumnClick", true);
        pTree->setItemDelegate(new CAccentRowDelegate(pTree));
        pTree->header()->setSectionsClickable(true);
        QObject::connect(pTree->header(), &QHeaderView::sectionClicked, pTree, [pNative](int nCol) {
            if (auto* pList = dynamic_cast<CQorListCtrl*>(pNative->pOwner))
                pList->ClickColumn(nCol);
        });
        // A double click on a row begins an in-place edit of its label.
        pTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        QObject::connect(pTree, &QTreeWidget::itemDoubleClicked, pTree, [pNative, pTree](QTreeWidgetItem* pItem, int) {
            auto* pList = dynamic_cast<CQorListCtrl*>(pNative->pOwner);
            if (pList && pList->GetEditLabels() && pItem)
                pList->EditLabel(pTree->indexOfTopLevelItem(pItem));
        });
    }
}

// Rebuilds the whole widget from the control's rows, which are the master copy. Nearly every
// change to them ends here, so code that makes many changes should put them between
// SetRedraw(FALSE) and SetRedraw(TRUE).
void CQorListCtrl::SyncToWidget()
{
    QTreeWidget* pTree = TreeOf(GetNative());
    if (!pTree)
        return;
    if (m_nNoRedraw > 0)
    {
        m_bSyncPending = true;
        return;
    }
    m_bSyncPending = false;
    // Clearing the tree and selecting items raises selection events. While this flag is set
    // OnNativeEvent drops them; otherwise the half-built tree's selection would be copied back
    // over the rows.
    m_bSyncing = true;
    // A list without headings still gets one column, so that its labels show, and its header is
    // hidden.
    const int nColumns = std::max(1, GetColumnCount());
    pTree->setColumnCount(nColumns);
    QStringList headings;
    for (const CText& strHeading : m_vecHeadings)
        headings << QString::fromUtf8(strHeading.c_str());
    pTree->setHeaderLabels(headings);
    pTree->setHeaderHidden(m_vecHeadings.empty());
    if (m_pImages)
        pTree->setIconSize(QSize(m_pImages->GetWidth(), m_pImages->GetHeight()));
    // A width of 0 or less leaves the column as the widget sized it.
    for (int c = 0; c < static_cast<int>(m_vecWidths.size()); ++c)
        if (m_vecWidths[c] > 0)
            pTree->setColumnWidth(c, m_vecWidths[c]);
    pTree->clear();
    for (const SRow& row : m_vecRows)
    {
        auto* pItem = new QTreeWidgetItem(pTree);
        // Texts beyond the last column stay in the row but are not drawn: with two columns, a row
        // of four texts shows the first two.
        for (int c = 0; c < static_cast<int>(row.vecTexts.size()) && c < nColumns; ++c)
            pItem->setText(c, QString::fromUtf8(row.vecTexts[c].c_str()));
        if (HICON hIcon = m_pImages ? m_pImages->GetIcon(row.nImage) : nullptr)
            pItem->setIcon(0, qordlg::IconOf(hIcon));
        // The item must already be in the tree for this to take effect; constructing it with pTree
        // put it there.
        pItem->setSelected(row.bSelected);
    }
    m_bSyncing = false;
}

// Carries the user's selection from the widget into the rows, the reverse of SyncToWidget. All
// rows are updated before the first notice, so a handler sees a complete selection. If several
// rows become selected at once, the mark ends on the last of them.
void CQorListCtrl::SyncSelectionFromWidget()
{
    QTreeWidget* pTree = TreeOf(GetNative());
    // Items and rows are matched by position. When their numbers differ, as they can while
    // redrawing is held back, nothing is copied.
    if (!pTree || pTree->topLevelItemCount() != GetItemCount())
        return;
    std::vector<bool> vecWas;
    for (int i = 0; i < GetItemCount(); ++i)
    {
        const bool bSelected = pTree->topLevelItem(i)->isSelected();
        vecWas.push_back(m_vecRows[i].bSelected);
        if (bSelected && !m_vecRows[i].bSelected)
            m_nSelectionMark = i;
        m_vecRows[i].bSelected = bSelected;
    }
    for (int i = 0; i < static_cast<int>(vecWas.size()) && i < GetItemCount(); ++i)
        NotifyItemChanged(i, vecWas[i], m_vecRows[i].bSelected);
}

void CQorListCtrl::OnNativeEvent(int nEvent)
{
    if (m_bSyncing)
        return;
    // The rows take over the selection before the base class handles the event, so whatever it
    // sets off already reads the new state.
    if (nEvent == NE_SELCHANGE)
        SyncSelectionFromWidget();
    CCtrlWnd::OnNativeEvent(nEvent);
}

// ---- Comparison functions ----------------------------------------------------------------

namespace
{

// How a column's text is read for comparing: as it stands without regard to case, as a number, or
// as a date.
enum class EKind
{
    Text,
    Number,
    Date
};

// Compares two rows for SortItems. The first two values are the rows' data, and lParamSort must be
// the address of the list being sorted; null makes all rows equal. A value that belongs to no row
// gives row -1, whose text reads as empty.
int CompareColumn(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort, int nColumn, EKind kind, bool bDescending)
{
    const auto* pList = reinterpret_cast<const CQorListCtrl*>(lParamSort);
    if (!pList)
        return 0;
    const int nRow1 = pList->RowOfData(lParam1);
    const int nRow2 = pList->RowOfData(lParam2);
    // During a sort RowOfData reads the rows as they were; the texts too.
    const CText str1 = pList->GetItemText(nRow1, nColumn);
    const CText str2 = pList->GetItemText(nRow2, nColumn);
    int nResult = 0;
    switch (kind)
    {
    case EKind::Text:
        nResult = strcasecmp(str1.AllTrim().c_str(), str2.AllTrim().c_str());
        break;
    case EKind::Number:
    {
        // Read as numbers, 9 comes before 10; as text "10" would come first.
        const double d1 = str1.AsDouble();
        const double d2 = str2.AsDouble();
        nResult = d1 < d2 ? -1 : d1 > d2 ? 1 : 0;
        break;
    }
    case EKind::Date:
    {
        CDate date1, date2;
        (void)date1.Import(str1.AllTrim(), -2);
        (void)date2.Import(str2.AllTrim(), -2);
        nResult = date1.Compare(date2);
        break;
    }
    }
    // Brought down to -1, 0 or 1, so that negating it for a descending sort cannot overflow. Equal
    // rows give 0 in both directions and so keep their former order either way.
    nResult = nResult < 0 ? -1 : nResult > 0 ? 1 : 0;
    return bDescending ? -nResult : nResult;
}

} // namespace

// During SortItems the rows are read from the snapshot taken when the sort
// began, because the control's rows are only rewritten once it ends.
#define KEL_LIST_COMPARE(name, column, kind, desc)                                  \
    int name(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)                     \
    {                                                                               \
        return CompareColumn(lParam1, lParam2, lParamSort, column, kind, desc);     \
    }

// A comparison function has no parameter for column, kind or direction, so each combination gets a
// function of its own to pass to SortItems along with the list's address. Columns count from 0:
// ListCtrlColumn1NumDesc sorts the second column by number, largest first.
KEL_LIST_COMPARE(ListCtrlColumn0Asc, 0, EKind::Text, false)
KEL_LIST_COMPARE(ListCtrlColumn0Desc, 0, EKind::Text, true)
KEL_LIST_COMPARE(ListCtrlColumn1Asc, 1, EKind::Text, false)
KEL_LIST_COMPARE(ListCtrlColumn1Desc, 1, EKind::Text, true)
KEL_LIST_COMPARE(ListCtrlColumn2Asc, 2, EKind::Text, false)
KEL_LIST_COMPARE(ListCtrlColumn2Desc, 2, EKind::Text, true)
KEL_LIST_COMPARE(ListCtrlColumn3Asc, 3, EKind::Text, false)
KEL_LIST_COMPARE(ListCtrlColumn3Desc, 3, EKind::Text, true)
KEL_LIST_COMPARE(ListCtrlColumn4Asc, 4, EKind::Text, false)
KEL_LIST_COMPARE(ListCtrlColumn4Desc, 4, EKind::Text, true)
KEL_LIST_COMPARE(ListCtrlColumn5Asc, 5, EKind::Text, false)
KEL_LIST_COMPARE(ListCtrlColumn5Desc, 5, EKind::Text, true)
KEL_LIST_COMPARE(ListCtrlColumn1NumAsc, 1, EKind::Number, false)
KEL_LIST_COMPARE(ListCtrlColumn1NumDesc, 1, EKind::Number, true)
KEL_LIST_COMPARE(ListCtrlColumn2DateAsc, 2, EKind::Date, false)
KEL_LIST_COMPARE(ListCtrlColumn2DateDesc, 2, EKind::Date, true)
KEL_LIST_COMPARE(ListCtrlColumn3DateAsc, 3, EKind::Date, false)
KEL_LIST_COMPARE(ListCtrlColumn3DateDesc, 3, EKind::Date, true)
KEL_LIST_COMPARE(ListCtrlColumn4DateAsc, 4, EKind::Date, false)
KEL_LIST_COMPARE(ListCtrlColumn4DateDesc, 4, EKind::Date, true)
KEL_LIST_COMPARE(ListCtrlColumn5DateAsc, 5, EKind::Date, false)
KEL_LIST_COMPARE(ListCtrlColumn5DateDesc, 5, EKind::Date, true)

#undef KEL_LIST_COMPARE
