// The host's hand-over point: what a client sends, whole or in pieces, and
// what it gets back; a malformed request is dropped without an answer and
// reaches no handler; the point is one host's at a time.
#include "host/WebPageListener.h"
#include "win/WebHandOver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <poll.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr int WaitMs = 20000;

// Counts the passes of this thread's event loop: each handles what woke
// it and then waits again.
class CLoopPasses
{
public:
    CLoopPasses()
        : m_connection(QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                        [this] { ++nPasses; }))
    {
    }
    ~CLoopPasses() { QObject::disconnect(m_connection); }
    CLoopPasses(const CLoopPasses&) = delete;
    CLoopPasses& operator=(const CLoopPasses&) = delete;
    int nPasses = 0;

private:
    QMetaObject::Connection m_connection;
};

// The process's descriptor limit lowered for a scope.
class CDescriptorLimit
{
public:
    explicit CDescriptorLimit(rlim_t nSoft)
    {
        m_bSet = ::getrlimit(RLIMIT_NOFILE, &m_old) == 0;
        rlimit lowered = m_old;
        lowered.rlim_cur = nSoft;
        m_bSet = m_bSet && ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~CDescriptorLimit() { Restore(); }
    CDescriptorLimit(const CDescriptorLimit&) = delete;
    CDescriptorLimit& operator=(const CDescriptorLimit&) = delete;
    bool IsSet() const { return m_bSet; }
    void Restore()
    {
        if (m_bSet)
            (void)::setrlimit(RLIMIT_NOFILE, &m_old);
        m_bSet = false;
    }

private:
    rlimit m_old{};
    bool m_bSet = false;
};

// A client connected to the hand-over point; the host need not have taken
// it yet.
int ConnectClient()
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string strPath = WebHandOverPath();
    std::memcpy(addr.sun_path, strPath.c_str(), strPath.size() + 1);
    const int nFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (nFd >= 0 && ::connect(nFd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
    {
        ::close(nFd);
        return -1;
    }
    return nFd;
}

// A private runtime folder for the test, as the hand-over point needs.
class CWebPageListenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char szDir[] = "/tmp/kel-handover-XXXXXX";
        ASSERT_NE(::mkdtemp(szDir), nullptr);
        m_strDir = szDir;
        ::chmod(szDir, S_IRWXU);
        const char* psz = std::getenv("XDG_RUNTIME_DIR");
        m_bHadRuntime = psz != nullptr;
        m_strOldRuntime = psz ? psz : "";
        ::setenv("XDG_RUNTIME_DIR", szDir, 1);
        m_nHandler = RegisterWebPageHandler([this](const std::string& strUrl, const std::string& strTitle) {
            m_vecPages.push_back(strUrl + "|" + strTitle);
            return true;
        });
    }
    void TearDown() override
    {
        UnregisterWebPageHandler(m_nHandler);
        if (m_bHadRuntime)
            ::setenv("XDG_RUNTIME_DIR", m_strOldRuntime.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        std::filesystem::remove_all(m_strDir, ec);
    }

    // Sends the pieces, a moment apart, and reads until the host closes;
    // the UI thread serves meanwhile. What came back.
    static std::string Exchange(const std::vector<std::string>& vecPieces)
    {
        std::atomic<bool> bDone{false};
        std::string strAnswer;
        std::thread client([&] {
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            const std::string strPath = WebHandOverPath();
            std::memcpy(addr.sun_path, strPath.c_str(), strPath.size() + 1);
            const int nFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::connect(nFd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
            {
                for (const std::string& strPiece : vecPieces)
                {
                    (void)::send(nFd, strPiece.data(), strPiece.size(), MSG_NOSIGNAL);
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                char aBuffer[64];
                pollfd pfd{nFd, POLLIN, 0};
                while (::poll(&pfd, 1, WaitMs) > 0)
                {
                    const ssize_t n = ::recv(nFd, aBuffer, sizeof aBuffer, 0);
                    if (n <= 0)
                        break;
                    strAnswer.append(aBuffer, static_cast<size_t>(n));
                }
            }
            ::close(nFd);
            bDone = true;
        });
        QElapsedTimer timer;
        timer.start();
        while (!bDone && timer.elapsed() < 2 * WaitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        client.join();
        return strAnswer;
    }

    std::vector<std::string> m_vecPages;

private:
    std::string m_strDir;
    std::string m_strOldRuntime;
    bool m_bHadRuntime = false;
    int m_nHandler = 0;
};

TEST_F(CWebPageListenerTest, RequestsAreAnsweredOrDroppedAsTheyAreFormed)
{
    CWebPageListener listener;
    ASSERT_TRUE(listener.Listen());
    ASSERT_TRUE(listener.IsListening());
    const std::string strName = std::string(WebHandOverMessage) + "\n";
    const std::string strText = "https://example.invalid/a\r\nA title";
    const std::string strPage = "https://example.invalid/a|A title";
    struct SCase
    {
        const char* pszWhat;
        std::vector<std::string> vecPieces;
        const char* pszAnswer; // "" when the host closes without one
        bool bCatalogued;
    };
    const SCase aCases[] = {
        {"whole", {strName + std::to_string(strText.size()) + "\n" + strText}, "0\n", true},
        {"in pieces",
         {strName.substr(0, 5), strName.substr(5) + "3", std::to_string(strText.size()).substr(1) + "\n" + strText.substr(0, 9),
          strText.substr(9)},
         "0\n",
         true},
        {"text without a title line", {strName + "4\nabcd"}, "2\n", false},
        {"another message's name", {"IE:Kel Clipboarx\n4\nabcd"}, "", false},
        {"a length that is no number", {strName + "x4\nabcd"}, "", false},
        {"a length over the most a hand-over carries", {strName + std::to_string(WebHandOverMaxBytes + 1) + "\n"}, "", false},
        {"a length line that never ends", {strName + std::string(21, '1')}, "", false},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        m_vecPages.clear();
        EXPECT_EQ(Exchange(c.vecPieces), c.pszAnswer);
        EXPECT_EQ(m_vecPages, c.bCatalogued ? std::vector<std::string>{strPage} : std::vector<std::string>{});
    }
}

TEST_F(CWebPageListenerTest, ThePointIsOneHostsAtATimeAndFreedWhenItEnds)
{
    const std::string strPath = WebHandOverPath();
    {
        CWebPageListener first;
        ASSERT_TRUE(first.Listen());
        struct stat st{};
        ASSERT_EQ(::stat(strPath.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u) << "the socket is closed to other users";
        CWebPageListener second;
        EXPECT_FALSE(second.Listen());
        EXPECT_FALSE(second.IsListening());
    }
    EXPECT_FALSE(std::filesystem::exists(strPath));
    // A socket file that nobody listens on (a host that crashed) is taken over.
    {
        CWebPageListener crashed;
        ASSERT_TRUE(crashed.Listen());
        ASSERT_EQ(::link(strPath.c_str(), (strPath + ".kept").c_str()), 0);
    }
    ASSERT_EQ(::rename((strPath + ".kept").c_str(), strPath.c_str()), 0);
    CWebPageListener next;
    EXPECT_TRUE(next.Listen());
    EXPECT_EQ(Exchange({std::string(WebHandOverMessage) + "\n4\na\r\nb"}), "0\n");
}

// Out of descriptors, the clients waiting to come in stay waiting without
// the point waking the loop for them again and again; as its own clients
// finish and free descriptors, the waiting ones come in and are answered.
TEST_F(CWebPageListenerTest, OutOfDescriptorsThePointWaitsWithoutSpinningAndServesTheClientsLater)
{
    constexpr int Clients = 12;
    constexpr int Free = 2; // descriptors left for the host's clients
    CWebPageListener listener;
    ASSERT_TRUE(listener.Listen());
    std::vector<int> vecClients;
    for (int i = 0; i < Clients; ++i)
    {
        const int nFd = ConnectClient();
        ASSERT_GE(nFd, 0) << std::strerror(errno);
        vecClients.push_back(nFd);
    }
    // Every descriptor below the lowest free one is taken: the host gets
    // that one and the next, then no more.
    const int nLowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(nLowestFree, 0);
    ::close(nLowestFree);
    CDescriptorLimit limit(static_cast<rlim_t>(nLowestFree + Free));
    ASSERT_TRUE(limit.IsSet());

    {
        CLoopPasses passes;
        QEventLoop loop;
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        loop.exec();
        // A few passes: the clients waiting wake the loop once, and the
        // point tries again at most once meanwhile. A point that spins
        // wakes it tens of thousands of times.
        EXPECT_LE(passes.nPasses, 50);
    }

    // The clients send their pages: each one answered frees a descriptor
    // for the next, all within the lowered limit.
    const std::string strText = "https://example.invalid/a\r\nA title";
    const std::string strRequest = std::string(WebHandOverMessage) + "\n" + std::to_string(strText.size()) + "\n" + strText;
    for (int nFd : vecClients)
        ASSERT_EQ(::send(nFd, strRequest.data(), strRequest.size(), MSG_NOSIGNAL), static_cast<ssize_t>(strRequest.size()));
    std::vector<std::string> vecAnswers(Clients);
    auto answered = [&] {
        int nDone = 0;
        for (int i = 0; i < Clients; ++i)
        {
            char aBuffer[16];
            const ssize_t n = ::recv(vecClients[i], aBuffer, sizeof aBuffer, MSG_DONTWAIT);
            if (n > 0)
                vecAnswers[i].append(aBuffer, static_cast<size_t>(n));
            nDone += vecAnswers[i] == "0\n" ? 1 : 0;
        }
        return nDone;
    };
    QTimer tick; // the loop looks at the clients at least this often
    tick.start(20);
    QElapsedTimer timer;
    timer.start();
    while (answered() < Clients && timer.elapsed() < WaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    limit.Restore();
    EXPECT_EQ(answered(), Clients);
    EXPECT_EQ(m_vecPages.size(), static_cast<size_t>(Clients));
    for (int nFd : vecClients)
        ::close(nFd);
}

} // namespace
