// CFieldOrderDlg: the borrower field-order editor (template 30702). The
// order list holds the columns of a user-defined borrower file in file
// order (its entries may be dragged); the unavailable list the fields left
// out, sorted by name. Every entry shows the saver's name of a field and
// carries its code. Given line 1 and line 2 of the field-order file
// (FieldOrderFile.h), OK rebuilds both from the lists; Cancel changes
// nothing. Blank fields ("BLANK") may stand anywhere in the order and any
// number of times; removed, they are dropped. UI thread.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/DragListBox.h"
#include "QORDB32/QorDlg.h"
#include "outside/LiveBorrower.h"

#include <memory>
#include <vector>

class CFieldOrderDlg : public CQorDlg
{
public:
    CFieldOrderDlg(CWnd* pParent, CPermission* pPermission, const char* pszOrder, const char* pszUnavailable,
                   IBorrowerSaver* pSaver);
    ~CFieldOrderDlg() override;

    // The two lines; meaningful after OK.
    CText GetOrderText() const { return m_strOrder; }
    CText GetUnavailableText() const { return m_strUnavailable; }

    void AddField();
    void RemoveField();
    void RemoveAllFields();
    void MoveField(int nDirection);
    void AddBlankField();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;

private:
    void OnUp() { MoveField(-1); }
    void OnDown() { MoveField(+1); }
    // Codes off the front of strText into the list, until an empty one.
    void Fill(CText& strText, CListBox& list);
    // A code kept for an entry; the dialog owns it until it frees it.
    DWORD_PTR NewCode(const char* pszCode);
    void FreeCode(DWORD_PTR nData);
    static const CText& CodeOf(DWORD_PTR nData) { return *reinterpret_cast<const CText*>(nData); }
    // Moves entry nIndex of one list to the other at nTo (-1: its sorted
    // place or the end).
    static void MoveEntry(CListBox& from, int nIndex, CListBox& to, int nTo);

    CButton m_btnBlank;
    CButton m_btnAdd;
    CButton m_btnRemoveAll;
    CButton m_btnRemove;
    CButton m_btnDown;
    CButton m_btnUp;
    CDragListBox m_lstOrder;
    CListBox m_lstUnavailable;
    IBorrowerSaver* m_pSaver; // not owned
    CText m_strOrder;
    CText m_strUnavailable;
    std::vector<std::unique_ptr<CText>> m_vecCodes; // the entries' codes
};
