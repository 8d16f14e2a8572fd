/*
 * Lends an item as a temporary item described by the operator. ApplyRule classifies the barcode,
 * stops if a temporary item is on loan outside a container, deletes one that is not on loan, and
 * then asks for title and category. The answers go into the loan detail, and bOk is cleared when
 * the loan must not go on.
 */
#include "rules/2080Component.h"

#include "circulation/CirculationHelper.h"
#include "desk/LoanDetail.h"
#include "dialogs/LoanItemDlg.h"

#include "VUMAX32/LLoan.h"
#include "VUMAX32/LTmploan.h"
#include "win/User.h"
#include "win/Wnd.h"

C2080Component::C2080Component() : CLoanWorker("2080")
{
    m_nDialog = 0;
}

C2080Component::~C2080Component() = default;

void C2080Component::ApplyRule(bool& bOk)
{
    CLoanDetail& detail = *GetLoanDetail();
    CText strBarcode = detail.GetBarcode();
    CCirculationHelper* pHelper = detail.GetHelper();

    // The desk classified the barcode before it started the chain; again
    // here, because the classification also positions this detail's views.
    int nFound = pHelper ? pHelper->ClassifyBarcode(strBarcode, CCirculationHelper::MODE_LOANS, &detail) : 0;
    if (nFound)
    {
        if (detail.IsOnFile())
        {
            // An item on file gets just an information message; the dialog still follows.
            detail.AddMessage(CText(IDS_2080_ITEM_EXISTS, true) + "  ", CLoanDetail::MSG_INFO);
        }
        else if (detail.IsTempItem())
        {
            if (detail.GetOnLoan() != 0)
            {
                CLLoan* pLoans = detail.GetLoanView();
                // A missing loan view gives an empty container, so the loan is refused below. With
                // a container named, the dialog is opened and the existing temporary item is kept.
                CText strContainer = pLoans ? pLoans->GetString("CONTAINER") : CText();
                if (strContainer.IsEmpty())
                {
                    detail.AddMessage(CText(IDS_2080_TEMP_ON_LOAN, true) + " " +
                                          CText(IDS_2080_LOAN_NOT_RENEWED, true) + "  ",
                                      CLoanDetail::MSG_ERROR);
                    bOk = false;
                    return;
                }
            }
            else
            {
                // The item is defined afresh by the dialog below.
                (void)pHelper->DeleteTempItem(detail.GetTempLoanView());
            }
        }
        // A container's loan barcode: nothing to delete, asked like any other.
    }

    if (!AskTemporaryItem())
        bOk = false;
}

bool C2080Component::AskTemporaryItem()
{
    CLoanDetail& detail = *GetLoanDetail();
    ::MessageBeep(MB_ICONEXCLAMATION);
    CLoanItemDlg dlg(CWnd::FromHandle(detail.GetHWnd()));
    dlg.SetBarcode(detail.GetBarcode());
    (void)dlg.DoModal();
    // On Cancel the detail is left without any of the dialog's answers.
    if (dlg.IsAccepted() != 1)
        return false;
    detail.SetTempItem(1);
    detail.SetTempTitle(dlg.GetTitle().c_str());
    detail.SetTempLoanType(dlg.GetLoanCategory().c_str());
    return true;
}
