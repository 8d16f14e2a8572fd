// The stand-in booking editor "1024"; see InquiryAdvanceBooking.h.
#include "outside/InquiryAdvanceBooking.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Date.h"
#include "VUMAX32/LAdvbook.h"

#include <cstring>
#include <mutex>
#include <new>
#include <string>

namespace
{

// The control numbers are those InitDialog fills in. The only button carries IDCANCEL and is the
// default, so Enter closes the dialog as Escape does.
const DLGITEM s_aItemsAdvanceBooking[] = {
    {.nID = CBookingViewDlg::IDC_BOOKNUM, .nKind = DLG_EDIT, .pszText = "Booking", .dwStyle = ES_READONLY, .cx = 220},
    {.nID = CBookingViewDlg::IDC_TITLE, .nKind = DLG_EDIT, .pszText = "Resource", .dwStyle = ES_READONLY, .cx = 220},
    {.nID = CBookingViewDlg::IDC_BORROWER, .nKind = DLG_EDIT, .pszText = "Borrower", .dwStyle = ES_READONLY, .cx = 220},
    {.nID = CBookingViewDlg::IDC_PERIOD, .nKind = DLG_EDIT, .pszText = "Period", .dwStyle = ES_READONLY, .cx = 220},
    {.nID = CBookingViewDlg::IDC_MODES, .nKind = DLG_EDIT, .pszText = "Despatch and return modes",
     .dwStyle = ES_READONLY, .cx = 220},
    {.nID = CBookingViewDlg::IDC_REMARKS, .nKind = DLG_EDIT, .pszText = "Remarks", .dwStyle = ES_READONLY, .cx = 220},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close", .dwStyle = BS_DEFPUSHBUTTON},
};
// Ties the items to the dialog number that the CBookingViewDlg constructor passes to its base.
const CDlgTemplateReg s_regAdvanceBooking(CBookingViewDlg::IDD, "Booking: Advance booking: Kel",
                                          s_aItemsAdvanceBooking);

struct CRegistration
{
    CRegistration() { CInquiryAdvanceBookingStandIn::Register(); }
} s_registration;

// Needed because Run writes the record on a framework thread while LastGiven may be called from
// another.
std::mutex s_mutex; // guards s_lastGiven
CInquiryAdvanceBookingStandIn::SGiven s_lastGiven;

} // namespace

// ---- the dialog -------------------------------------------------------------------

CBookingViewDlg::CBookingViewDlg(const CText& strBookNum, int nDespatchMode, int nReturnMode)
    : CQorDlg(IDD, nullptr, 1, nullptr), m_strBookNum(strBookNum), m_nDespatchMode(nDespatchMode),
      m_nReturnMode(nReturnMode)
{
}

int CBookingViewDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    CAdvBooking bookings;
    const CText strBookNum = m_strBookNum.AllTrim();
    // The tests run in order: a blank number never reaches the table, and the seek happens only
    // once the view is open.
    if (strBookNum.IsEmpty() || !bookings.Use(0, 1) || !bookings.Seek(bookings.Key(strBookNum.c_str())))
    {
        // The dialog still opens, so number "B12" without a record shows "B12 (not on file)" and
        // the other fields are not filled. A table that cannot be opened gives the same text.
        SetDlgItemText(IDC_BOOKNUM, (strBookNum + " (not on file)").c_str());
        return 1;
    }
    SetDlgItemText(IDC_BOOKNUM, bookings.GetString("BOOKNUM").c_str());
    SetDlgItemText(IDC_TITLE, (bookings.GetString("BRLK") + "  " + bookings.GetString("ResBRLK->TITLE")).c_str());
    CText strBorrower = bookings.GetString("BORRCODE");
    // The member is added only when there is one: account "A1" with member "M2" reads "A1 / M2",
    // without a member just "A1".
    if (!bookings.GetString("MEMBER").IsEmpty())
        strBorrower += " / " + bookings.GetString("MEMBER");
    SetDlgItemText(IDC_BORROWER, strBorrower.c_str());
    SetDlgItemText(IDC_PERIOD, (bookings.GetDate("FROM").Export() + " - " + bookings.GetDate("TO").Export() +
                                ", return " + bookings.GetDate("RETURN").Export())
                                   .c_str());
    // The modes come from the caller, not from the booking record; setters that were never called
    // leave "-1 / -1".
    SetDlgItemText(IDC_MODES, (std::to_string(m_nDespatchMode) + " / " + std::to_string(m_nReturnMode)).c_str());
    SetDlgItemText(IDC_REMARKS, bookings.GetString("REMARKS").c_str());
    return 1;
}

// ---- the component -------------------------------------------------------------------

CInquiryAdvanceBookingStandIn::CInquiryAdvanceBookingStandIn() : CDlgComponent("1024", 66, nullptr, 2, true) {}

void CInquiryAdvanceBookingStandIn::Register()
{
    CMenuComponents::RegisterFactory("1024", [] { return new CInquiryAdvanceBookingStandIn; });
}

CInquiryAdvanceBookingStandIn::SGiven CInquiryAdvanceBookingStandIn::LastGiven()
{
    // The copy is made under the lock, but its pBooking is still the caller's pointer and may
    // outlive the object it points to.
    std::lock_guard<std::mutex> guard(s_mutex);
    return s_lastGiven;
}

void CInquiryAdvanceBookingStandIn::ForgetLastGiven()
{
    std::lock_guard<std::mutex> guard(s_mutex);
    s_lastGiven = SGiven();
}

void* CInquiryAdvanceBookingStandIn::ConvertTo(const char* pszName)
{
    // The interface is a second base, so its own address must be returned for callers that cast
    // the void pointer back.
    if (pszName && std::strcmp(pszName, "IInquiryAdvanceBooking") == 0)
        return static_cast<IInquiryAdvanceBooking*>(this);
    return CDlgComponent::ConvertTo(pszName);
}

bool CInquiryAdvanceBookingStandIn::Invoke()
{
    // Set before the start because the run may reach Post before the base call returns. After a
    // true answer no member may be touched, not even this flag.
    m_bOwnsItself = true;
    if (CDlgComponent::Invoke())
        return true; // the object may be gone already
    // Nothing was started, so the caller owns the object again and must delete it.
    m_bOwnsItself = false;
    return false;
}

void CInquiryAdvanceBookingStandIn::Run()
{
    {
        // The inner block releases the lock before the base Run, so LastGiven need not wait for
        // the run to end. The rights are added here because no setter supplies them.
        std::lock_guard<std::mutex> guard(s_mutex);
        s_lastGiven = m_given;
        s_lastGiven.nRights = m_DlgPermission.GetRights();
    }
    CDlgComponent::Run();
}

void CInquiryAdvanceBookingStandIn::Post()
{
    // The base finishes its work first, since the delete must be the last thing done with the
    // object. A run not started through Invoke() leaves the flag false and the object with its
    // owner.
    CDlgComponent::Post();
    if (m_bOwnsItself)
        delete this;
}

CQorDlg* CInquiryAdvanceBookingStandIn::NewDialog()
{
    // Gives null instead of throwing when memory runs out.
    return new (std::nothrow) CBookingViewDlg(m_given.strBookNum, m_given.nDespatchMode, m_given.nReturnMode);
}
