#include "outside/AdvanceBooking.h"

#include "KELCPNT/MenuComponents.h"
#include "VUMAX32/LAdvbook.h"

#include <cstring>

namespace {
// The program reaches both by number as soon as the platform is loaded.
struct CRegistration
{
    CRegistration()
    {
        CMakeBookingStandIn::Register();
        CExtendBookingStandIn::Register();
    }
};
const CRegistration g_registration;
} // namespace

CMakeBookingStandIn::CMakeBookingStandIn() : CQorComponent("956", 65, false) {}

void CMakeBookingStandIn::Register()
{
    CMenuComponents::RegisterFactory("956", [] { return new CMakeBookingStandIn; });
}

void* CMakeBookingStandIn::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IMakeBooking") == 0)
        return static_cast<IMakeBooking*>(this);
    return CQorComponent::ConvertTo(pszName);
}

void CMakeBookingStandIn::Run()
{
    CQorComponent::Run();
    m_bSucceeded = 0;
    if (!m_pView || !m_pView->IsOpen())
        return;
    CAdvBooking bookings;
    if (!bookings.Use(1, 1))
        return;
    if (!bookings.LogicalLock(1))
        return;
    long nNext = 1;
    if (bookings.GoBottom())
        nNext = bookings.GetString("BOOKNUM").AsLong() + 1;
    bool bMade = false;
    if (bookings.OpenLogFile("Make booking"))
    {
        if (bookings.AppendBlank())
        {
            bookings.Lock(1, -1);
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
            bookings.ReplaceRecord();
            bookings.Unlock(-1);
            bMade = true;
        }
        bookings.CloseLogFile();
    }
    const long nRecNo = bookings.RecNo();
    bookings.LogicalUnlock();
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
        if (bookings.GetString("BORRCODE") != m_sBorrower.AllTrim())
            break;
        if (bookings.GetString("BARCODE") != strItem)
            continue;
        if (!bookings.Lock(1, -1))
            return;
        if (bookings.OpenLogFile("Extend booking"))
        {
            bookings.Replace("TO", m_dDue);
            bookings.Replace("RETURN", m_dDue);
            bookings.ReplaceRecord();
            bookings.CloseLogFile();
            m_bSucceeded = 1;
        }
        bookings.Unlock(-1);
        return;
    }
}
