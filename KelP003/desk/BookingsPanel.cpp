// The bookings page; its states and locks are described in BookingsPanel.h.
#include "desk/BookingsPanel.h"

#include "desk/CirculateDlg.h"
#include "dialogs/AddBookingDlg.h"

#include "KELCPNT/QorComponent.h"
#include "KelDlg/FindDlg.h"
#include "QORDB32/Date.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/LDueDate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBooking.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LClipbd.h"
#include "VUMAX32/LLoan.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <string>

namespace
{

const DLGITEM s_items[] = {
    {.nID = CBookingsPanel::IDC_PUT, .nKind = DLG_BUTTON, .pszText = "&Put",
     .pszTip = "Put: Book the item held in the Grab for this borrower"},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a booking for this borrower"},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete the selected booking"},
    {.nID = CBookingsPanel::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
// The numbers 5704 here and 5703 below are the ones TemplateId and ListTemplateId return, so each
// pair has to change together.
const CDlgTemplateReg s_reg5704(5704, "Bookings", s_items);

const DLGITEM s_listItems[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Barcode\tDate\tFrom\tTo\tTitle"},
    {.nID = CBookingsPanel::IDC_LIST, .nKind = DLG_LISTBOX, .pszTip = "Existing bookings for this borrower",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
    // The list scrolls itself; this bar is kept for the id alone.
    {.nID = 2014, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg5703(5703, "Bookings", s_listItems);

// The key of no borrower: nothing is listed under it.
constexpr const char* kNoBorrower = "          ";
// Four stops serve five columns: Barcode starts at the left edge, and Date, From, To and Title
// each start at a stop.
constexpr int s_anTabStops[] = {66, 117, 159, 200};
constexpr int kListLines = 11;
// Another desk holds the bookings' logical lock only while it checks and
// writes one booking; one still held after this long is taken as held
// for good.
constexpr auto kLogicalLockWait = std::chrono::milliseconds(5000);

CText Text(unsigned nID) { return CText(nID, true); }

CText Number(long n) { return CText(std::to_string(n)); }

} // namespace

// The slots still free over the copies tried that failed on a conflict:
// a flag per slot 1 to kMostSlots and the bound, the largest ENDSLOT seen.
// Every slot above the bound is free on every copy tried.
struct CBookingsPanel::SFreeSlots
{
    // Indexed by slot number, so entry 0 stays unused. nBound may exceed kMostSlots, which is why
    // every access to the array is limited separately.
    std::array<bool, kMostSlots + 2> abFree{};
    int nBound = 0;
    bool bAny = false;

    // One copy's taken slots (abTaken) and its largest ENDSLOT.
    void Merge(const std::array<bool, kMostSlots + 2>& abTaken, int nLargest)
    {
        // Example: a first copy with 1, 2 and 5 taken gives bound 5 and free 3, 4. A second with 1
        // to 3 and 7 taken raises the bound to 7: 6 and 7 become free because the first copy has
        // nothing there, then 4, 5 and 6 are free on the second. Together that is 3 to 7, and Text
        // lists "3,4,5,6,7,8+" if the system has that many slots.
        bAny = true;
        if (nBound < nLargest)
        {
            // Beyond the old bound no copy tried before had a booking.
            if (nBound > 0)
                for (int n = nBound + 1; n <= std::min(nLargest, kMostSlots); ++n)
                    abFree[n] = true;
            nBound = nLargest;
        }
        for (int n = 1; n <= std::min(nBound, kMostSlots); ++n)
            if (!abTaken[n])
                abFree[n] = true;
    }

    // "Available <slot name> : 1,2,5+"; empty when no conflict was met. The
    // slot after the bound is free on every copy, so it is listed, and "+"
    // says that those after it are free as well.
    CText Text(CSystemParameters& params) const
    {
        // A copy refused before its slots were looked at is never merged, so such failures alone
        // give no text.
        if (!bAny)
            return CText();
        const int nMax = params.GetMaxBookingSlot();
        CText strList;
        // The loop goes one slot past the bound but not past the highest slot the system allows.
        // Testing n > nBound first, and then kMostSlots, keeps abFree from being read outside its
        // range.
        for (int n = 1; n <= nBound + 1 && n <= nMax; ++n)
            if (n > nBound || (n <= kMostSlots && abFree[n]))
                strList += Number(n) + ",";
        if (!strList.IsEmpty())
            strList = strList.Left(strList.GetLength() - 1);
        // The :: is needed because this member's own name hides the file's Text helper.
        return ::Text(IDS_BOOK_AVAILABLE) + " " + params.GetSlotName() + " : " + strList + "+";
    }
};

// m_pDesk is null when the parent is not a circulation desk, so each use of it is preceded by a
// test.
CBookingsPanel::CBookingsPanel(CWnd* pParent, int nMode, CThumbButton* pButton, CPermission* pPermission)
    : CFileMainDlg(TemplateId(), pParent, 2, nMode, pButton, pPermission),
      m_pDesk(dynamic_cast<CCirculateDlg*>(pParent))
{
    m_pBookings = std::make_unique<CBookBorrower>();
    m_pBookingsByItem = std::make_unique<CBookBarcode>();
    m_pCopyBarcode = std::make_unique<CCopyBarcode>();
    m_pCopyBRLK = std::make_unique<CCopyBRLK>();
    m_pBorrBarcode = std::make_unique<CBorrBarcode>();
    m_pDueDates = std::make_unique<CLDueDate>();
    m_pLoanBarcode = std::make_unique<CLoanBarcode>();
    MapCommand(IDC_PUT, BN_CLICKED, &CBookingsPanel::OnPut);
}

CBookingsPanel::~CBookingsPanel() = default;

UINT CBookingsPanel::TemplateId()
{
    return 5704;
}

UINT CBookingsPanel::ListTemplateId()
{
    return 5703;
}

CText CBookingsPanel::SetPendingBarcode(const char* pszBarcode)
{
    CText strOld = m_sPendingBarcode;
    m_sPendingBarcode = pszBarcode ? pszBarcode : "";
    return strOld;
}

int CBookingsPanel::GetLineCount() const
{
    return m_pFindDlg ? m_pFindDlg->GetLineCount() : 0;
}

CText CBookingsPanel::GetLineText(int nLine) const
{
    return m_pFindDlg ? m_pFindDlg->GetLineText(nLine) : CText();
}

void CBookingsPanel::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PUT, m_btnPut);
}

int CBookingsPanel::InitDialog()
{
    if (!CFileMainDlg::InitDialog())
        return 0;
    if (m_pDesk && m_pDesk->IsSelfCirculation())
    {
        m_btnPut.EnableWindow(FALSE);
        m_btnPut.ShowWindow(SW_HIDE);
    }
    else
        m_btnPut.SetIconName("IDI_BAR_PUT");
    // -1 equals none of the states 0 to 2, so the first SetBookState gets past its test for an
    // unchanged state and reaches the desk.
    m_nBookState = -1;
    return 1;
}

// One table that cannot be opened fails the whole call: the error is reported here and the caller
// gets 0.
int CBookingsPanel::OpenFiles()
{
    try
    {
        m_pBookings->MustUseIfOpen(1, 1);
        m_pBookingsByItem->MustUseIfOpen(1, 1);
        m_pCopyBarcode->MustUseIfOpen(1, 1);
        m_pBorrBarcode->MustUseIfOpen(1, 1);
        m_pDueDates->MustUseIfOpen(1, 1);
        m_pCopyBRLK->MustUseIfOpen(1, 1);
        m_pLoanBarcode->MustUse(0, 1);
    }
    catch (const CException& e)
    {
        e.ReportError();
        return 0;
    }
    // Until SetBorrower names someone, the blank key keeps the list empty instead of showing every
    // borrower's bookings.
    m_pBookings->SetKeyPrefix(0, kNoBorrower);
    SetIndex(0, m_pBookings.get());
    return 1;
}

// The list reads m_pBookings itself, not a view of its own. The key prefix set in SetBorrower
// therefore decides what is listed, and the record PreDelete works on is that view's current one.
CWnd* CBookingsPanel::CreateFindDlg()
{
    auto* pFind = new CFindDlg(ListTemplateId(), this, 0, nullptr);
    pFind->SetIndex(0, m_pBookings.get());
    pFind->SetListField("BORR_BOOKING");
    pFind->SetNumLines(kListLines);
    pFind->SetTabStops(static_cast<int>(std::size(s_anTabStops)), s_anTabStops);
    pFind->SetCommandID(IDC_FM_ADD);
    pFind->SetSearchKeyLength(m_pBookings->GetFieldLength("BARCODE"));
    pFind->Create(this);
    return pFind;
}

void CBookingsPanel::SetBorrower(const char* pszBorrower)
{
    // Stored before the test for open tables, so the borrower is remembered even if nothing can be
    // listed yet. Blanks trim to empty, which means no borrower.
    m_sBorrower = CText(pszBorrower).AllTrim();
    if (!m_pBookings->IsOpen())
        return;
    // The prefix has to change before GoTop and Refresh, or they would still work on the previous
    // borrower's bookings.
    m_pBookings->SetKeyPrefix(0, m_sBorrower.IsEmpty() ? kNoBorrower : m_sBorrower.c_str());
    m_pBookings->GoTop();
    Refresh();
    PositionFindDlg(0);
}

// Calls SetBookState and is called back by it for state 0. The recursion ends because SetBookState
// stores the new state first and returns at once when asked for the same one again.
void CBookingsPanel::SetControls(int nState)
{
    if (auto* pEdit = dynamic_cast<CQorButton*>(GetDlgItem(IDC_FM_EDITSAVE)))
        pEdit->SetType(nState == StateEdit ? 1 : 4);
    CFileMainDlg::SetControls(nState);
    switch (nState)
    {
    case StateEmpty:
        EnablePut(1);
        SetBookState(0, "", "");
        break;
    case StateBrowse:
        EnablePut(1);
        // Only state 1 is cleared here. State 2, a failed booking, has to survive a return to
        // browsing until ResetBookState.
        if (m_nBookState == 1)
            SetBookState(0, "", "");
        break;
    case StateEdit:
        SetBookState(1, "", "");
        EnablePut(0);
        break;
    default:
        break;
    }
    // Comes last so that it overrides whatever the base and the switch have enabled: without a
    // borrower there is nobody to book for.
    if (m_sBorrower.IsEmpty())
    {
        if (CWnd* pAdd = GetDlgItem(IDC_FM_ADD))
            pAdd->EnableWindow(FALSE);
        EnablePut(0);
    }
}

// In self circulation the call does nothing, so the button that InitDialog hid and disabled is not
// enabled again.
void CBookingsPanel::EnablePut(int bEnable)
{
    if (!(m_pDesk && m_pDesk->IsSelfCirculation()))
        m_btnPut.EnableWindow(bEnable ? TRUE : FALSE);
}

// A repeat of the current state is dropped together with its texts. AddBooking passes through 1
// before it reports 2, so a second failure in a row still reaches the desk with its new message.
void CBookingsPanel::SetBookState(int nState, const char* pszMessage, const char* pszText2)
{
    if (nState == m_nBookState)
        return;
    if (m_pDesk)
        m_pDesk->SetBookingState(nState, pszMessage ? pszMessage : "", pszText2 ? pszText2 : "");
    // Has to be stored before SetControls runs below, which may call back here. State 2 has no
    // branch of its own: what state 1 locked and disabled is left as it is until a change to 0.
    m_nBookState = nState;
    if (nState == 0)
    {
        UnlockFindDlg();
        SetControls(GetState());
    }
    else if (nState == 1)
    {
        LockFindDlg();
        if (CWnd* pAdd = GetDlgItem(IDC_FM_ADD))
            pAdd->EnableWindow(FALSE);
        EnablePut(0);
        if (CWnd* pDelete = GetDlgItem(IDC_FM_DELETE))
            pDelete->EnableWindow(FALSE);
    }
}

void CBookingsPanel::ResetBookState()
{
    SetBookState(0, "", "");
}

// Returns 0 whether or not a booking was made, since AddBooking does the writing itself; the
// outcome reaches the desk through SetBookState.
int CBookingsPanel::PreAdd()
{
    // Copied now because AddBooking clears the pending barcode when it ends.
    m_sBarcode = m_sPendingBarcode;
    m_bThisCopy = 0;
    m_bGrabMode = 0;
    AddBooking();
    return 0;
}

void CBookingsPanel::OnPut()
{
    CText strName;
    {
        // The inner block ends the Grab object's life before the dialog opens.
        CLClipbd grab;
        if (!grab.Use(1, 1) || !grab.Seek(grab.Key("C")))
        {
            MessageBoxA(Text(IDS_BOOK_GRAB_EMPTY).c_str(), Text(IDS_BOOK_ADD).c_str(), MB_OK | MB_ICONINFORMATION);
            return;
        }
        m_sBRLK = grab.GetString("BRLK");
        strName = grab.GetString("NAME");
    }
    // Without a NAME the Grab stands for a title: its first copy's barcode is offered and any copy
    // will do. Otherwise NAME is used as the barcode and that very copy is asked for.
    if (strName.IsEmpty())
    {
        m_bThisCopy = 0;
        if (!m_pCopyBRLK->Seek(m_pCopyBRLK->Key(m_sBRLK.c_str())))
        {
            MessageBoxA(Text(IDS_BOOK_NO_COPIES_HELD).c_str(), Text(IDS_BOOK_ADD).c_str(),
                        MB_OK | MB_ICONINFORMATION);
            return;
        }
        m_sBarcode = m_pCopyBRLK->GetString("BARCODE");
    }
    else
    {
        m_sBarcode = strName;
        m_bThisCopy = 1;
    }
    m_bGrabMode = 1;
    AddBooking();
}

// Runs from state 1 to either 0 or 2. Engine failures are turned into a message here, so both
// kinds of CException end in state 2 like a refused booking.
void CBookingsPanel::AddBooking()
{
    CText strMessage;
    CText strFree;
    bool bBooked = false;
    BeginWaitCursor();
    SetBookState(1, "", "");
    {
        CAddBookingDlg dlg(this);
        dlg.SetLimits(m_pBookings->GetFieldLength("BARCODE"), m_pBookings->GetFieldLength("STARTSLOT"),
                      m_pBookings->GetFieldLength("ENDSLOT"));
        if (!m_sBarcode.IsEmpty())
            dlg.SetBarcode(m_sBarcode.c_str());
        dlg.m_bThisCopy = m_bThisCopy;
        dlg.m_bHideBarcode = m_bGrabMode;
        dlg.m_pBookingsByItem = m_pBookingsByItem.get();
        // The wait cursor is taken off while the dialog waits for the operator and put back for
        // the checks and the write.
        EndWaitCursor();
        // Only details that passed OK's checks are booked: a dialog that
        // ended any other way counts as cancelled.
        const bool bAccepted = dlg.DoModal() == IDOK && dlg.IsAccepted();
        BeginWaitCursor();
        if (bAccepted)
        {
            const CText strBarcode = CQorControl::m_sParams.Rearrange(dlg.GetBarcode().c_str());
            try
            {
                bBooked = Book(strBarcode, dlg.GetDate(), dlg.GetFrom(), dlg.GetTo(), dlg.IsThisCopy() == 0,
                               strMessage, strFree);
            }
            catch (CException* pEx)
            {
                // The text is copied into strMessage before Delete, because the exception object
                // owns what it returns.
                strMessage = Text(IDS_BOOK_UNABLE) + "  " + CText(pEx->what());
                pEx->Delete();
            }
            catch (const CException& e)
            {
                strMessage = Text(IDS_BOOK_UNABLE) + "  " + CText(e.what());
            }
        }
    }
    // A cancelled dialog leaves the message empty and so ends in state 0, just as a successful
    // booking does.
    if (!strMessage.AllTrim().IsEmpty())
        SetBookState(2, strMessage.AllTrim().c_str(), strFree.c_str());
    else
        SetBookState(0, "", "");
    // Follows the change to state 0, which has unlocked the list again.
    if (bBooked)
    {
        Refresh();
        PositionFindDlg(0);
    }
    // Cleared after a cancel or a failure too, so a scanned barcode is offered for one attempt
    // only.
    SetPendingBarcode("");
    EndWaitCursor();
}

// Tries one copy, or with bAnyCopy the title's copies in turn, until one passes CheckCopy and has
// the slots free. strFree is filled only when the search ends without a booking; a failed write
// returns earlier and a busy lock throws.
bool CBookingsPanel::Book(const CText& strBarcodeIn, const CDate& date, int nFrom, int nTo, bool bAnyCopy,
                          CText& strMessage, CText& strFree)
{
    CText strBarcode = strBarcodeIn;
    // The seeks also position the views: BORRCAT is read from the borrower found, and CheckCopy
    // reads the copy found.
    if (!m_pBorrBarcode->Seek(m_pBorrBarcode->Key(m_sBorrower.c_str())) ||
        !m_pCopyBarcode->Seek(m_pCopyBarcode->Key(strBarcode.c_str())))
    {
        strMessage = Text(IDS_BOOK_INVALID_BARCODE);
        return false;
    }
    const CText strBorrCat = m_pBorrBarcode->GetString("BORRCAT");
    // With Any copy the title's copies are tried in their order, from the first.
    CText strBRLK;
    bool bMoreCopies = false;
    if (bAnyCopy)
    {
        strBRLK = m_pCopyBarcode->GetString("BRLK");
        // Two views work together here: m_pCopyBRLK walks the title's copies, and m_pCopyBarcode
        // is moved to each one for CheckCopy. If the title is not found, only the barcode given is
        // tried.
        if (m_pCopyBRLK->Seek(m_pCopyBRLK->Key(strBRLK.c_str())))
        {
            strBarcode = m_pCopyBRLK->GetString("BARCODE");
            bMoreCopies = m_pCopyBarcode->Seek(m_pCopyBarcode->Key(strBarcode.c_str())) != 0;
            if (!bMoreCopies)
            {
                strMessage = Text(IDS_BOOK_INVALID_BARCODE);
                return false;
            }
        }
    }

    SFreeSlots free;
    for (;;)
    {
        strMessage = CheckCopy(strBarcode, date, strBorrCat);
        if (strMessage.IsEmpty())
        {
            // Taken before the bookings are read and held until after the write, so no other desk
            // that uses this lock can book between the check and the append. It is released at the
            // end of each pass, before the next copy is tried.
            CHeldLogicalLock numbering(*m_pBookings, kLogicalLockWait);
            // Thrown rather than treated as a conflict, so the remaining copies are not tried and
            // AddBooking reports it.
            if (!numbering.IsHeld())
                throw CQorException(4, Text(IDS_BOOK_BUSY).c_str(), Text(IDS_BOOK_UNABLE).c_str());
            CBookBarcode& bookings = *m_pBookingsByItem;
            std::array<bool, kMostSlots + 2> abTaken{};
            int nLargest = 0;
            bool bConflict = false;
            bookings.SetRestrictTo(bookings.Key(strBarcode.c_str(), date.DtoS().c_str()).c_str());
            try
            {
                // The loop does not stop at the first conflict, because the free-slot text needs
                // all the slots taken that day.
                for (int bOn = bookings.GoTop(); bOn; bOn = bookings.Skip(1))
                {
                    const int nStart = static_cast<int>(bookings.GetLong("STARTSLOT"));
                    const int nEnd = static_cast<int>(bookings.GetLong("ENDSLOT"));
                    // Two ranges overlap when each starts no later than the other ends. For a
                    // request of 3 to 5, a booking of 5 to 6 conflicts (5 <= 5 and 6 >= 3), while
                    // one of 6 to 7 does not (6 <= 5 fails).
                    if (nStart <= nTo && nEnd >= nFrom)
                        bConflict = true;
                    nLargest = std::max(nLargest, nEnd);
                    // Clamped to the array: a booking of 98 to 120 marks 98 to 100, while nLargest
                    // still becomes 120.
                    for (int n = std::max(nStart, 1); n <= std::min(nEnd, kMostSlots); ++n)
                        abTaken[n] = true;
                }
            }
            catch (...)
            {
                // The view outlives this call and is also lent to the dialog, so the restriction
                // to one copy and day is lifted even when reading fails.
                bookings.SetRestrictTo("");
                throw;
            }
            bookings.SetRestrictTo("");
            if (!bConflict)
            {
                if (WriteBooking(strBarcode, date, nFrom, nTo))
                {
                    strMessage.Empty();
                    return true;
                }
                // Nothing was written: say so rather than end as if booked.
                strMessage = Text(IDS_BOOK_UNABLE) + "  " + Text(IDS_BOOK_NOT_RECORDED);
                return false;
            }
            strMessage = Text(IDS_BOOK_CONFLICT);
            free.Merge(abTaken, nLargest);
        }
        if (!bAnyCopy || !bMoreCopies)
            break;
        strMessage.Empty();
        // The walk ends at the end of the table or at the first copy of another title; this relies
        // on the view keeping a title's copies together.
        if (!m_pCopyBRLK->Skip(1) || m_pCopyBRLK->GetString("BRLK") != strBRLK)
            break;
        strBarcode = m_pCopyBRLK->GetString("BARCODE");
        if (!m_pCopyBarcode->Seek(m_pCopyBarcode->Key(strBarcode.c_str())))
            break;
    }
    strFree = free.Text(CQorControl::m_sParams);
    // The last copy's own reason would mislead when several were tried, so the general message
    // replaces it. The free slots still come from every copy that failed on a conflict.
    if (bAnyCopy)
        strMessage = Text(IDS_BOOK_NO_COPIES);
    return false;
}

// The tests run in order and the first that fails gives the message. Nothing is changed, and the
// slots are left to Book.
CText CBookingsPanel::CheckCopy(const CText& strBarcode, const CDate& date, const CText& strBorrCat)
{
    CCopyBarcode& copy = *m_pCopyBarcode;
    CSystemParameters& params = CQorControl::m_sParams;
    if (copy.GetBool("ISADVANCEDBOOKING"))
        return Text(IDS_BOOK_ADVANCE_COPY);
    const CText strStatus = copy.GetString("STATUS");
    // The copy's school has to match this one only when GetUCDirect is off; both numbers are
    // trimmed so that padding does not count as a difference.
    if (strStatus == "D" || strStatus == "M" ||
        (!params.GetUCDirect() && copy.GetString("SCHOOL").AllTrim() != params.GetSchoolNum().AllTrim()))
        return Text(IDS_BOOK_NOT_HELD);
    // Only the existence of an entry for this borrower category and the copy's loan category
    // matters; nothing is read from it.
    if (!m_pDueDates->Seek(m_pDueDates->Key(strBorrCat.c_str(), copy.GetString("LOANSTATUS").c_str())))
        return Text(IDS_BOOK_UNAUTHORISED) + " " + copy.GetString("LType->DESC") + ".";
    // The loans of this item only: the prefix takes the barcode's whole
    // width, so a longer barcode that begins with it is not among them.
    CLoanBarcode& loans = *m_pLoanBarcode;
    loans.SetKeyPrefix(0, strBarcode.c_str());
    bool bOnLoan = false;
    for (int bOn = loans.GoTop(); bOn && !bOnLoan; bOn = loans.Skip(1))
        bOnLoan = !(loans.GetDate("DUEDATE") < date);
    loans.ClearKeyPrefixes();
    if (bOnLoan)
        return Text(IDS_BOOK_NO_COPIES);
    return CText();
}

// Book calls this while holding the logical lock; the slots are not checked again here.
bool CBookingsPanel::WriteBooking(const CText& strBarcode, const CDate& date, int nFrom, int nTo)
{
    CBookBorrower& bookings = *m_pBookings;
    // The log is opened before the append, so a refused log leaves the table untouched. Both scope
    // objects give back what they hold on every return and on an exception, the record lock first.
    CLogFileScope log(bookings, (m_sBorrower + strBarcode).c_str());
    if (!log.IsOpen() || !bookings.AppendBlank())
        return false;
    CRecordLock lock(bookings);
    if (!lock.IsLocked())
        return false;
    bookings.Replace("BORRCODE", m_sBorrower);
    bookings.Replace("BARCODE", strBarcode);
    bookings.Replace("BOOKDATE", date);
    bookings.Replace("STARTSLOT", nFrom);
    bookings.Replace("ENDSLOT", nTo);
    bookings.Replace("PLACED", CDate::GetSysDate());
    bookings.ReplaceRecord();
    // The borrower now has at least this booking, so the page is browsing even if the list was
    // empty before.
    m_nState = StateBrowse;
    return true;
}

int CBookingsPanel::PreDelete()
{
    // Set before the question is asked, so the list stays locked while the operator decides and
    // the record stays the one selected.
    SetBookState(1, "", "");
    bool bDeleted = false;
    if (AskDelete())
    {
        BeginWaitCursor();
        try
        {
            CBookBorrower& booking = *m_pBookings;
            CRecordLock lock(booking, 0);
            // A record locked elsewhere or already deleted is left alone, and the method returns 0
            // as if the operator had declined.
            if (lock.IsLocked() && !booking.IsDeleted())
            {
                const CText strTitle = booking.GetString("BORRCODE") + m_sBorrower + booking.GetString("BARCODE");
                CLogFileScope log(booking, strTitle.c_str());
                if (log.IsOpen())
                {
                    booking.Delete();
                    // Set only once Delete has returned, so the result 1 means that the record was
                    // really deleted.
                    bDeleted = true;
                }
            }
        }
        catch (...)
        {
            // The cursor and state 0 are restored before the failure goes on to the caller;
            // otherwise the list and buttons would stay locked.
            EndWaitCursor();
            SetBookState(0, "", "");
            throw;
        }
        EndWaitCursor();
    }
    SetBookState(0, "", "");
    return bDeleted ? 1 : 0;
}
