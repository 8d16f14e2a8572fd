// CListBoxMemManager: a list box whose items each own a text (a location
// code) by value. The item data is a key into the list's own store, so a text
// leaves with its item whichever way the item goes, and none is ever freed
// twice. UI thread.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/Text.h"

#include <map>

class CListBoxMemManager : public CListBox
{
public:
    // Gives item nIndex a copy of strText; false for no such item.
    virtual bool SetItemString(int nIndex, const CText& strText);
    // The item's text; null when the item has none.
    virtual const CText* GetItemString(int nIndex) const;
    // Drops every item and its text.
    virtual void ClearAll();
    // Deletes item nIndex and its text; LB_ERR for no such item.
    virtual int DeleteItem(int nIndex);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::map<DWORD_PTR, CText> m_mapTexts;
    DWORD_PTR m_nNextKey = 1;
};
