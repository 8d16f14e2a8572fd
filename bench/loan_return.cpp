// Loans and returns at a library's full size through the real desk: the
// circulation window (offscreen) with the module's own chains, as an
// operator drives it: a borrower scanned (not timed), then an item, timed
// from the scan until the desk is ready for the next one (the chain run,
// the loan recorded by 2091, the lists and counters shown). Returns are
// items scanned at a desk in return mode, timed the same way.
//
// Run three times in one invocation: on the machine as it is ("idle"),
// beside as many busy-looping processes as the machine has cores ("loaded"),
// and beside 4 of them ("loaded4"), started and stopped by the benchmark,
// where every thread woken waits for a processor. KEL_BENCH_LOADED=0 leaves
// the loaded runs out (they disturb whatever else the machine runs). Each
// run lends KEL_BENCH_OPERATIONS items (default 300) and returns them; the
// machine's load average is printed as each run begins. Printed for loans
// and returns apart: median, 95th percentile and the slowest, processor time
// per operation (all threads, and the desk's own thread; and of all of it,
// the time in the kernel: system calls, the syncs' file system work),
// hand-offs per operation (the platform's own count of the times one thread
// woke another with work or a message: win/Thread.h), sleeps per operation
// (the process's voluntary context switches, counted by the kernel over all its
// threads: the hand-offs, and the waits for the disk inside a sync, as many
// as three for one fdatasync; the desk's own thread's share and the
// involuntary ones beside them), threads created per operation (every
// pthread_create of the process), syncs per operation (fsync/fdatasync asked
// of SQLite's files by the desk; the background checkpointer's are counted
// apart) and repaints per operation (the desk's windows painted: an
// UpdateRequest handled that drew something). Each operation ends with the
// desk drawn: the repaint its scan asked for is drawn within it, as at an
// operator's pace it is before the next scan (scans back to back would
// otherwise leave it to the next scan's drawing hold, which takes it, and
// the desk would never be drawn at all). KEL_BENCH_DRAW=0 leaves it so, for
// a figure without the repaint: what the scan itself costs, as earlier runs
// of this benchmark measured it. Threads that are not an
// operation's own (the engine's checkpointer, the toolkit's painting pool)
// are named and counted apart; sleeps are also given by thread name, the
// desk's own thread as "desk".
// Each run's loans and returns print the monotonic clock's times they ran
// between, for a profiler's time filter (perf report --time), and the
// operations that ran while the engine grew the write-ahead log ahead of
// need on its own thread (a growth in flight): how many, and the slowest.
// Targets: median under 5 ms and 95th percentile under 10 ms in every run;
// no thread created per loan; at most 2 syncs and 2 hand-offs per loan, and
// at most 0.5 ms of processor time.
//
// The library: KEL_BENCH_COPIES copies (default 100,000), KEL_BENCH_BORROWERS
// borrowers (20,000) and KEL_BENCH_HISTORY loan-history records (1,000,000),
// built in one engine transaction. KEL_BENCH_CACHE names a folder that keeps
// built libraries across runs (one per size): the first run builds one and
// keeps a copy, later runs start from the copy.
//
// Under callgrind, each counted loan of the idle run, from the scan until the
// desk is ready, is dumped apart (all threads; the counts are zeroed as it
// begins): instructions per loan, which the machine's load does not move,
// the loan's repaint drawn within it. For example, with KEL_BENCH_LOADED=0
// KEL_BENCH_OPERATIONS=40: valgrind --tool=callgrind bench_loan_return, then
// each dump's "summary:" line is one loan's instructions (callgrind_annotate
// shows where they go).
#include "DeskBench.h"
#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/internal/GatheringVfs.h"
#include "VUMAX32/LLoan.h"
#include "testing/SqliteProbe.h"
#include "win/Thread.h"

