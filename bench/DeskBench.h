// What the benchmarks that drive the real desk share: the circulation
// library at full size with its loan history (built once, or copied from a
// kept one), a user service that counts every box as a fault, and a desk
// opened modeless in one mode and driven through its entry field, as an
// operator scans.
#pragma once

#include "desk/CirculateDlg.h"

#include "CirculationLibrary.h"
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

// Nobody stands at the benchmark's desk: a box is a fault of the run.
class CNobody : public IUserService
{
public:
    int MessageBox(HWND, const char* pszText, const char*, UINT) override
    {
        std::fprintf(stderr, "message box: %s\n", pszText ? pszText : "");
        ++nBoxes;
        return IDCANCEL;
    }
    void MessageBeep(UINT) override {}
    void PlaySound(const char*) override {}
    INT_PTR RunModal(const CModalRequest&) override
    {
        ++nBoxes;
        return IDCANCEL;
    }
    std::atomic<int> nBoxes{0};
};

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

// Copies a library home's files (the shared-memory index of a WAL is the
// opening connection's to make, never copied).
inline bool CopyLibraryFiles(const std::filesystem::path& from, const std::filesystem::path& to)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
    {
        const fs::path target = to / fs::relative(it->path(), from, ec);
        if (ec)
            return false;
        const std::string strName = it->path().filename().string();
        if (it->is_directory(ec))
            fs::create_directories(target, ec);
        else if (strName.size() < 4 || strName.compare(strName.size() - 4, 4, "-shm") != 0)
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return false;
    }
    return !ec;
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
    const bool bCached = !cache.empty() && std::filesystem::is_directory(cache, ec) &&
                         CopyLibraryFiles(cache, library.GetHome());
    if (!bCached)
    {
        BuildDeskLibrary(library, nCopies, nBorrowers, nHistory);
        if (!cache.empty())
        {
            // Nothing writes now; a half-made copy never takes the kept one's name.
            std::filesystem::path part = cache;
            part += ".part";
            std::filesystem::remove_all(part, ec);
            std::filesystem::create_directories(part, ec);
            if (CopyLibraryFiles(library.GetHome(), part))
                std::filesystem::rename(part, cache, ec);
            else
                std::filesystem::remove_all(part, ec);
        }
    }
    std::printf("library: %ld copies, %ld borrowers, %ld history records, %s in %.1f s\n", nCopies, nBorrowers,
                nHistory, bCached ? "copied from the kept one" : "built",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

} // namespace bench
