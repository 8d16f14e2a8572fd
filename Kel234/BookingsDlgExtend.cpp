// The bookings dialog's Extend: lengthens the selected booking by a number
// of working days for a fee. See BookingsDlg.h; the slot protocol is in
// BookingSlots.h.
//
// The order of the work:
//   1. "954" says whether a copy of the title may still be booked; staff
//      give the days and fee (nothing is written up to here).
//   2. "550" says whether the title is free for the extra days.
//   3. A booking slot is taken for the title, under lock 197.
//   4. Staff confirm; the booking's new dates, fee, days and operator and
//      the due date of the loan that fulfils it are written in one
//      transaction; "958" writes the booking's segments afterwards.
//   5. The slot is freed and the list shown again.
// A failure before the slot is taken ends the action with a message; one
// after it still frees the slot and refreshes. Dates written in step 4 stay
// when "958" fails afterwards.
#include "BookingsDlg.h"

#include "BookingSlots.h"
#include "ExtendBookingDlg.h"
#include "Kel234Ids.h"

#include "KELCPNT/AdvanceBooking.h"
#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/LType.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LLoan.h"
#include "outside/AdvanceBooking.h"
#include "outside/BookResource.h"
#include "outside/ResourceBookable.h"
#include "win/User.h"

#include <initializer_list>
#include <memory>

namespace
{

// Texts of the string table joined with one blank between them.
CText Joined(std::initializer_list<UINT> ids)
{
    CText str;
    for (UINT nID : ids)
    {
        if (!str.IsEmpty())
            str += " ";
        str += CText(nID, true);
    }
    return str;
}

[[noreturn]] void Fail(const CText& strMessage, const CText& strCaption)
{
    throw CQorException(4, strMessage.c_str(), strCaption.c_str());
}

// An outside component by number, converted to interface T; a component
// that is missing, lacks the interface, or cannot run fails with the texts
// "Could not start", "Could not convert" or "Failed to invoke" and its name.
template <typename T>
class COutsideComponent
{
public:
    COutsideComponent(const char* pszNumber, const char* pszInterface, UINT nName, const CText& strCaption)
        : m_nName(nName), m_strCaption(strCaption)
    {
        CMenuComponents components;
        m_pComponent.reset(components.GetComponent(pszNumber));
        if (!m_pComponent)
            Fail(Joined({IDS_234_COULD_NOT_START, nName, IDS_234_COMPONENT}), m_strCaption);
        m_pInterface = static_cast<T*>(m_pComponent->ConvertTo(pszInterface));
        if (!m_pInterface)
            Fail(Joined({IDS_234_COULD_NOT_CONVERT, nName, IDS_234_INTERFACE}), m_strCaption);
    }

    T* operator->() const { return m_pInterface; }

    // Runs it to the end on this thread; its own failure fails with its
    // reason.
    void Do()
    {
        if (!m_pComponent->Do(true))
            Fail(Joined({IDS_234_FAILED_TO_INVOKE, m_nName, IDS_234_COMPONENT}), m_strCaption);
        if (m_pComponent->m_bSucceeded == 0)
            Fail(m_pComponent->GetReason(), m_strCaption);
    }

    CQorComponent& Component() const { return *m_pComponent; }

private:
    UINT m_nName;
    CText m_strCaption;
    std::unique_ptr<CQorComponent> m_pComponent;
    T* m_pInterface = nullptr;
};

CText ErrorCaption(UINT nName)
{
    return Joined({nName, IDS_234_ERROR});
}

} // namespace

