// The tree view control; see TreeCtrl.h. The widget behind a bound control
// is the dialog layer's QTreeWidget for DLG_TREEVIEW items, reached through
// its private header.
#include "KelDlg/TreeCtrl.h"

#include "KelDlg/ImageList.h"
#include "QORDB32/internal/dlg/DlgNative_p.h"

#include <QTreeWidget>

#include <algorithm>

namespace
{

// Null when the control is unbound or its widget is not a tree. Callers take null as "no widget"
// and work on the stored items alone.
QTreeWidget* TreeOf(CNativeCtrl* pNative)
{
    return pNative ? qobject_cast<QTreeWidget*>(pNative->pWidget.data()) : nullptr;
}

// Data role under which each widget item carries its HTREEITEM, so that a widget selection can be
// traced back to a stored item.
constexpr int kHandleRole = Qt::UserRole + 1;

} // namespace

CTreeCtrl::CTreeCtrl() = default;

CTreeCtrl::~CTreeCtrl() = default;

CTreeCtrl::SItem* CTreeCtrl::Find(HTREEITEM hItem)
{
    auto it = m_mapItems.find(hItem);
    return it == m_mapItems.end() ? nullptr : it->second.get();
}

const CTreeCtrl::SItem* CTreeCtrl::Find(HTREEITEM hItem) const
{
    auto it = m_mapItems.find(hItem);
    return it == m_mapItems.end() ? nullptr : it->second.get();
}

// The list that holds the children of hParent, or the roots for null. An unknown handle also
// yields the roots, so InsertItem and GetChildItem check the handle themselves.
std::vector<HTREEITEM>& CTreeCtrl::SiblingsOf(HTREEITEM hParent)
{
    SItem* pParent = hParent ? Find(hParent) : nullptr;
    return pParent ? pParent->vecChildren : m_vecRoots;
}

const std::vector<HTREEITEM>& CTreeCtrl::SiblingsOf(HTREEITEM hParent) const
{
    const SItem* pParent = hParent ? Find(hParent) : nullptr;
    return pParent ? pParent->vecChildren : m_vecRoots;
}

void CTreeCtrl::SetImageList(CImageList* pImages, int)
{
    // The icon size and every item's icon depend on the list, so the whole widget is rebuilt. The
    // pointer is read again at each SyncItem and must stay valid while it is set.
    m_pImages = pImages;
    SyncToWidget();
}

void CTreeCtrl::SetIndent(int nIndent)
{
    // Negative values become 0. The value is kept even without a widget, and SyncToWidget applies
    // it on binding.
    m_nIndent = std::max(0, nIndent);
    if (QTreeWidget* pTree = TreeOf(GetNative()))
        pTree->setIndentation(m_nIndent);
}

HTREEITEM CTreeCtrl::InsertItem(const char* pszText, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hAfter)
{
    // Roots are stored with a null parent, and TVI_ROOT has no entry in the map, so it must be
    // translated before the check below.
    if (hParent == TVI_ROOT)
        hParent = nullptr;
    if (hParent && !Find(hParent))
        return nullptr;
    auto pItem = std::make_unique<SItem>();
    pItem->strText = pszText ? pszText : "";
    pItem->nImage = nImage;
    pItem->nSelectedImage = nSelectedImage;
    pItem->hParent = hParent;
    // Handles are counted up from 1, not addresses: null is never one, and the handle of a deleted
    // item is not given out again.
    auto hItem = reinterpret_cast<HTREEITEM>(m_nNextHandle++);
    std::vector<HTREEITEM>& vecSiblings = SiblingsOf(hParent);
    auto itAt = vecSiblings.end();
    if (hAfter == TVI_FIRST)
        itAt = vecSiblings.begin();
    else if (hAfter != TVI_LAST)
    {
        // An hAfter that is not a child of hParent leaves itAt at the end, so the item is
        // appended.
        auto itAfter = std::find(vecSiblings.begin(), vecSiblings.end(), hAfter);
        if (itAfter != vecSiblings.end())
            itAt = itAfter + 1;
    }
    // Taken before the insert, which invalidates itAt. With siblings A, B, C and hAfter A, itAt
    // points at B and nIndex is 1, so the list and the widget both place the item between A and B.
    const auto nIndex = itAt - vecSiblings.begin();
    vecSiblings.insert(itAt, hItem);
    // The item must be in the map before MakeWidgetItem, which looks it up by handle without a
    // null check.
    m_mapItems.emplace(hItem, std::move(pItem));
    if (QTreeWidget* pTree = TreeOf(GetNative()))
    {
        m_bSyncing = true;
        MakeWidgetItem(hItem);
        QTreeWidgetItem* pWidgetItem = Find(hItem)->pWidgetItem;
        if (hParent)
            Find(hParent)->pWidgetItem->insertChild(static_cast<int>(nIndex), pWidgetItem);
        else
            pTree->insertTopLevelItem(static_cast<int>(nIndex), pWidgetItem);
        m_bSyncing = false;
    }
    return hItem;
}

