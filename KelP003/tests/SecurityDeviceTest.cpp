// The library security device on a pseudo-terminal: "I" when a loan is
// recorded, "R" when a return starts, nothing for "NUL:", the default port
// "COM2:", and one simple beep per command for a device that is not there,
// while the loan is still recorded.
#include "CirculateDlgTestSupport.h"

#include "rules/2091Component.h"

#include "QORDB32/QorException.h"
#include "testing/PseudoTerminal.h"
#include "VUMAX32/LLoan.h"

#include <termios.h>

#include <algorithm>
#include <fstream>

namespace securitydevicetest
{

// Puts a pseudo-terminal in the place of the serial device and reads back the bytes the
// circulation desk sends to it. The kel.ini file maps a port name to the terminal, the PlesconPort
// parameter chooses the port name, and a scan or a direct command then makes the desk write. The
// fixture prepares the records for one loan, and recorded beeps show when the device could not be
// reached.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace desktest;

namespace
{

class CSecurityDeviceTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        ASSERT_TRUE(m_pty.IsReady());
        m_library.AddBorrower("B1");
        m_library.AddTitle("T1");
        m_library.AddCopy("C1", "T1");
        m_library.AddLoanCategory("A");
        MapPorts({{"COM7", m_pty.Device()}});
        m_library.SetParameter("PlesconPort", "COM7:");
    }

    // kel.ini of the library home: which device each port name is.
    void MapPorts(const std::vector<std::pair<std::string, std::string>>& aPorts)
    {
        // Truncating drops the earlier mapping, so after a call with COM2 the COM7 entry from
        // SetUp is gone. The keys have no colon, while the parameter is written "COM7:".
        std::ofstream ini(m_library.GetHome() + "/kel.ini", std::ios::trunc);
        ini << "[serial]\n";
        for (const auto& [strPort, strDevice] : aPorts)
            ini << strPort << "=" << strDevice << "\n";
    }

    size_t SimpleBeeps() const
    {
        const std::vector<UINT> beeps = m_user.Beeps();
        // Other kinds of beep the desk may give are left out of the count.
        return static_cast<size_t>(std::count(beeps.begin(), beeps.end(), MB_SIMPLEBEEP));
    }

    long Loans()
    {
        CLLoan loans;
        loans.MustUse(0, 1);
        return loans.RecCount();
    }

    // The line the desk left on the device: 1200 baud, 8 data bits, no
    // parity, 1 stop bit.
    void ExpectLine1200EightNoneOne()
    {
        termios tio{};
        ASSERT_EQ(::tcgetattr(m_pty.DeviceFd(), &tio), 0);
        EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B1200));
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), 0u);
    }

    CPseudoTerminal m_pty;
};

constexpr int kReadMs = 2000;
constexpr int kQuietMs = 300;

TEST_F(CSecurityDeviceTest, RecordedLoanSendsI)
{
    // The loan in this test needs component 2091, so its factory is registered before the desk
    // opens.
    CMenuComponents::RegisterFactory("2091", [] { return new C2091Component; });
    OpenDesk();
    Scan("B1");
    Scan("C1");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Loans(), 1);
    EXPECT_EQ(m_pty.Read(kReadMs), "I");
    ExpectLine1200EightNoneOne();
    EXPECT_EQ(SimpleBeeps(), 0u);
}

TEST_F(CSecurityDeviceTest, ReturnStartSendsR)
{
    CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
    m_library.AddLoan("C1", "B1", CDate(20, 3, 2027));
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_RETURNS);
    // An exception becomes a recorded failure with its text, and the checks after it still run.
    try
    {
        Scan("C1");
    }
    catch (const CQorException& e)
    {
        ADD_FAILURE() << "the return did not start: " << e.what();
    }
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(m_pty.Read(kReadMs), "R");
    ExpectLine1200EightNoneOne();
    EXPECT_EQ(desk.GetReturnState(), 0);
    CMenuComponents::UnregisterModule(&GetMenuComponent);
}

TEST_F(CSecurityDeviceTest, RequestsMapToTheTwoCommandBytes)
{
    CCirculateDlg& desk = OpenDesk();
    // Only '+' gives "R". Any other request here gives "I", even the letter 'R' itself.
    const std::pair<char, const char*> aCases[] = {{'-', "I"}, {'+', "R"}, {'x', "I"}, {'R', "I"}};
    for (const auto& [cRequest, pszByte] : aCases)
    {
        SCOPED_TRACE(cRequest);
        EXPECT_EQ(desk.SendMessage(WM_CIRC_SECURITY_COMMAND, static_cast<WPARAM>(cRequest), 0), 0);
        EXPECT_EQ(m_pty.Read(kReadMs), pszByte);
    }
}

TEST_F(CSecurityDeviceTest, PortSettingEmptyMeansCom2AndNulMeansNoDevice)
{
    MapPorts({{"COM2", m_pty.Device()}});
    CCirculateDlg& desk = OpenDesk();
    // The parameter changes while the desk is open, so it has to be read for each command and not
    // once at opening.
    m_library.SetParameter("PlesconPort", "");
    EXPECT_EQ(desk.SendSecurityCommand('+'), 1);
    EXPECT_EQ(m_pty.Read(kReadMs), "R");

    m_library.SetParameter("PlesconPort", "NUL:");
    // The result is 1 here too: having no device by choice counts as success, not as a failure to
    // send.
    EXPECT_EQ(desk.SendSecurityCommand('+'), 1);
    EXPECT_EQ(m_pty.Read(kQuietMs), "");
    EXPECT_EQ(SimpleBeeps(), 0u);
}

TEST_F(CSecurityDeviceTest, MissingDeviceBeepsOncePerCommandAndTheLoanIsRecorded)
{
    // Replaces the mapping from SetUp by a path at which no device exists, while PlesconPort still
    // names COM7.
    MapPorts({{"COM7", m_library.GetHome() + "/no-such-device"}});
    CMenuComponents::RegisterFactory("2091", [] { return new C2091Component; });
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    Scan("C1");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Loans(), 1);
    EXPECT_EQ(SimpleBeeps(), 1u);

    EXPECT_EQ(desk.SendSecurityCommand('+'), 0);
    // The count runs on from the loan: one beep from that and one from the direct command.
    EXPECT_EQ(SimpleBeeps(), 2u);
}

} // namespace

} // namespace securitydevicetest
