/*
 * Carries out the return itself. Binder items are stopped first, then the allowance to give back
 * is worked out while the loan can still be read. One transaction covers the temporary item, its
 * inter-library record, the loan's move to the history and the fine taken over from 2101. Only
 * after the commit is the desk told to drop the loan and the allowance raised, so the screen does
 * not run ahead of the database. A return that stops on the way clears bGoesOn and names no next
 * worker.
 */
#include "rules/2102Component.h"

#include "CircMessages.h"
#include "circulation/CirculationHelper.h"
#include "desk/ReturnDetail.h"
#include "rules/CirculationPrompt.h"
#include "rules/PendingFine.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/LType.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LILL.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LTmploan.h"
#include "win/Wnd.h"

#include <memory>
#include <optional>

namespace {

constexpr unsigned IDS_BINDER_ITEM = 574;
constexpr unsigned IDS_CANCEL_RETURN = 575;
constexpr unsigned IDS_NOT_MOVED_TO_HISTORY = 10350;
constexpr unsigned IDS_FINE_NOT_RECORDED = 9816;
constexpr int kTitleShown = 50;

} // namespace

C2102Component::C2102Component() : CReturnWorker("2102") {}

C2102Component::~C2102Component() = default;

void C2102Component::ApplyRule(bool& bGoesOn, CText& strNext)
{
    CReturnDetail& detail = *GetReturnDetail();
    CSystemParameters& params = CQorControl::m_sParams;
    const CText strBarcode = detail.GetBarcode();
    const CDate dReturn = detail.GetReturnDate();
    // The fine 2101 settled: charged with the move below, or not at all.
    const std::optional<SPendingFine> fine = CPendingFine::Take(&detail);


    // Asked before the transaction opens, so that no locks are held while the operator reads the
    // prompt.
    if (!detail.IsTempItem() && detail.GetOnLoan())
    {
        CGrOwned owned;
        owned.MustUse(1, 1);
        if (owned.Seek(owned.Key(strBarcode.c_str())) && owned.GetBool("OwningCopyBarcode->BINDER"))
        {
            CText strTitle = owned.GetString("OwningCopyBarcode->ResBRLK->TITLE").AllTrim();
            if (strTitle.GetLength() > kTitleShown)
                strTitle = strTitle + "...";
            const CText strLine1 = CText(IDS_BINDER_ITEM, true) + ".";
            if (!HasWindow())
            {
                // Nobody could answer a prompt: the binder goes back whole.
                detail.AddMessage((strLine1 + "  ").c_str(), CReturnDetail::MSG_ERROR);
                bGoesOn = false;
                return;
            }
            CCirculationPrompt prompt;
            prompt.SetMessage1(strLine1.c_str());
            prompt.SetMessage2(("(" + owned.GetString("OWNING") + " - " + strTitle + ")").c_str());
            prompt.SetSound1("BelongsResbox.wav");
            prompt.SetSound2("");
            // With the first button hidden, the one button on show cancels the return. Any answer
            // but the first stops here, before anything has been written.
            prompt.m_bButton1Shown = false;
            prompt.m_nIcon = CCirculationPrompt::ICON_STOP;
            prompt.SetButton2Text(CText(IDS_CANCEL_RETURN, true).c_str());
            if (AskOperator(prompt) != CCirculationPrompt::ANSWER_FIRST)
            {
                bGoesOn = false;
                return;
            }
        }
    }

    CLLoan* pLoan = detail.GetLoanView();
    const CText strLoanBorrower = pLoan ? pLoan->GetString("BORRCODE") : CText();
    // The allowance and the desk's loan list concern only the borrower now at the desk. An item
    // returned for somebody else is still moved to the history, but changes neither. A true value
    // also means pLoan is not null, which the block below relies on.
    const bool bDeskBorrower = !strLoanBorrower.IsEmpty() && strLoanBorrower == detail.GetBorrower().AllTrim();
    if (bDeskBorrower)
    {
        auto pCategories = std::make_unique<CLType>();
        pCategories->MustUse(1, 1);
        // Book hire loans that do not count towards the limits give nothing back.
        if (detail.IsBookHire() && !params.GetLimitBH())
            detail.SetCharge(0);
        else
        {
            // A loan type that is not found, or one without a category, falls back to category 5.
            // The charge is one item unless the cost limit below applies.
            CText strLimit = "5";
            double dCharge = 1;
            if (pCategories->Seek(pCategories->Key(pLoan->GetString("LOANTYPE", 0).c_str())))
            {
                strLimit = pCategories->GetString("LIMITCAT");
                if (strLimit.IsEmpty())
                    strLimit = "5";
                // Under the cost limit the allowance is an amount, not a number of items: a copy
                // with COST 12.50 gives back 12.50 instead of 1. Without a copy record it gives
                // back 0. Temporary items stay at 1.
                if (!detail.IsTempItem() && params.GetCostLimit())
                {
                    CLBaritem* pCopy = detail.GetCopyView();
                    dCharge = pCopy && pCopy->RecNo() != -1 ? pCopy->GetDouble("COST") : 0;
                }
            }
            detail.SetLimitCat(strLimit.c_str());
            detail.SetCharge(dCharge);
        }
    }

    // The overdue fine, the temporary item's delete, its inter-library code
    // and the loan's move to the history are one change: whole or absent. Nothing here
    // waits on the operator.
    CDBTransaction transaction("return the item");
    if (detail.IsTempItem())
    {
        auto pTemps = std::make_unique<CLTmploan>();
        pTemps->MustUse(1, 1);
        auto pIllCodes = std::make_unique<CILLCode>();
        pIllCodes->MustUse(1, 1);
        CLTmploan* pDetailTemp = detail.GetTempLoanView();
        // The record is reached through a view of its own, so the detail's view is not moved. The
        // tests run in order: there must be a record number before GoTo(), and the lock is tried
        // only on a record not already deleted.
        const bool bLocked = pDetailTemp && pDetailTemp->RecNo() != -1 && pTemps->GoTo(pDetailTemp->RecNo()) &&
                             !pTemps->IsDeleted() && pTemps->Lock(1, -1);
        // Read again under the lock: returned at another desk meanwhile.
        if (bLocked && pTemps->IsDeleted())
            pTemps->Unlock(-1);
        else if (bLocked)
        {
            // Read before the delete below, while the record still holds its code; 2100 had
            // cleared the detail's value.
            detail.SetIllCode(pTemps->GetString("ILLCODE").c_str());
            const CText strIll = detail.GetIllCode();
            // An item without an inter-library code, or with one that is not on file, skips the
            // return date but is still deleted.
            if (!strIll.IsEmpty() && pIllCodes->Seek(pIllCodes->Key(strIll.c_str())))
            {
                pIllCodes->Lock(1, -1);
                {
                    CLogFileScope log(*pIllCodes, (strIll + pIllCodes->GetString("TITLE", 0).Left(40)).c_str());
                    if (log.IsOpen())
                    {
                        pIllCodes->Replace("RETURNED", dReturn);
                        pIllCodes->ReplaceRecord();
                        log.Close();
                    }
                }
                pIllCodes->Unlock(-1);
            }
            {
                CLogFileScope log(*pTemps, (strBarcode + pTemps->GetString("TITLE")).c_str());
                if (log.IsOpen())
                {
                    pTemps->Delete();
                    log.Close();
                }
            }
            pTemps->Unlock(-1);
        }
    }

    CCirculationHelper* pHelper = detail.GetHelper();
    // The move comes before the fine is written, so a loan that could not be moved leaves no
    // charge behind.
    if (pHelper && !pHelper->ReturnToHistory(strBarcode.c_str(), &detail))
    {
        // The loan is still on file (or already returned at another desk,
        // which the helper has said): the desk must not drop it from the
        // borrower's list nor give the allowance back.
        if (!pHelper->WasAlreadyReturned())
            detail.AddMessage((CText(IDS_NOT_MOVED_TO_HISTORY, true) + ".  ").c_str(), CReturnDetail::MSG_ERROR);
        // Leaving here passes over Commit(), so the temporary item's delete and the inter-library
        // return date are not kept either. No next worker is named.
        bGoesOn = false;
        return;
    }
    // A fine that cannot be written does not stop the return: the message gives the amount, so
    // that the operator can see what was not charged.
    if (fine && !CPendingFine::Write(*fine))
        detail.AddMessage(
            (CText(IDS_FINE_NOT_RECORDED, true) + ": " + CText().FromDouble(fine->dAmount, 2, 0) + ".  ").c_str(),
            CReturnDetail::MSG_ERROR);
    transaction.Commit();

    // Placed after the commit so that the desk's list and allowance change only for a return that
    // is on file.
    if (bDeskBorrower && HasWindow())
    {
        PostLoanRemoved(strBarcode);
        const CText strLimit = detail.GetLimitCat();
        // A category without an index is skipped. Otherwise the charge is added back: an amount of
        // 3 with a charge of 1 becomes 4.
        const int nIndex = LimitCategoryIndex(strLimit);
        if (!strLimit.IsEmpty() && nIndex >= 0)
            detail.SetCategoryAmount(nIndex, detail.GetCategoryAmount(nIndex) + detail.GetCharge());
    }
    // Named only here, so 2103 follows a completed return and none of the early exits above.
    strNext = "2103";
}
