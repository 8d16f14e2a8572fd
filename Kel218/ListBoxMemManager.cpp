/*
 * Keeps a text for each list item in a map, with the item data as the key. Setting, deleting and
 * clearing change list and map together, so callers should use these methods and not the plain
 * list box calls.
 */
#include "ListBoxMemManager.h"

bool CListBoxMemManager::SetItemString(int nIndex, const CText& strText)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return false;
    m_mapTexts.erase(GetItemData(nIndex));
    // Keys are never reused and start at 1, so an item whose data is 0 finds no text.
    const DWORD_PTR nKey = m_nNextKey++;
    m_mapTexts[nKey] = strText;
    SetItemData(nIndex, nKey);
    return true;
}

const CText* CListBoxMemManager::GetItemString(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    const auto it = m_mapTexts.find(GetItemData(nIndex));
    return it == m_mapTexts.end() ? nullptr : &it->second;
}

void CListBoxMemManager::ClearAll()
{
    ResetContent();
    m_mapTexts.clear();
}

int CListBoxMemManager::DeleteItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return LB_ERR;
    m_mapTexts.erase(GetItemData(nIndex));
    return DeleteString(nIndex);
}

LRESULT CListBoxMemManager::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        m_mapTexts.clear();
    return CListBox::WindowProc(message, wParam, lParam);
}
