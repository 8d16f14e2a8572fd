/*
 * Builds one dated line in memory, then opens the log, appends the line and closes the file, all
 * under a mutex shared by the process's threads. GetPath is asked on each write, so no path or
 * descriptor is kept between calls.
 */
#include "win/ProgramLog.h"

#include "win/Path.h"

#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <mutex>

std::string CProgramLog::GetPath()
{
    return (std::filesystem::path(CPath::GetHome()) / "kel.log").string();
}

void CProgramLog::Write(const char* pszText)
{
    char szTime[32];
    const std::time_t now = std::time(nullptr);
    std::tm tmNow{};
    localtime_r(&now, &tmNow);
    std::strftime(szTime, sizeof szTime, "%Y-%m-%d %H:%M:%S ", &tmNow);
    std::string strLine = szTime;
    // A null text still writes a line, holding just the date and time.
    for (const char* p = pszText ? pszText : ""; *p; ++p)
        strLine += *p == '\n' || *p == '\r' ? ' ' : *p;
    strLine += '\n';

    // O_APPEND writes a line at the file's end in one step, also between
    // processes; the mutex keeps this process's threads in turn.
    static std::mutex s_mutex;
    const std::lock_guard<std::mutex> lock(s_mutex);
    const int fd = ::open(GetPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const char* p = strLine.data();
    size_t nLeft = strLine.size();
    // A short write continues with the rest; an error gives up the remainder silently.
    while (nLeft > 0)
    {
        const ssize_t n = ::write(fd, p, nLeft);
        if (n <= 0)
            break;
        p += n;
        nLeft -= static_cast<size_t>(n);
    }
    ::close(fd);
}
