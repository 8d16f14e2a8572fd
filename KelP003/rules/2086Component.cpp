// The advance bookings rule; see 2086Component.h.
#include "rules/2086Component.h"

#include "desk/LoanDetail.h"
#include "rules/CirculationPrompt.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LLoan.h"
#include "outside/BookResource.h"

#include <memory>

namespace {

// Shares its number with the same text in 2085Component.cpp, so a change to that string shows in
// both rules.
constexpr unsigned IDS_2086_DO_NOT_ALLOW_LOAN = 9866; // "Do not allow the loan"
constexpr unsigned IDS_SHOULD_NOT_HAVE_LENT = 9870;  // "Should not have been loaned because of prior booking"
constexpr unsigned IDS_NOT_AVAILABLE_BOOKED = 9871;  // "Not available because of prior booking"
constexpr unsigned IDS_PERIOD_LIMITED = 9872;        // "Loan period limited by prior booking"
constexpr unsigned IDS_RESOURCE_NOT_AVAILABLE = 9873; // "This advance booking resource is not available for loan"
constexpr unsigned IDS_CANNOT_RENEW = 9874;          // "This advance booking loan cannot be renewed"
constexpr unsigned IDS_BOOKING_CREATED = 9875;       // "Advance booking loan created"
constexpr unsigned IDS_MAKE_BOOKING_QUESTION = 9876; // "Make advance booking for loan?"
constexpr unsigned IDS_MAKE_BOOKING = 9877;          // "Make booking"
constexpr unsigned IDS_NO_BOOKING = 9878;            // "No booking"
constexpr unsigned IDS_BOOKING_CHECK_CAPTION = 9879; // "Booking check"
constexpr unsigned IDS_ERROR = 9880;                 // "error"
constexpr unsigned IDS_UNABLE_TO_START = 9881;       // "Unable to start"
constexpr unsigned IDS_BOOKING_CHECK = 9882;         // "booking check"
constexpr unsigned IDS_COMPONENT = 9883;             // "component"
constexpr unsigned IDS_UNABLE_TO_CONVERT = 9884;     // "Unable to convert to"
constexpr unsigned IDS_INTERFACE = 9885;             // "interface"
constexpr unsigned IDS_FAILED_TO_INVOKE = 9886;      // "Failed to invoke"

constexpr const char* kBookingCheckNumber = "550";
constexpr const char* kBookingCheckInterface = "IBookResource";
constexpr const char* kNotAvailableSound = "NotAvailableForLoan.wav";
constexpr const char* kMakeBookingSound = "MakeAdvBookForLoan.wav";

// The fixed inputs of the booking check for a loan.
constexpr int kModeLoan = 65;
constexpr int kNone = 0;

// Every failure of the check is raised here and ends in the handler in ApplyRule. As the function
// never returns, the code after a null test can use the pointer.
[[noreturn]] void ThrowBookingCheck(const CText& strMessage)
{
    throw CQorException(4, strMessage.c_str(),
                        (CText(IDS_BOOKING_CHECK_CAPTION, true) + " " + CText(IDS_ERROR, true)).c_str());
}

// Puts the fixed words between the two given texts, as in "Unable to start booking check
// component".
CText BookingCheckText(unsigned nLead, unsigned nTail)
{
    return CText(nLead, true) + " " + CText(IDS_BOOKING_CHECK, true) + " " + CText(nTail, true);
}

} // namespace

C2086Component::C2086Component() : CLoanWorker("2086") {}

C2086Component::~C2086Component() = default;

