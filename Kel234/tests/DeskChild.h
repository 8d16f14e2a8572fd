// Desks in other processes on the test's library: this test executable run
// again (BookingsDeskChild.Run) with its role in the environment. A desk
// writes "R" to its report file once it is ready and then, by role:
//   hold-loan <item>   holds the record lock of the item's loan
//   hold-197           holds the numbered lock of the booking slots
//       (both until the test closes the desk's standard input)
//   extend <borrower>  waits for the go file, extends the borrower's first
//                      booking by 2 days and writes "C" when asked to
//                      confirm; with another desk's report file named it
//                      answers only once that desk has written "C" or "F";
//                      then writes "X" (extended) or "F <message>"
//   extend-hold <borrower>  as extend, but stays at the confirmation
//                      until it is killed
#pragma once

#include "BookingsFixture.h"

#include "testing/ChildProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace kel234test
{

constexpr const char* kEnvHome = "KEL234_DESK_HOME";
constexpr const char* kEnvRole = "KEL234_DESK_ROLE";
constexpr const char* kEnvArg = "KEL234_DESK_ARG";
constexpr const char* kEnvReport = "KEL234_DESK_REPORT";
constexpr const char* kEnvOther = "KEL234_DESK_OTHER";
// How long anyone waits for a desk: generous for a loaded CI machine, only
// reached when something is wrong.
constexpr unsigned kDeskWaitMs = 60000;

inline std::string Env(const char* pszName)
{
    const char* psz = std::getenv(pszName);
    return psz ? psz : "";
}

inline std::vector<std::string> ReadLines(const std::string& strFile)
{
    std::vector<std::string> lines;
    std::ifstream in(strFile);
    for (std::string strLine; std::getline(in, strLine);)
        lines.push_back(strLine);
    return lines;
}

inline void AppendLine(const std::string& strFile, const std::string& strLine)
{
    std::ofstream(strFile, std::ios::app) << strLine << "\n" << std::flush;
}

inline std::string GoFile(const std::string& strHome) { return strHome + "/go"; }

// The first line of the report that begins with one of the prefixes, once
// it is there; empty when none came within the wait.
inline std::string WaitForLine(const std::string& strReport, const std::vector<std::string>& aPrefixes,
                               unsigned nTimeoutMs = kDeskWaitMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    for (;;)
    {
        for (const std::string& str : ReadLines(strReport))
            for (const std::string& strPrefix : aPrefixes)
                if (str.rfind(strPrefix, 0) == 0)
                    return str;
        if (std::chrono::steady_clock::now() >= until)
            return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Starts a desk on the library; its report file is strReport.
inline bool StartDesk(CChildProcess& child, const CTestLibrary& library, const char* pszRole, const char* pszArg,
                      const std::string& strReport, const std::string& strOther = "")
{
    return child.Start(CChildProcess::Self(),
                       {CChildProcess::Self(), "--gtest_filter=BookingsDeskChild.Run", "--gtest_brief=1"},
                       {{kEnvHome, library.GetHome()},
                        {kEnvRole, pszRole},
                        {kEnvArg, pszArg},
                        {kEnvReport, strReport},
                        {kEnvOther, strOther},
                        {"QT_QPA_PLATFORM", "offscreen"}},
                       true);
}

} // namespace kel234test