#include <QApplication>
#include <QEvent>

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KEL_BENCH_UNDER_VALGRIND() (RUNNING_ON_VALGRIND != 0)
#define KEL_BENCH_ZERO_STATS() CALLGRIND_ZERO_STATS
#define KEL_BENCH_DUMP_STATS(psz) CALLGRIND_DUMP_STATS_AT(psz)
#else
#define KEL_BENCH_UNDER_VALGRIND() false
#define KEL_BENCH_ZERO_STATS() ((void)0)
#define KEL_BENCH_DUMP_STATS(psz) ((void)(psz))
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{
std::atomic<long> g_nThreadsCreated{0};

// Every thread the process created, in order: its kernel id once it runs
// (0 before), so that a report can tell the threads apart by name.
struct SCreatedThread
{
    std::atomic<pid_t> nTid{0};
    void* (*pfnStart)(void*) = nullptr;
    void* pArg = nullptr;
};
std::mutex g_createdMutex;
std::vector<std::unique_ptr<SCreatedThread>> g_apCreated; // guarded by g_createdMutex

void* RunCreatedThread(void* p)
{
    auto* pCreated = static_cast<SCreatedThread*>(p);
    pCreated->nTid.store(static_cast<pid_t>(::gettid()));
    return pCreated->pfnStart(pCreated->pArg);
}
}

// Every thread the process creates passes here (the executable's definition
// comes before the C library's for the libraries it loads as well).
extern "C" int pthread_create(pthread_t* pThread, const pthread_attr_t* pAttr, void* (*pfnStart)(void*), void* pArg)
{
    using Fn = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Fn s_pfnReal = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "pthread_create"));
    SCreatedThread* pCreated = nullptr;
    {
        std::lock_guard lock(g_createdMutex);
        g_apCreated.push_back(std::make_unique<SCreatedThread>());
        pCreated = g_apCreated.back().get();
    }
    pCreated->pfnStart = pfnStart;
    pCreated->pArg = pArg;
    ++g_nThreadsCreated;
    return s_pfnReal(pThread, pAttr, &RunCreatedThread, pCreated);
}

namespace
{

// Counts the window system's repaints: each is one UpdateRequest that a
// top-level window (the desk, its panels) handles by drawing, however many
// of its controls changed before it. A request a drawing hold takes, which
// draws nothing, is no repaint.
class CRepaintCounter : public QObject
{
public:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::UpdateRequest)
            m_bAsked = true;
        else if (pEvent->type() == QEvent::Paint && m_bAsked)
        {
            m_bAsked = false;
            ++m_nRepaints;
        }
        return QObject::eventFilter(pObject, pEvent);
    }
    long Count() const { return m_nRepaints; }

private:
    long m_nRepaints = 0;
    bool m_bAsked = false; // an UpdateRequest came and nothing is drawn since
};

using bench::CDesk;

// Scans strText at the desk and draws what the scan changed (see above).
bool ScanAndDraw(CDesk& desk, const std::string& strText)
{
    const bool bDone = desk.Scan(strText);
    static const bool bDraw = bench::Setting("KEL_BENCH_DRAW", 1) != 0;
    if (bDraw)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    return bDone;
}

CRepaintCounter* g_pRepaints = nullptr;
using bench::Numbered;
using bench::Setting;

constexpr long kWarmUp = 10;
// Loans in a row to one borrower before the next is scanned.
constexpr long kLoansPerBorrower = 5;

// Busy-looping processes, one a core, for as long as the object lives.
class CMachineLoad
{
public:
    explicit CMachineLoad(unsigned nProcesses)
    {
        char szShell[] = "/bin/sh";
        char szDashC[] = "-c";
        char szLoop[] = "while :; do :; done";
        char* apszArgs[] = {szShell, szDashC, szLoop, nullptr};
        for (unsigned i = 0; i < nProcesses; ++i)
        {
            pid_t nPid = 0;
            if (posix_spawn(&nPid, "/bin/sh", nullptr, nullptr, apszArgs, environ) == 0)
                m_anPids.push_back(nPid);
        }
    }
    ~CMachineLoad()
    {
        for (pid_t nPid : m_anPids)
            ::kill(nPid, SIGKILL);
        for (pid_t nPid : m_anPids)
            (void)::waitpid(nPid, nullptr, 0);
    }
    CMachineLoad(const CMachineLoad&) = delete;
    CMachineLoad& operator=(const CMachineLoad&) = delete;

