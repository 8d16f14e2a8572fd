/*
 * Changes process-wide state for a test and undoes it when the guarding object ends: constructors
 * save and set, destructors restore. As environment, current folder and library home belong to the
 * whole process, nested guards must end in reverse order. The waits below check a condition
 * against a deadline, and StopChild adds the reaping that WaitUntilEnded leaves out.
 */
#include "testing/TempRuntime.h"

#include "win/Path.h"
#include "win/Wnd.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace fs = std::filesystem;

CTempTestFolder::CTempTestFolder()
{
    std::string strTemplate = (fs::temp_directory_path() / "keltestXXXXXX").string();
    // mkdtemp replaces the X's in the string itself; if it fails, m_path stays empty and the
    // destructor removes nothing.
    if (mkdtemp(strTemplate.data()))
        m_path = strTemplate;
}

CTempTestFolder::~CTempTestFolder()
{
    std::error_code ec;
    if (!m_path.empty())
        fs::remove_all(m_path, ec);
}

CScopedEnv::CScopedEnv(std::string strName, std::optional<std::string> strValue) : m_strName(std::move(strName))
{
    // Copied before setenv, which may invalidate getenv's pointer. An unset variable stays
    // nullopt, distinct from one set to an empty text.
    if (const char* psz = std::getenv(m_strName.c_str()))
        m_strOld = psz;
    if (strValue)
        setenv(m_strName.c_str(), strValue->c_str(), 1);
    else
        unsetenv(m_strName.c_str());
}

CScopedEnv::~CScopedEnv()
{
    if (m_strOld)
        setenv(m_strName.c_str(), m_strOld->c_str(), 1);
    else
        unsetenv(m_strName.c_str());
}

CScopedCurrentFolder::CScopedCurrentFolder(const fs::path& path) : m_old(fs::current_path())
{
    fs::current_path(path);
}

CScopedCurrentFolder::~CScopedCurrentFolder()
{
    std::error_code ec;
    fs::current_path(m_old, ec);
}

CTempLibraryHome::CTempLibraryHome() : m_strHome(m_folder.Path().string())
{
    if (!m_strHome.empty())
        CPath::SetHome(m_strHome.c_str());
}

CTempLibraryHome::~CTempLibraryHome()
{
    if (!m_strHome.empty())
        CPath::SetHome("");
}

bool WaitForFile(const fs::path& path, unsigned nTimeoutMs)
{
    return PumpMessagesUntil([&] { return fs::exists(path); }, nTimeoutMs);
}

bool WaitUntil(const std::function<bool()>& fnDone, unsigned nTimeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (!fnDone())
    {
        // The condition is tested before the clock, so a timeout of 0 still checks it once.
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool WaitUntilEnded(pid_t pid, unsigned nTimeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    for (;;)
    {
        siginfo_t info{};
        // With WNOHANG a child still running also gives 0, but leaves si_pid 0, hence the zeroed
        // info and the second test.
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void StopChild(pid_t pid, unsigned nGraceMs)
{
    // For kill, 0 or a negative pid would mean a whole process group.
    if (pid <= 0 || kill(pid, SIGTERM) != 0)
        return;
    if (!WaitUntilEnded(pid, nGraceMs))
        kill(pid, SIGKILL);
    int nStatus = 0;
    (void)waitpid(pid, &nStatus, 0);
}
