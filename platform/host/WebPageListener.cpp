// The host's hand-over point; see WebPageListener.h.
//
// A plain local socket watched by the event loop's notifiers: the host
// needs nothing of a network library for it, and so does not load one.
#include "host/WebPageListener.h"

#include "win/WebHandOver.h"

#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>

namespace {

// A client that has not finished its hand-over by then is dropped.
constexpr int ClientIdleMs = 10000;
// Out of descriptors, the point tries again after this long, or sooner once
// one of its own clients goes.
constexpr int AcceptRetryMs = 1000;
// The length line is a decimal number: more than this after the name is
// no length.
constexpr size_t MaxLengthDigits = 20;

bool AddressOf(const std::string& strPath, sockaddr_un& addr)
{
    addr = sockaddr_un{};
    if (strPath.size() >= sizeof addr.sun_path)
        return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, strPath.c_str(), strPath.size() + 1);
    return true;
}

// True when somebody listens on the socket at strPath.
bool IsTaken(const std::string& strPath)
{
    sockaddr_un addr{};
    if (!AddressOf(strPath, addr))
        return false;
    const int nFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (nFd < 0)
        return false;
    const bool bTaken = connect(nFd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    close(nFd);
    return bTaken;
}

// What a client has sent so far decides: wait for more, drop the client,
// or hand over the text.
enum class ERequest
{
    More,
    Drop,
    Complete,
};

ERequest ParseRequest(const std::string& strBuffer, std::string& strText)
{
    const std::string strName = std::string(WebHandOverMessage) + '\n';
    if (strBuffer.size() >= strName.size() && strBuffer.compare(0, strName.size(), strName) != 0)
        return ERequest::Drop;
    const size_t nLengthEnd = strBuffer.size() < strName.size() ? std::string::npos : strBuffer.find('\n', strName.size());
    if (nLengthEnd == std::string::npos)
        return strBuffer.size() > strName.size() + MaxLengthDigits ? ERequest::Drop : ERequest::More;
    unsigned long long nLength = 0;
    const char* pszFirst = strBuffer.data() + strName.size();
    const char* pszLast = strBuffer.data() + nLengthEnd;
    const auto [pszEnd, ec] = std::from_chars(pszFirst, pszLast, nLength);
    if (pszFirst == pszLast || ec != std::errc() || pszEnd != pszLast || nLength > WebHandOverMaxBytes)
        return ERequest::Drop;
    if (strBuffer.size() - nLengthEnd - 1 < nLength)
        return ERequest::More;
    strText = strBuffer.substr(nLengthEnd + 1, static_cast<size_t>(nLength));
    return ERequest::Complete;
}

// Writes all of str to a non-blocking socket, waiting briefly when it is
// full; false when the peer is gone.
bool SendAll(int nFd, const std::string& str)
{
    size_t nDone = 0;
    while (nDone < str.size())
    {
        const ssize_t n = ::send(nFd, str.data() + nDone, str.size() - nDone, MSG_NOSIGNAL);
        if (n > 0)
            nDone += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return false; // an answer is a few bytes: a full buffer means a peer that reads nothing
    }
    return true;
}

} // namespace

struct CWebPageListener::CPrivate
{
    // One connection: gathers the request, answers it, closes.
    struct SClient
    {
        unsigned long long nSerial = 0; // tells a client from a later one on the same descriptor
        std::string strBuffer;
        std::unique_ptr<QSocketNotifier> pNotifier;
        std::unique_ptr<QTimer> pIdle;
    };

    std::string strPath;
    int nListenFd = -1;
    std::unique_ptr<QSocketNotifier> pNotifier;
    // Runs while the point waits for a free descriptor, its notifier off.
    std::unique_ptr<QTimer> pRetry;
    // By descriptor; a client is gone once its entry is.
    std::map<int, SClient> mapClients;
    unsigned long long nClients = 0;

    ~CPrivate()
    {
        pRetry.reset();
        while (!mapClients.empty())
            Drop(mapClients.begin()->first, true);
        pNotifier.reset();
        if (nListenFd >= 0)
        {
            ::close(nListenFd);
            // The point is free again for the next host.
            (void)::unlink(strPath.c_str());
        }
    }

    // Closes the client. Its notifier and timer are deleted later (bNow
    // false) when one of their own signals is what drops it.
    void Drop(int nFd, bool bNow = false)
    {
        auto it = mapClients.find(nFd);
        if (it == mapClients.end())
            return;
        SClient client = std::move(it->second);
        mapClients.erase(it);
        // The notifier stops watching before its descriptor is closed.
        client.pNotifier->setEnabled(false);
        client.pIdle->stop();
        if (!bNow)
        {
            client.pNotifier.release()->deleteLater();
            client.pIdle.release()->deleteLater();
        }
        ::close(nFd);
        // A descriptor is free again: the clients waiting may come in.
        if (pRetry && pRetry->isActive())
            ResumeAccepting();
    }

