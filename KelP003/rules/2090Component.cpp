// The part-day time slots rule; see 2090Component.h.
#include "rules/2090Component.h"

#include "circulation/CirculationHelper.h"
#include "desk/LoanDetail.h"
#include "rules/CirculationPrompt.h"

#include "QORDB32/QorControl.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBooking.h"
#include "VUMAX32/LCalendr.h"

namespace {

constexpr unsigned IDS_2090_ALLOW_LOAN = 9865;       // "Allow the loan"
constexpr unsigned IDS_2090_DO_NOT_ALLOW_LOAN = 9866; // "Do not allow the loan"
constexpr unsigned IDS_BOOKED_TODAY_FOR = 9892;      // "This borrower has booked this item today for"
constexpr unsigned IDS_REQUIRED_TODAY_AT = 9893;     // "This item is required for a booking today at"
constexpr unsigned IDS_EARLIER_BOOKING = 9894;       // "An earlier booking exists for"
constexpr unsigned IDS_NOT_BOOKED = 9895;            // "This borrower has not booked this item"
constexpr unsigned IDS_BOOKED_TODAY_FROM = 9896;     // "This item is booked today from"
constexpr unsigned IDS_NOT_BOOKED_DENIED = 9897;     // "This borrower has not booked this item.  Loan denied."
constexpr unsigned IDS_NO_BOOKINGS_DUE_BACK = 9898;  // "No bookings found.  Item due back"
constexpr unsigned IDS_PERIOD_LIMITED = 9899;        // "Loan period limited due to existing booking."

constexpr const char* kEarlierBookingSound = "EarlierBooking.wav";

// Keeps the bookings to one item and one day and goes to the first; false
// when there is none. The day goes into the key in its display form.
bool RestrictToDay(CBookBarcode& bookings, const CText& strItem, const CDate& day)
{
    CText strKey = bookings.Key(strItem.c_str(), day.Export(-2).c_str());
    bookings.SetRestrictTo(strKey.c_str(), strKey.c_str());
    return bookings.GoTop() != 0;
}

// Keeps the bookings to one item from day first to day last and goes to the
// first, in date and slot order; false when there is none.
bool RestrictToDays(CBookBarcode& bookings, const CText& strItem, const CDate& first, const CDate& last)
{
    const CText strFrom = bookings.Key(strItem.c_str(), first.Export(-2).c_str());
    const CText strTo = bookings.Key(strItem.c_str(), last.Export(-2).c_str());
    bookings.SetRestrictTo(strFrom.c_str(), strTo.c_str());
    return bookings.GoTop() != 0;
}

// "STARTSLOT - ENDSLOT" of the current booking.
CText Span(CBookBarcode& bookings)
{
    return bookings.GetString("STARTSLOT") + " - " + bookings.GetString("ENDSLOT");
}

} // namespace

C2090Component::C2090Component() : CLoanWorker("2090") {}

C2090Component::~C2090Component() = default;

