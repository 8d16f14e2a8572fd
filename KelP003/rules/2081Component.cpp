/*
 * Decides what happens when the item to be lent is already on loan. ApplyRule looks up the loan's
 * borrower, records it in the loan detail and picks a path: for the same borrower a booking is
 * extended or a loan renewed, and a loan to someone else is refused or, for an import, returned
 * automatically. The paths report through flags and messages on the detail and clear bOk to stop
 * the loan; otherwise they leave bOk as it came. ReturnAutomatically runs a complete return chain
 * and blocks until it has ended.
 */
#include "rules/2081Component.h"

#include "CircTexts.h"
#include "ComponentIds.h"
#include "circulation/CirculationHelper.h"
#include "desk/LoanDetail.h"
#include "desk/ReturnDetail.h"
#include "dialogs/ExtendDispatchDlg.h"
#include "rules/CirculationPrompt.h"
#include "rules/ReturnWorker.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LLoan.h"
#include "win/Sync.h"
#include "win/Wnd.h"

#include <memory>

namespace {

constexpr const char* kReturnChainHead = "2100";
constexpr const char* kReturnWorkerInterface = "IReturnWorker";

CText Text(unsigned nID) { return CText(nID, true); }

CText Number(long n)
{
    CText str;
    str.FromLong(n);
    return str;
}

// Marked noreturn because callers go on to use a pointer right after their null check. The detail
// follows the text after a colon, as in "...: 2100".
[[noreturn]] void ThrowReturnFailure(unsigned nTextId, const char* pszWhat)
{
    throw CQorException(4, Text(nTextId) + ": " + pszWhat, Text(IDS_LOAN_FAILURE));
}

} // namespace

C2081Component::C2081Component() : CLoanWorker("2081")
{
    m_nDialog = 0;
}

C2081Component::~C2081Component() = default;

void C2081Component::ApplyRule(bool& bOk)
{
    // Read once, so the overdue check and the day count in ExtendBooking work from the same date.
    m_dToday = CDate::GetSysDate();
    CLoanDetail& detail = *GetLoanDetail();
    CText strBarcode = detail.GetBarcode();
    CCirculationHelper* pHelper = detail.GetHelper();
    if (!pHelper)
        return; // nothing to look the loan up with: the item counts as not on loan

    (void)pHelper->LocateCopy(strBarcode, CCirculationHelper::MODE_LOANS, &detail);
    CText strLoanBorrower = pHelper->FindLoanBorrower(strBarcode, CCirculationHelper::MODE_LOANS, &detail);
    detail.SetLoanBorrower(strLoanBorrower);
    // A blank borrower is how the lookup reports that there is no loan; the worker then ends with
    // bOk untouched and the loan goes on.
    bool bOnLoan = !strLoanBorrower.AllTrim().IsEmpty();
    detail.SetOnLoan(bOnLoan ? 1 : 0);
    if (!bOnLoan)
        return;

    // The loan's BORRCODE comes at its full width; the borrower as entered.
    if (detail.GetBorrower().AllTrim() == strLoanBorrower.AllTrim())
    {
        CLLoan* pLoans = detail.GetLoanView();
        if (pLoans && pLoans->GetBool("ADVBOOK"))
            ExtendBooking(detail, bOk);
        else
            Renew(detail, bOk);
    }
    else
    {
        OnLoanToAnother(detail, bOk);
    }
}

