// Two desks printing the delivery lists at once: each process builds its
// own mode-route-borrower table in its own temporary folder, and a desk
// that ends takes its tables with it.
#include "701Component.h"

#include "QORDB32/Clock.h"
#include "QORDB32/QorControl.h"
#include "testing/ChildProcess.h"
#include "testing/Library.h"
#include "VUMAX32/LAdvbook.h"
#include "win/Path.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace
{

constexpr const char* kEnvHome = "KEL701_DESK_HOME";
constexpr const char* kEnvReport = "KEL701_DESK_REPORT";
constexpr unsigned kWaitMs = 60000;

std::string Env(const char* pszName)
{
    const char* psz = std::getenv(pszName);
    return psz ? psz : "";
}

// The first line of a report file once it is there; empty after the wait.
std::string FirstLine(const std::string& strFile)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    for (;;)
    {
        std::ifstream in(strFile);
        std::string strLine;
        if (std::getline(in, strLine) && !strLine.empty())
            return strLine;
        if (std::chrono::steady_clock::now() >= until)
            return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(C701TwoDesksTest, EachDeskHasItsOwnTablesAndTakesThemAlong)
{
    CTestLibrary library;
    library.SetToday(CDate(1, 3, 2027));
    library.AddTitle("T1", "Rivers");
    library.AddBorrower("P1", {{"ROUTE", "A"}, {"DROPSEQ", "1"}});
    {
        CLAdvbook table;
        CLibraryBuilder::AddRecord(table,
                                   {{"BOOKNUM", "K1"}, {"BRLK", "T1"}, {"BORRCODE", "P1"}, {"DESPATCHM", "V"},
                                    {"SEND", CLibraryBuilder::Day(10, 3, 2027)}, {"PICKSLIP", "T"}},
                                   {});
    }
    CChildProcess desks[2];
    std::string aReports[2];
    for (int i = 0; i < 2; ++i)
    {
        aReports[i] = library.GetHome() + "/desk" + std::to_string(i) + ".txt";
        ASSERT_TRUE(desks[i].Start(CChildProcess::Self(),
                                   {CChildProcess::Self(), "--gtest_filter=C701Desk.Run", "--gtest_brief=1"},
                                   {{kEnvHome, library.GetHome()}, {kEnvReport, aReports[i]},
                                    {"QT_QPA_PLATFORM", "offscreen"}},
                                   true));
    }
    std::string aTables[2];
    for (int i = 0; i < 2; ++i)
    {
        aTables[i] = FirstLine(aReports[i]);
        ASSERT_FALSE(aTables[i].empty()) << "desk " << i << " built no table";
    }
    // Both hold their table at the same time, each in a file of its own.
    EXPECT_NE(aTables[0], aTables[1]);
    for (const std::string& strTable : aTables)
        EXPECT_TRUE(std::filesystem::exists(strTable)) << strTable;
    for (auto& desk : desks)
    {
        desk.CloseStdin();
        const std::optional<int> status = desk.Wait(kWaitMs);
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    }
    for (const std::string& strTable : aTables)
        EXPECT_FALSE(std::filesystem::exists(strTable)) << strTable;
}

// A desk: builds the lists of 10 March, writes the path of its
// mode-route-borrower table and holds it until its standard input ends.
TEST(C701Desk, Run)
{
    const std::string strHome = Env(kEnvHome);
    if (strHome.empty())
        GTEST_SKIP() << "run only as a desk of another test";
    CPath::SetHome(strHome.c_str());
    CQorControl::m_sParams.Reset();
    CClock::SetToday(1, 3, 2027);
    {
        C701Component lists;
        auto& db = *static_cast<IReportDatabase*>(lists.ConvertTo("IReportDatabase"));
        auto& dispatch = *static_cast<IAdvancedBookingDispatch*>(lists.ConvertTo("IAdvancedBookingDispatch"));
        std::string strTable;
        if (db.OpenViews())
        {
            dispatch.SetString(0, CDate(10, 3, 2027).Export(-2).c_str());
            dispatch.SetInt(0, 0);
            dispatch.SetFilterOn(true);
            if (CDBViewOuter* pTable = db.GetDBFile("MODE_ROUTE_LOOP_TEMP"))
                strTable = (pTable->GetPath() + "LFV_701.D").str();
        }
        std::ofstream(Env(kEnvReport)) << (strTable.empty() ? "E" : strTable) << "\n" << std::flush;
        CChildProcess::StayUntilReleased();
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace
