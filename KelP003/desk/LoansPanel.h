// CLoansPanel: the loan mode's page of the circulation desk: the loans made
// to the borrower at this visit (one TAB-separated line each, the item
// barcode first) and how many more loans the borrower may take in each of
// the five limit categories. A passive child of CCirculateDlg, which fills
// the list and the counts and enables the Date due button. UI thread only.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorDlg.h"

class CPermission;
class CThumbButton;

class CLoansPanel : public CQorDlg
{
public:
    static constexpr int kCategories = 5;
    // "Date due": its command goes on to the desk, which handles it.
    static constexpr int IDC_DATE_DUE = 1060;

    CLoansPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission);
    ~CLoansPanel() override;

    static UINT TemplateId();

    // Names the remaining box of limit category nIndex (0 to 4) from the
    // library's special term; a category without a name hides its box.
    virtual void SetCategory(CEdit* pBox, CStatic* pLabel, int* pUsed, int nIndex);

    // Remaining loans of category nIndex (0 to 4), shown as a whole number.
    void SetRemaining(int nIndex, int nCount);
    int GetRemaining(int nIndex) const;

    CListBox m_lbLoans;
    CQorButton m_btnDueDate;
    CEdit m_editRemaining[kCategories];   // categories 0 to 4
    CStatic m_stCategory[kCategories];    // categories 0 to 4
    int m_bCategoryUsed[kCategories] = {};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    void OnDateDue();

    int m_nRemaining[kCategories] = {};   // categories 0 to 4
};
