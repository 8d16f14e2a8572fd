// Starting programs with posix_spawn; see Process.h.
#include "win/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// Turns a path, arguments and extra environment into one posix_spawn call and its error number
// into the small results callers compare with Started. Start builds the argument and environment
// arrays, then the descriptor, signal and group settings the child takes on before its program
// runs. The id it hands back is what HasEnded later polls, which also reaps the child.
extern char** environ;

namespace process
{
namespace
{
// Takes the error number as an argument because posix_spawn returns it instead of setting errno.
// Every result stays below 33, so none can pass for a start.
int ResultOf(int nError)
{
    switch (nError)
    {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 2;
    case EACCES:
    case EPERM: return 5;
    case ENOMEM:
    case E2BIG:
    case EAGAIN: return 8;
    case ENOEXEC:
    case ELIBBAD: return 11;
    case ETXTBSY: return 26;
    default: return 31;
    }
}
} // namespace

int Start(const std::string& strPath, const std::vector<std::string>& aArgs,
          const std::vector<std::pair<std::string, std::string>>& aEnv, pid_t* pPid,
          int nPassFd)
{
    if (strPath.empty() || strPath[0] != '/')
        return 2;
    std::vector<std::string> aEnvironment;
    for (char** pp = environ; *pp; ++pp)
    {
        const std::string str(*pp);
        bool bReplaced = false;
        // The "=" makes the whole name match: setting PATH drops "PATH=/bin" but keeps "PATHS=x".
        for (const auto& [strName, strValue] : aEnv)
            bReplaced = bReplaced || str.starts_with(strName + "=");
        if (!bReplaced)
            aEnvironment.push_back(str);
    }
    for (const auto& [strName, strValue] : aEnv)
        aEnvironment.push_back(strName + "=" + strValue);
    std::vector<std::string> aArgv = {strPath};
    aArgv.insert(aArgv.end(), aArgs.begin(), aArgs.end());
    // These pointers lead into the strings of aArgv, which must not grow or change until the spawn
    // is done. The closing null marks the array's end.
    std::vector<char*> argv;
    for (std::string& s : aArgv)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& s : aEnvironment)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (nPassFd >= 0 && nPassFd != 3)
        posix_spawn_file_actions_adddup2(&actions, nPassFd, 3);
    // The actions run in the order added, so the copy to 3 must come before this. With nPassFd 7,
    // 7 is copied to 3 and then everything from 4 up is closed, 7 included.
    posix_spawn_file_actions_addclosefrom_np(&actions, nPassFd >= 0 ? 4 : 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int nSignal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGCHLD})
        sigaddset(&defaults, nSignal);
    // Blocked and ignored signals survive an exec, so both are reset here.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, strPath.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return ResultOf(rc);
    if (pPid)
        *pPid = pid;
    return Started;
}

bool HasEnded(pid_t pid)
{
    int nStatus = 0;
    pid_t r;
    // While the child runs waitpid gives 0, so the answer is false.
    do
        r = waitpid(pid, &nStatus, WNOHANG);
    while (r < 0 && errno == EINTR);
    // Not our child (any more): nothing to wait for.
    return r == pid || (r < 0 && errno == ECHILD);
}

unsigned long GetCurrentProcessId() { return static_cast<unsigned long>(getpid()); }

} // namespace process