// Extends a booking held by the same borrower. Imports and mobile use are refused before anything
// on the detail is marked as a renewal. An overdue booking needs the operator's consent first, and
// then the length comes either from a due date already given or from the days entered in a dialog.
void C2081Component::ExtendBooking(CLoanDetail& detail, bool& bOk)
{
    if (detail.IsImport())
    {
        detail.AddMessage(Text(IDS_2081_BOOKING_IMPORT), CLoanDetail::MSG_ERROR);
        bOk = false;
        return;
    }
    if (CQorControl::m_sParams.GetMCMobile())
    {
        detail.AddMessage(Text(IDS_2081_BOOKING_MOBILE), CLoanDetail::MSG_ERROR);
        bOk = false;
        return;
    }
    detail.SetRenewal(true);

    CLLoan* pLoans = detail.GetLoanView();
    CDate dDue = pLoans ? pLoans->GetDate("DUEDATE") : CDate();
    // A loan without a due date counts as not overdue. Due on the 10th and today the 13th gives 3,
    // in calendar days; the open days are counted separately further down.
    long nOverdue = dDue.IsEmpty() ? 0 : m_dToday - dDue;
    if (nOverdue > 0)
    {
        CCirculationPrompt prompt;
        prompt.SetMessage1(Text(IDS_2081_BOOKING_OVERDUE));
        prompt.SetMessage2(Text(IDS_2081_BOOKING_OVERDUE_BY) + " " + Number(nOverdue) + " " + Text(IDS_2081_DAYS));
        prompt.SetButton1Text(Text(IDS_2081_PROCEED_EXTENSION));
        prompt.SetButton2Text(Text(IDS_2081_CANCEL_EXTENSION));
        // The button to proceed is offered only if the group check on GetOverExtendBook()
        // succeeds. Any answer other than the first one stops the extension.
        prompt.m_bButton1Shown = CQorControl::GroupsIntersect(CQorControl::m_sParams.GetOverExtendBook());
        if (AskOperator(prompt) != CCirculationPrompt::ANSWER_FIRST)
        {
            bOk = false;
            return;
        }
    }

    // With a due date already given there are no days to ask for, and SetExtendDays is not called.
    if (detail.IsGivenDueDate())
    {
        detail.SetExtendBooking(true);
        return;
    }

    int nDays = 0;
    if (!AskExtensionDays(nDays))
    {
        detail.AddMessage(Text(IDS_2081_NOT_EXTENDED), CLoanDetail::MSG_ERROR);
        bOk = false;
        return;
    }
    // The extension counts from today: the open days the booking is already
    // overdue are added to those entered.
    int nLate = 0;
    if (!dDue.IsEmpty() && dDue < m_dToday)
    {
        CLCalendr calendar;
        calendar.MustUse(0, 1);
        CText strOpenDays = CQorControl::m_sParams.GetAdvBkOpenDays();
        CDate d = dDue;
        // Each pass counts one step to the next open day until today is reached. Due on Monday,
        // today Wednesday and all days open: Monday to Tuesday, Tuesday to Wednesday, so nLate is
        // 2.
        while (d < m_dToday)
        {
            CDate dBefore = d;
            ++nLate;
            d.ForwardWorkDays(1, &calendar, strOpenDays);
            // A calendar without another open day cannot move the date on.
            if (d <= dBefore)
                break;
        }
    }
    // For 3 days entered and 2 late days this stores 3 + 2 - 1 = 4; with nothing late it stores 2.
    detail.SetExtendDays(nDays + nLate - 1);
    detail.SetExtendBooking(true);
}

// Leaves nDays unchanged when the dialog is cancelled, so the caller must test the result first.
bool C2081Component::AskExtensionDays(int& nDays)
{
    CExtendDispatchDlg dlg(CWnd::FromHandle(GetLoanDetail()->GetHWnd()));
    (void)dlg.DoModal();
    if (!dlg.IsAccepted())
        return false;
    nDays = dlg.m_nDays;
    return true;
}

// Renews a loan held by the same borrower. It gathers the overdue days and the renewal count into
// two message lines, asks the operator unless the case is a plain desk renewal, and in mobile use
// returns the old loan first.
void C2081Component::Renew(CLoanDetail& detail, bool& bOk)
{
    detail.SetRenewal(true);
    CLLoan* pLoans = detail.GetLoanView();
    CDate dDue = pLoans ? pLoans->GetDate("DUEDATE") : CDate();
    long nRenewed = pLoans ? pLoans->GetLong("RENEWED") : 0;
    CDate dLoan = detail.GetLoanDate();
    // Measured against the detail's loan date, not today's date. A loan date of the 12th with the
    // due date on the 10th gives 2 days overdue; with the 15th it gives -3, shown below as due
    // back in 3 days.
    long nOverdue = dLoan - dDue;

    CText strLine1 = Text(IDS_2081_ON_LOAN_TO_THIS) + " ";
    CText strLine2;
    bool bOverdue = false;
    bool bLimit = false;

    CLBorrow* pBorrower = detail.GetBorrowView();
    // The limit applies only to borrowers with RESRENEW set, and this renewal is counted in. With
    // RENLIMIT 2, a loan renewed once passes (2 > 2 is false) and one renewed twice is stopped (3
    // > 2).
    if (pBorrower && pBorrower->GetBool("RESRENEW") && nRenewed + 1 > pBorrower->GetLong("RENLIMIT"))
    {
        bLimit = true;
        strLine2 = Text(IDS_2081_RENEWAL_LIMIT) + " " + Text(IDS_2081_HAS_BEEN_RENEWED) + " " + Number(nRenewed) + " " +
                   Text(IDS_2081_TIMES) + ". ";
    }
    if (nOverdue > 0)
    {
        strLine1 += Text(IDS_2081_OVERDUE_BY) + " " + Number(nOverdue) + " " + Text(IDS_2081_DAYS) + ".";
        bOverdue = true;
    }
    else
    {
        strLine1 += Text(IDS_2081_DUE_BACK_IN) + " " + Number(dDue - dLoan) + " " + Text(IDS_2081_DAYS) + ".";
    }
    // The limit text already states the count, so it must not be overwritten here.
    if (nRenewed > 0 && !bLimit)
        strLine2 = Text(IDS_2081_ALREADY_RENEWED) + " " + Number(nRenewed) + " " + Text(IDS_2081_TIMES) + ".";

    // A desk renewal that is neither overdue nor at the limit goes through without a question;
    // every other case is put to the operator.
    if (!(detail.IsDeskRenewal() && !bOverdue && !bLimit))
    {
        CCirculationPrompt prompt;
        prompt.SetMessage1(strLine1);
        prompt.SetMessage2(strLine2);
        prompt.SetSound1("LoanedToThis.wav");
        if (!strLine2.IsEmpty())
            prompt.SetSound2("AlreadyRenewed.wav");
        prompt.SetButton1Icon("IDI_BAR_RENEW");
        prompt.SetButton1Text(Text(IDS_2081_RENEW));
        prompt.SetButton2Text(Text(IDS_2081_DO_NOT_RENEW));
        // At the limit, the button to renew appears only if the group check on GetOverRenewal()
        // succeeds; below the limit it is shown regardless.
        prompt.m_bButton1Shown = !bLimit || CQorControl::GroupsIntersect(CQorControl::m_sParams.GetOverRenewal());
        if (AskOperator(prompt) != CCirculationPrompt::ANSWER_FIRST)
        {
            bOk = false;
            return;
        }
    }

    if (CQorControl::m_sParams.GetMCMobile())
    {
        ReturnAutomatically(detail);
        // The old loan has just been returned, so the detail goes on as a new loan and not as a
        // renewal.
        detail.SetRenewal(false);
    }
}