    size_t Count() const { return m_anPids.size(); }

private:
    std::vector<pid_t> m_anPids;
};

struct SMeasured
{
    std::vector<double> adMs;
    std::vector<double> adGrowingMs;  // of those, the ones a growth of the log ran beside
    long nHandOffs = 0;    // the platform's count of threads woken with work or a message
    long nSyncs = 0;
    double dCpuMs = 0;     // processor time of all the process's threads
    double dKernelMs = 0;  // of which in the kernel (system calls, the syncs' file system work)
    double dUiCpuMs = 0;   // of which the desk's own (UI) thread
    long nVoluntary = 0;   // context switches the threads asked for (hand-offs)
    long nUiVoluntary = 0; // of which the desk's own (UI) thread
    long nInvoluntary = 0; // the scheduler took the processor away
    std::vector<long> anThreads; // the threads created (their places in g_apCreated)
    long nRepaints = 0;
    int nFailed = 0;
    std::map<std::string, long> mapVoluntary; // sleeps by thread name ("desk" the UI thread)
    double dFromS = 0, dToS = 0;              // the monotonic clock's times the operations ran between
};

double Percentile(std::vector<double> ad, double dAt)
{
    if (ad.empty())
        return 0;
    std::sort(ad.begin(), ad.end());
    const size_t n = static_cast<size_t>(dAt * static_cast<double>(ad.size() - 1) + 0.5);
    return ad[std::min(n, ad.size() - 1)];
}

// The name of the thread created at place n, as the kernel has it now;
// empty when it has ended (or has not begun to run).
std::string CreatedThreadName(long n)
{
    pid_t nTid = 0;
    {
        std::lock_guard lock(g_createdMutex);
        nTid = g_apCreated[static_cast<size_t>(n)]->nTid.load();
    }
    if (nTid == 0)
        return {};
    std::ifstream comm("/proc/self/task/" + std::to_string(nTid) + "/comm");
    std::string strName;
    std::getline(comm, strName);
    return strName;
}

// Threads that are not the operations' own, told apart by name: the
// engine starts its checkpointer once for the process, at the first commit
// that finds the log long; the toolkit's painting pool starts a thread when
// the one it had has waited 30 s for nothing (its own rule, whatever the
// desk does). Whichever operation that happens in pays for it, and no other;
// they are printed apart. Any other thread counts against the operation that
// made it, also one that has already ended.
const std::pair<const char*, const char*> kNotPerOperation[] = {
    {"kel-checkpoint", "the engine's checkpointer, once a process"},
    {"Thread (pooled)", "the toolkit's painting pool, after 30 s idle"},
};

