// The circulation desk's dispatch of advance bookings (dispatch mode, 1064):
// the operator loads the borrower, then scans each booked item. For each
// item the desk finds the borrower's booking with the outside component
// "959" and runs four checks, as states of m_nDispatchState:
//
//   1  locate the booking ("959"); not found ends the item
//   2  the item is not on loan (no override)
//   3  the booking's return date has not come (no override)
//   4  the pair borrower category + resource loan category is authorised
//      (Override only for the operators of GetOverUnAuth)
//   9  record: a loan for the item and for each item of its resource box,
//      a dispatch line, the booking marked despatched, one transaction
//
// A failed check prompts and leaves the state where it stopped; Override
// runs the checks on from there, Finish sets 0 and abandons the item. UI
// thread only.
#include "desk/CirculateDlg.h"

#include "desk/DeskBookingTexts.h"
#include "desk/DeskBookingViews.h"
#include "desk/DispatchPanel.h"
#include "desk/OverrideBar.h"
#include "rules/CirculationPrompt.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "outside/AdvanceBooking.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr int ICON_DISPATCH_ERROR = CCirculationPrompt::ICON_STOP;
constexpr const char* kNotPickedSound = "AdvBookingNotPicked.wav";
constexpr const char* kLoanedToThisSound = "LoanedToThis.wav";
constexpr const char* kOnLoanSound = "CurrentlyOnLoan.wav";
constexpr const char* kReturnPastSound = "AdvBookingReturnPast.wav";
constexpr const char* kUnauthorisedSound = "AdvBookingUnauthorised.wav";
// This is a value of the booking's own state as component "959" reports it, not of
// m_nDispatchState, where 4 stands for the authorisation check.
constexpr int kBookingNotPicked = 4;

CText Words(unsigned n1, unsigned n2, unsigned n3)
{
    return CText(n1, true) + " " + CText(n2, true) + " " + CText(n3, true);
}

[[noreturn]] void ThrowLocateFailure(unsigned nFirst, unsigned nSecond)
{
    throw CQorException(4, Words(nFirst, nSecond, IDS_TO_LOCATE_BOOKING).c_str(),
                        (CText(IDS_LOCATE_BOOKING, true) + " " + CText(IDS_ERROR_LOWER, true)).c_str());
}
} // namespace

// Created on first use and then kept, so the desk's methods share one set of views and their
// positions. A Seek or GoTo in one method moves the record another one reads, which is why callers
// go back to their record before they read from it.
CDeskBookingViews& CCirculateDlg::BookingViews()
{
    if (!m_pBookingViews)
        m_pBookingViews = std::make_shared<CDeskBookingViews>();
    return *m_pBookingViews;
}

// The state is stored first and the buttons follow from it. Any state but 0 locks the name button
// while an item is under way; 0 gives back Finish and the name button, and the borrower button
// only in borrower states 6 and 7. An abandoned item must therefore end through here with 0, not
// by setting m_nDispatchState directly.
void CCirculateDlg::SetDispatchState(int nState)
{
    m_nDispatchState = nState;
    if (nState == 0)
    {
        m_btnFinish.EnableWindow(TRUE);
        EnableNameButton(1);
        if (m_nBorrowerState == 7 || m_nBorrowerState == 6)
            m_btnBorrower.EnableWindow(TRUE);
    }
    else
        EnableNameButton(0);
    if (m_pOverrideBar)
        m_pOverrideBar->ShowOverrideButton();
}

void CCirculateDlg::RaiseDispatchPrompt(const char* pszMessage1, const char* pszMessage2, const char* pszSound,
                                        bool bMayOverride)
{
    CCirculationPrompt* pPrompt = RaisePrompt(pszMessage1, ICON_DISPATCH_ERROR, pszMessage2, pszSound, "", nullptr);
    if (bMayOverride)
        return;
    // The prompt itself carries the ban, because ShowQuestionLabel reads this flag to choose
    // between "Override or Finish" and "Enter Finish".
    pPrompt->m_bButton1Shown = false;
    // The desk's Override button serves the current prompt. If another prompt is current, its
    // Override must stay as it is, so only this prompt's own flag is changed.
    if (m_pCurrentPrompt == pPrompt)
    {
        m_btnOverride.EnableWindow(FALSE);
        DisableBarOverride();
    }
}

