/*
 * Makes, extends and finds advance bookings and writes a booking's segment record, each through a
 * component created by its number. A caller obtains the interface through ConvertTo, hands over
 * its values with the setters and starts the component; Run then works from those stored values
 * and leaves the outcome in m_bSucceeded. The components share no state with one another, only the
 * tables. Both lookups check the item and the borrower first, then walk the title's bookings with
 * a private view, and move the caller's booking view only once a record has been found.
 */
#include "outside/AdvanceBooking.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LAdvseg.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"

#include <cstring>
#include <functional>

namespace {
// The program reaches both by number as soon as the platform is loaded.
struct CAdvanceBookingRegistration
{
    CAdvanceBookingRegistration()
    {
        CMakeBookingStandIn::Register();
        CExtendBookingStandIn::Register();
        CLocateBookingStandIn::Register();
        CLocateDispatchedBookingStandIn::Register();
        CGenerateSegmentsStandIn::Register();
    }
};
// Nothing reads this constant: constructing it is what registers the five numbers, so removing it
// would leave them unknown to the program.
const CAdvanceBookingRegistration g_registrationAdvanceBooking;
// True when the booking the view stands on is for pszBorrower, as the account
// booked or as the member who borrows.
bool BookedFor(CDBViewOuter& bookings, const CText& strBorrower)
{
    return bookings.GetString("BORRCODE") == strBorrower || bookings.GetString("MEMBER") == strBorrower;
}

// A blank code is refused before the seek, so an empty key is never looked up. A borrower table
// that cannot be opened also gives false.
bool BorrowerOnFile(const CText& strBorrower)
{
    CBorrBarcode borrowers;
    return borrowers.Use(0, 1) && !strBorrower.IsEmpty() && borrowers.Seek(borrowers.Key(strBorrower.c_str()));
}

// The record of the first booking of title strBrlk for strBorrower that
// fnMatch accepts, or 0; -1 when the bookings cannot be read. Walks the
// title's index (BRLK+FROM), so that his bookings of other titles are never
// read.
long FindTitleBooking(const CText& strBrlk, const CText& strBorrower,
                      const std::function<bool(CDBViewOuter&)>& fnMatch)
{
    // A view of its own, so the search leaves the caller's booking view where it stands.
    CAdvBRLK bookings;
    if (!bookings.Use(0, 1))
        return -1;
    // The walk ends at the first record of another title. Within a title the records run by FROM,
    // so the first one accepted is the earliest. strBrlk must be in the form GetString("BRLK", 0)
    // returns, as both callers pass it, because the comparison is made on that form.
    for (int bFound = bookings.Seek(bookings.Key(strBrlk.c_str())); bFound && bookings.GetString("BRLK", 0) == strBrlk;
         bFound = bookings.Skip())
    {
        if (BookedFor(bookings, strBorrower) && fnMatch(bookings))
            return bookings.RecNo();
    }
    return 0;
}
} // namespace

CMakeBookingStandIn::CMakeBookingStandIn() : CQorComponent("956", 65, false) {}

void CMakeBookingStandIn::Register()
{
    CMenuComponents::RegisterFactory("956", [] { return new CMakeBookingStandIn; });
}

void* CMakeBookingStandIn::ConvertTo(const char* pszName)
{
    // The cast yields the address of the interface part of the object, which may differ from this.
    // The caller gets a bare void*, so it must treat it as exactly the interface it named.
    if (pszName && std::strcmp(pszName, "IMakeBooking") == 0)
        return static_cast<IMakeBooking*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void CMakeBookingStandIn::Run()
{
    CQorComponent::Run();
    // Cleared after the base class's Run, so that each early return below reports failure.
    m_bSucceeded = 0;
    // Checked before anything is written: without an open view the new booking could not be shown
    // to the caller.
    if (!m_pView || !m_pView->IsOpen())
        return;
    CAdvBooking bookings;
    if (!bookings.Use(1, 1))
        return;
    // Taken before the last number is read and held until the record is appended, so that two runs
    // taking this lock cannot both pick the same next number.
    if (!bookings.LogicalLock(1))
        return;
    // An empty table starts at 1. Otherwise the last record in the table's order supplies the
    // number: if it holds 41, nNext is 42.
    long nNext = 1;
    if (bookings.GoBottom())
        nNext = bookings.GetString("BOOKNUM").AsLong() + 1;
    const bool bMade = AppendLogged(bookings, "Make booking", [&] {
            // A number set by the caller wins; nNext is used only when none was given.
            bookings.Replace("BOOKNUM", m_sBookNum.IsEmpty() ? CText().FromLong(nNext, 8) : m_sBookNum);
            bookings.Replace("BRLK", m_sBrlk);
            bookings.Replace("BORRCODE", m_sBorrower);
            bookings.Replace("MEMBER", m_sMember);
            bookings.Replace("FROM", m_dFrom);
            bookings.Replace("TO", m_dTo);
            bookings.Replace("SEND", m_dSend);
            bookings.Replace("RETURN", m_dReturn);
            bookings.Replace("DAYS", static_cast<long>(m_nDays));
            bookings.Replace("FEE", m_dFee);
            bookings.Replace("EXTNFEE", m_dExtension);
            bookings.Replace("DESPATCHM", m_sDespatch);
            bookings.Replace("RETURNM", m_sReturnMode);
            bookings.Replace("REMARKS", m_sRemarks);
            bookings.Replace("BOOKED", CDate::GetSysDate());
    });
    // The caller's view is a different one from bookings, so the new record is passed on by its
    // record number, read here while bookings still stands on it.
    const long nRecNo = bookings.RecNo();
    bookings.LogicalUnlock();
    // Success needs both the append and the move of the caller's view.
    if (bMade && m_pView->GoTo(nRecNo))
        m_bSucceeded = 1;
}

CExtendBookingStandIn::CExtendBookingStandIn() : CQorComponent("948", 65, false) {}

void CExtendBookingStandIn::Register()
{
    CMenuComponents::RegisterFactory("948", [] { return new CExtendBookingStandIn; });
}

void* CExtendBookingStandIn::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IExtendBooking") == 0)
        return static_cast<IExtendBooking*>(this);
    return CQorComponent::ConvertTo(pszName);
}

