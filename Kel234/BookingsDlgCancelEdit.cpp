// The bookings dialog's Cancel and Edit: deleting the selected booking with
// its segments, and changing it (the comment of a picked or despatched
// booking here, anything else in the outside booking editor "1024"). See
// BookingsDlg.h.
#include "BookingsDlg.h"

#include "BookingCommentDlg.h"
#include "ClientBookingsDlg.h"
#include "Kel234Ids.h"

#include "KELCPNT/AdvanceBooking.h"
#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LAdvseg.h"
#include "outside/InquiryAdvanceBooking.h"
#include "win/User.h"

#include <memory>

namespace
{

// Never returns, so callers go straight on after their test. The texts are loaded by id, and
// nCaption 0 gives an empty caption.
[[noreturn]] void Fail(UINT nMessage, UINT nCaption)
{
    throw CQorException(4, CText(nMessage, true).c_str(), nCaption ? CText(nCaption, true).c_str() : "");
}

} // namespace

void CBookingsDlg::OnCancelBooking()
{
    if (MessageBox(CText(IDS_234_ARE_YOU_SURE, true).c_str(), CText(IDS_234_CANCEL_BOOKING, true).c_str(),
                   MB_YESNO) != IDYES)
        return;
    try
    {
        // Declared outside the inner block so that it outlives the views. The booking window is
        // told only after the commit and after the views are gone.
        std::unique_ptr<CText> pBrlk;
        {
            CAdvBooking bookings;
            CAdvBorrower borrowerBookings;
            CSegBookNumFrom segments;
            bookings.MustUse(1, 1);
            borrowerBookings.MustUse(1, 1);
            // Keeps this view to the current borrower's bookings, so the later Skip and GoBottom
            // cannot select a booking of somebody else.
            borrowerBookings.SetKeyPrefix(0, CurrentBarcode().c_str());
            segments.MustUse(1, 1);

            // An empty number is refused before the Seek, so no record is ever looked up by an
            // empty key.
            if (m_strBookingNumber.IsEmpty() || !bookings.Seek(bookings.Key(m_strBookingNumber.c_str())))
                Fail(IDS_234_BOOKING_REMOVED, IDS_234_CANCEL_BOOKING);
            // Puts the second view on the same record while it still exists. The Skip(1) after the
            // deletion starts from this position.
            if (!borrowerBookings.GoTo(bookings.RecNo()))
                Fail(IDS_234_BOOKING_NOT_FOUND, IDS_234_CANCEL_BOOKING);
            // BRLK has to be read before the record is deleted, and is needed only when there is a
            // booking window to tell.
            if (m_pBooking->GetBookingHwnd())
                pBrlk = std::make_unique<CText>(bookings.GetString("BRLK"));

            {
                // The booking and its segments go together, or neither does.
                CDBTransaction transaction("cancel the booking");
                // Any Fail from here on leaves the block before Commit. The lock is declared after
                // the transaction, so it is released before the transaction object is destroyed.
                CRecordLock lock(bookings, 1);
                if (!lock.IsLocked())
                    Fail(IDS_234_BOOKING_IN_USE, IDS_234_CANCEL_BOOKING);
                // Another desk may have deleted the booking between the Seek and the lock, so this
                // is asked again once the record is held.
                if (bookings.IsDeleted())
                    Fail(IDS_234_BOOKING_REMOVED, IDS_234_CANCEL_BOOKING);
                CLogFileScope log(bookings, bookings.GetString("BOOKNUM").c_str());
                if (!log.IsOpen())
                    Fail(IDS_234_NO_LOG, IDS_234_CANCEL_BOOKING);
                if (!bookings.Delete())
                    Fail(IDS_234_NOT_DELETED, IDS_234_CANCEL_BOOKING);
                log.Close();
                transaction.Commit();
            }

            // The booking after it is selected after the refresh, else the
            // borrower's last one, else none.
            if (borrowerBookings.Skip(1) || borrowerBookings.GoBottom())
            {
                // With bookings 12, 15 and 20 in view order, cancelling 15 selects 20, and
                // cancelling 20 selects 15. OnRefresh below hands the record number to the
                // bookings page.
                m_strBookingNumber = borrowerBookings.GetString("BOOKNUM");
                m_nReselect = borrowerBookings.RecNo();
            }
        }
        // release() gives the text away with the message: the booking window becomes its owner and
        // has to delete it.
        if (pBrlk)
            ::PostMessage(m_pBooking->GetBookingHwnd(), WM_BOOKING_CANCELLED, 0, reinterpret_cast<LPARAM>(pBrlk.release()));
    }
    catch (const CException& e)
    {
        ShowFailure(e, "", MB_OK);
    }
    catch (CException* pe)
    {
        // Exceptions thrown by pointer, in the MFC manner, must be freed with Delete; those thrown
        // by value, as in Fail, are caught above.
        ShowFailure(*pe, "", MB_OK);
        pe->Delete();
    }
    // Runs after a failure as well, so a booking that another desk has removed leaves the list.
    OnRefresh();
}

