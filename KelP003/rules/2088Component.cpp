// The housebound and restrictive-category rules; see 2088Component.h.
#include "rules/2088Component.h"

#include "desk/LoanDetail.h"
#include "rules/CirculationPrompt.h"

#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoanhis.h"

namespace {

constexpr unsigned IDS_ALLOW_LOAN = 9865;          // "Allow the loan"
constexpr unsigned IDS_DO_NOT_ALLOW_LOAN = 9866;   // "Do not allow the loan"
constexpr unsigned IDS_HOUSEBOUND_BORROWED = 9890; // "Housebound borrower: Already borrowed this item"
constexpr unsigned IDS_RESTRICTIVE_LIMIT = 9891;   // "Restrictive loan category limit reached"

constexpr const char* kAlreadyBorrowedSound = "AlreadyBorrowed.wav";

} // namespace

C2088Component::C2088Component() : CLoanWorker("2088") {}

C2088Component::~C2088Component() = default;

void C2088Component::ApplyRule(bool& bOk)
{
    CLoanDetail& detail = *GetLoanDetail();
    // A history that cannot be opened ends the loan with the reason; the
    // housebound check is never skipped.
    CLoanHisBorr history;
    history.MustUse(0);

    CLBorrow* pBorrower = detail.GetBorrowView();
    if (!pBorrower)
        return;

    if (pBorrower->GetBool("HBOUND") && !detail.IsTempItem())
    {
        CLBaritem* pCopy = detail.GetCopyView();
        CText strBrlk = pCopy ? pCopy->GetString("BRLK") : CText();
        if (history.Seek(history.Key(detail.GetBorrower().c_str(), strBrlk.c_str())))
        {
            CCirculationPrompt prompt;
            prompt.SetMessage1((CText(IDS_HOUSEBOUND_BORROWED, true) + ".").c_str());
            prompt.SetMessage2("");
            prompt.SetSound1(kAlreadyBorrowedSound);
            prompt.SetSound2("");
            prompt.SetButton1Text(CText(IDS_ALLOW_LOAN, true).c_str());
            prompt.SetButton2Text(CText(IDS_DO_NOT_ALLOW_LOAN, true).c_str());
            if (AskOperator(prompt) != CCirculationPrompt::ANSWER_FIRST)
            {
                bOk = false;
                return;
            }
        }
    }

    // A borrower without a restrictive category is not limited: an empty
    // category would otherwise match every loan whose category is unknown.
    const CText strRestrictive = pBorrower->GetString("RCATEGORY");
    if (!strRestrictive.IsEmpty() && strRestrictive == detail.GetLoanType() &&
        pBorrower->GetLong("RLOANS") >= pBorrower->GetLong("RCATLIMIT"))
    {
        detail.AddMessage((CText(IDS_RESTRICTIVE_LIMIT, true) + ".  ").c_str(), CLoanDetail::MSG_ERROR);
        if (!detail.IsImport())
            bOk = false;
    }
}
