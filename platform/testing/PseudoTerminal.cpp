// The tests' pseudo-terminal; see PseudoTerminal.h.
#include "testing/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>

CPseudoTerminal::CPseudoTerminal()
{
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal, and
    // O_CLOEXEC keeps child programs from inheriting it.
    m_nMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_nMaster >= 0 && ::grantpt(m_nMaster) == 0 && ::unlockpt(m_nMaster) == 0)
    {
        // The device side can be opened only after grantpt and unlockpt; when a step fails,
        // m_nDevice stays -1 and IsReady answers false.
        if (const char* pszName = ::ptsname(m_nMaster))
        {
            m_strDevice = pszName;
            m_nDevice = ::open(m_strDevice.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        }
    }
}

CPseudoTerminal::~CPseudoTerminal()
{
    if (m_nDevice >= 0)
        ::close(m_nDevice);
    if (m_nMaster >= 0)
        ::close(m_nMaster);
}

std::string CPseudoTerminal::Read(int timeoutMs)
{
    constexpr int kQuietMs = 100;
    std::string strData;
    if (m_nMaster < 0)
        return strData;
    pollfd pfd{m_nMaster, POLLIN, 0};
    // The short wait starts anew after every read, so a steady sender can hold the call well
    // beyond timeoutMs.
    while (::poll(&pfd, 1, strData.empty() ? timeoutMs : kQuietMs) > 0 && (pfd.revents & POLLIN))
    {
        char buf[64];
        const ssize_t n = ::read(m_nMaster, buf, sizeof buf);
        if (n <= 0)
            break;
        strData.append(buf, static_cast<std::size_t>(n));
    }
    return strData;
}
