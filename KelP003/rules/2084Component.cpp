/*
 * Finds the loan type of the item, looks it up and passes what the type says on to the loan
 * detail. ApplyRule does it in one pass: the type comes first, then the book-hire test, which
 * alone can stop the loan, and last the part-day flag. Later workers read the results from the
 * detail.
 */
#include "rules/2084Component.h"

#include "desk/LoanDetail.h"
#include "rules/CirculationPrompt.h"

#include "QORDB32/LType.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"

#include <memory>

namespace {

CText Text2084(unsigned nID) { return CText(nID, true); }

} // namespace

C2084Component::C2084Component() : CLoanWorker("2084")
{
    m_nDialog = 0;
}

C2084Component::~C2084Component() = default;

void C2084Component::ApplyRule(bool& bOk)
{
    CLoanDetail& detail = *GetLoanDetail();
    auto pTypes = std::make_unique<CLType>();
    pTypes->MustUse(0, 1);
    // Cleared first because several paths below set no limit category and would otherwise leave an
    // earlier one standing.
    detail.SetLimitCat("");

    bool bTemp = detail.IsTempItem() != 0;
    CLBaritem* pCopy = detail.GetCopyView();
    CText strLoanType = bTemp ? detail.GetTempLoanType() : (pCopy ? pCopy->GetString("LOANSTATUS") : CText());
    detail.SetLoanType(strLoanType);

    // A blank or unknown type does not refuse the loan: it goes on with an empty type, and the
    // part-day flag is not touched.
    if (strLoanType.AllTrim().IsEmpty() || !pTypes->Seek(pTypes->Key(strLoanType)))
    {
        detail.SetLoanType("");
        return;
    }

    // A temporary item is judged by its loan type, a catalogued one by its own copy record.
    bool bBookHire = bTemp ? pTypes->GetBool("BOOKHIRE") : (pCopy && pCopy->GetBool("ISBOOKHIRE"));
    if (bBookHire)
    {
        CLBorrow* pBorrower = detail.GetBorrowView();
        bool bMember = pBorrower && pBorrower->GetBool("BHMEMBER");
        if (bMember)
        {
            detail.SetBookHireMember(true);
            // When this setting is off, a member's book-hire loan keeps the empty limit category
            // from the start.
            if (CQorControl::m_sParams.GetLimitBH())
                detail.SetLimitCat(pTypes->GetString("LIMITCAT"));
        }
        else if (detail.IsImport())
        {
            CCirculationPrompt prompt;
            prompt.SetMessage1(Text2084(IDS_2084_ITEM) + " " + detail.GetBarcode() + " " +
                               Text2084(IDS_2084_IS_BOOKHIRE_ITEM) + ".  ");
            prompt.SetMessage2(Text2084(IDS_2084_BORROWER) + " " + detail.GetBorrower() + " " +
                               Text2084(IDS_2084_NOT_MEMBER) + ".");
            prompt.SetSound1("ItemReserved.wav");
            prompt.SetButton1Text(Text2084(IDS_2084_ALLOW));
            prompt.SetButton2Text(Text2084(IDS_2084_DO_NOT_ALLOW));
            // Import circulation answers with the first button; the loan
            // goes ahead whatever comes back, as it has no operator to ask.
            (void)AskOperator(prompt);
        }
        else
        {
            detail.AddMessage(Text2084(IDS_2084_ITEM) + " " + detail.GetBarcode() + " " +
                                  Text2084(IDS_2084_BOOKHIRE_REFUSED) + "  ",
                              CLoanDetail::MSG_ERROR);
            bOk = false;
        }
    }
    else
    {
        detail.SetLimitCat(pTypes->GetString("LIMITCAT"));
    }
    // Reached after a refusal as well. It relies on pTypes still standing on the record that Seek
    // found.
    detail.SetPartDay(pTypes->GetBool("PARTDAY"));
}
