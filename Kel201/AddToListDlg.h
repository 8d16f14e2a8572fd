// CAddToListDlg: asks the Circulation tab which borrower to add to which
// circulation list, and where in it: before or after the borrower selected
// on the tab, at the end or at the start. The borrower is found by name
// (a lookup with a finder) or typed by barcode. Modal; UI thread.
#pragma once

#include "KelDlg/LookUpEdit.h"
#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"
#include "VUMAX32/LBorrow.h"

class CAddToListDlg : public CQorDlg
{
public:
    // Where the borrower goes in the list.
    enum EInsert
    {
        InsertBefore = 0,
        InsertAfter = 1,
        InsertAtEnd = 2,
        InsertAtStart = 3,
    };

    explicit CAddToListDlg(CWnd* pParent);

    // Before DoModal: the number of lists and the list offered first (0-based).
    void SetLists(long nLists, long nFirst) { m_nLists = nLists; m_nList = nFirst; }
    // After OK.
    long GetList() const { return m_nList; }
    int GetInsert() const { return m_nInsert; }
    const CText& GetBarcode() const { return m_sBarcode; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;

private:
    void OnByName();
    void OnByBarcode();
    void OnListChosen();
    void Refuse(UINT nText, int nFocus);

    CComboBox m_cbList;
    CLookUpEdit m_edName;
    CEdit m_edBarcode;
    CBorrBarcode m_byBarcode;
    CBorrBarcode m_check;
    CBorrName m_byName;

    long m_nLists = 0;
    long m_nList = 0;
    int m_nInsert = InsertAtEnd;
    CText m_sBarcode;
};