void CBookingsDlg::OnExtend()
{
    // ---- 1. a bookable copy, the days and the fee ----
    int nDays = 0;
    double dFee = 0;
    try
    {
        CCopyBRLK copies;
        CLType loanTypes;
        copies.MustUse(0, 1);
        loanTypes.MustUse(0, 1);
        COutsideComponent<IResourceBookable> bookable("954", "IResourceBookable", IDS_234_RESOURCE_BOOKABLE,
                                                      ErrorCaption(IDS_234_RESOURCE_BOOKABLE));
        bookable->SetRequest(2);
        bookable->SetBRLK(m_strBRLK.c_str());
        bookable->SetCopyView(&copies);
        bookable.Do();
        if (!bookable->IsBookable())
            Fail(CText(IDS_234_NO_BOOKABLE_COPY, true), CText(IDS_234_EXTEND_BOOKING, true));
        CExtendBookingDlg dlg(m_strBLC.c_str(), copies.GetString("LType->CFRC").c_str(), m_nDays, this, nullptr);
        if (dlg.DoModal() == IDOK)
        {
            nDays = dlg.GetDays();
            dFee = dlg.GetFee();
        }
    }
    catch (const CException& e)
    {
        ShowFailure(e, nullptr, MB_OK);
        return;
    }
    if (nDays <= 0)
        return;

    // ---- 2. and 3. the extra days free, and a slot for the title ----
    const CText strExtendCaption(IDS_234_EXTEND_BOOKING, true);
    CAdvBooking bookings;
    CLoanBarcode loans;
    CLCalendr calendar;
    CBookingSlots slots;
    std::unique_ptr<COutsideComponent<IBookResource>> pBookResource;
    CText strMember;
    CText strItem;
    CDate dOldReturn;
    long nBookingRecNo = -1;
    bool bFree = false;
    try
    {
        bookings.MustUse(1, 1);
        loans.MustUse(1, 1);
        if (m_strBookingNumber.IsEmpty() || !bookings.Seek(bookings.Key(m_strBookingNumber.c_str())))
            Fail(CText(IDS_234_BOOKING_REMOVED, true), strExtendCaption);
        nBookingRecNo = bookings.RecNo();
        strMember = bookings.GetString("MEMBER", 0);
        if (strMember.AllTrim().IsEmpty())
            strMember = bookings.GetString("BORRCODE", 0);
        strItem = bookings.GetString("BARCODE", 0);
        dOldReturn = bookings.GetDate("RETURN");
        const int nReturnMode = ModeNumber(bookings.GetString("RETURNM").c_str());
        const CText strRemarks = bookings.GetString("REMARKS");
        calendar.MustUse(0, 1);

        const CText strCaption(IDS_234_BOOK_RESOURCE, true);
        pBookResource = std::make_unique<COutsideComponent<IBookResource>>("550", "IBookResource",
                                                                           IDS_234_BOOK_RESOURCE, strCaption);
        COutsideComponent<IBookResource>& bookResource = *pBookResource;
        CDate dStart = dOldReturn;
        dStart.ForwardWorkDays(1, &calendar, CQorControl::m_sParams.GetAdvBkOpenDays().c_str());
        bookResource->SetRequest(CBookResource::REQUEST_BOOKING_EXTENSION);
        bookResource->SetBRLK(m_strBRLK.c_str());
        bookResource->SetRemarks(strRemarks.c_str());
        bookResource->SetBorrower(CurrentBarcode().c_str());
        bookResource->SetPIN(m_strPIN.c_str());
        bookResource->SetStartDate(dStart);
        bookResource->SetDays(nDays - 1);
        bookResource->SetSegments(0);
        bookResource->SetReturnMode(nReturnMode);
        bookResource->SetCalendar(&calendar);
        bookResource.Do();
        bFree = bookResource->IsAvailable() != 0;
        if (!bFree)
            MessageBox(bookResource.Component().GetReason().c_str(), strExtendCaption.c_str(), MB_OK);
        else
        {
            switch (slots.Take(m_strBRLK))
            {
            case CBookingSlots::ETake::Taken:
                break;
            case CBookingSlots::ETake::InUse:
                Fail(CText(IDS_234_BEING_BOOKED, true), "");
            case CBookingSlots::ETake::NoneFree:
                Fail(CText(IDS_234_TOO_MANY, true), "");
            case CBookingSlots::ETake::Busy:
                Fail(CText(IDS_234_SLOTS_BUSY, true), "");
            }
        }
    }
    catch (const CException& e)
    {
        ShowFailure(e, ErrorCaption(IDS_234_EXTEND_BOOKING).c_str(), MB_OK | MB_ICONERROR);
        return;
    }

    // ---- 4. confirmed, written ----
    if (bFree)
    {
        try
        {
            const CText strQuestion = CText(IDS_234_EXTENSION_POSSIBLE, true) + ". " + CText(IDS_234_CONFIRM, true);
            if (MessageBox(strQuestion.c_str(), CText(IDS_234_EXTENSION_POSSIBLE, true).c_str(), MB_YESNO) == IDYES)
            {
                const CDate dTo = (*pBookResource)->GetAvailableUntil();
                const CDate dReturn = (*pBookResource)->GetReturnDate();
                if (!bookings.Seek(bookings.Key(m_strBookingNumber.c_str())))
                    Fail(CText(IDS_234_BOOKING_REMOVED, true), strExtendCaption);
                WriteExtension(bookings, loans, strMember, strItem, dTo, dReturn, nDays, dFee);

                COutsideComponent<IGenerateSegments> segments("958", "IGenerateSegments", IDS_234_GENERATE_SEGMENTS,
                                                              ErrorCaption(IDS_234_GENERATE_SEGMENTS));
                segments->SetBRLK(m_strBRLK.c_str());
                segments->SetBookingNumber(m_strBookingNumber.c_str());
                segments->SetStartDate(dOldReturn);
                segments->SetReturnDate(dReturn);
                segments.Do();
            }
        }
        catch (const CException& e)
        {
            ShowFailure(e, nullptr, MB_OK);
        }
        // ---- 5. the slot freed ----
        try
        {
            if (!slots.Release())
                MessageBox(CText(IDS_234_SLOTS_BUSY, true).c_str(), strExtendCaption.c_str(), MB_OK | MB_ICONERROR);
        }
        catch (const CException& e)
        {
            ShowFailure(e, nullptr, MB_OK);
        }
    }
    slots.Close();
    calendar.Close();
    pBookResource.reset();
    m_nReselect = nBookingRecNo;
    OnRefresh();
}

