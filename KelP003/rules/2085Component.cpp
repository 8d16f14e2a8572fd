// The loan category and due-date rule; see 2085Component.h.
#include "rules/2085Component.h"

#include "desk/LoanDetail.h"
#include "dialogs/DueDateDlg.h"
#include "rules/CirculationPrompt.h"
#include "rules/DueDateTable.h"

#include "QORDB32/QorControl.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCalendr.h"

namespace {

constexpr unsigned IDS_UNAUTHORISED_LOAN = 9860;      // "Unauthorised loan"
constexpr unsigned IDS_BARCODE = 9861;                // "Barcode"
constexpr unsigned IDS_RESOURCE_LOAN_CATEGORY = 9862; // "Resource loan category"
constexpr unsigned IDS_UNKNOWN = 9863;                // "Unknown"
constexpr unsigned IDS_DUE_DATE_INVALID = 9864;       // "Fixed or Master due date invalid"
constexpr unsigned IDS_ALLOW_LOAN = 9865;             // "Allow the loan"
constexpr unsigned IDS_DO_NOT_ALLOW_LOAN = 9866;      // "Do not allow the loan"
constexpr unsigned IDS_DUE_DATE = 9867;               // "Due date"
constexpr unsigned IDS_AFTER_EXPIRY = 9868;           // "is after membership expires"
constexpr unsigned IDS_CHANGED_TO_EXPIRY = 9869;      // "Due date after Membership expires.  Changed to"

constexpr const char* kUnauthorisedSound = "UnauthorisedLoan.wav";

} // namespace

C2085Component::C2085Component() : CLoanWorker("2085")
{
    m_nDialog = 0;
}

C2085Component::~C2085Component() = default;