void C2090Component::ApplyRule(bool& bOk)
{
    CLoanDetail& detail = *GetLoanDetail();
    CBookBarcode bookings;
    bookings.MustUse(0);
    // Without the calendar a loan could end on a closed day: the loan ends
    // with the reason.
    CLCalendr calendar;
    calendar.MustUse(0);

    CSystemParameters& params = CQorControl::m_sParams;
    const CText strSlotName = params.GetSlotName();
    const CText strItem = detail.GetBarcode();
    const CText strBorrower = detail.GetBorrower().AllTrim();
    const CDate dLoan = detail.GetLoanDate();
    CCirculationHelper* pHelper = detail.GetHelper();

    // One look at the item's bookings from the loan day to the due date
    // tells whether there is any on the loan day and finds the first later
    // one, rather than a look for each day of the loan.
    const CDate dFirstDue = detail.GetDueDate();
    const bool bSpan = !dLoan.IsEmpty() && !(dLoan + 1).IsEmpty() && dLoan + 1 <= dFirstDue;
    bool bToday = false;
    bool bLater = false;
    if (bSpan && RestrictToDays(bookings, strItem, dLoan, dFirstDue))
    {
        bToday = bookings.GetDate("BOOKDATE") == dLoan;
        bLater = !bToday;
    }
    // The loan day's bookings are read under a restriction to that day:
    // the helpers below walk it.
    if (bToday || !bSpan)
        bToday = RestrictToDay(bookings, strItem, dLoan);
    if (bToday)
    {
        if (bookings.GetString("BORRCODE") == strBorrower)
        {
            detail.SetFillsBooking(true);
            detail.SetBookingRec(static_cast<int>(bookings.RecNo()));
            CText strMessage = CText(IDS_BOOKED_TODAY_FOR, true) + " " + strSlotName + " " + Span(bookings) + ".\n";
            long nNextSlot = 0;
            if (pHelper && pHelper->FindNextBooking(&bookings, nNextSlot))
                strMessage += CText(IDS_REQUIRED_TODAY_AT, true) + " " + strSlotName + " " +
                              CText(std::to_string(nNextSlot)) + ".";
            detail.AddMessage(strMessage.c_str(), CLoanDetail::MSG_INFO);
            return;
        }

        // The helper compares the stored field at its full width.
        CText strStoredBorrower = strBorrower;
        const int nWidth = bookings.GetString("BORRCODE", 0).GetLength();
        if (strStoredBorrower.GetLength() < nWidth)
            strStoredBorrower += CText(nWidth - strStoredBorrower.GetLength(), ' ');
        const CText strFirstSlot = bookings.GetString("STARTSLOT");
        long nLaterRec = -1;
        if (pHelper && pHelper->FindLaterBooking(&bookings, strStoredBorrower.c_str(), nLaterRec))
        {
            CCirculationPrompt prompt;
            prompt.SetMessage1((CText(IDS_EARLIER_BOOKING, true) + " " + strSlotName + " " + Span(bookings) + ".").c_str());
            prompt.SetMessage2("");
            prompt.SetSound1(kEarlierBookingSound);
            prompt.SetSound2("");
            prompt.SetButton1Text(CText(IDS_2090_ALLOW_LOAN, true).c_str());
            prompt.SetButton2Text(CText(IDS_2090_DO_NOT_ALLOW_LOAN, true).c_str());
            if (AskOperator(prompt) != CCirculationPrompt::ANSWER_FIRST)
            {
                bOk = false;
                return;
            }
            bookings.GoTo(nLaterRec);
            detail.SetFillsBooking(true);
            detail.SetBookingRec(static_cast<int>(bookings.RecNo()));
        }
        else if (detail.IsImport())
        {
            detail.AddMessage((CText(IDS_NOT_BOOKED, true) + ".  " + CText(IDS_BOOKED_TODAY_FROM, true) + " " +
                               strSlotName + " " + strFirstSlot + ".  ")
                                  .c_str(),
                              CLoanDetail::MSG_WARNING);
        }
        else
        {
            detail.AddMessage((CText(IDS_NOT_BOOKED_DENIED, true) + "\n" + CText(IDS_BOOKED_TODAY_FROM, true) + " " +
                               strSlotName + " " + strFirstSlot + ".")
                                  .c_str(),
                              CLoanDetail::MSG_WARNING);
            bOk = false;
        }
        return;
    }

    CLBaritem* pCopy = detail.GetCopyView();
    if (pCopy && pCopy->GetBool("LType->PARTDAY"))
    {
        detail.AddMessage((CText(IDS_NO_BOOKINGS_DUE_BACK, true) + " " + strSlotName + " " +
                           CText(std::to_string(params.GetMaxBookingSlot())) + ".")
                              .c_str(),
                          CLoanDetail::MSG_INFO);
        detail.SetFillsBooking(false);
        return;
    }

    // The first later booking of another borrower up to the due date ends
    // the loan the work day before; the borrower's own bookings do not
    // count. The walk stands on the first booking after the loan day.
    for (int bOn = bLater; bOn; bOn = bookings.Skip())
    {
        if (bookings.GetString("BORRCODE") == strBorrower)
            continue;
        CDate dDue = bookings.GetDate("BOOKDATE") - 1;
        dDue.PrevWorkDay(&calendar);
        if (dDue < dLoan)
            dDue = dLoan;
        detail.SetDueDate(dDue);
        detail.AddMessage(CText(IDS_PERIOD_LIMITED, true).c_str(), CLoanDetail::MSG_WARNING);
        break;
    }
}
