// The stand-in advance-booking check "550"; see BookResource.h.
#include "outside/BookResource.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LCalendr.h"

#include <cstring>

namespace {
// The static object declared with this type registers "550" when it is constructed at load;
// nothing else refers to it.
struct CBookResourceRegistration
{
    CBookResourceRegistration() { CBookResource::Register(); }
} s_registrationBookResource;
} // namespace

CBookResource::CBookResource() : CQorComponent("550", 1, false) {}
CBookResource::~CBookResource() = default;

void CBookResource::Register()
{
    CMenuComponents::RegisterFactory("550", [] { return new CBookResource; });
}

void* CBookResource::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IBookResource") == 0)
        return static_cast<IBookResource*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void CBookResource::Run()
{
    CQorComponent::Run();
    m_nAvailable = 0;
    m_strBlocking.Empty();
    m_dUntil = CDate();
    m_dReturn = CDate();
    if (m_strBrlk.IsEmpty() || m_dStart.IsEmpty())
    {
        m_bSucceeded = 0;
        SetReason("No resource or start date was given to the booking check");
        return;
    }
    // Declared at this level because pCalendar may point to it until the end of the run.
    CLCalendr ownCalendar;
    CLCalendr* pCalendar = m_pCalendar;
    if (!pCalendar)
    {
        // Without a calendar the open-days setting alone decides.
        (void)ownCalendar.Use(0);
        pCalendar = &ownCalendar;
    }
    CText strOpenDays = CQorControl::m_sParams.GetAdvBkOpenDays();
    // With no days given the period is the start day alone.
    CDate dEnd = m_dStart;
    if (m_nDays > 0)
        dEnd.ForwardWorkDays(m_nDays, pCalendar, strOpenDays.c_str());

    CAdvBRLK bookings;
    if (!bookings.Use(0))
    {
        m_bSucceeded = 0;
        SetReason("The advance bookings cannot be read");
        return;
    }
    bookings.SetKeyPrefix(0, m_strBrlk.c_str());
    // Starts at the end of the period and only moves back, so the earliest obstacle decides.
    CDate dUntil = dEnd;
    for (int bOn = bookings.GoTop(); bOn; bOn = bookings.Skip())
    {
        if (!m_strBorrower.IsEmpty() && (bookings.GetString("BORRCODE") == m_strBorrower ||
                                         bookings.GetString("MEMBER") == m_strBorrower))
            continue;
        CDate dFrom = bookings.GetDate("SEND");
        if (dFrom.IsEmpty())
            dFrom = bookings.GetDate("FROM");
        CDate dTo = bookings.GetDate("RETURN");
        if (dTo.IsEmpty())
            dTo = bookings.GetDate("TO");
        if (dFrom.IsEmpty())
            continue;
        // A missing or reversed end counts as a single day.
        if (dTo.IsEmpty() || dTo < dFrom)
            dTo = dFrom;
        // Spans wholly before or after the period do not matter; touching its first or last day is
        // enough to overlap.
        if (dTo < m_dStart || dFrom > dEnd)
            continue;
        // For a period of days 10 to 14, a span from 13 gives 12, and a further one from 12 lowers
        // it to 11. On a tie the booking met first stays the blocking one.
        CDate dBefore = dFrom - 1;
        if (dBefore < dUntil)
        {
            dUntil = dBefore;
            m_strBlocking = bookings.GetString("BOOKNUM");
        }
    }
    m_dUntil = dUntil;
    m_dReturn = dUntil;
    m_dReturn.ForwardWorkDays(1, pCalendar, strOpenDays.c_str());
    // If days 10 to 14 are asked for and 12 is the last free day, a booking extension gets 0,
    // while a loan extension gets 1 because 12 is not before 10.
    if (m_nRequest == REQUEST_BOOKING_EXTENSION)
        m_nAvailable = dUntil >= dEnd ? 1 : 0;
    else
        m_nAvailable = (m_nRequest == REQUEST_LOAN || dUntil >= m_dStart) ? 1 : 0;
    // Reached only when a booking lowered dUntil, so m_strBlocking is set. The day after dUntil is
    // that booking's first.
    if (!m_nAvailable)
        SetReason(("The resource is booked from " + (dUntil + 1).Export() + " (booking " + m_strBlocking.AllTrim() +
                   ")")
                      .c_str());
    m_bSucceeded = 1;
}