// Looks through the bookings under the borrower's account for the item and changes the first match
// only. A booking that names him just as MEMBER is not considered.
void CExtendBookingStandIn::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    CAdvBorrower bookings;
    if (!bookings.Use(1, 1))
        return;
    const CText strItem = m_sItem.AllTrim();
    for (int bFound = bookings.Seek(bookings.Key(m_sBorrower.c_str())); bFound; bFound = bookings.Skip())
    {
        // The index keeps an account's bookings together, so the first other BORRCODE means there
        // are no more to look at.
        if (bookings.GetString("BORRCODE") != m_sBorrower.AllTrim())
            break;
        if (bookings.GetString("BARCODE") != strItem)
            continue;
        // Declared before the log scope, so it is destroyed after it: the record stays locked
        // until logging has ended.
        CRecordLock lock(bookings, 1);
        if (!lock.IsLocked())
            return;
        CLogFileScope log(bookings, "Extend booking");
        if (log.IsOpen())
        {
            // Both dates take the new last day, so the end of the booking and its return day stay
            // equal after an extension.
            bookings.Replace("TO", m_dDue);
            bookings.Replace("RETURN", m_dDue);
            bookings.ReplaceRecord();
            log.Close();
            m_bSucceeded = 1;
        }
        return;
    }
    SetReason("No booking of the item for the borrower");
}

CLocateBookingStandIn::CLocateBookingStandIn() : CQorComponent("959", 65, false) {}

void CLocateBookingStandIn::Register()
{
    CMenuComponents::RegisterFactory("959", [] { return new CLocateBookingStandIn; });
}

void* CLocateBookingStandIn::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "ILocateBooking") == 0)
        return static_cast<ILocateBooking*>(this);
    return CQorComponent::ConvertTo(pszName);
}

// Walks the bookings of the item's title (index BRLK+FROM), so that a
// borrower's bookings of other titles are never read.
void CLocateBookingStandIn::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    // Reset along with the state, so that after a failed run the getters do not hand out the
    // record of an earlier one.
    m_nRecord = -1;
    m_nState = 0;
    if (!m_pCopies || !m_pCopies->IsOpen() || !m_pBookings || !m_pBookings->IsOpen())
    {
        SetReason("No copy or booking view was given to locate the booking");
        return;
    }
    const CText strItem = m_sItem.AllTrim();
    const CText strBorrower = m_sBorrower.AllTrim();
    // The seek moves the caller's own copy view. It stays on the item after the run, and its BRLK
    // selects the title below.
    if (strItem.IsEmpty() || !m_pCopies->Seek(m_pCopies->Key(strItem.c_str())))
    {
        SetReason("The item is not on file");
        return;
    }
    if (!BorrowerOnFile(strBorrower))
    {
        SetReason("The borrower is not on file");
        return;
    }
    // Any copy of the title will do: the test asks only that the booking is not yet despatched and
    // does not compare the barcode.
    const long nRecord = FindTitleBooking(m_pCopies->GetString("BRLK", 0), strBorrower,
                                          [](CDBViewOuter& bookings) { return !bookings.GetBool("DESPATCHED"); });
    if (nRecord < 0)
    {
        SetReason("The advance bookings cannot be read");
        return;
    }
    // Zero means that no booking matched. A record the caller's view cannot be moved to ends in
    // the same reason below.
    if (nRecord > 0 && m_pBookings->GoTo(nRecord))
    {
        m_nRecord = static_cast<int>(nRecord);
        // With PICKSLIP set the state is 1, without it 4; 0 remains when nothing was located.
        m_nState = m_pBookings->GetBool("PICKSLIP") ? 1 : 4;
        m_bSucceeded = 1;
        return;
    }
    SetReason("No booking of the item for the borrower");
}

