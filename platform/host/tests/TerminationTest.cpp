// The built kel asked to end by the system (SIGTERM, SIGINT, SIGHUP) once,
// whatever is open: the loans desk idle or asking about a loan, or a modal
// dialog of the menu. It ends every window, runs its shutdown processes
// (the load files waiting are applied) and exits.
#include "QORDB32/MarcLoadHeader.h"
#include "VUMAX32/LBorrow.h"
#include "testing/ChildProcess.h"
#include "testing/Library.h"
#include "testing/TempRuntime.h"

#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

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
        bool bTwice; // the request comes again while kel ends
    };
    const SCase aCases[] = {
        {"prompt", SIGTERM, false}, {"modal", SIGHUP, false}, {"desk", SIGINT, false}, {"prompt", SIGTERM, true}};
    int nCase = 0;
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszScenario) + " " + strsignal(c.nSignal) + (c.bTwice ? " twice" : ""));
        const std::string strBorrower = "P" + std::to_string(++nCase);
        WriteBorrowerLoad(strBorrower);
        const fs::path ready = m_program.path / ("ready" + std::to_string(nCase));
        CChildProcess kel;
        {
            CScopedCurrentFolder home(Library().GetHome());
            ASSERT_TRUE(kel.Start((m_program.path / "kel").string(), {(m_program.path / "kel").string()},
                                  {{"KEL_OPERATOR_RIGHTS", "31"},
                                   {"QT_QPA_PLATFORM", "offscreen"},
                                   {"KEL_SOUND_PLAYER", "true"},
                                   {"KEL_TEST_SCENARIO", c.pszScenario},
                                   {"KEL_TEST_SCENARIO_READY", ready.string()}}));
        }
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(ready) && ReadFile(ready).find('\n') != std::string::npos; },
                              StartWaitMs))
            << "kel did not get there";
        ASSERT_EQ(ReadFile(ready), "ready\n");
        ASSERT_EQ(kill(kel.GetPid(), c.nSignal), 0);
        if (c.bTwice)
            (void)kill(kel.GetPid(), c.nSignal); // it may have ended already
        const auto nStatus = kel.Wait(EndWaitMs);
        if (!nStatus)
            kel.Kill();
        ASSERT_TRUE(nStatus.has_value()) << "kel did not end";
        EXPECT_TRUE(WIFEXITED(*nStatus) && WEXITSTATUS(*nStatus) == 0) << *nStatus;
        EXPECT_TRUE(HasBorrower(strBorrower)) << "the load file was not applied";
    }
}

} // namespace
