/*
 * Works out whether a return is late and what it costs, then leaves the charge for 2102 to write.
 * ApplyRule compares the loan's due date with the return date, adds a count of open days when the
 * calendar has the due date, and lets the loan view compute the fine. At a window the operator
 * accepts or changes the amount. The settled figure stays in the detail, and bRecord decides
 * whether it is also put into CPendingFine under that detail.
 */
#include "rules/2101Component.h"

#include "desk/ReturnDetail.h"
#include "dialogs/ReturnFineDlg.h"
#include "rules/CirculationPrompt.h"
#include "rules/PendingFine.h"

#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LLoan.h"
#include "win/User.h"

#include <memory>

namespace {

constexpr unsigned IDS_OVERDUE_BY = 5794;
constexpr unsigned IDS_DAYS = 5751;
constexpr unsigned IDS_OPEN_DAYS = 562;
constexpr unsigned IDS_FINE_IS = 5795;
constexpr unsigned IDS_MODIFY_QUESTION = 545;
constexpr unsigned IDS_MODIFY = 543;
constexpr unsigned IDS_ACCEPT = 544;
constexpr unsigned IDS_FINE_GENERATED = 523;
// Amounts up to and including this count as no fine: 0.005 gives only the overdue message, 0.01 is
// treated as a fine.
constexpr double kLeastFine2101 = 0.005;

CText Amount(double d) { return CText().FromDouble(d, 2, 0); }

} // namespace

C2101Component::C2101Component() : CReturnWorker("2101") {}

C2101Component::~C2101Component() = default;

// dFine changes only on OK. An operator who may not modify gets a read-only amount and no way to
// cancel.
bool C2101Component::AskFineAmount(double& dFine, bool bMayModify)
{
    CReturnFineDlg dlg(CWnd::FromHandle(GetReturnDetail()->GetHWnd()));
    dlg.m_dblFine = dFine;
    dlg.SetAmountReadOnly(!bMayModify);
    dlg.SetCancelEnabled(bMayModify);
    if (dlg.DoModal() != IDOK)
        return false;
    dFine = dlg.m_dblFine;
    return true;
}

void C2101Component::ApplyRule(bool&, CText& strNext)
{
    CReturnDetail& detail = *GetReturnDetail();
    CSystemParameters& params = CQorControl::m_sParams;
    bool bRecord = false;

    CLLoan* pLoan = detail.GetLoanView();
    const CDate dDue = pLoan ? pLoan->GetDate("DUEDATE") : CDate();
    const CDate dReturn = detail.GetReturnDate();
    // Due on the 3rd and returned on the 10th gives 7. An empty due date gives 0, so it is never
    // overdue; an early return gives a negative number and is passed over in the same way.
    const long nDays = dDue.IsEmpty() ? 0 : dReturn - dDue;
    if (nDays > 0)
    {
        CText strOverdue = CText(IDS_OVERDUE_BY, true) + " " + CText().FromLong(nDays) + " " + CText(IDS_DAYS, true) + ".  ";
        {
            // Open days run to the system date, not to the return date.
            CLCalendr calendar;
            calendar.MustUse(0, 1);
            // When the calendar has no entry for the due date, the message gives the plain days
            // only.
            if (calendar.Seek(calendar.Key(dDue.Export(-2).c_str())))
            {
                const CDate dToday = CDate::GetSysDate();
                CDate dStep = dDue;
                long nOpen = 0;
                // Each step moves to the next working day. Due on a Friday with the weekend closed
                // and today a Tuesday, it stops on Monday and Tuesday: 2 open days. A step that
                // does not advance must end the loop, which would otherwise run forever.
                while (dStep < dToday)
                {
                    const CDate dBefore = dStep;
                    dStep.ForwardWorkDays(1, &calendar, nullptr);
                    if (!(dBefore < dStep))
                        break; // a calendar that cannot move on
                    ++nOpen;
                }
                if (nOpen > 0)
                    strOverdue = strOverdue + "(" + CText().FromLong(nOpen) + " " + CText(IDS_OPEN_DAYS, true) + ")  ";
            }
        }

        double dFine = pLoan->CalculateFine(dReturn, detail.GetBorrowView());
        detail.SetFine(dFine);
        if (dFine <= kLeastFine2101)
            detail.AddMessage(strOverdue.c_str(), CReturnDetail::MSG_INFO);
        else if (!HasWindow())
        {
            detail.AddMessage((strOverdue + CText(IDS_FINE_GENERATED, true) + ": " + Amount(dFine) + ".  ").c_str(),
                              CReturnDetail::MSG_INFO);
        }
        else
        {
            // Changing a fine takes both a group listed in the OverFine parameter and the MCMobile
            // setting off; otherwise the prompt shows only the accept button.
            const bool bMayModify = CQorControl::GroupsIntersect(params.GetOverFine().c_str()) && !params.GetMCMobile();
            CCirculationPrompt prompt;
            prompt.SetMessage1(strOverdue.c_str());
            if (bMayModify)
                prompt.SetMessage2((CText(IDS_FINE_IS, true) + " " + Amount(dFine) + ".  " +
                                    CText(IDS_MODIFY_QUESTION, true)).c_str());
            else
                prompt.SetMessage2((CText(IDS_FINE_IS, true) + " " + Amount(dFine) + "  ").c_str());
            prompt.SetSound1("OverdueBy.wav");
            prompt.SetSound2("");
            prompt.SetButton1Text(CText(IDS_MODIFY, true).c_str());
            prompt.SetButton2Text(CText(IDS_ACCEPT, true).c_str());
            prompt.m_bButton1Shown = bMayModify;
            prompt.m_nIcon = CCirculationPrompt::ICON_STOP;
            const int nAnswer = AskOperator(prompt);
            // Import keeps the computed fine whichever button is answered, as the dialog is for
            // the desk alone.
            if (nAnswer == CCirculationPrompt::ANSWER_FIRST && !detail.IsImport())
            {
                double dEntered = dFine;
                // Cancelling the dialog keeps the computed fine, which is then recorded. Entering
                // 0 waives it: the amount is not above the threshold, so bRecord stays false.
                if (AskFineAmount(dEntered, bMayModify))
                    detail.SetFine(dEntered);
                bRecord = detail.GetFine() > kLeastFine2101;
            }
            else
                bRecord = true;
        }
    }

    if (bRecord)
    {
        // Written by 2102 with the loan's move to the history: a return that
        // does not happen is not charged.
        CLBorrow* pBorrow = detail.GetBorrowView();
        SPendingFine fine;
        fine.strMaster = pBorrow ? pBorrow->GetString("MASTER", 0) : CText();
        fine.strBorrower = pLoan->GetString("BORRCODE");
        fine.strItem = detail.GetBarcode();
        fine.dReturn = dReturn;
        fine.dDue = dDue;
        // Taken from the detail, not from dFine, because the operator's change is stored only
        // there.
        fine.dAmount = detail.GetFine();
        CPendingFine::Put(&detail, fine);
    }
    // Reached with or without a fine: the loan still has to be moved to the history.
    strNext = "2102";
}
