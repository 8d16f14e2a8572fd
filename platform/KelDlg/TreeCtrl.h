// CTreeCtrl: the tree view of the dialogs (template kind DLG_TREEVIEW).
// Items are named by HTREEITEM handles that stay valid until the item is
// deleted; each has a text, an image and a selected image (numbers in the
// control's image list, -1 none) and an item data word. One item at a time
// is selected; a change of the selection, by the user or by SelectItem, is
// sent to the parent as WM_NOTIFY TVN_SELCHANGED (SendMessage, so the
// record lives only during the call).
//
// The items are kept here and mirrored into the dialog's tree widget when
// the control is bound to a dialog (DDX_Control), so the tree answers the
// same headless. UI thread.
#pragma once

#include "KelDlg/QorListCtrl.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Text.h"

#include <map>
#include <memory>
#include <vector>

class CImageList;
class QTreeWidgetItem;

struct _TREEITEM;
using HTREEITEM = _TREEITEM*;

// Insert positions and the root, as handles.
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE));

constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402);
constexpr int TVSIL_NORMAL = 0;

struct NMTREEVIEW
{
    NMHDR hdr;
    HTREEITEM hOld = nullptr;
    HTREEITEM hNew = nullptr;
};

class CTreeCtrl : public CCtrlWnd
{
public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    // The images the items' numbers refer to (not owned).
    void SetImageList(CImageList* pImages, int nKind = TVSIL_NORMAL);
    CImageList* GetImageList() const { return m_pImages; }
    // Indentation of a level, in pixels.
    void SetIndent(int nIndent);
    int GetIndent() const { return m_nIndent; }

    // Inserts an item under hParent (TVI_ROOT: a root) after hAfter
    // (TVI_LAST, TVI_FIRST or a sibling). Null when hParent is unknown.
    HTREEITEM InsertItem(const char* pszText, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hAfter = TVI_LAST);
    // Deletes the item and everything below it.
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();

    CText GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, const char* pszText);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR nData);

    // ---- Walking ------------------------------------------------------------
    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    int GetCount() const { return static_cast<int>(m_mapItems.size()); }
    // Every item, depth first in tree order.
    std::vector<HTREEITEM> GetAllItems() const;
    // The first item with this text under hParent (TVI_ROOT: among the roots).
    HTREEITEM FindChild(HTREEITEM hParent, const char* pszText) const;

    // ---- Selection ------------------------------------------------------------
    HTREEITEM GetSelectedItem() const { return m_hSelected; }
    // Selects hItem (null: none), opening its parents, and tells the parent
    // window when the selection changed.
    BOOL SelectItem(HTREEITEM hItem);
    BOOL Expand(HTREEITEM hItem, bool bExpand = true);

    void OnNativeEvent(int nEvent) override;

protected:
    void OnAttached() override;

private:
    struct SItem
    {
        CText strText;
        int nImage = -1;
        int nSelectedImage = -1;
        DWORD_PTR nData = 0;
        HTREEITEM hParent = nullptr; // null for a root
        std::vector<HTREEITEM> vecChildren;
        bool bExpanded = false;
        QTreeWidgetItem* pWidgetItem = nullptr; // while bound
    };

    SItem* Find(HTREEITEM hItem);
    const SItem* Find(HTREEITEM hItem) const;
    std::vector<HTREEITEM>& SiblingsOf(HTREEITEM hParent);
    const std::vector<HTREEITEM>& SiblingsOf(HTREEITEM hParent) const;
    void CollectAll(const std::vector<HTREEITEM>& vecFrom, std::vector<HTREEITEM>& vecOut) const;
    void Remove(HTREEITEM hItem);
    // Widget mirroring.
    void SyncToWidget();
    void SyncItem(HTREEITEM hItem);
    void MakeWidgetItem(HTREEITEM hItem);
    void SyncSelectionFromWidget();
    void Notify(HTREEITEM hOld, HTREEITEM hNew);

    std::map<HTREEITEM, std::unique_ptr<SItem>> m_mapItems;
    std::vector<HTREEITEM> m_vecRoots;
    HTREEITEM m_hSelected = nullptr;
    CImageList* m_pImages = nullptr;
    int m_nIndent = 19;
    intptr_t m_nNextHandle = 1;
    bool m_bSyncing = false;
};