// Prints one line; true when the targets are met (the processor's only for
// loans, bLoan).
bool Report(const char* pszRun, const char* pszWhat, const SMeasured& m, bool bLoan)
{
    const double dMedian = Percentile(m.adMs, 0.5);
    const double dP95 = Percentile(m.adMs, 0.95);
    const double dSlowest = m.adMs.empty() ? 0 : *std::max_element(m.adMs.begin(), m.adMs.end());
    const double dCount = m.adMs.empty() ? 1.0 : static_cast<double>(m.adMs.size());
    const double dSyncs = static_cast<double>(m.nSyncs) / dCount;
    const double dHandOffs = static_cast<double>(m.nHandOffs) / dCount;
    const double dCpuMs = m.dCpuMs / dCount;
    long nThreads = 0;
    long anApart[std::size(kNotPerOperation)] = {};
    std::string strThreads;
    for (long n : m.anThreads)
    {
        const std::string strName = CreatedThreadName(n);
        const auto it = std::find_if(std::begin(kNotPerOperation), std::end(kNotPerOperation),
                                     [&](const auto& kind) { return strName == kind.first; });
        if (it != std::end(kNotPerOperation))
        {
            ++anApart[it - std::begin(kNotPerOperation)];
            continue;
        }
        ++nThreads;
        strThreads += " " + (strName.empty() ? std::string("(ended)") : strName);
    }
    std::string strApart;
    for (size_t i = 0; i < std::size(kNotPerOperation); ++i)
        if (anApart[i])
            strApart += " (+" + std::to_string(anApart[i]) + " " + kNotPerOperation[i].second + ")";
    const bool bMet = dMedian < 5.0 && dP95 < 10.0 && dSyncs <= 2.0 && dHandOffs <= 2.0 && nThreads == 0 &&
                      m.nFailed == 0 && (!bLoan || dCpuMs <= 0.5);
    std::printf("%-7s %-6s n=%zu failed=%d  median %6.2f ms  p95 %6.2f ms  slowest %6.2f ms"
                "  processor %.2f ms (desk thread %.2f; kernel %.2f)  hand-offs %.2f  sleeps %5.1f (desk thread %.1f;"
                " +%.1f involuntary)  threads created %.2f%s  syncs %.2f  repaints %.1f  target %s\n",
                pszRun, pszWhat, m.adMs.size(), m.nFailed, dMedian, dP95, dSlowest, dCpuMs, m.dUiCpuMs / dCount,
                m.dKernelMs / dCount,
                dHandOffs, static_cast<double>(m.nVoluntary) / dCount, static_cast<double>(m.nUiVoluntary) / dCount,
                static_cast<double>(m.nInvoluntary) / dCount, static_cast<double>(nThreads) / dCount,
                strApart.c_str(), dSyncs,
                static_cast<double>(m.nRepaints) / dCount, bMet ? "met" : "MISSED");
    if (nThreads)
        std::printf("       threads created by the %s operations:%s\n", pszWhat, strThreads.c_str());
    std::string strSwitches;
    for (const auto& [strName, nSwitches] : m.mapVoluntary)
    {
        char sz[96];
        std::snprintf(sz, sizeof sz, "  %s %.1f", strName.c_str(), static_cast<double>(nSwitches) / dCount);
        strSwitches += sz;
    }
    std::printf("        sleeps by thread:%s\n", strSwitches.c_str());
    if (m.adGrowingMs.empty())
        std::printf("        with a growth of the log in flight: none\n");
    else
        std::printf("        with a growth of the log in flight: %zu, slowest %.2f ms\n", m.adGrowingMs.size(),
                    *std::max_element(m.adGrowingMs.begin(), m.adGrowingMs.end()));
    std::printf("        ran from %.3f s to %.3f s (monotonic clock)\n", m.dFromS, m.dToS);
    return bMet;
}

double CpuMs(const rusage& usage)
{
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

double KernelMs(const rusage& usage)
{
    return static_cast<double>(usage.ru_stime.tv_sec) * 1000.0 + static_cast<double>(usage.ru_stime.tv_usec) / 1000.0;
}

// The calling thread's processor time, ms.
double ThreadCpuMs()
{
    timespec ts{};
    (void)clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1.0e6;
}

// Each thread of the process now: kernel id -> (name, voluntary context
// switches). The UI thread is named "desk".
using CThreadSwitches = std::map<pid_t, std::pair<std::string, long>>;
CThreadSwitches ThreadSwitches()
{
    CThreadSwitches map;
    const pid_t nPid = ::getpid();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec))
    {
        const pid_t nTid = static_cast<pid_t>(std::atol(entry.path().filename().c_str()));
        std::ifstream status(entry.path() / "status");
        std::string strLine;
        std::string strName;
        long nVoluntary = -1;
        while (std::getline(status, strLine))
        {
            if (strLine.rfind("Name:", 0) == 0)
                strName = strLine.substr(strLine.find_first_not_of(" \t", 5));
            else if (strLine.rfind("voluntary_ctxt_switches:", 0) == 0)
                nVoluntary = std::atol(strLine.c_str() + 24);
        }
        if (nVoluntary >= 0)
            map[nTid] = {nTid == nPid ? std::string("desk") : strName, nVoluntary};
    }
    return map;
}

