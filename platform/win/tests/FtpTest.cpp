// The FTP client against a site on 127.0.0.1 that takes the connection and
// never says a word: the session's stop check ends the wait for the
// server's greeting, the transfer stopping with its own error, rather than
// the stall time-out half a minute on.
#include "win/Ftp.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace
{

TEST(CFtpConnectionTest, TheStopCheckEndsAWaitOnASiteThatNeverAnswers)
{
    const int nListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(nListen, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t nSize = sizeof address;
    ASSERT_EQ(bind(nListen, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(nListen, 4), 0);
    ASSERT_EQ(getsockname(nListen, reinterpret_cast<sockaddr*>(&address), &nSize), 0);

    // Stop once the client is connected and waiting: the connection sits
    // in the listener's queue, never accepted, never answered.
    bool bAsked = false;
    CInternetSession session;
    session.SetStopCheck([&] {
        pollfd pfd{nListen, POLLIN, 0};
        bAsked = poll(&pfd, 1, 0) == 1;
        return bAsked;
    });
    DWORD dwError = 0;
    try
    {
        std::unique_ptr<CFtpConnection> pConnection(
            session.GetFtpConnection("127.0.0.1", "", nullptr, ntohs(address.sin_port), true));
    }
    catch (const CInternetException& ex)
    {
        dwError = ex.m_dwError;
    }
    close(nListen);
    EXPECT_TRUE(bAsked);
    EXPECT_EQ(dwError, InternetOperationCancelled);
    EXPECT_EQ(InternetGetLastError(), InternetOperationCancelled);
}

} // namespace