// Works in three stages that each may replace the due date in the detail: the date from the table,
// the date given for an unauthorised loan, and the membership expiry. A refusal clears bOk and
// returns at once, so the expiry is tested only for a loan that is still going ahead.
void C2085Component::ApplyRule(bool& bOk)
{
    CLoanDetail& detail = *GetLoanDetail();
    // Freed with this frame on every path, exceptions included. A calendar
    // that cannot be opened ends the loan with the reason: counting every
    // day as open would give due dates on closed days.
    CLCalendr calendar;
    calendar.MustUse(0);

    detail.SetDueDate(CDate());
    const CDate dLoan = detail.GetLoanDate();
    const CText strLoanType = detail.GetLoanType();
    // The two categories are joined without a separator, borrower first: ST and BK look up STBK.
    // The table's keys must be built in the same way.
    const CText strKey = detail.GetBorrCat() + strLoanType;

    bool bAuthorised = true;
    CDate dWorking;
    CText strNote;
    CDate dTable;
    // A missing pair leaves dWorking empty, so the detail holds no due date until one is given
    // below.
    if (!duedatetable::Find(detail.GetContext(), strKey, dTable))
    {
        bAuthorised = false;
    }
    else if (detail.IsPartDay())
    {
        // A part-day loan is due on the day it is made. The pair must still be in the table, but
        // its date is not used, not even when it is empty.
        dWorking = dLoan;
    }
    else if (dTable.IsEmpty())
    {
        bAuthorised = false;
    }
    else
    {
        dWorking = dTable;
        // NextWorkDay changes the date it is called on. It has to run before the comparison, so
        // that the date tested is the one the loan would get.
        dWorking.NextWorkDay(&calendar);
        // A full-day loan must be due after the loan date: for a loan on 10 May, 11 May passes and
        // 10 May does not. The note is added only when the date also lies before today, for
        // example 3 May when today is 10 May; it then replaces the barcode in the prompt.
        if (dWorking <= dLoan)
        {
            bAuthorised = false;
            if (dWorking < CDate::GetSysDate())
                strNote = CText(IDS_DUE_DATE_INVALID, true);
        }
    }
    // Stored even when unauthorised, because an extension skips the block below and carries this
    // date on to the expiry test.
    detail.SetDueDate(dWorking);

    // An advance-booking extension keeps its category; its due date is the
    // bookings rule's business.
    if (!detail.IsExtendBooking() && !bAuthorised)
    {
        CText strCategory;
        if (strLoanType.IsEmpty())
        {
            strCategory = CText(IDS_UNKNOWN, true);
        }
        else
        {
            CLBaritem* pCopy = detail.GetCopyView();
            if (pCopy)
                strCategory = pCopy->GetString("LType->DESC");
            // Without a copy or a description the operator sees the bare category code.
            if (strCategory.IsEmpty())
                strCategory = strLoanType;
        }
        const CText strCategoryLine = CText(IDS_RESOURCE_LOAN_CATEGORY, true) + ": " + strCategory;

        CCirculationPrompt prompt;
        if (strNote.IsEmpty())
            prompt.SetMessage1((CText(IDS_UNAUTHORISED_LOAN, true) + ".  " + CText(IDS_BARCODE, true) + ": " +
                                detail.GetBarcode().AllTrim())
                                   .c_str());
        else
            prompt.SetMessage1((CText(IDS_UNAUTHORISED_LOAN, true) + ". " + strNote + ".").c_str());
        prompt.SetMessage2(strCategoryLine.c_str());
        prompt.SetSound1(kUnauthorisedSound);
        prompt.SetSound2("");
        prompt.SetButton1Text(CText(IDS_ALLOW_LOAN, true).c_str());
        prompt.SetButton2Text(CText(IDS_DO_NOT_ALLOW_LOAN, true).c_str());
        prompt.m_bButton1Shown = CQorControl::GroupsIntersect(CQorControl::m_sParams.GetOverUnAuth().c_str());
        if (AskOperator(prompt) != CCirculationPrompt::ANSWER_FIRST)
        {
            bOk = false;
            return;
        }
        if (detail.IsImport())
        {
            // Import circulation opens no dialog; the date for unauthorised loans comes ready from
            // the detail.
            CDate dDue = detail.GetUnauthDueDate();
            detail.SetDueDate(dDue.NextWorkDay(&calendar));
        }
        else
        {
            CDueDateDlg dlg(CWnd::FromHandle(detail.GetHWnd()));
            // The dialog opens with the day after the loan, moved by the calendar: a loan on 10
            // May starts from 11 May.
            CDate dProposed = dLoan + 1;
            dlg.SetDueDate(dProposed.NextWorkDay(&calendar));
            if (dlg.DoModal() == IDOK && dlg.IsAccepted())
            {
                CDate dDue = dlg.GetDueDate();
                detail.SetDueDate(dDue.NextWorkDay(&calendar));
            }
            else
            {
                detail.AddMessage((CText(IDS_UNAUTHORISED_LOAN, true) + ".  " + strCategoryLine).c_str(),
                                  CLoanDetail::MSG_ERROR);
                bOk = false;
                return;
            }
        }
    }

    // Membership expiry.
    CLBorrow* pBorrower = detail.GetBorrowView();
    // No borrower view or an empty expiry means that membership sets no limit.
    CDate dExpiry = pBorrower ? pBorrower->GetDate("EXPIRY") : CDate();
    if (!dExpiry.IsEmpty() && detail.GetDueDate() > dExpiry)
    {
        // Only this copy is moved back to a working day, for the message; the tests and the stored
        // date use the expiry itself.
        CDate dShown = dExpiry;
        dShown.PrevWorkDay(&calendar);
        // With a loan on 10 May due on 24 May, an expiry of 5 May refuses the loan, while one of
        // 15 May shortens it to 15 May.
        if (dExpiry < dLoan)
        {
            detail.AddMessage((CText(IDS_DUE_DATE, true) + " " + dShown.Export(-2) + " " +
                               CText(IDS_AFTER_EXPIRY, true) + ".")
                                  .c_str(),
                              CLoanDetail::MSG_ERROR);
            bOk = false;
            return;
        }
        // The expiry itself, even when the library is closed that day.
        detail.SetDueDate(dExpiry);
        detail.AddMessage((CText(IDS_CHANGED_TO_EXPIRY, true) + " " + dExpiry.Export(-2) + ".").c_str(),
                          CLoanDetail::MSG_QUESTION);
    }
}