// Handles a bookable copy in two steps. First the booking check, a separate component, is asked
// how long the copy is free, and its answer may shorten or refuse the loan. Then, unless this is
// an extension, the operator is asked whether to make a booking for the loan.
void C2086Component::ApplyRule(bool& bOk)
{
    CLoanDetail& detail = *GetLoanDetail();
    // Without the calendar the open days cannot be counted: the loan ends
    // with the reason.
    CLCalendr calendar;
    calendar.MustUse(0);
    // Cleared before the first return, so that a copy outside advance booking, a refusal or a
    // failed check leaves no booking request behind.
    detail.SetMakeBooking(false);

    CLBaritem* pCopy = detail.GetCopyView();
    if (!pCopy || !pCopy->GetBool("ISADVANCEDBOOKING"))
        return;

    const bool bExtension = detail.IsExtendBooking();
    const bool bRenewal = detail.IsRenewal();
    const bool bImport = detail.IsImport();
    const CDate dLoan = detail.GetLoanDate();
    CDate dCurrentDue;
    if (bRenewal)
    {
        // Without a loan view the current due date stays empty.
        CLLoan* pLoan = detail.GetLoanView();
        dCurrentDue = pLoan ? pLoan->GetDate("DUEDATE") : CDate();
    }

    // A renewal that stays inside the current period needs no check.
    bool bCheck = bExtension || !bRenewal || detail.GetDueDate() > dCurrentDue;
    // With a current due date of 20 May, a renewal to 18 May goes straight to the booking
    // question, while one to 27 May is checked. New loans and extensions are checked whatever
    // their date.
    if (bCheck)
    {
        const CText strOpenDays = CQorControl::m_sParams.GetAdvBkOpenDays();
        CDate dStart = dLoan;
        // The days up to the current due date already belong to this loan, so a renewal is checked
        // from the next open day: due on 20 May, it starts on 21 May if that day is open.
        if (bRenewal)
        {
            dStart = dCurrentDue;
            dStart.ForwardWorkDays(1, &calendar, strOpenDays.c_str());
        }
        const CDate dDue = detail.GetDueDate();
        int nOpenDays = 0;
        if (dDue >= dStart)
        {
            // Counts the start day but not the due date. From the 1st to the 4th with all days
            // open the cursor moves to 2, 3 and 4, which gives 3; with the 3rd closed it goes from
            // 2 to 4, which gives 2. A due date equal to the start gives 0.
            for (CDate dCursor = dStart; dCursor < dDue; ++nOpenDays)
            {
                CDate dBefore = dCursor;
                dCursor.ForwardWorkDays(1, &calendar, strOpenDays.c_str());
                // A calendar closed for years leaves the date where it was;
                // count no further than that.
                if (dCursor <= dBefore)
                {
                    // The break skips the increment in the loop header, so the current day is
                    // counted here.
                    ++nOpenDays;
                    break;
                }
            }
        }

        CMenuComponents menu;
        // Declared outside the try block so that the handler can release the component, and after
        // the menu so that it is destroyed before the menu.
        std::unique_ptr<CQorComponent> pCheck;
        try
        {
            pCheck.reset(menu.GetComponent(kBookingCheckNumber));
            if (!pCheck)
                ThrowBookingCheck(BookingCheckText(IDS_UNABLE_TO_START, IDS_COMPONENT));
            // The cast checks nothing at run time: the interface name passed here must match the
            // type cast to.
            auto* pResource = static_cast<IBookResource*>(pCheck->ConvertTo(kBookingCheckInterface));
            if (!pResource)
                ThrowBookingCheck(BookingCheckText(IDS_UNABLE_TO_CONVERT, IDS_INTERFACE));
            // An extension is checked for a particular borrower, with PIN and the days asked for;
            // a loan or renewal sends no borrower and uses the open days counted above.
            pResource->SetRequest(bExtension ? CBookResource::REQUEST_LOAN_EXTENSION : CBookResource::REQUEST_LOAN);
            pResource->SetBorrower(bExtension ? detail.GetBorrower().c_str() : "");
            if (bExtension)
            {
                CLBorrow* pBorrower = detail.GetBorrowView();
                pResource->SetPIN(pBorrower ? pBorrower->GetString("PIN").c_str() : "");
            }
            pResource->SetBRLK(pCopy->GetString("BRLK").c_str());
            pResource->SetStartDate(dStart);
            pResource->SetDays(bExtension ? detail.GetExtendDays() : nOpenDays);
            pResource->SetDespatchMode(kModeLoan);
            pResource->SetReturnMode(kModeLoan);
            pResource->SetSegments(kNone);
            pResource->SetCharge(kNone);
            pResource->SetSlots(kNone, kNone);
            pResource->SetExtension(bExtension);
            // A failed call reports the component's own reason if it gave one, otherwise the
            // general text.
            if (!pCheck->Do(true))
            {
                if (pCheck->m_bSucceeded == 0 && !pCheck->GetReason().IsEmpty())
                    ThrowBookingCheck(pCheck->GetReason());
                ThrowBookingCheck(BookingCheckText(IDS_FAILED_TO_INVOKE, IDS_COMPONENT));
            }
            // Do can return true although the check itself did not succeed, so the flag needs a
            // test of its own before the results are read.
            if (pCheck->m_bSucceeded == 0)
                ThrowBookingCheck(pCheck->GetReason());

            const CDate dUntil = pResource->GetAvailableUntil();
            if (pResource->IsAvailable())
            {
                if (bExtension)
                {
                    // An extension takes the date from the check as it is, replacing the
                    // provisional one set by the due-date rule.
                    detail.SetDueDate(dUntil);
                }
                else if (dUntil != dDue)
                {
                    // For a loan on 10 May due on 24 May, an answer of 17 May shortens the loan to
                    // 17 May and it goes on. An answer of 9 May lies before the loan: the desk
                    // refuses it, while import circulation keeps the loan and makes it due today.
                    detail.SetDueDate(dUntil);
                    if (dUntil < dLoan)
                    {
                        if (bImport)
                        {
                            detail.AddMessage((CText(IDS_SHOULD_NOT_HAVE_LENT, true) + ".  ").c_str(),
                                              CLoanDetail::MSG_ERROR);
                            // Has to come after the assignment above, which has just stored a date
                            // earlier than the loan.
                            detail.SetDueDate(CDate::GetSysDate());
                        }
                        else
                        {
                            detail.AddMessage((CText(IDS_NOT_AVAILABLE_BOOKED, true) + ".  ").c_str(),
                                              CLoanDetail::MSG_ERROR);
                            bOk = false;
                        }
                    }
                    else
                    {
                        // Shown as an error, but bOk stays as it was: the loan continues with the
                        // shorter period.
                        detail.AddMessage((CText(IDS_PERIOD_LIMITED, true) + ".  ").c_str(), CLoanDetail::MSG_ERROR);
                    }
                }
            }
            else
            {
                if (detail.IsDeskRenewal())
                {
                    CCirculationPrompt prompt;
                    prompt.SetMessage1(CText(IDS_RESOURCE_NOT_AVAILABLE, true).c_str());
                    prompt.SetMessage2("");
                    prompt.SetSound1(kNotAvailableSound);
                    prompt.SetSound2("");
                    // Only the refusal is offered, so the answer makes no difference and is
                    // discarded; the outcome is set below.
                    prompt.m_bButton1Shown = false;
                    prompt.SetButton2Text(CText(IDS_2086_DO_NOT_ALLOW_LOAN, true).c_str());
                    (void)AskOperator(prompt);
                }
                else
                {
                    detail.AddMessage((CText(IDS_CANNOT_RENEW, true) + ".  ").c_str(), CLoanDetail::MSG_ERROR);
                }
                // Import circulation records the loan all the same, due today; at the desk it ends
                // here.
                if (bImport)
                    detail.SetDueDate(CDate::GetSysDate());
                else
                    bOk = false;
            }
        }
        catch (const CQorException& ex)
        {
            // The check's own failure: the operator sees it here, and the
            // loan stops without a successor.
            pCheck.reset();
            ex.ReportError();
            bOk = false;
            return;
        }
        // Released before the question below, so that the component is not held while the operator
        // decides.
        pCheck.reset();
        // A refused loan must not go on to the booking question.
        if (!bOk)
            return;
    }

    // An extension already has its booking. Renewals do get here, including those that needed no
    // check.
    if (!bExtension)
    {
        CCirculationPrompt prompt;
        // Import circulation has no operator and answers with the first button, so its text states
        // that the booking was created instead of asking.
        prompt.SetMessage1(CText(bImport ? IDS_BOOKING_CREATED : IDS_MAKE_BOOKING_QUESTION, true).c_str());
        prompt.SetMessage2("");
        prompt.SetSound1(kMakeBookingSound);
        prompt.SetSound2("");
        prompt.SetButton1Text(CText(IDS_MAKE_BOOKING, true).c_str());
        prompt.SetButton2Text(CText(IDS_NO_BOOKING, true).c_str());
        // Only the request is noted in the detail; this rule makes no booking itself.
        detail.SetMakeBooking(AskOperator(prompt) == CCirculationPrompt::ANSWER_FIRST);
    }
}