// Drops the item and its descendants from the map, and the selection if it was among them. It
// touches neither the sibling list nor the widget; DeleteItem does both first.
void CTreeCtrl::Remove(HTREEITEM hItem)
{
    SItem* pItem = Find(hItem);
    if (!pItem)
        return;
    // Children go first, because erasing the item destroys the list that names them.
    for (HTREEITEM hChild : std::vector<HTREEITEM>(pItem->vecChildren))
        Remove(hChild);
    if (m_hSelected == hItem)
        m_hSelected = nullptr;
    m_mapItems.erase(hItem);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    SItem* pItem = Find(hItem);
    if (!pItem)
        return FALSE;
    // Remove may clear m_hSelected, so the old value is kept to tell afterwards whether the
    // selection was lost, be it this item or one below it.
    const HTREEITEM hOld = m_hSelected;
    std::vector<HTREEITEM>& vecSiblings = SiblingsOf(pItem->hParent);
    vecSiblings.erase(std::remove(vecSiblings.begin(), vecSiblings.end(), hItem), vecSiblings.end());
    if (TreeOf(GetNative()))
    {
        m_bSyncing = true;
        // Must precede Remove, which frees the SItem holding this pointer.
        delete pItem->pWidgetItem; // and its children's widget items
        m_bSyncing = false;
    }
    Remove(hItem);
    // Sent last, when the items are consistent again, since the parent may call back into the
    // tree. hOld no longer names an item by then.
    if (hOld != m_hSelected)
        Notify(hOld, m_hSelected);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    const HTREEITEM hOld = m_hSelected;
    m_mapItems.clear();
    m_vecRoots.clear();
    m_hSelected = nullptr;
    if (QTreeWidget* pTree = TreeOf(GetNative()))
    {
        m_bSyncing = true;
        pTree->clear();
        m_bSyncing = false;
    }
    // The parent hears of this only if something was selected.
    if (hOld)
        Notify(hOld, nullptr);
    return TRUE;
}

CText CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    const SItem* pItem = Find(hItem);
    return pItem ? pItem->strText : CText();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, const char* pszText)
{
    SItem* pItem = Find(hItem);
    if (!pItem)
        return FALSE;
    pItem->strText = pszText ? pszText : "";
    SyncItem(hItem);
    return TRUE;
}

