// The serial port on a pseudo-terminal: the byte arrives, the line settings
// reach the terminal, port names map to devices through the settings file,
// and a missing device is never created.
#include "testing/PseudoTerminal.h"
#include "win/Path.h"
#include "win/SerialPort.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace
{
// A library home of its own holding kel.ini with the given [serial] lines.
class SerialPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_strPreviousHome = CPath::GetHome();
        CPath::SetHome(m_home.path().toStdString().c_str());
    }
    void TearDown() override { CPath::SetHome(m_strPreviousHome.c_str()); }

    void WriteSettings(const std::string& strSerialLines)
    {
        QFile file(QDir(m_home.path()).filePath("kel.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("[serial]\n" + strSerialLines).c_str());
    }
    std::string Home(const char* pszName) const { return QDir(m_home.path()).filePath(pszName).toStdString(); }

    QTemporaryDir m_home;
    std::string m_strPreviousHome;
};

TEST_F(SerialPortTest, ByteReachesTheDeviceAt1200EightNoneOne)
{
    CPseudoTerminal pty;
    ASSERT_TRUE(pty.IsReady());
    WriteSettings("COM7=" + pty.Device() + "\n");

    CSerialPort port;
    ASSERT_TRUE(port.Open("COM7"));
    EXPECT_TRUE(port.SetLine("COM7:1200,n,8,1"));
    EXPECT_TRUE(port.Write("I", 1));
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(pty.Read(2000), "I");

    termios tio{};
    ASSERT_EQ(::tcgetattr(pty.DeviceFd(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B1200));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_NE(tio.c_cflag & CLOCAL, 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u); // raw: the byte goes out as it is
}

TEST_F(SerialPortTest, PortNamesMapThroughTheSettingsFile)
{
    WriteSettings("COM2=/dev/ttyUSB0\n");
    struct Case
    {
        const char* pszPort;
        const char* pszPath;
    };
    const Case aCases[] = {
        {"COM2:", "/dev/ttyUSB0"}, // the setting wins
        {"com2", "/dev/ttyUSB0"},  // names ignore case, as on the desk's system
        {"COM1:", "/dev/ttyS0"},   // no setting: the usual serial device
        {"COM10", "/dev/ttyS9"},
        {"COM0:", ""},
        {"COMX:", ""},
        {"LPT1:", ""},
        {"", ""},
        {":", ""},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszPort);
        EXPECT_EQ(CSerialPort::DevicePath(c.pszPort), c.pszPath);
    }
}

TEST_F(SerialPortTest, MissingDeviceFailsAndIsNotCreated)
{
    const std::string strMissing = Home("no-such-port");
    WriteSettings("COM3=" + strMissing + "\n");
    CSerialPort port;
    EXPECT_FALSE(port.Open("COM3:"));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Write("R", 1));
    EXPECT_NE(::access(strMissing.c_str(), F_OK), 0);
    EXPECT_FALSE(port.Open("LPT1:")); // a name that maps to no device
}

TEST_F(SerialPortTest, BadLineSettingsAreRefused)
{
    CPseudoTerminal pty;
    ASSERT_TRUE(pty.IsReady());
    WriteSettings("COM4=" + pty.Device() + "\n");
    CSerialPort port;
    ASSERT_TRUE(port.Open("COM4:"));
    for (const char* pszBad : {"COM4:1234,n,8,1", "COM4:1200,x,8,1", "COM4:1200,n,9,1", "COM4:1200,n,8,3",
                               "COM4:1200,n,8", "COM4:1200,n,8,1,1", "COM4:fast,n,8,1", ""})
    {
        SCOPED_TRACE(pszBad);
        EXPECT_FALSE(port.SetLine(pszBad));
    }
    EXPECT_TRUE(port.SetLine("COM4:9600,e,7,2"));
    termios tio{};
    ASSERT_EQ(::tcgetattr(pty.DeviceFd(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B9600));
    // A pseudo-terminal keeps speed and stop bits but always has 8 data bits
    // and no parity, so those two are not seen here.
    EXPECT_NE(tio.c_cflag & CSTOPB, 0u);
    port.Close();
}

// The setting may name any path; only a character device is ever opened, so
// a file it names (a library table, say) never gets the loan's byte.
TEST_F(SerialPortTest, OnlyACharacterDeviceIsOpened)
{
    const std::string strFile = Home("BORROWER.D");
    {
        QFile file(QString::fromStdString(strFile));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("DATA");
    }
    ASSERT_EQ(::mkfifo(Home("fifo").c_str(), 0600), 0);
    WriteSettings("COM5=" + strFile + "\nCOM6=" + m_home.path().toStdString() + "\nCOM8=" + Home("fifo") + "\n");
    for (const char* pszPort : {"COM5:", "COM6:", "COM8:"})
    {
        SCOPED_TRACE(pszPort);
        CSerialPort port;
        EXPECT_FALSE(port.Open(pszPort));
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(port.Write("R", 1));
    }
    QFile file(QString::fromStdString(strFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "DATA");
}

} // namespace
