// The serial port on termios; see SerialPort.h.
#include "win/SerialPort.h"

#include "win/PrintService.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace
{
// The termios speed of a baud rate; B0 for one a serial line does not have.
speed_t SpeedOf(long nBaud)
{
    switch (nBaud)
    {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

// Splits "1200,n,8,1" at commas, trimming blanks.
bool SplitFields(const std::string& strText, std::string (&astr)[4])
{
    std::size_t nField = 0;
    std::string strField;
    for (char c : strText + ",")
    {
        if (c == ',')
        {
            if (nField >= 4)
                return false;
            astr[nField++] = strField;
            strField.clear();
        }
        else if (c != ' ')
            strField += c;
    }
    return nField == 4;
}
} // namespace

CSerialPort::~CSerialPort()
{
    Close();
}

std::string CSerialPort::DevicePath(const char* pszPort)
{
    std::string strName = pszPort ? pszPort : "";
    if (const std::size_t nColon = strName.find(':'); nColon != std::string::npos)
        strName.erase(nColon);
    if (strName.empty())
        return {};
    for (char& c : strName)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const CText strSetting = GetPrinterService().GetProfileString("serial", strName.c_str());
    if (!strSetting.IsEmpty())
        return strSetting.str();
    if (strName.size() > 3 && strName.compare(0, 3, "COM") == 0 &&
        strName.find_first_not_of("0123456789", 3) == std::string::npos)
    {
        const long nPort = std::strtol(strName.c_str() + 3, nullptr, 10);
        if (nPort >= 1 && nPort <= 256)
            return "/dev/ttyS" + std::to_string(nPort - 1);
    }
    return {};
}

bool CSerialPort::Open(const char* pszPort)
{
    if (m_fd >= 0)
        return false;
    const std::string strPath = DevicePath(pszPort);
    if (strPath.empty())
        return false;
    // Only a character device: the setting may name any path, and a loan
    // writes its byte at the start of whatever is opened. Asked before the
    // open (a FIFO or a file is never touched) and again of what was opened,
    // in case the path changed in between.
    struct stat st{};
    if (::stat(strPath.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    // No O_CREAT: a missing device is a failure, never a new file. O_NONBLOCK
    // keeps the open from waiting for carrier and the write from hanging
    // the desk on a stalled line.
    int fd;
    do
        fd = ::open(strPath.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode))
    {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool CSerialPort::SetLine(const char* pszDefinition)
{
    if (m_fd < 0 || !pszDefinition)
        return false;
    std::string strText = pszDefinition;
    if (const std::size_t nColon = strText.rfind(':'); nColon != std::string::npos)
        strText.erase(0, nColon + 1);
    std::string astr[4];
    if (!SplitFields(strText, astr))
        return false;
    char* pEnd = nullptr;
    const long nBaud = std::strtol(astr[0].c_str(), &pEnd, 10);
    const speed_t speed = (pEnd && *pEnd == 0) ? SpeedOf(nBaud) : B0;
    if (speed == B0 || astr[1].size() != 1 || astr[2].size() != 1 || astr[3].size() != 1)
        return false;

    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0)
        return false;
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= CREAD | CLOCAL;
    switch (astr[1][0])
    {
    case 'n': case 'N': break;
    case 'e': case 'E': tio.c_cflag |= PARENB; break;
    case 'o': case 'O': tio.c_cflag |= PARENB | PARODD; break;
    default: return false;
    }
    switch (astr[2][0])
    {
    case '5': tio.c_cflag |= CS5; break;
    case '6': tio.c_cflag |= CS6; break;
    case '7': tio.c_cflag |= CS7; break;
    case '8': tio.c_cflag |= CS8; break;
    default: return false;
    }
    switch (astr[3][0])
    {
    case '1': break;
    case '2': tio.c_cflag |= CSTOPB; break;
    default: return false;
    }
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0)
        return false;
    return ::tcsetattr(m_fd, TCSANOW, &tio) == 0;
}

bool CSerialPort::Write(const void* pData, std::size_t nBytes)
{
    if (m_fd < 0)
        return false;
    const char* p = static_cast<const char*>(pData);
    while (nBytes > 0)
    {
        const ssize_t n = ::write(m_fd, p, nBytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        nBytes -= static_cast<std::size_t>(n);
    }
    return true;
}

void CSerialPort::Close()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}