// On an unknown handle it returns FALSE and leaves both outputs untouched.
BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    const SItem* pItem = Find(hItem);
    if (!pItem)
        return FALSE;
    nImage = pItem->nImage;
    nSelectedImage = pItem->nSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    SItem* pItem = Find(hItem);
    if (!pItem)
        return FALSE;
    pItem->nImage = nImage;
    pItem->nSelectedImage = nSelectedImage;
    SyncItem(hItem);
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    const SItem* pItem = Find(hItem);
    // 0 stands both for an unknown handle and for an item whose data is 0.
    return pItem ? pItem->nData : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR nData)
{
    SItem* pItem = Find(hItem);
    if (!pItem)
        return FALSE;
    pItem->nData = nData;
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    return m_vecRoots.empty() ? nullptr : m_vecRoots.front();
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    const std::vector<HTREEITEM>& vecChildren = SiblingsOf(hItem == TVI_ROOT ? nullptr : hItem);
    // Without this check an unknown handle would answer with the first root, since SiblingsOf
    // falls back to the roots.
    if (hItem && hItem != TVI_ROOT && !Find(hItem))
        return nullptr;
    return vecChildren.empty() ? nullptr : vecChildren.front();
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    const SItem* pItem = Find(hItem);
    if (!pItem)
        return nullptr;
    const std::vector<HTREEITEM>& vecSiblings = SiblingsOf(pItem->hParent);
    auto it = std::find(vecSiblings.begin(), vecSiblings.end(), hItem);
    return it == vecSiblings.end() || it + 1 == vecSiblings.end() ? nullptr : *(it + 1);
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    const SItem* pItem = Find(hItem);
    // Null for a root as well as for an unknown handle.
    return pItem ? pItem->hParent : nullptr;
}

// Appends each item, then its whole subtree: roots A and D, with B and C under A, give A, B, C, D.
// Each listed handle must be in the map, as Find is not checked here.
void CTreeCtrl::CollectAll(const std::vector<HTREEITEM>& vecFrom, std::vector<HTREEITEM>& vecOut) const
{
    for (HTREEITEM hItem : vecFrom)
    {
        vecOut.push_back(hItem);
        CollectAll(Find(hItem)->vecChildren, vecOut);
    }
}

std::vector<HTREEITEM> CTreeCtrl::GetAllItems() const
{
    std::vector<HTREEITEM> vec;
    CollectAll(m_vecRoots, vec);
    return vec;
}

HTREEITEM CTreeCtrl::FindChild(HTREEITEM hParent, const char* pszText) const
{
    for (HTREEITEM hItem : SiblingsOf(hParent == TVI_ROOT ? nullptr : hParent))
        if (Find(hItem)->strText == (pszText ? pszText : ""))
            return hItem;
    return nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    // Null passes and clears the selection; an unknown handle changes nothing.
    if (hItem && !Find(hItem))
        return FALSE;
    const HTREEITEM hOld = m_hSelected;
    m_hSelected = hItem;
    // Opens the ancestors from the nearest parent up to the root; the item itself is not expanded.
    for (HTREEITEM h = hItem ? Find(hItem)->hParent : nullptr; h; h = Find(h)->hParent)
        Expand(h, true);
    if (QTreeWidget* pTree = TreeOf(GetNative()))
    {
        m_bSyncing = true;
        QTreeWidgetItem* pWidgetItem = hItem ? Find(hItem)->pWidgetItem : nullptr;
        pTree->setCurrentItem(pWidgetItem);
        if (!pWidgetItem)
            pTree->clearSelection();
        m_bSyncing = false;
    }
    // Runs after m_hSelected has changed, because SyncItem picks the image by it: the old item
    // returns to its normal image and the new one gets its selected image. A null handle is
    // ignored.
    SyncItem(hOld);
    SyncItem(hItem);
    // Selecting the current item again succeeds without a notification.
    if (hOld != hItem)
        Notify(hOld, hItem);
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, bool bExpand)
{
    SItem* pItem = Find(hItem);
    if (!pItem)
        return FALSE;
    // Kept even without a widget, so SyncToWidget can open the item once one is bound.
    pItem->bExpanded = bExpand;
    if (pItem->pWidgetItem && TreeOf(GetNative()))
        pItem->pWidgetItem->setExpanded(bExpand);
    return TRUE;
}