// There are three outcomes. It throws when the component cannot be created, converted or run; it
// returns false, with nState and m_nBookingRecord untouched, when the run finds no booking; it
// returns true with both filled.
bool CCirculateDlg::RunLocateBooking(int& nState)
{
    CDeskBookingViews& views = BookingViews();
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent("959"));
    if (!pComponent)
        ThrowLocateFailure(IDS_UNABLE_TO_START, IDS_COMPONENT);
    auto* pLocate = static_cast<ILocateBooking*>(pComponent->ConvertTo("ILocateBooking"));
    if (!pLocate)
    {
        pComponent.reset();
        ThrowLocateFailure(IDS_UNABLE_TO_CONVERT, IDS_INTERFACE);
    }
    pLocate->SetBarcode(m_sDispatchBarcode.c_str());
    pLocate->SetBorrower(m_sBorrower.c_str());
    pLocate->SetCopyView(m_pCopy.get());
    pLocate->SetBookingView(&views.m_bookings);
    if (!pComponent->Do(true))
    {
        pComponent.reset();
        ThrowLocateFailure(IDS_FAILED_TO_INVOKE, IDS_COMPONENT);
    }
    if (!pComponent->m_bSucceeded)
        return false;
    // The results are copied out here because the component, and with it the interface behind
    // pLocate, is deleted when this method returns.
    m_nBookingRecord = pLocate->GetBookingRecord();
    nState = pLocate->GetBookingState();
    return true;
}

// The checks are a row of separate ifs, not a switch: a passed check sets the next state and the
// following if takes it up in the same call. Entered with 1, a clean item runs 1, 2, 3, 4, 9 in
// one go; entered again with 3, it starts at the return date. The order of the blocks must
// therefore follow the order of the states.
void CCirculateDlg::LocateDispatchBooking()
{
    CDeskBookingViews& views = BookingViews();
    CAdvBorrower& booking = views.m_bookings;
    // The day is read once, so the return-date check and the due-date reload agree even if
    // midnight passes between them.
    const CDate dToday = CDate::GetSysDate();

    if (m_nDispatchState == 1)
    {
        int nBookingState = 0;
        if (!RunLocateBooking(nBookingState))
        {
            SetDispatchState(0);
            ShowMessage(CText(IDS_BOOKING_NOT_FOUND, true).c_str(), ICON_DISPATCH_ERROR);
            return;
        }
        (void)booking.GoTo(m_nBookingRecord);
        // The state moves on before the prompt for an unpicked booking, so an Override goes on
        // with the loan check instead of locating the booking again.
        SetDispatchState(2);
        if (nBookingState == kBookingNotPicked)
        {
            RaiseDispatchPrompt(CText(IDS_BOOKING_NOT_PICKED, true).c_str(), "", kNotPickedSound, true);
            return;
        }
    }
    // The copy view may have moved (another window's lookup) since the
    // booking was located.
    if (m_pCopy->GetString("BARCODE") != m_sDispatchBarcode.AllTrim())
        (void)m_pCopy->Seek(m_pCopy->Key(m_sDispatchBarcode.c_str()));

    if (m_nDispatchState == 2)
    {
        CLoanBarcode& loans = views.m_loans;
        // The key holds the barcode alone, so a loan to anybody stops the item. The borrower
        // comparison below chooses just the wording and the sound; the state stays at 2 in both
        // cases.
        if (loans.Seek(loans.Key(m_sDispatchBarcode.c_str())))
        {
            const bool bToThis = loans.GetString("BORRCODE") == m_sBorrower.AllTrim();
            RaiseDispatchPrompt(CText(bToThis ? IDS_ON_LOAN_TO_THIS : IDS_ON_LOAN, true).c_str(), "",
                                bToThis ? kLoanedToThisSound : kOnLoanSound, false);
            return;
        }
        SetDispatchState(3);
    }

    if (m_nDispatchState == 3)
    {
        (void)booking.GoTo(m_nBookingRecord);
        // A return date of today already counts as passed: a booking that returns on the 10th is
        // refused on the 10th and still accepted on the 9th.
        if (booking.GetDate("RETURN") <= dToday)
        {
            RaiseDispatchPrompt(CText(IDS_BOOKING_RETURN_PASSED, true).c_str(),
                                CText(IDS_NEW_BOOKING_REQUIRED, true).c_str(), kReturnPastSound, false);
            return;
        }
        SetDispatchState(4);
    }

    if (m_nDispatchState == 4)
    {
        // The desk may stay open overnight, so LoadDueDates runs again when the day it last served
        // is not today.
        if (m_dDueDatesOf != dToday)
            LoadDueDates();
        if (m_pBorrower->GetString("BARCODE") != m_sBorrower.AllTrim())
            (void)m_pBorrower->Seek(m_pBorrower->Key(m_sBorrower.c_str()));
        // The key is the two categories joined without a separator, borrower first: "A" and "BK"
        // give "ABK". Entries of m_astrAuthorisedKeys must be built the same way to match.
        const CText strKey = m_pBorrower->GetString("BORRCAT") + m_pCopy->GetString("LOANSTATUS");
        const bool bAuthorised =
            std::find(m_astrAuthorisedKeys.begin(), m_astrAuthorisedKeys.end(), strKey) != m_astrAuthorisedKeys.end();
        // Set before the result is looked at: an authorised item falls through to the recording
        // below, and an Override of the prompt enters at 9 without meeting this check again.
        SetDispatchState(9);
        if (!bAuthorised)
        {
            const CText strMessage = CText(IDS_UNAUTHORISED_LOAN, true) + ".  " +
                                     CText(IDS_RESOURCE_LOAN_CATEGORY, true) + ": " +
                                     m_pCopy->GetString("LType->DESC");
            // Only the groups that may allow an unauthorised loan in the loan
            // chain may allow it here.
            RaiseDispatchPrompt(strMessage.c_str(), "", kUnauthorisedSound, m_bMayOverrideUnAuth != 0);
            return;
        }
    }

    if (m_nDispatchState == 9)
        (void)RecordDispatch(m_nBookingRecord);
}

