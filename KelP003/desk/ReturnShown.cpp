/*
 * Builds a plain snapshot of one return from the detail's views. The item's kind picks the view
 * its fields come from, and the loan and borrower are added when the detail names a loan borrower.
 * Fields whose record is not found keep their defaults, with bRecord, bLoan or bBorrower left
 * false. The detail is also changed on the way, so a call is more than a read.
 */
#include "desk/ReturnShown.h"

#include "desk/ReturnDetail.h"

#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LTmploan.h"

namespace
{
// True when the view stands on a record.
bool ShownFromRecord(CDBView* pView)
{
    // A view without a current record has a negative record number; a null view counts the same.
    return pView && pView->RecNo() >= 0;
}
} // namespace

SReturnShown TakeReturnShown(CReturnDetail& detail)
{
    SReturnShown shown;
    shown.strBarcode = detail.GetBarcode();
    shown.dReturn = detail.GetReturnDate();
    // Fetched ahead of the branches because the book-hire flag below needs it too; null for an
    // item not on file, which makes that flag false.
    CLBaritem* pCopy = detail.IsOnFile() ? detail.GetCopyView() : nullptr;
    if (detail.IsTempItem())
    {
        shown.nItem = SReturnShown::ITEM_TEMP;
        CLTmploan* pTemp = detail.GetTempLoanView();
        shown.bRecord = ShownFromRecord(pTemp);
        if (shown.bRecord)
        {
            shown.strLoanCategory = pTemp->GetString("LOANCAT");
            shown.strTitle = pTemp->GetString("TITLE");
        }
    }
    else if (detail.IsOnFile())
    {
        shown.nItem = SReturnShown::ITEM_COPY;
        shown.bRecord = ShownFromRecord(pCopy);
        if (shown.bRecord)
        {
            shown.strTitle = pCopy->GetString("ResBRLK->TITLE_GMD_SOR_OR_AUTHOR");
            shown.strAuthor = pCopy->GetString("ResBRLK->AUTHORS");
            shown.strCallNo = pCopy->GetString("CALLNO");
            (void)detail.SetLoanType(pCopy->GetString("LOANSTATUS").c_str());
            shown.strLoanCategory = pCopy->GetString("LOANSTATUSDESC");
            shown.strAccessionNo = pCopy->GetString("REFNO");
            shown.dAccessioned = pCopy->GetDate("RECEIVED");
            shown.dblCost = pCopy->GetDouble("COST");
            shown.strStatusCode = pCopy->GetString("STATUS");
            shown.strStatusDesc = pCopy->GetString("STATUSDESC");
        }
    }
    else if (detail.IsContainer())
        shown.nItem = SReturnShown::ITEM_CONTAINER;

    (void)detail.SetBookHire(ShownFromRecord(pCopy) && pCopy->GetBool("ISBOOKHIRE"));

    // Without a loan borrower neither the loan nor the borrower view is asked for.
    const bool bOnLoan = !detail.GetLoanBorrower().IsEmpty();
    CLLoan* pLoan = bOnLoan ? detail.GetLoanView() : nullptr;
    shown.bLoan = ShownFromRecord(pLoan);
    if (shown.bLoan)
    {
        shown.strDueDate = pLoan->GetString("DUEDATE_ENDSLOT");
        shown.strLentDate = pLoan->GetDate("LENT").Export(-2);
    }
    shown.bStatusButton = detail.IsOnFile() && !detail.IsSelfCirculation();

    CLBorrow* pBorrow = bOnLoan ? detail.GetBorrowView() : nullptr;
    shown.bBorrower = ShownFromRecord(pBorrow);
    if (shown.bBorrower)
        shown.strBorrower = pBorrow->GetString("BORROWER_NAME") + "  " + pBorrow->GetString("ROLLCLASS");
    return shown;
}