// Times fnOperation; its counts join m unless it is a warm-up.
template <typename TOperation>
void Measure(SMeasured* pM, TOperation fnOperation)
{
    // Read outside what is timed and counted below.
    const CThreadSwitches switchesBefore = pM ? ThreadSwitches() : CThreadSwitches();
    rusage before{};
    rusage uiBefore{};
    (void)getrusage(RUSAGE_THREAD, &uiBefore);
    (void)getrusage(RUSAGE_SELF, &before);
    const long nSyncs = sqliteprobe::CSyncCounter::Count();
    const long nHandOffs = GetThreadHandOffs();
    const long nThreads = g_nThreadsCreated.load();
    const long nRepaints = g_pRepaints->Count();
    const double dUiBefore = ThreadCpuMs();
    const long nGrowthsEnded = qordb::GatheringCounts().nAheadEnded;
    const auto start = std::chrono::steady_clock::now();
    const bool bDone = fnOperation();
    const auto end = std::chrono::steady_clock::now();
    // A growth that began before the end and had not ended by the start.
    const bool bGrowing = qordb::GatheringCounts().nAheadBegun > nGrowthsEnded;
    const long nHandOffsAfter = GetThreadHandOffs();
    const double dUiAfter = ThreadCpuMs();
    rusage after{};
    rusage uiAfter{};
    (void)getrusage(RUSAGE_SELF, &after);
    (void)getrusage(RUSAGE_THREAD, &uiAfter);
    if (!pM)
        return;
    for (const auto& [nTid, named] : ThreadSwitches())
    {
        const auto it = switchesBefore.find(nTid);
        pM->mapVoluntary[named.first] += named.second - (it == switchesBefore.end() ? 0 : it->second.second);
    }
    if (!bDone)
    {
        ++pM->nFailed;
        return;
    }
    pM->adMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    if (bGrowing)
        pM->adGrowingMs.push_back(pM->adMs.back());
    const double dEndS = std::chrono::duration<double>(end.time_since_epoch()).count();
    if (pM->dFromS == 0)
        pM->dFromS = std::chrono::duration<double>(start.time_since_epoch()).count();
    pM->dToS = dEndS;
    pM->nHandOffs += nHandOffsAfter - nHandOffs;
    pM->nSyncs += sqliteprobe::CSyncCounter::Count() - nSyncs;
    for (long n = nThreads; n < g_nThreadsCreated.load(); ++n)
        pM->anThreads.push_back(n);
    pM->nRepaints += g_pRepaints->Count() - nRepaints;
    pM->dCpuMs += CpuMs(after) - CpuMs(before);
    pM->dKernelMs += KernelMs(after) - KernelMs(before);
    pM->dUiCpuMs += dUiAfter - dUiBefore;
    pM->nVoluntary += after.ru_nvcsw - before.ru_nvcsw;
    pM->nInvoluntary += after.ru_nivcsw - before.ru_nivcsw;
    pM->nUiVoluntary += uiAfter.ru_nvcsw - uiBefore.ru_nvcsw;
}

bool OnLoan(const std::string& strItem)
{
    CLoanBarcode loans;
    loans.MustUse(0, 1);
    return loans.Seek(loans.Key(strItem.c_str())) != 0;
}

