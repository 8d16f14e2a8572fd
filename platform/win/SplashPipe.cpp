// The splash-close channel between the launcher and the host; see
// SplashPipe.h.
#include "win/SplashPipe.h"

#include "win/Wnd.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

struct CSplashPipe::CReader
{
    QSocketNotifier notifier;
    std::string strPending; // bytes of a line not yet complete
    CReader(int nFd) : notifier(nFd, QSocketNotifier::Read) {}
};

CSplashPipe::CSplashPipe() = default;

CSplashPipe::~CSplashPipe()
{
    m_pReader.reset();
    CloseHostEnd();
    if (m_nOwnEnd >= 0)
        close(m_nOwnEnd);
}

bool CSplashPipe::Open(HWND hWnd)
{
    int an[2];
    if (m_nOwnEnd >= 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, an) != 0)
        return false;
    m_nOwnEnd = an[0];
    // Kept off the descriptor the host receives it as, so that handing it
    // over never collides with it.
    m_nHostEnd = fcntl(an[1], F_DUPFD_CLOEXEC, SplashPipeFd + 1);
    close(an[1]);
    if (m_nHostEnd < 0)
        return false;
    const UINT nMessage = RegisterWindowMessage(SplashCloseMessage);
    m_pReader = std::make_unique<CReader>(m_nOwnEnd);
    CReader* pReader = m_pReader.get();
    const int nFd = m_nOwnEnd;
    QObject::connect(&pReader->notifier, &QSocketNotifier::activated, [pReader, nFd, hWnd, nMessage] {
        char buf[256];
        const ssize_t n = recv(nFd, buf, sizeof buf, 0);
        if (n <= 0)
        {
            if (n == 0 || (errno != EAGAIN && errno != EINTR))
                pReader->notifier.setEnabled(false); // the host closed its end or ended
            return;
        }
        pReader->strPending.append(buf, static_cast<size_t>(n));
        for (size_t nEnd; (nEnd = pReader->strPending.find('\n')) != std::string::npos;)
        {
            if (pReader->strPending.compare(0, nEnd, SplashCloseMessage) == 0 && nEnd == std::string(SplashCloseMessage).size())
                ::PostMessage(hWnd, nMessage);
            pReader->strPending.erase(0, nEnd + 1);
        }
        // A host that writes without line feeds gets no further hearing.
        if (pReader->strPending.size() > 64)
            pReader->notifier.setEnabled(false);
    });
    return true;
}

void CSplashPipe::CloseHostEnd()
{
    if (m_nHostEnd >= 0)
        close(m_nHostEnd);
    m_nHostEnd = -1;
}

bool SendSplashClose()
{
    const char* pszFd = std::getenv(SplashPipeVariable);
    if (!pszFd)
        return false;
    const int nFd = std::atoi(pszFd);
    unsetenv(SplashPipeVariable);
    struct stat st{};
    if (nFd < SplashPipeFd || fstat(nFd, &st) != 0 || !S_ISSOCK(st.st_mode))
        return false;
    const std::string strLine = std::string(SplashCloseMessage) + "\n";
    const bool bSent = send(nFd, strLine.data(), strLine.size(), MSG_NOSIGNAL | MSG_DONTWAIT) == static_cast<ssize_t>(strLine.size());
    close(nFd);
    return bSent;
}