// The result is 1 on each return path, so it does not tell success from failure. A failure shows
// as a message or an exception, and in all these cases the state is back at 0.
int CCirculateDlg::RecordDispatch(int nBookingRecord)
{
    CDeskBookingViews& views = BookingViews();
    CAdvBorrower& booking = views.m_bookings;
    if (nBookingRecord < 0 || !booking.GoTo(nBookingRecord))
    {
        SetDispatchState(0);
        ShowMessage(CText(IDS_BOOKING_NOT_FOUND, true).c_str(), ICON_DISPATCH_ERROR);
        return 1;
    }
    // Example with BORRCODE 100 and MEMBER 205: with loans to master the loan goes to 100 and
    // names member 205; without it the loan goes to 205 and the member is left empty. A booking
    // without a member goes to 100 either way.
    if (CQorControl::m_sParams.GetLoansToMaster())
    {
        m_sLoanBorrower = booking.GetString("BORRCODE");
        m_sLoanMember = booking.GetString("MEMBER");
    }
    else
    {
        m_sLoanMember = booking.GetString("MEMBER");
        m_sLoanBorrower = m_sLoanMember.IsEmpty() ? booking.GetString("BORRCODE") : m_sLoanMember;
        m_sLoanMember.Empty();
    }

    CListBox* pLines = m_pDispatchPanel && m_pDispatchPanel->IsOpen() ? &m_pDispatchPanel->m_lbDispatched : nullptr;
    // New lines are recognised by position, as those beyond this count, so undoing them relies on
    // new lines going to the end of the list.
    const int nLinesBefore = pLines ? pLines->GetCount() : 0;
    // The dispatch line of a loan that did not stand goes with it.
    auto dropNewLines = [&] {
        while (pLines && pLines->GetCount() > nLinesBefore)
            pLines->DeleteString(pLines->GetCount() - 1);
    };
    const CText strBarcode = m_sDispatchBarcode.AllTrim();
    CText strNotRecorded; // items of the box whose loan could not be written
    try
    {
        // Declared before the lock and the log, so it is destroyed after them. The early returns
        // and the exceptions below leave this scope without Commit, and that is what keeps a
        // half-written dispatch from standing.
        CDBTransaction transaction("record the dispatch");
        CRecordLock lock(booking);
        // Deletion is tested under the lock, since another desk may have removed the booking after
        // it was located.
        if (!lock.IsLocked() || booking.IsDeleted())
        {
            SetDispatchState(0);
            ShowMessage(CText(IDS_BOOKING_NOT_FOUND, true).c_str(), ICON_DISPATCH_ERROR);
            return 1;
        }
        CLogFileScope log(booking, (m_sLoanBorrower + " " + strBarcode).c_str());
        if (!log.IsOpen())
            throw CQorException(4, CText(IDS_BOOKING_NOT_FOUND, true).c_str(), CText(IDS_RECORD_LOAN, true).c_str());

        // The booked item must be written or the whole dispatch is given up. A box item that fails
        // further down is only collected by barcode and named after the commit.
        if (!RecordDispatchItem(strBarcode.c_str(), m_pCopy.get()))
        {
            // Nothing of this dispatch stands: the booking stays as booked.
            dropNewLines();
            SetDispatchState(0);
            ShowMessage((CText(IDS_DISPATCH_NOT_RECORDED, true) + " " + strBarcode + ".").c_str(), ICON_DISPATCH_ERROR);
            return 1;
        }

        CGrOwning& boxes = views.m_boxes;
        const CText strBoxKey = boxes.Key(strBarcode.c_str());
        // The restriction makes Skip end after the last item of this box. The view is shared, so
        // it is lifted again after the loop and in the catch block.
        boxes.SetRestrictTo(strBoxKey.c_str());
        if (boxes.Seek(strBoxKey.c_str()))
        {
            ShowMessage(CText(IDS_PROCESSING_BOX, true).c_str(), 0);
            int nItem = 0;
            for (int bFound = 1; bFound; bFound = boxes.Skip())
            {
                const CText strOwned = boxes.GetString("OWNED");
                CLoanBarcode& loans = views.m_loans;
                // An item already lent to this borrower is passed over before it is counted: in a
                // box of three whose second item is lent, the operator sees items 1 and 2.
                if (loans.Seek(loans.Key(strOwned.c_str(), m_sBorrower.c_str())))
                    continue;
                ++nItem;
                ShowMessage((CText(IDS_PROCESSING_BOX_ITEM, true) + " " + CText().FromLong(nItem)).c_str(), 0);
                if (!RecordDispatchItem(strOwned.c_str(), &boxes))
                    strNotRecorded += (strNotRecorded.IsEmpty() ? "" : ", ") + strOwned;
            }
            ShowMessage("", 0);
        }
        boxes.SetRestrictTo("");

        // The booking is written last and under the same transaction as the loans, so it is not
        // marked despatched without the loan of the booked item.
        booking.Replace("DESPATCHED", true);
        booking.Replace("BARCODE", strBarcode);
        booking.Replace("SENT", CDate::GetSysDate());
        booking.Replace("PICKSLIP", true);
        booking.ReplaceRecord();
        transaction.Commit();
    }
    catch (...)
    {
        // The transaction has already been unwound here, but it covers only the tables. The
        // panel's lines, the shared view's restriction and the dispatch state have to be put back
        // by hand before the error goes on.
        dropNewLines();
        views.m_boxes.SetRestrictTo("");
        SetDispatchState(0);
        throw;
    }
    // Counted after the commit, and once for the dispatch however many items the box held.
    AddLoansCounted(1);
    if (!strNotRecorded.IsEmpty())
        ShowMessage((CText(IDS_DISPATCH_NOT_RECORDED, true) + " " + strNotRecorded + ".").c_str(), ICON_DISPATCH_ERROR);
    SetDispatchState(0);
    return 1;
}

