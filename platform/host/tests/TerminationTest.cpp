// The built kel asked to end by the system (SIGTERM, SIGINT, SIGHUP) once,
// whatever is open or running: the loans desk idle or asking about a loan,
// a modal dialog of the menu, a long job on the window's thread, or its
// plug-in update waiting on a site that never answers. It ends every
// window, stops the job and the transfer, runs its shutdown processes (the
// load files waiting are applied) and exits. A second request while the
// shutdown runs changes nothing. Waits are bounded and on real events; the
// long job and the silent site would hold kel far longer than they allow.
#include "host/Termination.h"
#include "QORDB32/MarcLoadHeader.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/OSysrep.h"
#include "testing/ChildProcess.h"
#include "testing/Library.h"
#include "testing/TempRuntime.h"

#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace
{

constexpr unsigned StartWaitMs = 120000;
constexpr unsigned EndWaitMs = 120000;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A borrower load file and its header, waiting for the next shutdown.
void WriteBorrowerLoad(const std::string& strBorrower)
{
    CMarcLoadHeader header('B', false, 0x0804);
    header.SetFileType('B');
    const CText strData = header.CreateUniqueDataFile('?');
    std::ofstream(strData.str(), std::ios::binary) << strBorrower << "\tF\tLoaded\tAnn\t\t\t20301231\r\n";
    header.SetComponentID("389");
    header.SetClassification("BARCODE;SEX;SURNAME;GIVENNAME;MEMBERSTRT;MEMBERCURR;EXPIRY;");
    header.SetLoanCat("A");
    header.SetBorrowerType('D');
    header.SetLocale(0x0804);
    ASSERT_TRUE(header.Save(header.GetHeaderFile('P')));
}

// True while the signal sent to the process waits to be delivered to it
// (its handler has not been entered yet).
bool IsPending(pid_t pid, int nSignal)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string strLine; std::getline(in, strLine);)
        if (strLine.starts_with("ShdPnd:"))
            return (std::stoull(strLine.substr(7), nullptr, 16) >> (nSignal - 1)) & 1;
    return false;
}

// A site on 127.0.0.1 that takes a connection and never says a word.
class CSilentSite
{
public:
    CSilentSite()
    {
        m_nListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t nSize = sizeof address;
        if (m_nListen < 0 || bind(m_nListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(m_nListen, 4) != 0 || getsockname(m_nListen, reinterpret_cast<sockaddr*>(&address), &nSize) != 0)
            return;
        m_nPort = ntohs(address.sin_port);
    }
    ~CSilentSite()
    {
        for (int fd : {m_nCaller, m_nListen})
            if (fd >= 0)
                close(fd);
    }
    CSilentSite(const CSilentSite&) = delete;
    CSilentSite& operator=(const CSilentSite&) = delete;

    [[nodiscard]] int GetPort() const { return m_nPort; }
    // True once a caller has connected (within nTimeoutMs); it is then held,
    // unanswered, until the site goes.
    bool WaitForCaller(unsigned nTimeoutMs)
    {
        pollfd pfd{m_nListen, POLLIN, 0};
        if (m_nPort == 0 || poll(&pfd, 1, static_cast<int>(nTimeoutMs)) != 1)
            return false;
        m_nCaller = accept4(m_nListen, nullptr, nullptr, SOCK_CLOEXEC);
        return m_nCaller >= 0;
    }

private:
    int m_nListen = -1;
    int m_nCaller = -1;
    int m_nPort = 0;
};

bool HasBorrower(const std::string& strBarcode)
{
    CBorrBarcode borrowers;
    borrowers.MustUse(0, 1);
    return borrowers.Seek(borrowers.Key(strBarcode.c_str())) != 0;
}

class CTerminationTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        // The loans desk lends category A to borrower category A and has no
        // rule for the reference copy C2.
        Library().AddBorrowerCategory("A");
        Library().AddLoanCategory("A", "Standard");
        Library().AddLoanCategory("R", "Reference");
        Library().AddDueDateRule("A", "A", 14);
        Library().AddBorrower("B1");
        Library().AddTitle("T1", "Rivers of the world");
        Library().AddCopy("C1", "T1");
        Library().AddCopy("C2", "T1", {{"LOANSTATUS", "R"}});
        // The program's folder: kel, the loans desk's module and the module
        // that brings kel into the state a case names.
        fs::copy_file(hosttest::BinDir() + "/kel", m_program.path / "kel");
        fs::create_symlink(hosttest::BinDir() + "/libkelplatform.so", m_program.path / "libkelplatform.so");
        fs::create_symlink(hosttest::BinDir() + "/libKelP003.so", m_program.path / "libKelP003.so");
        fs::copy_file(KEL_SCENARIO_MODULE, m_program.path / "libKelHostScenarioModule.so");
    }

    hosttest::CTempFolder m_program;
    CTempRuntimeFolder m_runtime; // the hand-over point is this test's own
};

