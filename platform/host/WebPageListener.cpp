// The host's hand-over point; see WebPageListener.h.
#include "host/WebPageListener.h"

#include "win/WebHandOver.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <cstdlib>

namespace {

// A client that has not finished its hand-over by then is dropped.
constexpr int ClientIdleMs = 10000;

// True when somebody listens on the socket at strPath.
bool IsTaken(const std::string& strPath)
{
    sockaddr_un addr{};
    if (strPath.size() >= sizeof addr.sun_path)
        return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, strPath.c_str(), strPath.size() + 1);
    const int nFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (nFd < 0)
        return false;
    const bool bTaken = connect(nFd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    close(nFd);
    return bTaken;
}

// One connection: gathers the request, answers it, closes.
void Serve(QLocalSocket* pSocket)
{
    if (!IsPeerOwnProcess(static_cast<int>(pSocket->socketDescriptor()), std::string()))
    {
        pSocket->abort();
        pSocket->deleteLater();
        return;
    }
    auto* pTimer = new QTimer(pSocket);
    pTimer->setSingleShot(true);
    QObject::connect(pTimer, &QTimer::timeout, pSocket, [pSocket] { pSocket->abort(); });
    pTimer->start(ClientIdleMs);
    QObject::connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
    auto pBuffer = std::make_shared<QByteArray>();
    QObject::connect(pSocket, &QLocalSocket::readyRead, pSocket, [pSocket, pBuffer] {
        pBuffer->append(pSocket->readAll());
        const QByteArray name = QByteArray(WebHandOverMessage) + '\n';
        if (pBuffer->size() >= name.size() && !pBuffer->startsWith(name))
        {
            pSocket->abort();
            return;
        }
        const qsizetype nLengthEnd = pBuffer->indexOf('\n', name.size());
        if (nLengthEnd < 0)
        {
            if (pBuffer->size() > name.size() + 20)
                pSocket->abort();
            return;
        }
        bool bOk = false;
        const qulonglong nLength = pBuffer->mid(name.size(), nLengthEnd - name.size()).toULongLong(&bOk);
        if (!bOk || nLength > WebHandOverMaxBytes)
        {
            pSocket->abort();
            return;
        }
        if (static_cast<qulonglong>(pBuffer->size() - nLengthEnd - 1) < nLength)
            return;
        const std::string strText = pBuffer->mid(nLengthEnd + 1, static_cast<qsizetype>(nLength)).toStdString();
        pBuffer->clear();
        QPointer<QLocalSocket> pGuard(pSocket);
        const long nAnswer = CataloguePage(strText);
        if (!pGuard)
            return;
        pSocket->write(QByteArray::number(static_cast<qlonglong>(nAnswer)) + '\n');
        pSocket->disconnectFromServer();
    });
}

} // namespace

struct CWebPageListener::CPrivate
{
    QLocalServer server;
};

CWebPageListener::CWebPageListener() : d(std::make_unique<CPrivate>()) {}

CWebPageListener::~CWebPageListener() = default;

bool CWebPageListener::Listen()
{
    const std::string strPath = WebHandOverPath();
    if (strPath.empty() || IsTaken(strPath))
        return false;
    // A socket left by a host that crashed.
    QLocalServer::removeServer(QString::fromStdString(strPath));
    d->server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!d->server.listen(QString::fromStdString(strPath)))
        return false;
    QObject::connect(&d->server, &QLocalServer::newConnection, &d->server, [this] {
        while (QLocalSocket* pSocket = d->server.nextPendingConnection())
            Serve(pSocket);
    });
    return true;
}

bool CWebPageListener::IsListening() const
{
    return d->server.isListening();
}
