/*
 * Starts, signals and ends child processes with POSIX calls. CChildProcess keeps a child's pid
 * until the child is reaped, and may hold the write end of a pipe to its standard input; closing
 * that end lets StayUntilReleased return in the child. CChildSignal works the other way, from
 * child to parent, through a FIFO. KillForkedChildWhenReady uses neither class: it forks without
 * running a new program and kills the child at the point it reports.
 */
#include "testing/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>

extern char** environ;

CChildProcess::~CChildProcess()
{
    CloseStdin();
    if (m_pid > 0)
        Kill();
}

std::string CChildProcess::Self()
{
    char sz[PATH_MAX] = {};
    // readlink writes no terminator, so the length it returns marks the end of the path.
    const ssize_t n = readlink("/proc/self/exe", sz, sizeof sz - 1);
    return n > 0 ? std::string(sz, static_cast<size_t>(n)) : std::string();
}

bool CChildProcess::Start(const std::string& strProgram, const std::vector<std::string>& aArgs,
                          const std::vector<std::pair<std::string, std::string>>& aEnv, bool bStdinPipe)
{
    std::vector<std::string> aEnvironment;
    for (char** pp = environ; *pp; ++pp)
    {
        const std::string str(*pp);
        bool bReplaced = false;
        // The equals sign is part of the match, so setting HOME does not drop HOMEDIR. Dropping
        // the old entry leaves the child one value for the name.
        for (const auto& [strName, strValue] : aEnv)
            bReplaced = bReplaced || str.starts_with(strName + "=");
        if (!bReplaced)
            aEnvironment.push_back(str);
    }
    for (const auto& [strName, strValue] : aEnv)
        aEnvironment.push_back(strName + "=" + strValue);

    std::vector<char*> argv;
    for (const std::string& s : aArgs)
        argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // Taken only once aEnvironment is complete, as adding to it could move the strings and leave
    // these pointers dangling.
    for (std::string& s : aEnvironment)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    int aPipe[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (bStdinPipe)
    {
        // Close-on-exec keeps the write end out of the child, which would otherwise hold its own
        // pipe open and not see the end of input. The copy made onto standard input does not carry
        // the flag.
        if (pipe2(aPipe, O_CLOEXEC) != 0)
        {
            posix_spawn_file_actions_destroy(&actions);
            return false;
        }
        posix_spawn_file_actions_adddup2(&actions, aPipe[0], STDIN_FILENO);
    }
    const int rc = posix_spawn(&m_pid, strProgram.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (bStdinPipe)
    {
        close(aPipe[0]);
        if (rc == 0)
            m_nStdin = aPipe[1];
        else
            close(aPipe[1]);
    }
    // The pid is unspecified after a failed spawn; -1 keeps Kill and Wait away from it.
    if (rc != 0)
        m_pid = -1;
    return rc == 0;
}

bool CChildProcess::StartSelf(const std::string& strTest,
                              const std::vector<std::pair<std::string, std::string>>& aEnv)
{
    const std::string strSelf = Self();
    return Start(strSelf, {strSelf, "--gtest_filter=" + strTest, "--gtest_brief=1"}, aEnv, true);
}

void CChildProcess::StayUntilReleased()
{
    char c;
    for (;;)
    {
        const ssize_t n = read(STDIN_FILENO, &c, 1);
        // Zero is the end of input. An interrupted read is tried again, and bytes that arrive are
        // ignored.
        if (n == 0 || (n < 0 && errno != EINTR))
            return;
    }
}

void CChildProcess::CloseStdin()
{
    if (m_nStdin >= 0)
        close(m_nStdin);
    m_nStdin = -1;
}

void CChildProcess::Kill()
{
    // kill treats 0 and negative numbers as groups of processes, -1 as every process it may
    // signal, so they must not reach it.
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    int nStatus = 0;
    while (waitpid(m_pid, &nStatus, 0) < 0 && errno == EINTR)
    {
    }
    m_pid = -1;
}

std::optional<int> CChildProcess::Wait(unsigned nTimeoutMs)
{
    if (m_pid <= 0)
        return std::nullopt;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    for (;;)
    {
        int nStatus = 0;
        const pid_t pid = waitpid(m_pid, &nStatus, WNOHANG);
        if (pid == m_pid)
        {
            // Once reaped, the number can be given to another process, so it is forgotten at once.
            m_pid = -1;
            return nStatus;
        }
        if (pid < 0 && errno != EINTR)
        {
            m_pid = -1;
            return std::nullopt;
        }
        // Tested after waitpid, so a timeout of 0 still looks once. The pid is kept, and the
        // caller can wait again or kill.
        if (std::chrono::steady_clock::now() >= until)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

CChildSignal::CChildSignal(std::string strPath) : m_strPath(std::move(strPath))
{
    ::unlink(m_strPath.c_str());
    // A non-blocking open for reading succeeds without a writer, and having the reader there first
    // lets the child's open in Raise go through without blocking.
    if (::mkfifo(m_strPath.c_str(), 0600) == 0)
        m_nRead = ::open(m_strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

CChildSignal::~CChildSignal()
{
    if (m_nRead >= 0)
        ::close(m_nRead);
    ::unlink(m_strPath.c_str());
}

bool CChildSignal::Wait(unsigned nTimeoutMs)
{
    if (m_nRead < 0)
        return false;
    pollfd p{m_nRead, POLLIN, 0};
    // The byte is not read, so a raised signal stays raised for later calls. A writer that closes
    // without writing does not count.
    return ::poll(&p, 1, static_cast<int>(nTimeoutMs)) == 1 && (p.revents & POLLIN);
}

void CChildSignal::Raise(const std::string& strPath)
{
    const int fd = ::open(strPath.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)!::write(fd, "x", 1);
    ::close(fd);
}

bool KillForkedChildWhenReady(const std::function<void(const std::function<void()>& fnReady)>& fnChild)
{
    int aPipe[2];
    if (::pipe(aPipe) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid < 0)
    {
        ::close(aPipe[0]);
        ::close(aPipe[1]);
        return false;
    }
    if (pid == 0)
    {
        ::close(aPipe[0]);
        ::alarm(60);
        fnChild([&] {
            const char c = 'r';
            (void)!::write(aPipe[1], &c, 1);
            ::pause();  // until killed
        });
        ::_exit(1);
    }
    ::close(aPipe[1]);
    char c = 0;
    // Gives 0 bytes if the child ends without reporting, because the parent has already closed its
    // own write end. The child is reaped either way.
    const bool bReady = ::read(aPipe[0], &c, 1) == 1;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(aPipe[0]);
    return bReady;
}
