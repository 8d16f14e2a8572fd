// CReturnPanel: the return mode's page of the circulation desk. Shows the
// item being returned (copy, temporary item or folder), the borrower who had
// it, the loan's dates and, for an item of a resource box, the box and its
// borrower; holds the "Date returned" choice (Today, Yesterday, Other) whose
// date every return at this desk is recorded with.
//
// Created by the desk (CCirculateDlg) as its child; UI thread only. Filled
// through WM_CIRC_SHOW_RETURN, WM_CIRC_SHOW_RESOURCE_BOX and
// WM_CIRC_SHOW_CONTAINER_BORROWER, each carrying a CCirculationWait with the
// return detail: a return worker that posted it may wait on the record's
// event without a time-out, so every handler sets that event on every path.
// The head's clear and show requests come with the chain's next message and
// show what the head took (ReturnShown.h); any other request reads the
// detail only through its locked operations, and a show that was not taken
// writes three fields (the return date, the loan type, the book-hire flag).
// Changes no table.
//
// Kinds of WM_CIRC_SHOW_RETURN: 1 clear (worker), 2 show the item (worker),
// 3 a return started, 4 a return ended (the desk, sent).
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorDlg.h"

#include <memory>

class CALUCodes;
class CCirculationWait;
class CLBaritem;
class CLType;
class CPermission;
class CReturnDetail;
class CThumbButton;
struct SReturnShown;

class CReturnPanel : public CQorDlg
{
public:
    // Control ids the desk and the tests address.
    static constexpr int IDC_STATUS_BUTTON = 1090;
    static constexpr int IDC_RETURN_DATE = 1095;
    static constexpr int IDC_TODAY = 1092;
    static constexpr int IDC_YESTERDAY = 1093;
    static constexpr int IDC_OTHER = 1094;

    // The choices of m_nReturnDateChoice.
    static constexpr int CHOICE_TODAY = 0;
    static constexpr int CHOICE_YESTERDAY = 1;
    static constexpr int CHOICE_OTHER = 2;

    // Kinds of the records the desk sends with WM_CIRC_SHOW_RETURN (the
    // workers' kinds are CCirculationWait's).
    static constexpr int KIND_RETURN_STARTED = 3;
    static constexpr int KIND_RETURN_ENDED = 4;

    CReturnPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission);
    ~CReturnPanel() override;

    // The template of the desk's layout (the larger one with build bit 2).
    static UINT TemplateId();

    // Empties every box that shows a return and hides the resource box.
    virtual void Clear();
    // Nonzero: the return date cannot be changed (a return is running).
    // Zero: the choice is offered again, the date typed only under Other.
    virtual void LockReturnDate(int bLock);

    int GetReturnDateChoice() const { return m_nReturnDateChoice; }
    // The date in the return date box; false when the box holds none.
    bool GetReturnDate(CDate& dReturn);

    CEdit m_editBarcode;
    CEdit m_editTitle;
    CEdit m_editAuthor;
    CEdit m_editCallNo;
    CEdit m_editBoxBorrowerName;
    CEdit m_editBoxBorrowerBarcode;
    CStatic m_stBoxBorrowerName;
    CStatic m_stBoxBorrowerBarcode;
    CEdit m_editDueDate;
    CStatic m_grpDateReturned;
    CStatic m_grpResourceBox;
    CDateEdit m_editReturnDate;
    CEdit m_editBoxCallNo;
    CEdit m_editBoxTitle;
    CStatic m_stBoxTitle;
    CStatic m_stBoxCallNo;
    // Sends its command to the desk, which changes the item's status.
    CQorButton m_btnStatus;
    CEdit m_editStatus;
    CEdit m_editLoanCategory;
    CEdit m_editAccessionNo;
    CDateEdit m_editAccessioned;
    CStatic m_stCost;
    CEdit m_editCost;
    CStatic m_stBorrower;
    CEdit m_editBorrower;
    CEdit m_editLentDate;
    CButton m_btnToday;
    CButton m_btnYesterday;
    CButton m_btnOther;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

    void OnToday();
    void OnYesterday();
    void OnOther();
    void OnUpdateReturnDate();
    void OnStatus();

    LRESULT OnShowReturn(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowResourceBox(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowContainerBorrower(WPARAM wParam, LPARAM lParam);

private:
    // Kind 2 not taken: fills the boxes from the detail and writes the
    // return date, loan type and book-hire flag into it.
    void ShowItem(CReturnDetail& detail);
    // Kind 2 taken by the head: fills the boxes from what it took; the date
    // box shows the chain's date only when it holds none.
    void ShowTakenItem(const SReturnShown& shown);
    // Fills the boxes that show the item and its loan.
    void ShowItem(const SReturnShown& shown);
    // The borrower box: name and roll class of the detail's borrower, when
    // the box is shown and the item was on loan.
    void ShowLoanBorrower(CReturnDetail& detail);
    void ShowLoanBorrower(const SReturnShown& shown);
    // A loan category code, or its description when the table has it.
    CText LoanCategoryText(const CText& strCode);
    // The copy's catalogue status as shown: the description of its STATUS
    // code when the status codes have it, else its STATUSDESC, else the
    // code. A status changed as the item came back (a missing item found)
    // keeps its old STATUSDESC, which must not be shown as the status.
    CText StatusText(const CText& strStatusCode, const CText& strStatusDesc);
    void ShowResourceBox(bool bShow);

    int m_nReturnDateChoice = CHOICE_TODAY; // the checked radio of 1092 to 1094
    // The resource loan categories, open from initialisation on.
    std::unique_ptr<CLType> m_pLoanTypes;
    // The catalogue status codes (type "J"), open from initialisation on.
    std::unique_ptr<CALUCodes> m_pStatusCodes;
};