// An import returns the item from the other borrower and carries on, with bOk untouched. The other
// two cases stop the loan.
void C2081Component::OnLoanToAnother(CLoanDetail& detail, bool& bOk)
{
    if (detail.IsImport())
    {
        detail.AddMessage(Text(IDS_2081_ALREADY_ON_LOAN_TO) + " " + detail.GetLoanBorrower().AllTrim() + " - " +
                              Text(IDS_2081_AUTO_RETURNING) + ".  ",
                          CLoanDetail::MSG_INFO);
        ReturnAutomatically(detail);
        return;
    }
    if (detail.IsSelfCirculation())
    {
        // In self-circulation the message leaves out the other borrower, whose name the desk
        // message below includes.
        detail.AddMessage(" " + Text(IDS_2081_ITEM_ON_LOAN) + ".  ", CLoanDetail::MSG_ERROR);
        bOk = false;
        return;
    }
    CLLoan* pLoans = detail.GetLoanView();
    CText strWho = pLoans ? pLoans->GetString("BorrBarcode->BORROWER_NAME_ROLLCLASS") : CText();
    detail.AddMessage(" " + Text(IDS_2081_ITEM_ON_LOAN_TO) + " " + strWho + ".  ", CLoanDetail::MSG_ERROR);
    bOk = false;
}

// Returns the item by running the return chain on a detail without a window, then copies that
// detail's message to the loan. A chain that cannot be created or started ends in an exception, so
// the loan does not go on as if the item were back.
void C2081Component::ReturnAutomatically(CLoanDetail& detail)
{
    CMenuComponents menu;
    auto pReturn = std::make_unique<CReturnDetail>(nullptr, false);
    pReturn->SetBarcode(detail.GetBarcode());
    pReturn->SetBorrower(detail.GetBorrower());
    pReturn->SetHelper(detail.GetHelper());

    // Owned here until Invoke has started it; after that it deletes itself.
    std::unique_ptr<CQorComponent> pHead(menu.GetComponent(kReturnChainHead));
    if (!pHead)
        ThrowReturnFailure(IDS_UNABLE_TO_CREATE_COMPONENT, kReturnChainHead);
    auto* pWorker = static_cast<IReturnWorker*>(pHead->ConvertTo(kReturnWorkerInterface));
    if (!pWorker)
        ThrowReturnFailure(IDS_UNABLE_TO_CREATE_INTERFACE, kReturnWorkerInterface);
    // The worker gets a plain pointer while pReturn stays owned by this function. The wait below
    // therefore also keeps the detail alive until the chain has finished with it.
    pWorker->SetReturnDetail(pReturn.get());
    // The detail is handed over and the start counted before Invoke, since the worker may run, and
    // count itself out, before Invoke returns.
    pHead->UpdateState(nullptr);
    pReturn->WorkerStarted(); // a windowless detail counts the start itself
    bool bStarted = false;
    try
    {
        bStarted = pHead->Invoke();
    }
    catch (...)
    {
        // An exception from Invoke is handled like a start that was refused. In both cases pHead
        // has not been released and is destroyed as the failure is thrown.
        bStarted = false;
    }
    if (!bStarted)
        ThrowReturnFailure(IDS_UNABLE_TO_RUN_COMPONENT, kReturnChainHead);
    (void)pHead.release();

    // The return chain always ends by counting its last worker out, which
    // sets the event; it has no operator to wait for.
    (void)::WaitForSingleObject(pReturn->GetDoneEvent(), INFINITE);
    // Read after the wait, when the chain can add nothing more to the message.
    CText strMessage = pReturn->GetNoWindowMessage();
    if (!strMessage.IsEmpty())
        detail.AddMessage(strMessage, CLoanDetail::MSG_INFO);
}
