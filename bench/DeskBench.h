// What the benchmarks that drive the real desk share: the circulation
// library at full size with its loan history (built once, or copied from a
// kept one), a user service that counts every box as a fault, and a desk
// opened modeless in one mode and driven through its entry field, as an
// operator scans.
#pragma once

#include "desk/CirculateDlg.h"

#include "CirculationLibrary.h"
#include "LibraryFiles.h"
#include "Nobody.h"
#include "QORDB32/DBTransaction.h"
#include "VUMAX32/LLoanhis.h"
#include "testing/Library.h"
#include "win/User.h"
#include "win/Wnd.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench
{

// The desk's date in every desk benchmark.
inline const CDate kDeskToday(10, 3, 2025);
// How long a scan may take before the run counts it as failed.
constexpr unsigned kDeskWaitMs = 30000;

// The library in one engine transaction: the circulation library and
// nHistory loan-history records spread over its copies and borrowers.
inline void BuildDeskLibrary(CTestLibrary& library, long nCopies, long nBorrowers, long nHistory)
{
    CDBTransaction transaction("build the library");
    WriteCirculationLibrary(library, kDeskToday, nCopies, nBorrowers);
    CLLoanhis history;
    history.MustUse(1, 1);
    const CDate dSent = CDate(kDeskToday) - 400;
    for (long i = 1; i <= nHistory; ++i)
    {
        history.AppendBlank();
        history.Replace("BARCODE", Numbered("C", 1 + (i * 7) % nCopies).c_str());
        history.Replace("BORRCODE", Numbered("B", 1 + (i * 13) % nBorrowers).c_str());
        history.Replace("SENT", dSent + static_cast<int>(i % 300));
        history.Replace("DUEDATE", dSent + static_cast<int>(i % 300 + 14));
        history.Replace("LOANTYPE", "A");
        history.ReplaceRecord();
    }
    transaction.Commit();
}

// The folder of the kept library of this size, or empty when none is kept.
inline std::filesystem::path CachedLibrary(long nCopies, long nBorrowers, long nHistory)
{
    const char* psz = std::getenv("KEL_BENCH_CACHE");
    if (!psz || !*psz)
        return {};
    return std::filesystem::path(psz) /
           (std::to_string(nCopies) + "-" + std::to_string(nBorrowers) + "-" + std::to_string(nHistory));
}

// A desk opened modeless in one mode, driven through its entry field.
class CDesk
{
public:
    explicit CDesk(int nMode) : m_desk(nullptr, nullptr, nMode, 0) { m_bOpen = m_desk.Create(); }
    ~CDesk() { (void)m_desk.DestroyWindow(); }
    CDesk(const CDesk&) = delete;
    CDesk& operator=(const CDesk&) = delete;

    bool IsOpen() const { return m_bOpen; }

    // Scans pszText and waits until the desk is ready for the next scan.
    bool Scan(const std::string& strText)
    {
        m_desk.GetEntryEdit().SetWindowText(strText.c_str());
        m_desk.OnSearch();
        return PumpMessagesUntil([this] { return !m_desk.IsBusy() && m_desk.GetRunningWorkerCount() == 0; },
                                 kDeskWaitMs);
    }

    int GetLoansCounted() const { return m_desk.GetLoansCounted(); }

private:
    CCirculateDlg m_desk;
    bool m_bOpen = false;
};

// Builds the library of this size into library's home, or copies the kept
// one (KEL_BENCH_CACHE); prints what it did. Call before any connection is
// open, so that the files are the library's from the start.
inline void OpenDeskLibrary(CTestLibrary& library, long nCopies, long nBorrowers, long nHistory)
{
    const auto start = std::chrono::steady_clock::now();
    const std::filesystem::path cache = CachedLibrary(nCopies, nBorrowers, nHistory);
    std::error_code ec;
    const std::filesystem::path dataFolder =
        std::filesystem::relative(library.GetDataDirectory(), library.GetHome(), ec);
    const bool bCached = CopyKeptLibrary(cache, library.GetHome(), dataFolder);
    if (!bCached)
    {
        BuildDeskLibrary(library, nCopies, nBorrowers, nHistory);
        KeepLibrary(library.GetHome(), dataFolder, cache);
    }
    std::printf("library: %ld copies, %ld borrowers, %ld history records, %s in %.1f s\n", nCopies, nBorrowers,
                nHistory, bCached ? "copied from the kept one" : "built",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

} // namespace bench