TEST_F(CTerminationTest, OneRequestEndsKelWhateverIsOpenAndTheShutdownRuns)
{
    struct SCase
    {
        const char* pszScenario;
        int nSignal;
        bool bTwice; // the request comes again while the shutdown runs
    };
    const SCase aCases[] = {{"prompt", SIGTERM, false}, {"modal", SIGHUP, false}, {"desk", SIGINT, false},
                            {"scan", SIGTERM, false},   {"prompt", SIGTERM, true}, {"scan", SIGINT, true}};
    int nCase = 0;
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszScenario) + " " + strsignal(c.nSignal) + (c.bTwice ? " twice" : ""));
        const std::string strBorrower = "P" + std::to_string(++nCase);
        WriteBorrowerLoad(strBorrower);
        const fs::path ready = m_program.path / ("ready" + std::to_string(nCase));
        const fs::path held = m_program.path / ("held" + std::to_string(nCase));
        const fs::path go = m_program.path / ("go" + std::to_string(nCase));
        CChildProcess kel;
        {
            CScopedCurrentFolder home(Library().GetHome());
            std::vector<std::pair<std::string, std::string>> aEnv = {
                {"KEL_OPERATOR_RIGHTS", "31"},
                {"QT_QPA_PLATFORM", "offscreen"},
                {"KEL_SOUND_PLAYER", "true"},
                {"KEL_TEST_SCENARIO", c.pszScenario},
                {"KEL_TEST_SCENARIO_READY", ready.string()}};
            if (c.bTwice)
            {
                aEnv.emplace_back("KEL_TEST_SHUTDOWN_HELD", held.string());
                aEnv.emplace_back("KEL_TEST_SHUTDOWN_GO", go.string());
            }
            ASSERT_TRUE(kel.Start((m_program.path / "kel").string(), {(m_program.path / "kel").string()}, aEnv));
        }
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(ready) && ReadFile(ready).find('\n') != std::string::npos; },
                              StartWaitMs))
            << "kel did not get there";
        ASSERT_EQ(ReadFile(ready), "ready\n");
        ASSERT_EQ(kill(kel.GetPid(), c.nSignal), 0);
        if (c.bTwice)
        {
            // Again once the shutdown is under way, held there until the
            // second request has reached kel's handler.
            ASSERT_TRUE(WaitUntil([&] { return ReadFile(held) == "held\n"; }, EndWaitMs))
                << "the shutdown did not start";
            ASSERT_EQ(kill(kel.GetPid(), c.nSignal), 0);
            EXPECT_TRUE(WaitUntil([&] { return !IsPending(kel.GetPid(), c.nSignal); }, EndWaitMs));
            std::ofstream(go.string()) << "go\n";
        }
        const auto nStatus = kel.Wait(EndWaitMs);
        if (!nStatus)
            kel.Kill();
        ASSERT_TRUE(nStatus.has_value()) << "kel did not end";
        EXPECT_TRUE(WIFEXITED(*nStatus) && WEXITSTATUS(*nStatus) == 0) << *nStatus;
        EXPECT_TRUE(HasBorrower(strBorrower)) << "the load file was not applied";
    }
}

// kel closed, in its plug-in update at shutdown, waits on a site that took
// the connection and says nothing: one request ends it all the same, with
// the load files applied, and the update's log says it was cancelled
// rather than that the site failed.
TEST_F(CTerminationTest, OneRequestStopsThePluginUpdateAtASiteThatNeverAnswers)
{
    CSilentSite site;
    ASSERT_NE(site.GetPort(), 0);
    Library().SetParameter("PluginRefServer", "127.0.0.1");
    Library().SetParameter("PluginRefPort", std::to_string(site.GetPort()).c_str());
    fs::create_symlink(hosttest::BinDir() + "/libKEL075.so", m_program.path / "libKEL075.so");
    WriteBorrowerLoad("P9");
    CChildProcess kel;
    {
        CScopedCurrentFolder home(Library().GetHome());
        ASSERT_TRUE(kel.Start((m_program.path / "kel").string(), {(m_program.path / "kel").string()},
                              {{"KEL_OPERATOR_RIGHTS", "31"},
                               {"QT_QPA_PLATFORM", "offscreen"},
                               {"KEL_SOUND_PLAYER", "true"},
                               {"KEL_QUIT_WHEN_SHOWN", "1"}}));
    }
    ASSERT_TRUE(site.WaitForCaller(StartWaitMs)) << "the plug-in update never called the site";
    ASSERT_EQ(kill(kel.GetPid(), SIGTERM), 0);
    const auto nStatus = kel.Wait(EndWaitMs);
    if (!nStatus)
        kel.Kill();
    ASSERT_TRUE(nStatus.has_value()) << "kel did not end";
    EXPECT_TRUE(WIFEXITED(*nStatus) && WEXITSTATUS(*nStatus) == 0) << *nStatus;
    EXPECT_TRUE(HasBorrower("P9")) << "the load file was not applied";
    std::string strReport;
    COSysrep report;
    report.MustUse(0, 1);
    for (bool b = report.GoTop(); b; b = report.Skip(1))
        strReport += report.GetString("LINE", 1).str() + "\n";
    report.Close();
    EXPECT_NE(strReport.find(" Cancelled\n"), std::string::npos) << strReport;
    EXPECT_EQ(strReport.find("Automatic plugin error"), std::string::npos) << strReport;
}

// The handler keeps errno: with its pipe full (nothing here reads it) its
// write fails, and the code the signal interrupted still reads the errno it
// had set.
TEST(CTerminationHandlerTest, TheHandlerKeepsErrno)
{
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        termination::Install();
        for (int i = 0; i < (1 << 17); ++i) // past any pipe's room
            (void)raise(SIGTERM);
        errno = EDOM;
        (void)raise(SIGTERM);
        _exit(errno == EDOM ? 0 : 1);
    }
    ASSERT_TRUE(WaitUntilEnded(pid, EndWaitMs));
    int nStatus = 0;
    ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << nStatus;
}

} // namespace