void CBookingsDlg::WriteExtension(CAdvBooking& bookings, CLoanBarcode& loans, const CText& strMember,
                                  const CText& strItem, const CDate& dTo, const CDate& dReturn, int nDays,
                                  double dFee)
{
    const CText strExtendCaption(IDS_234_EXTEND_BOOKING, true);
    const CText strBookNum = bookings.GetString("BOOKNUM");
    CDBTransaction transaction("extend the booking");
    // The loan that fulfils a lent booking: the item's loan to the member.
    std::unique_ptr<CRecordLock> pLoanLock;
    if (!strItem.AllTrim().IsEmpty())
    {
        const CText strMemberKey = strMember.AllTrim();
        for (int bOn = loans.Seek(loans.Key(strItem.AllTrim().c_str())); bOn; bOn = loans.Skip(1))
        {
            if (loans.GetString("BARCODE") != strItem.AllTrim())
                break;
            if (loans.GetString("MEMBER") == strMemberKey || loans.GetString("BORRCODE") == strMemberKey)
            {
                // A loan held at another desk would keep its old due date
                // while the booking grants more days: refuse before writing.
                pLoanLock = std::make_unique<CRecordLock>(loans, 1);
                if (!pLoanLock->IsLocked())
                    Fail(CText(IDS_234_LOAN_IN_USE, true), strExtendCaption);
                if (loans.IsDeleted())
                    pLoanLock.reset();
                break;
            }
        }
    }
    CRecordLock bookingLock(bookings, 1);
    if (!bookingLock.IsLocked())
        Fail(CText(IDS_234_BOOKING_IN_USE, true), strExtendCaption);
    if (bookings.IsDeleted())
        Fail(CText(IDS_234_BOOKING_REMOVED, true), strExtendCaption);
    CLogFileScope log(bookings, strBookNum.c_str());
    if (!log.IsOpen())
        Fail(CText(IDS_234_NO_LOG, true), strExtendCaption);
    bookings.Replace("TO", dTo);
    bookings.Replace("RETURN", dReturn);
    bookings.Replace("EXTNFEE", dFee);
    bookings.Replace("EXTNDAYS", static_cast<long>(nDays));
    bookings.Replace("OPERATOR", CQorControl::m_sOperator);
    bookings.ReplaceRecord();
    if (pLoanLock)
    {
        CLogFileScope loanLog(loans, strBookNum.c_str());
        if (!loanLog.IsOpen())
            Fail(CText(IDS_234_NO_LOG, true), strExtendCaption);
        loans.Replace("DUEDATE", dReturn);
        loans.ReplaceRecord();
        loanLog.Close();
    }
    log.Close();
    transaction.Commit();
}
