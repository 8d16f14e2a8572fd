// The program's start-up, as an operator meets it: `kel --list` (the menu
// printed, every module's entries in it) and the time from starting `kel`
// to its main window shown and painted (KEL_QUIT_WHEN_SHOWN makes the host
// say so on its output and end there). Both run in a library home made by
// a first start, offscreen, as the built program with the modules beside
// it. KEL_BENCH_RUNS starts of each (default 20); medians and the slowest,
// wall time and the processor time of the process.
// Targets: `kel --list` 30 ms, the main window 150 ms (medians).
// Checks its answer: the menu has entries and the window said it was shown.
// KEL_BENCH_PROGRAM names another built program to start (another build's
// kel, to compare two builds on the same machine at the same time).
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

struct SStart
{
    double dWallMs = 0;
    double dCpuMs = 0;
    std::string strOut;
    bool bOk = false;
};

// Runs the program with pszArg (or none) in strHome until it ends, or until
// its output holds pszUntil; the output read meanwhile.
SStart Start(const std::string& strHome, const char* pszArg, const char* pszUntil)
{
    SStart start;
    int aPipe[2];
    if (::pipe(aPipe) != 0)
        return start;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, aPipe[1], 1);
    posix_spawn_file_actions_addclose(&actions, aPipe[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, strHome.c_str());
    const char* pszOther = std::getenv("KEL_BENCH_PROGRAM");
    std::string strProgram = pszOther && *pszOther ? pszOther : KEL_PROGRAM;
    std::vector<char*> apszArgs{strProgram.data()};
    std::string strArg = pszArg ? pszArg : "";
    if (pszArg)
        apszArgs.push_back(strArg.data());
    apszArgs.push_back(nullptr);
    const auto begin = std::chrono::steady_clock::now();
    pid_t nPid = 0;
    const int nSpawn = posix_spawn(&nPid, strProgram.c_str(), &actions, nullptr, apszArgs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(aPipe[1]);
    if (nSpawn != 0)
    {
        ::close(aPipe[0]);
        return start;
    }
    char aBuffer[4096];
    for (;;)
    {
        const ssize_t n = ::read(aPipe[0], aBuffer, sizeof aBuffer);
        if (n <= 0)
            break;
        start.strOut.append(aBuffer, static_cast<size_t>(n));
        if (pszUntil && start.strOut.find(pszUntil) != std::string::npos)
            break;
    }
    start.dWallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    ::close(aPipe[0]);
    int nStatus = 0;
    rusage usage{};
    (void)::wait4(nPid, &nStatus, 0, &usage);
    start.dCpuMs = (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    start.bOk = WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
    return start;
}

double Median(std::vector<double> ad)
{
    if (ad.empty())
        return 0;
    std::sort(ad.begin(), ad.end());
    return ad[ad.size() / 2];
}

// Prints one line; true when the median wall time is within dTargetMs and
// every start answered.
bool Report(const char* pszWhat, const std::vector<SStart>& aStarts, double dTargetMs, int nFailed)
{
    std::vector<double> adWall;
    std::vector<double> adCpu;
    for (const SStart& s : aStarts)
    {
        adWall.push_back(s.dWallMs);
        adCpu.push_back(s.dCpuMs);
    }
    const double dMedian = Median(adWall);
    const double dSlowest = adWall.empty() ? 0 : *std::max_element(adWall.begin(), adWall.end());
    const bool bMet = nFailed == 0 && dMedian <= dTargetMs;
    std::printf("%-22s n=%zu failed=%d  median %6.1f ms (slowest %6.1f)  processor %6.1f ms  target %.0f ms %s\n",
                pszWhat, aStarts.size(), nFailed, dMedian, dSlowest, Median(adCpu), dTargetMs,
                bMet ? "met" : "MISSED");
    return bMet;
}

} // namespace

int main()
{
    const char* pszRuns = std::getenv("KEL_BENCH_RUNS");
    const int nRuns = std::max(1, pszRuns ? std::atoi(pszRuns) : 20);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("KEL_OPERATOR_RIGHTS", "31", 0);
    setenv("KEL_QUIT_WHEN_SHOWN", "1", 1);

    char szHome[] = "/tmp/kel-startup-XXXXXX";
    if (!::mkdtemp(szHome))
        return 2;
    const std::string strHome = szHome;
    // The first start makes the library; the ones measured find it there.
    const SStart first = Start(strHome, nullptr, "shown");
    bool bMet = first.bOk && first.strOut.find("shown") != std::string::npos;
    if (!bMet)
        std::fprintf(stderr, "the first start did not show the main window\n");

    std::vector<SStart> aList;
    std::vector<SStart> aWindow;
    int nListFailed = 0;
    int nWindowFailed = 0;
    for (int i = 0; i < nRuns; ++i)
    {
        SStart list = Start(strHome, "--list", nullptr);
        if (!list.bOk || list.strOut.empty())
            ++nListFailed;
        aList.push_back(list);
        SStart window = Start(strHome, nullptr, "shown");
        if (window.strOut.find("shown") == std::string::npos)
            ++nWindowFailed;
        aWindow.push_back(window);
    }
    bMet = Report("BM_StartList", aList, 30, nListFailed) && bMet;
    bMet = Report("BM_StartMainWindow", aWindow, 150, nWindowFailed) && bMet;
    std::error_code ec;
    std::filesystem::remove_all(strHome, ec);
    return bMet ? 0 : 1;
}
