// Component 234: its menu place, the version levels it runs from, its
// interface, and a new critical section for every dialog while the current
// borrower outlives the dialogs.
#include "BookingsFixture.h"

#include "QORDB32/QorControl.h"

using namespace kel234test;

namespace
{

// It adds nothing to CBookingsTest; the class only gives these tests a group name of their own.
class C234ComponentTest : public CBookingsTest
{
};

TEST_F(C234ComponentTest, MenuPlaceAndInterface)
{
    EXPECT_EQ(m_component.GetAliasPart(0u, 0u), "Library services");
    EXPECT_EQ(m_component.GetAliasPart(0u, 1u), "Advance bookings");
    EXPECT_EQ(m_component.GetAliasPart(0u, 2u), "Borrower selection");
    // There is no second alias: its text is empty and its position is NoPosition.
    EXPECT_EQ(m_component.GetAliasPart(1u, 0u), "");
    EXPECT_EQ(m_component.GetAliasPosition(0u), 5u);
    EXPECT_EQ(m_component.GetAliasPosition(1u), CDlgComponent::NoPosition);
    // ConvertTo returns an untyped pointer, so the expected value is first cast to the interface.
    // A direct cast of the component to void* could give another address when it has several
    // bases.
    EXPECT_EQ(m_component.ConvertTo("IAdvanceBooking"), static_cast<void*>(static_cast<IAdvanceBooking*>(&m_component)));
    EXPECT_NE(m_component.ConvertTo("IInterface"), nullptr);
    EXPECT_EQ(m_component.ConvertTo("IBookResource"), nullptr);
    EXPECT_EQ(m_component.m_nBuildMask, 0x202u);
    // Only the bit of value 4 is required here; other permission bits may be set or not.
    EXPECT_EQ(m_component.m_Permission.GetNeeded() & 4u, 4u);
}

TEST_F(C234ComponentTest, RunsFromVersionLevel471)
{
    struct SCase
    {
        const char* pszMajor;
        const char* pszMinor;
        bool bPrevented;
    };
    // 4.70 and 4.71 stand on either side of the limit. 5.0 shows that a higher major number is
    // enough whatever the minor one, and 3.99 that a high minor number does not make up for a
    // lower major one.
    for (const SCase& c : {SCase{"4", "70", true}, SCase{"4", "71", false}, SCase{"5", "0", false},
                           SCase{"3", "99", true}})
    {
        SCOPED_TRACE(std::string(c.pszMajor) + "." + c.pszMinor);
        m_library.SetParameter("VersionMajor", c.pszMajor);
        m_library.SetParameter("VersionMinor", c.pszMinor);
        EXPECT_EQ(m_component.IsPrevented(), c.bPrevented);
    }
}

TEST_F(C234ComponentTest, EachDialogHasANewCriticalSectionAndTheBorrowerStays)
{
    EXPECT_EQ(m_component.GetCriticalSection(), nullptr);
    Open();
    CCriticalSection* pFirst = m_component.GetCriticalSection();
    ASSERT_NE(pFirst, nullptr);
    Dlg().UpdateBarcode("B2");
    Close();

    Open();
    // pFirst is only compared after the first dialog closed, not read through.
    EXPECT_NE(m_component.GetCriticalSection(), pFirst);
    EXPECT_EQ(m_component.GetBarcode().GetText(), "B2");
    // The search page opens on him.
    EXPECT_EQ(Dlg().GetSearchPage()->GetDlgItemText(IDC_234_NAME), "SurnameB2, Given");
}

TEST_F(C234ComponentTest, TheOpenDialogIsTheBorrowerWindow)
{
    EXPECT_EQ(m_component.GetBorrowerHwnd(), nullptr);
    Open();
    EXPECT_EQ(m_component.GetBorrowerHwnd(), Dlg().GetSafeHwnd());
    EXPECT_TRUE(CCtrlRouter::IsRouted(CCtrlRouteData(Dlg().GetSafeHwnd(), CBookingsDlg::RefreshMessage())));
    // The handle is kept before Close because the last check needs it as part of the route's key
    // once the dialog is gone.
    const HWND hWnd = Dlg().GetSafeHwnd();
    Close();
    EXPECT_EQ(m_component.GetBorrowerHwnd(), nullptr);
    EXPECT_FALSE(CCtrlRouter::IsRouted(CCtrlRouteData(hWnd, CBookingsDlg::RefreshMessage())));
}

} // namespace