void CTreeCtrl::Notify(HTREEITEM hOld, HTREEITEM hNew)
{
    CWnd* pParent = GetParent();
    // Without a parent or a window of its own the selection still changes, but nobody is told.
    if (!pParent || !GetSafeHwnd())
        return;
    NMTREEVIEW nm;
    nm.hdr.hwndFrom = GetSafeHwnd();
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = TVN_SELCHANGED;
    nm.hOld = hOld;
    nm.hNew = hNew;
    pParent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// ---- The widget -------------------------------------------------------------------------

void CTreeCtrl::OnAttached()
{
    SyncToWidget();
}

// Creates the widget item and fills it through SyncItem, but leaves it loose: InsertItem or
// SyncToWidget must hang it into the tree. hItem must be in the map.
void CTreeCtrl::MakeWidgetItem(HTREEITEM hItem)
{
    SItem* pItem = Find(hItem);
    pItem->pWidgetItem = new QTreeWidgetItem;
    pItem->pWidgetItem->setData(0, kHandleRole, QVariant::fromValue(reinterpret_cast<qintptr>(hItem)));
    SyncItem(hItem);
}

void CTreeCtrl::SyncItem(HTREEITEM hItem)
{
    SItem* pItem = Find(hItem);
    // Widget items die with the widget: only a live tree's are touched.
    if (!pItem || !pItem->pWidgetItem || !TreeOf(GetNative()))
        return;
    const bool bSelected = hItem == m_hSelected;
    const int nImage = bSelected ? pItem->nSelectedImage : pItem->nImage;
    pItem->pWidgetItem->setText(0, QString::fromUtf8(pItem->strText.c_str()));
    HICON hIcon = m_pImages ? m_pImages->GetIcon(nImage) : nullptr;
    pItem->pWidgetItem->setIcon(0, hIcon ? qordlg::IconOf(hIcon) : QIcon());
}

// Rebuilds the widget from the stored items, which are the master copy. Runs on binding and when
// the image list changes.
void CTreeCtrl::SyncToWidget()
{
    QTreeWidget* pTree = TreeOf(GetNative());
    if (!pTree)
    {
        // With no tree widget, old pointers may refer to destroyed widget items, so they are all
        // dropped.
        for (auto& [hItem, pItem] : m_mapItems)
            pItem->pWidgetItem = nullptr;
        return;
    }
    // Clearing the tree can change its current item. Were that event handled, it would overwrite
    // m_hSelected before it is restored below.
    m_bSyncing = true;
    pTree->clear();
    pTree->setIndentation(m_nIndent);
    if (m_pImages)
        pTree->setIconSize(QSize(m_pImages->GetWidth(), m_pImages->GetHeight()));
    // Parents before children: the depth-first order.
    for (HTREEITEM hItem : GetAllItems())
    {
        MakeWidgetItem(hItem);
        SItem* pItem = Find(hItem);
        if (pItem->hParent)
            Find(pItem->hParent)->pWidgetItem->addChild(pItem->pWidgetItem);
        else
            pTree->addTopLevelItem(pItem->pWidgetItem);
    }
    // A second pass, so that items are opened only once the whole tree hangs together.
    for (HTREEITEM hItem : GetAllItems())
        if (Find(hItem)->bExpanded)
            Find(hItem)->pWidgetItem->setExpanded(true);
    if (m_hSelected)
        pTree->setCurrentItem(Find(m_hSelected)->pWidgetItem);
    m_bSyncing = false;
}

void CTreeCtrl::SyncSelectionFromWidget()
{
    QTreeWidget* pTree = TreeOf(GetNative());
    if (!pTree)
        return;
    QTreeWidgetItem* pCurrent = pTree->currentItem();
    HTREEITEM hNew =
        pCurrent ? reinterpret_cast<HTREEITEM>(pCurrent->data(0, kHandleRole).value<qintptr>()) : nullptr;
    // A handle with no stored item counts as no selection.
    if (hNew && !Find(hNew))
        hNew = nullptr;
    const HTREEITEM hOld = m_hSelected;
    // The widget may report a selection that is already recorded; the parent is not told twice.
    if (hNew == hOld)
        return;
    m_hSelected = hNew;
    SyncItem(hOld);
    SyncItem(hNew);
    Notify(hOld, hNew);
}

void CTreeCtrl::OnNativeEvent(int nEvent)
{
    // While the code itself changes the widget, all native events are dropped, not only selection
    // changes; methods such as SelectItem and DeleteItem notify the parent themselves.
    if (m_bSyncing)
        return;
    if (nEvent == NE_SELCHANGE)
    {
        SyncSelectionFromWidget();
        return;
    }
    CCtrlWnd::OnNativeEvent(nEvent);
}
