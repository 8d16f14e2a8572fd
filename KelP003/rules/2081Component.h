// C2081Component: the loan worker that decides what a loan means when the
// item is already on loan. Lent to the same borrower it is a renewal (or the
// extension of an advance booking, through CExtendDispatchDlg); lent to
// another borrower the desk refuses it, while import circulation returns the
// item through the return chain "2100" and then lends it. At a mobile
// circulation installation a renewal is carried out as a return and a new
// loan.
//
// Runs on a framework thread (LoanWorker.h has the protocol). The automatic
// return runs the return chain on a CReturnDetail without a window and waits
// on its done event; the return workers report through that detail, never
// to a window. Changes no table itself, apart from what the return chain does.
#pragma once

#include "rules/LoanWorker.h"

#include "QORDB32/Date.h"

class CLoanDetail;

// Texts of this worker (KelP003.str).
constexpr unsigned IDS_2081_BOOKING_IMPORT = 9310;       // "Advance booking extension attempted - not supported in Import Circulation"
constexpr unsigned IDS_2081_BOOKING_MOBILE = 9311;       // "Mobile circulation does not support advance booking extensions"
constexpr unsigned IDS_2081_BOOKING_OVERDUE = 9312;      // "This advance booking is currently overdue."
constexpr unsigned IDS_2081_BOOKING_OVERDUE_BY = 9313;   // "The advance booking resource is overdue by"
constexpr unsigned IDS_2081_DAYS = 9314;                 // "day(s)"
constexpr unsigned IDS_2081_PROCEED_EXTENSION = 9315;    // "Proceed with the Advance booking due date extension"
constexpr unsigned IDS_2081_CANCEL_EXTENSION = 9316;     // "Cancel the advance booking due date extension"
constexpr unsigned IDS_2081_NOT_EXTENDED = 9317;         // "This advance booking loan was not extended"
constexpr unsigned IDS_2081_ON_LOAN_TO_THIS = 9318;      // "Item already on loan to this borrower"
constexpr unsigned IDS_2081_RENEWAL_LIMIT = 9319;        // "Maximum renewal limit reached."
constexpr unsigned IDS_2081_HAS_BEEN_RENEWED = 9320;     // "This resource has been renewed"
constexpr unsigned IDS_2081_TIMES = 9321;                // "time(s)"
constexpr unsigned IDS_2081_OVERDUE_BY = 9322;           // "and overdue by"
constexpr unsigned IDS_2081_DUE_BACK_IN = 9323;          // "and due back in"
constexpr unsigned IDS_2081_ALREADY_RENEWED = 9324;      // "Already renewed"
constexpr unsigned IDS_2081_RENEW = 9325;                // "renew the loan"
constexpr unsigned IDS_2081_DO_NOT_RENEW = 9326;         // "Do not renew the loan"
constexpr unsigned IDS_2081_ALREADY_ON_LOAN_TO = 9327;   // "Already on loan to"
constexpr unsigned IDS_2081_AUTO_RETURNING = 9328;       // "Automatically returning"
constexpr unsigned IDS_2081_ITEM_ON_LOAN = 9329;         // "Item already on loan"
constexpr unsigned IDS_2081_ITEM_ON_LOAN_TO = 9330;      // "Item already on loan to"

class C2081Component : public CLoanWorker
{
public:
    C2081Component();
    ~C2081Component() override;

protected:
    void ApplyRule(bool& bOk) override;

    // Asks for the days of an advance booking's extension; true with the
    // days in nDays when the operator accepted. The default opens
    // CExtendDispatchDlg over the detail's window.
    virtual bool AskExtensionDays(int& nDays);

private:
    // The advance-booking loan of the same borrower.
    void ExtendBooking(CLoanDetail& detail, bool& bOk);
    // The ordinary loan of the same borrower.
    void Renew(CLoanDetail& detail, bool& bOk);
    // The item is on loan to someone else.
    void OnLoanToAnother(CLoanDetail& detail, bool& bOk);
    // Runs the return chain "2100" on a windowless return detail and waits
    // until it has ended; its message goes into the loan detail as
    // information. Throws CQorException when the chain cannot be started.
    void ReturnAutomatically(CLoanDetail& detail);

    CDate m_dToday; // the system date when Run began
};