// The type of pView decides where the item's details come from: the copy view itself for the
// booked item, the OwnedCopyBarcode relation for a box item. Another type writes nothing and
// returns true. False means a loan that could not be written, while a booked copy that cannot be
// found throws.
bool CCirculateDlg::RecordDispatchItem(const char* pszBarcode, CDBViewOuter* pView)
{
    const CText strBarcode = CText(pszBarcode).AllTrim();
    CDeskBookingViews& views = BookingViews();
    CText strLoanType, strGmd, strLimitCat, strCallNo, strTitle;
    bool bBooked = false;
    if (auto* pCopy = dynamic_cast<CLBaritem*>(pView))
    {
        if ((pCopy->RecNo() < 0 || pCopy->GetString("BARCODE") != strBarcode) &&
            !pCopy->Seek(pCopy->Key(strBarcode.c_str())))
            throw CQorException(4, CText(IDS_DISK_NO_COPY, true).c_str(), CText(IDS_RECORD_LOAN, true).c_str());
        strLoanType = pCopy->GetString("LOANSTATUS");
        strGmd = pCopy->GetString("ResBRLK->GMDCODE");
        strLimitCat = pCopy->GetString("LType->FICTION");
        strCallNo = pCopy->GetString("CALLNO");
        strTitle = pCopy->GetString("ResBRLK->TITLE_GMD");
        bBooked = true;
    }
    else if (dynamic_cast<CLGroupl*>(pView))
    {
        strLoanType = pView->GetString("OwnedCopyBarcode->LOANSTATUS");
        strGmd = pView->GetString("OwnedCopyBarcode->ResBRLK->GMDCODE");
        strLimitCat = pView->GetString("OwnedCopyBarcode->LType->FICTION");
        CLoanBarcode& loans = views.m_loans;
        // A box item already on loan, to whichever borrower, gets no second loan and is not
        // reported as a failure.
        if (loans.Seek(loans.Key(strBarcode.c_str())))
            return true;
    }
    else
        return true;

    if (m_pBorrower->GetString("BARCODE") != m_sBorrower.AllTrim())
        (void)m_pBorrower->Seek(m_pBorrower->Key(m_sBorrower.c_str()));
    CAdvBorrower& booking = views.m_bookings;
    // This needs the shared booking view still on the record RecordDispatch went to. Box items
    // take the same return date as the booked item.
    const CDate dReturn = booking.GetDate("RETURN");

    // A view of its own: a loans table that cannot be opened or appended to
    // is a loan not written, which the caller reports.
    try
    {
        CLLoan loans;
        if (!loans.Use(1, 1))
            return false;
        CLogFileScope log(loans, (m_sLoanBorrower + " " + strBarcode).c_str());
        if (!log.IsOpen() || !loans.AppendBlank())
            return false;
        CRecordLock lock(loans);
        loans.Replace("BORRCODE", m_sLoanBorrower);
        loans.Replace("MEMBER", m_sLoanMember);
        loans.Replace("BARCODE", strBarcode);
        loans.Replace("LENT", CDate::GetSysDate());
        loans.Replace("DUEDATE", dReturn);
        loans.Replace("LOANTYPE", strLoanType);
        loans.Replace("ODNOTICE", 0L);
        loans.Replace("UPDATED", "N");
        // Set for the booked item only. OnDateDue reads this field to decide whether a new due
        // date must also change the booking, so box items are handled there as plain loans.
        loans.Replace("ADVBOOK", bBooked);
        loans.Replace("GMDCODE", strGmd);
        loans.Replace("LIMITCAT", strLimitCat);
        loans.Replace("BLC", m_pBorrower->GetString("BORRCAT"));
        loans.Replace("RLC", strLoanType);
        loans.Replace("SCHYEAR", m_pBorrower->GetString("SCHYEAR"));
        loans.Replace("SEX", m_pBorrower->GetString("SEX"));
        loans.ReplaceRecord();
    }
    catch (CException* pError)
    {
        // An exception thrown by pointer belongs to the handler that ends it and must be deleted
        // here; one caught by reference, as below, must not.
        pError->Delete();
        return false;
    }
    catch (const CException&)
    {
        return false;
    }
    if (bBooked && m_pDispatchPanel && m_pDispatchPanel->IsOpen())
    {
        CDate dLine = dReturn;
        m_pDispatchPanel->AddLine(strBarcode.c_str(), &dLine, strCallNo.c_str(), strTitle.c_str());
    }
    return true;
}
