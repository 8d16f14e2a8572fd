/*
 * Matches a returned copy with the reservations of its title and warns of advance bookings.
 * ApplyRule first walks the reservations, if there is a window, and stops on the first that is
 * held for this copy or could be filled by it. It then asks the operator, working on the record
 * the view still stands on, so the view must not be moved in between. ChangeReservation makes the
 * writes, each in its own transaction. The bookings are looked at last, whatever came of the
 * reservations.
 */
#include "rules/2105Component.h"

#include "desk/ReturnDetail.h"
#include "rules/CirculationPrompt.h"
#include "rules/DueDateTable.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LReserve.h"

namespace {

constexpr unsigned IDS_ITEM_RESERVED = 386;
constexpr unsigned IDS_READY = 426;
constexpr unsigned IDS_NOT = 427;
constexpr unsigned IDS_NOT_READY = 428;
constexpr unsigned IDS_ADVANCE_BOOKING_SOON = 568;
constexpr unsigned IDS_AVAILABLE = 5713;
constexpr unsigned IDS_2105_BORROWER = 5797;
constexpr unsigned IDS_TO_BE_COLLECTED_BY = 5798;
constexpr unsigned IDS_RESERVED_FOR = 5799;
constexpr const char* kCollectSound = "2BCollectedBy.wav";
constexpr const char* kReservedSound = "ReservedFor.wav";

CText Text2105(unsigned nId) { return CText(nId, true); }

// Changes the reservation the view stands on under its lock and change log;
// false when another desk has deleted it meanwhile.
template <typename TChange>
bool ChangeReservation(CRsvResource& reservations, const char* pszWhat, TChange fnChange)
{
    CDBTransaction transaction(pszWhat);
    // Without the lock nothing has been written yet, so leaving before the commit loses nothing.
    if (!reservations.Lock(1, -1))
        return false;
    bool bChanged = false;
    // Asked only under the lock, since another desk may have deleted the record after the walk
    // read it. The result is also false if the log did not open.
    if (!reservations.IsDeleted())
    {
        CLogFileScope log(reservations, (reservations.GetString("BORRCODE") + " " + reservations.GetString("BRLK")).c_str());
        if (log.IsOpen())
        {
            fnChange();
            log.Close();
            bChanged = true;
        }
    }
    reservations.Unlock(-1);
    transaction.Commit();
    return bChanged;
}

} // namespace

C2105Component::C2105Component() : CReturnWorker("2105") {}

C2105Component::~C2105Component() = default;