// One run: loans of items [nFirst, nFirst + nCount) and their returns; the
// first kWarmUp of each are not counted.
bool RunOnce(const char* pszRun, long nFirst, long nCount, long nCopies, long nBorrowers)
{
    std::string strLoad;
    std::getline(std::ifstream("/proc/loadavg"), strLoad);
    std::printf("%s: load average as it begins %s\n", pszRun, strLoad.c_str());
    auto fnItem = [&](long i) { return Numbered("C", 1 + (i * 7919) % nCopies); };
    auto fnBorrower = [&](long i) { return Numbered("B", 1 + ((i / kLoansPerBorrower) * 104729) % nBorrowers); };
    SMeasured loans;
    SMeasured returns;
    {
        CDesk desk(CCirculateDlg::MODE_LOANS);
        if (!desk.IsOpen())
            return false;
        for (long i = nFirst; i < nFirst + nCount; ++i)
        {
            if (i == nFirst || (i % kLoansPerBorrower) == 0)
                (void)ScanAndDraw(desk, fnBorrower(i));
            const int nBefore = desk.GetLoansCounted();
            const bool bCounted = i >= nFirst + kWarmUp;
            const bool bCollect = bCounted && std::strcmp(pszRun, "idle") == 0;
            Measure(bCounted ? &loans : nullptr,
                    [&]
                    {
                        if (bCollect && KEL_BENCH_UNDER_VALGRIND())
                            KEL_BENCH_ZERO_STATS();
                        const bool bLent = ScanAndDraw(desk, fnItem(i));
                        if (bCollect && KEL_BENCH_UNDER_VALGRIND())
                            KEL_BENCH_DUMP_STATS("loan");
                        return bLent && desk.GetLoansCounted() == nBefore + 1;
                    });
        }
    }
    {
        CDesk desk(CCirculateDlg::MODE_RETURNS);
        if (!desk.IsOpen())
            return false;
        for (long i = nFirst; i < nFirst + nCount; ++i)
            Measure(i < nFirst + kWarmUp ? nullptr : &returns,
                    [&] { return ScanAndDraw(desk, fnItem(i)) && !OnLoan(fnItem(i)); });
    }
    const bool bLoans = Report(pszRun, "loan", loans, true);
    const bool bReturns = Report(pszRun, "return", returns, false);
    return bLoans && bReturns;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    CRepaintCounter repaints;
    g_pRepaints = &repaints;
    app.installEventFilter(&repaints);
    if (!sqliteprobe::CSyncCounter::Install())
    {
        std::fprintf(stderr, "the sync counter cannot be installed\n");
        return 2;
    }
    const long nCopies = Setting("KEL_BENCH_COPIES", 100000);
    const long nBorrowers = Setting("KEL_BENCH_BORROWERS", 20000);
    const long nHistory = Setting("KEL_BENCH_HISTORY", 1000000);
    const long nOperations = std::min(Setting("KEL_BENCH_OPERATIONS", 300), nCopies / 4);

    bench::CNobody nobody;
    (void)SetUserService(&nobody);
    bool bMet = true;
    {
        CTestLibrary library;
        library.SetToday(bench::kDeskToday);
        library.SetOperator("OP", 1, "STAFF");
        bench::OpenDeskLibrary(library, nCopies, nBorrowers, nHistory);
        CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
        bMet = RunOnce("idle", 0, kWarmUp + nOperations, nCopies, nBorrowers) && bMet;
        if (Setting("KEL_BENCH_LOADED", 1) != 0)
        {
            const unsigned nCores = std::max(1u, std::thread::hardware_concurrency());
            const std::pair<const char*, unsigned> aLoads[] = {{"loaded", nCores}, {"loaded4", 4}};
            long nFirst = kWarmUp + nOperations;
            for (const auto& [pszRun, nProcesses] : aLoads)
            {
                CMachineLoad load(nProcesses);
                std::printf("%s: %zu busy-looping processes\n", pszRun, load.Count());
                bMet = RunOnce(pszRun, nFirst, kWarmUp + nOperations, nCopies, nBorrowers) && bMet;
                nFirst += kWarmUp + nOperations;
            }
        }
        std::printf("background checkpoints (off the desk's path): %ld syncs over the runs\n",
                    sqliteprobe::CSyncCounter::BackgroundCount());
        (void)CQorComponent::WaitForInvoked(bench::kDeskWaitMs);
        CMenuComponents::UnregisterModule(&GetMenuComponent);
    }
    if (nobody.nBoxes != 0)
    {
        std::fprintf(stderr, "wrong answer: %d message boxes\n", nobody.nBoxes.load());
        bMet = false;
    }
    (void)SetUserService(nullptr);
    return bMet ? 0 : 1;
}