void CBookingsDlg::OnEdit()
{
    if (!m_pBookingsPage || m_pBookingsPage->IsEmpty())
        return;
    CDBViewOuter& view = m_pBookingsPage->GetView();
    if (view.GetBool("PICKSLIP") || view.GetBool("DESPATCHED"))
        EditComment();
    else
        EditBooking();
}

void CBookingsDlg::EditComment()
{
    CDBViewOuter& view = m_pBookingsPage->GetView();
    const CText strOld = view.GetString("REMARKS");
    CBookingCommentDlg dlg(this, GetPermission(), nullptr, view.GetFieldLength("REMARKS"));
    dlg.SetComment(strOld.c_str());
    // An unchanged comment ends here, so no lock is taken and no log is opened for it.
    if (dlg.DoModal() != IDOK || dlg.GetComment() == strOld)
        return;
    const CText strCaption(IDS_234_EDIT_COMMENT, true);
    const long nRecNo = m_pBookingsPage->GetSelectedRecNo();
    // Messages are handled while the comment dialog is open, so the view may have moved; it is put
    // back on the selected record. A number of 0 or less means there is none.
    if (nRecNo <= 0 || !view.GoTo(nRecNo) || view.IsDeleted())
    {
        MessageBox(CText(IDS_234_BOOKING_NOT_FOUND, true).c_str(), strCaption.c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    CLogFileScope log(view, view.GetString("BOOKNUM").c_str());
    if (!log.IsOpen())
    {
        MessageBox(CText(IDS_234_NO_LOG, true).c_str(), strCaption.c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    CRecordLock lock(view, 1);
    if (!lock.IsLocked() || view.IsDeleted())
    {
        // Two cases share this branch: no lock means the booking is in use elsewhere; a lock on a
        // deleted record means it went in the meantime.
        MessageBox(CText(lock.IsLocked() ? IDS_234_BOOKING_NOT_FOUND : IDS_234_BOOKING_IN_USE, true).c_str(),
                   strCaption.c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    view.Replace("REMARKS", dlg.GetComment());
    view.ReplaceRecord();
}

void CBookingsDlg::EditBooking()
{
    CDBViewOuter& view = m_pBookingsPage->GetView();
    // The editor takes modes as numbers. If the borrower's modes are "POST", "VAN" and "RAIL",
    // then "VAN" gives 2, and a text that is none of them gives 0.
    const int nDespatchMode = ModeNumber(view.GetString("DESPATCHM").c_str());
    const int nReturnMode = ModeNumber(view.GetString("RETURNM").c_str());
    try
    {
        CMenuComponents components;
        // Owned here until Invoke succeeds, so every Fail before that deletes the editor. pEdit
        // below is only another view of the same object and must not be deleted.
        std::unique_ptr<CQorComponent> pEditor(components.GetComponent("1024"));
        if (!pEditor)
            Fail(IDS_234_NO_EDIT_COMPONENT, IDS_234_ADVANCE_BOOKING);
        auto* pEdit = static_cast<IInquiryAdvanceBooking*>(pEditor->ConvertTo("IInquiryAdvanceBooking"));
        if (!pEdit)
            Fail(IDS_234_NO_EDIT_INTERFACE, IDS_234_ADVANCE_BOOKING);
        pEdit->SetBRLK(view.GetString("BRLK", 0).c_str());
        pEdit->SetBookingNumber(view.GetString("BOOKNUM", 0).c_str());
        pEdit->SetBorrower(view.GetString("BORRCODE", 0).c_str());
        pEdit->SetMember(view.GetString("MEMBER", 0).c_str());
        pEdit->SetAdvanceBooking(m_pBooking);
        pEdit->SetDespatchMode(nDespatchMode);
        pEdit->SetReturnMode(nReturnMode);
        if (CPermission* pPermission = GetPermission())
        {
            // The union adds the dialog's rights to those the editor already has and takes none
            // away. It has to come before Invoke, like the setters above.
            pEditor->m_Permission.UnionWith(*pPermission);
            pEditor->m_DlgPermission.UnionWith(*pPermission);
        }
        pEditor->UpdateState(nullptr);
        if (!pEditor->Invoke())
            Fail(IDS_234_EDIT_NOT_RUN, IDS_234_ADVANCE_BOOKING);
        // Started: the editor is its own from now on.
        (void)pEditor.release();
    }
    catch (const CQorException& e)
    {
        e.ReportError(MB_OK);
    }
}