CLocateDispatchedBookingStandIn::CLocateDispatchedBookingStandIn() : CQorComponent("949", 65, false) {}

void CLocateDispatchedBookingStandIn::Register()
{
    CMenuComponents::RegisterFactory("949", [] { return new CLocateDispatchedBookingStandIn; });
}

void* CLocateDispatchedBookingStandIn::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "ILocateDispatchedBooking") == 0)
        return static_cast<ILocateDispatchedBooking*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void CLocateDispatchedBookingStandIn::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    if (!m_pBookings || !m_pBookings->IsOpen())
    {
        SetReason("No booking view was given to locate the booking");
        return;
    }
    const CText strItem = m_sItem.AllTrim();
    const CText strBorrower = m_sBorrower.AllTrim();
    // This interface takes no copy view, so the item's title is read through a local one.
    CCopyBarcode copies;
    if (strItem.IsEmpty() || !copies.Use(0, 1) || !copies.Seek(copies.Key(strItem.c_str())))
    {
        SetReason("The item is not on file");
        return;
    }
    if (!BorrowerOnFile(strBorrower))
    {
        SetReason("The borrower is not on file");
        return;
    }
    // Here the very copy counts, unlike in the search for an undespatched booking: the record must
    // carry this barcode and a SENT date equal to the lent date. A loan dated one day later finds
    // nothing.
    const long nRecord = FindTitleBooking(copies.GetString("BRLK", 0), strBorrower, [&](CDBViewOuter& bookings) {
        return bookings.GetBool("DESPATCHED") && bookings.GetString("BARCODE") == strItem &&
               bookings.GetDate("SENT") == m_dLent;
    });
    if (nRecord < 0)
    {
        SetReason("The advance bookings cannot be read");
        return;
    }
    if (nRecord > 0)
    {
        if (m_pBookings->GoTo(nRecord))
            m_bSucceeded = 1;
        return;
    }
    SetReason("No despatched booking of the item for the borrower");
}

CGenerateSegmentsStandIn::CGenerateSegmentsStandIn() : CQorComponent("958", 65, false) {}

void CGenerateSegmentsStandIn::Register()
{
    CMenuComponents::RegisterFactory("958", [] { return new CGenerateSegmentsStandIn; });
}

void* CGenerateSegmentsStandIn::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IGenerateSegments") == 0)
        return static_cast<IGenerateSegments*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void CGenerateSegmentsStandIn::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    const CText strBookNum = m_sBookNum.AllTrim();
    CAdvBooking bookings;
    if (strBookNum.IsEmpty() || !bookings.Use(0, 1) || !bookings.Seek(bookings.Key(strBookNum.c_str())))
    {
        SetReason("The booking is not on file");
        return;
    }
    // Equal dates pass and give a segment of one day; a return before the start is refused before
    // the segment table is opened.
    if (m_dStart.IsEmpty() || m_dReturn.IsEmpty() || m_dReturn < m_dStart)
    {
        SetReason("The booking's dates do not make a period");
        return;
    }
    CSegBookNumFrom segments;
    if (!segments.Use(1, 1))
    {
        SetReason("The booking segments cannot be written");
        return;
    }
    // Opened before the append, so no segment is added when the log cannot be opened.
    CLogFileScope log(segments, "Generate segments");
    if (!log.IsOpen())
    {
        SetReason("The booking segments cannot be written");
        return;
    }
    bool bWritten = false;
    if (segments.AppendBlank())
    {
        // Copied from the booking that was found, not from the caller's trimmed text, so the
        // segment carries the number as the booking stores it.
        segments.Replace("BOOKNUM", bookings.GetString("BOOKNUM", 0));
        segments.Replace("FROM", m_dStart);
        segments.Replace("TO", m_dReturn);
        // The caller's title takes precedence; the booking's own is the fallback.
        segments.Replace("BRLK", m_sBrlk.IsEmpty() ? bookings.GetString("BRLK") : m_sBrlk);
        segments.Replace("BARCODE", bookings.GetString("BARCODE"));
        segments.ReplaceRecord();
        bWritten = true;
    }
    log.Close();
    // The outcome is set only after the log has been closed, from what the append returned.
    if (bWritten)
        m_bSucceeded = 1;
    else
        SetReason("The booking segments cannot be written");
}
