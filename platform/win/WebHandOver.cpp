// The hand-over point's client, peer checks and handler list; see
// WebHandOver.h. The host's listener is platform/host/WebPageListener.
#include "win/WebHandOver.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

namespace {

std::mutex s_mutex; // guards s_mapHandlers and s_nNextCookie
std::map<int, WebPageHandler> s_mapHandlers;
// Cookies count upwards and are not handed out twice, so the map's key order is also the order of
// registration, which CataloguePage relies on.
int s_nNextCookie = 1;

// Closes the descriptor when it goes out of scope.
struct CFd
{
    // -1 stands for no descriptor, which is also what a failed socket() returns, so the destructor
    // then has nothing to close.
    int n = -1;
    ~CFd()
    {
        if (n >= 0)
            close(n);
    }
};

std::string CanonicalOf(const std::string& strPath)
{
    // With an error_code the call reports a missing or unreadable path instead of throwing; the
    // caller gets "" and must take it as no match.
    std::error_code ec;
    const auto path = std::filesystem::canonical(strPath, ec);
    return ec ? std::string() : path.string();
}

// Sends all of the bytes or fails.
bool SendAll(int nFd, const char* p, std::size_t n)
{
    while (n > 0)
    {
        // send may accept only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the process.
        const ssize_t nSent = send(nFd, p, n, MSG_NOSIGNAL);
        if (nSent < 0 && errno == EINTR)
            continue;
        if (nSent <= 0)
            return false;
        p += nSent;
        n -= static_cast<std::size_t>(nSent);
    }
    return true;
}

} // namespace

std::string WebHandOverPath()
{
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    if (!pszRuntime || pszRuntime[0] != '/')
        return {};
    struct stat st{};
    // 077 picks out the group and other bits: mode 0700 leaves 0 and passes, 0750 leaves 050 and
    // is refused.
    if (stat(pszRuntime, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0)
        return {};
    return std::string(pszRuntime) + "/" + WebHandOverName;
}

bool IsPeerOwnProcess(int nFd, const std::string& strProgram)
{
    struct ucred cred{};
    socklen_t nLen = sizeof cred;
    if (getsockopt(nFd, SOL_SOCKET, SO_PEERCRED, &cred, &nLen) != 0 || nLen != sizeof cred)
        return false;
    if (cred.uid != geteuid() || cred.pid <= 0)
        return false;
    if (strProgram.empty())
        return true;
    std::error_code ec;
    // The kernel's link holds the resolved path of the running executable, so the expected path is
    // made canonical too; otherwise an installation reached through a symlink would never match.
    const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(cred.pid) + "/exe", ec);
    const std::string strExpected = CanonicalOf(strProgram);
    return !ec && !strExpected.empty() && exe.string() == strExpected;
}

CWebHandOverResult HandOverToHost(const std::string& strText, const std::string& strHostProgram, unsigned nTimeoutMs)
{
    CWebHandOverResult result;
    if (strText.size() > WebHandOverMaxBytes)
    {
        result.eOutcome = CWebHandOverResult::Failed; // more than the host takes
        return result;
    }
    const std::string strPath = WebHandOverPath();
    sockaddr_un addr{};
    // The >= keeps one byte of sun_path for the terminating zero that the memcpy below copies
    // along. The outcome is still NoHost here.
    if (strPath.empty() || strPath.size() >= sizeof addr.sun_path)
        return result;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, strPath.c_str(), strPath.size() + 1);
    CFd fd{socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (fd.n < 0 || connect(fd.n, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
        return result;
    // This has to come before the first send, so that a wrong peer receives none of the text.
    if (!IsPeerOwnProcess(fd.n, strHostProgram))
        return result;

    // From here on a host has been found, so every early return reports Failed rather than NoHost.
    result.eOutcome = CWebHandOverResult::Failed;
    const std::string strHead = std::string(WebHandOverMessage) + "\n" + std::to_string(strText.size()) + "\n";
    if (!SendAll(fd.n, strHead.data(), strHead.size()) || !SendAll(fd.n, strText.data(), strText.size()))
        return result;

    // The answer: one decimal line.
    std::string strAnswer;
    // Fixed once before the loop, so interrupted calls and answers arriving in pieces use up the
    // same allowance instead of restarting it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (strAnswer.find('\n') == std::string::npos && strAnswer.size() < 32)
    {
        const auto nLeft = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (nLeft <= 0)
            return result;
        pollfd pfd{fd.n, POLLIN, 0};
        const int nReady = poll(&pfd, 1, static_cast<int>(nLeft));
        if (nReady < 0 && errno == EINTR)
            continue;
        if (nReady <= 0)
            return result;
        char buf[32];
        const ssize_t n = recv(fd.n, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return result;
        strAnswer.append(buf, static_cast<std::size_t>(n));
    }
    const std::size_t nEnd = strAnswer.find('\n');
    // Refuses an empty line, and 32 or more bytes that came without a line end.
    if (nEnd == 0 || nEnd == std::string::npos)
        return result;
    char* pEnd = nullptr;
    const long nAnswer = std::strtol(strAnswer.c_str(), &pEnd, 10);
    // The number must fill the whole line: "0\n" stops at index 1, where the line ends, but "1x\n"
    // stops at 1 with the end at 2 and counts as Failed.
    if (pEnd != strAnswer.c_str() + nEnd)
        return result;
    result.eOutcome = CWebHandOverResult::Answered;
    result.nAnswer = nAnswer;
    return result;
}

int RegisterWebPageHandler(WebPageHandler fnHandler)
{
    std::lock_guard lock(s_mutex);
    const int nCookie = s_nNextCookie++;
    s_mapHandlers.emplace(nCookie, std::move(fnHandler));
    return nCookie;
}

void UnregisterWebPageHandler(int nCookie)
{
    std::lock_guard lock(s_mutex);
    s_mapHandlers.erase(nCookie);
}

long CataloguePage(const std::string& strText)
{
    const std::size_t nBreak = strText.find("\r\n");
    if (nBreak == std::string::npos)
        return 2;
    const std::string strUrl = strText.substr(0, nBreak);
    const std::string strTitle = strText.substr(nBreak + 2);
    std::map<int, WebPageHandler> mapHandlers;
    {
        std::lock_guard lock(s_mutex);
        mapHandlers = s_mapHandlers; // called without the lock: a handler may register another
    }
    // Walking the cookies from highest to lowest asks the newest handler first; the first to
    // answer true ends the search.
    for (auto it = mapHandlers.rbegin(); it != mapHandlers.rend(); ++it)
        if (it->second(strUrl, strTitle))
            return 0;
    return 1;
}