void C2105Component::ApplyRule(bool&, CText& strNext)
{
    CReturnDetail& detail = *GetReturnDetail();
    // Set first, because a copy that is not on file leaves before the end.
    strNext = "2106";
    CRsvResource reservations;
    reservations.MustUse(1, 1);
    CLBaritem* pCopy = detail.GetCopyView();
    if (!detail.IsOnFile() || !pCopy)
        return;
    const CText strBrlk = pCopy->GetString("BRLK", 0);
    const CText strBarcode = detail.GetBarcode().AllTrim();

    bool bHeld = false;
    bool bWaiting = false;
    if (HasWindow())
    {
        const CDate dReturn = detail.GetReturnDate();
        // The return panel gives the copy's loan category; a desk without
        // one still has the copy.
        CText strLoanType = detail.GetLoanType();
        // The category is half of the key for the due date table below.
        if (strLoanType.IsEmpty())
            strLoanType = pCopy->GetString("LOANSTATUS");
        // Both parts of the key are fixed, so the walk covers only the title's records with "N" in
        // the second part.
        reservations.SetKeyPrefix(0, strBrlk.c_str());
        reservations.SetKeyPrefix(1, "N");
        // Stops on the reservation found, so that the view stands on it.
        for (int bOn = reservations.GoTop(); bOn; bOn = reservations.Skip(1))
        {
            const CText strReserved = reservations.GetString("BARCODE");
            // The last day still counts: with an ENDDATE of 10 May a return on 10 May is in time,
            // one on 11 May is not. The return date is used, not today's.
            const bool bInTime = !(reservations.GetDate("ENDDATE") < dReturn);
            if (reservations.GetBool("AVAIL"))
            {
                // A reservation that already has another copy held for it is no concern of this
                // one.
                if (strReserved != strBarcode)
                    continue;
                if (bInTime)
                {
                    bHeld = true;
                    break;
                }
                (void)ChangeReservation(reservations, "delete the lapsed reservation",
                                        [&reservations] { reservations.Delete(); });
                continue;
            }
            const CText strBorrCat = reservations.GetString("BorrBarcode->BORRCAT");
            CDate dDue;
            // The reservation must name no copy or this very one, be in time, and have a borrower
            // category with an entry in the table. Category "ST" and loan type "3" look up "ST3".
            // Only whether a date is found matters; dDue is not read.
            bWaiting = (strReserved.IsEmpty() || strReserved == strBarcode) && bInTime && !strBorrCat.IsEmpty() &&
                       duedatetable::Find(detail.GetContext(), strBorrCat + strLoanType, dDue);
            if (bWaiting)
                break;
        }
    }
    // Only a copy held or waiting for a reservation has anything to say:
    // the reserving borrower is read through the link for it alone.
    if (bHeld || bWaiting)
    {
        // At most one of the two flags is set, as each ends the walk at once.
        const CText strNotReady = Text2105(IDS_NOT) + " " + Text2105(IDS_AVAILABLE) + ": " + Text2105(IDS_NOT_READY);
        const CText strNameField = reservations.GetString("BorrBarcode->BORROWER_NAME_ROLLCLASS");
        const CText strBorrower = reservations.GetString("BORRCODE");
        CCirculationPrompt prompt;
        prompt.SetMessage2("");
        prompt.SetSound2("");
        prompt.m_nIcon = CCirculationPrompt::ICON_STOP;
        prompt.SetButton2Text(strNotReady.c_str());
        if (bHeld)
        {
            const CText strName =
                strNameField.IsEmpty() ? Text2105(IDS_2105_BORROWER) + "  " + strBorrower : strNameField;
            prompt.SetMessage1((Text2105(IDS_TO_BE_COLLECTED_BY) + " " + strName).c_str());
            prompt.SetSound1(kCollectSound);
            // There is nothing to decide, so the first button is hidden and the answer is ignored.
            prompt.m_bButton1Shown = false;
            (void)AskOperator(prompt);
        }
        else if (bWaiting)
        {
            const CText strName = strNameField.IsEmpty()
                                      ? CText()
                                      : Text2105(IDS_2105_BORROWER) + " " + strBorrower + " : " + strNameField;
            // At a self-circulation desk the reserving borrower is not named, since another reader
            // is looking at the screen.
            prompt.SetMessage1(detail.IsSelfCirculation() ? Text2105(IDS_ITEM_RESERVED).c_str()
                                                          : (Text2105(IDS_RESERVED_FOR) + " " + strName).c_str());
            prompt.SetSound1(kReservedSound);
            prompt.SetButton1Text((Text2105(IDS_AVAILABLE) + ": " + Text2105(IDS_READY)).c_str());
            if (AskOperator(prompt) == CCirculationPrompt::ANSWER_FIRST)
                (void)ChangeReservation(reservations, "hold the copy for the reservation", [&] {
                    // With both fields set, a later return of this copy meets the reservation in
                    // the AVAIL branch above, where it is either announced or, once lapsed,
                    // deleted.
                    reservations.Replace("BARCODE", strBarcode);
                    reservations.Replace("AVAIL", true);
                    reservations.ReplaceRecord();
                });
        }
    }

    CSystemParameters& params = CQorControl::m_sParams;
    const CDate dToday = CDate::GetSysDate();
    // Both ends count. With today 3 June and 5 notify days, a SEND date from 3 to 8 June warns,
    // while 2 and 9 June do not.
    const CDate dAhead = dToday + params.GetNotifyDays();
    CAdvBRLK bookings;
    bookings.MustUse(1, 1);
    bookings.SetKeyPrefix(0, strBrlk.c_str());
    for (int bOn = bookings.GoTop(); bOn; bOn = bookings.Skip(1))
    {
        const CDate dSend = bookings.GetDate("SEND");
        if (!dSend.IsEmpty() && dToday <= dSend && dSend <= dAhead && !bookings.GetBool("DESPATCHED"))
        {
            detail.AddMessage(Text2105(IDS_ADVANCE_BOOKING_SOON).c_str(), CReturnDetail::MSG_WARNING);
            // One warning is enough, however many bookings fall in the period.
            break;
        }
    }
}