    // The process has no descriptor for another client: the waiting ones
    // stay in the backlog, and the notifier, which would fire again at once
    // for them, is off until a descriptor may be free.
    void PauseAccepting()
    {
        pNotifier->setEnabled(false);
        if (!pRetry)
        {
            pRetry = std::make_unique<QTimer>();
            pRetry->setSingleShot(true);
            QObject::connect(pRetry.get(), &QTimer::timeout, pRetry.get(), [this] { ResumeAccepting(); });
        }
        pRetry->start(AcceptRetryMs);
    }

    void ResumeAccepting()
    {
        pRetry->stop();
        pNotifier->setEnabled(true);
    }

    void Accept()
    {
        for (;;)
        {
            const int nFd = ::accept4(nListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (nFd < 0)
            {
                if (errno == EINTR)
                    continue;
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                    PauseAccepting();
                return; // nothing more waiting (or a client that went away first)
            }
            if (!IsPeerOwnProcess(nFd, std::string()))
            {
                ::close(nFd);
                continue;
            }
            SClient& client = mapClients[nFd];
            client.nSerial = ++nClients;
            client.pNotifier = std::make_unique<QSocketNotifier>(nFd, QSocketNotifier::Read);
            QObject::connect(client.pNotifier.get(), &QSocketNotifier::activated, client.pNotifier.get(),
                             [this, nFd] { Read(nFd); });
            client.pIdle = std::make_unique<QTimer>();
            client.pIdle->setSingleShot(true);
            QObject::connect(client.pIdle.get(), &QTimer::timeout, client.pIdle.get(), [this, nFd] { Drop(nFd); });
            client.pIdle->start(ClientIdleMs);
        }
    }

    void Read(int nFd)
    {
        auto it = mapClients.find(nFd);
        if (it == mapClients.end())
            return;
        SClient& client = it->second;
        char aChunk[16384];
        for (;;)
        {
            const ssize_t n = ::recv(nFd, aChunk, sizeof aChunk, 0);
            if (n > 0)
            {
                client.strBuffer.append(aChunk, static_cast<size_t>(n));
                if (client.strBuffer.size() > WebHandOverMaxBytes + std::strlen(WebHandOverMessage) + MaxLengthDigits + 2)
                    break; // more than any request: what it holds decides below
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            Drop(nFd); // closed by the client, or broken
            return;
        }
        std::string strText;
        switch (ParseRequest(client.strBuffer, strText))
        {
        case ERequest::More:
            return;
        case ERequest::Drop:
            Drop(nFd);
            return;
        case ERequest::Complete:
            break;
        }
        // The request is whole: nothing more is read from this client. A
        // handler may run an event loop (a dialog): the client may be
        // dropped meanwhile, by its idle time, and then gets no answer.
        client.strBuffer.clear();
        client.pNotifier->setEnabled(false);
        const unsigned long long nSerial = client.nSerial;
        const long nAnswer = CataloguePage(strText);
        it = mapClients.find(nFd);
        if (it == mapClients.end() || it->second.nSerial != nSerial)
            return;
        (void)SendAll(nFd, std::to_string(nAnswer) + '\n');
        Drop(nFd);
    }
};

CWebPageListener::CWebPageListener() : d(std::make_unique<CPrivate>()) {}

CWebPageListener::~CWebPageListener() = default;

bool CWebPageListener::Listen()
{
    if (d->nListenFd >= 0)
        return true;
    const std::string strPath = WebHandOverPath();
    sockaddr_un addr{};
    if (strPath.empty() || !AddressOf(strPath, addr) || IsTaken(strPath))
        return false;
    const int nFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (nFd < 0)
        return false;
    d->strPath = strPath;
    // Only this user may connect: the socket is made closed to others (the
    // folder is the user's own as well, and every peer is checked).
    (void)::fchmod(nFd, S_IRWXU);
    // A socket left by a host that crashed.
    (void)::unlink(strPath.c_str());
    if (::bind(nFd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::chmod(strPath.c_str(), S_IRWXU) != 0 ||
        ::listen(nFd, SOMAXCONN) != 0)
    {
        ::close(nFd);
        return false;
    }
    d->nListenFd = nFd;
    d->pNotifier = std::make_unique<QSocketNotifier>(nFd, QSocketNotifier::Read);
    QObject::connect(d->pNotifier.get(), &QSocketNotifier::activated, d->pNotifier.get(), [this] { d->Accept(); });
    return true;
}

bool CWebPageListener::IsListening() const
{
    return d->nListenFd >= 0;
}
