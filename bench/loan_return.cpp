// A loan and a return at a library's full size, through the module's real
// chains: loans as import circulation runs them (chain 2081 to 2090, then
// the recorder 2091), returns as the loan worker runs them (chain 2100 on,
// without a window). The library is built by the benchmark in one engine
// transaction: KEL_BENCH_COPIES copies (default 100,000), KEL_BENCH_BORROWERS
// borrowers (20,000) and KEL_BENCH_HISTORY loan-history records (1,000,000).
// KEL_BENCH_OPERATIONS loans (default 300), then as many returns, each
// timed alone; the median and 95th percentile of each, and the syncs
// (fsync/fdatasync asked of SQLite's files by the desk) counted for each
// operation; the background checkpointer's syncs are counted apart.
// Targets: a median under 5 ms and at most 2 syncs for a loan and a return.
// KEL_BENCH_CACHE names a folder that keeps built libraries across runs (one
// per size): the first run builds one and keeps a copy, later runs start
// from the copy instead of building for half a minute.
#include "CircMessages.h"
#include "tests/ChainDeskWindow.h"
#include "circulation/CirculationHelper.h"
#include "desk/LoanDetail.h"
#include "desk/ReturnDetail.h"
#include "rules/CirculationPrompt.h"
#include "rules/LoanWorker.h"
#include "rules/ReturnWorker.h"

#include "CirculationLibrary.h"
#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Clock.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "testing/Library.h"
#include "testing/SqliteProbe.h"
#include "testing/TestWindow.h"
#include "win/Sync.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace {

using bench::Numbered;
using bench::Setting;

const CDate kToday(10, 3, 2025);

// The library: categories, titles, copies, borrowers and history, written
// through the engine's views in one transaction.
void BuildLibrary(CTestLibrary& library, long nCopies, long nBorrowers, long nHistory)
{
    CDBTransaction transaction("build the library");
    bench::WriteCirculationLibrary(library, kToday, nCopies, nBorrowers);
    CLLoanhis history;
    history.MustUse(1, 1);
    const CDate dSent = CDate(kToday) - 400;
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
std::filesystem::path CachedLibrary(long nCopies, long nBorrowers, long nHistory)
{
    const char* psz = std::getenv("KEL_BENCH_CACHE");
    if (!psz || !*psz)
        return {};
    return std::filesystem::path(psz) /
           (std::to_string(nCopies) + "-" + std::to_string(nBorrowers) + "-" + std::to_string(nHistory));
}

// Copies a library home's files (the shared-memory index of a WAL is the
// opening connection's to make, never copied).
bool CopyLibraryFiles(const std::filesystem::path& from, const std::filesystem::path& to)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
    {
        const fs::path target = to / fs::relative(it->path(), from, ec);
        if (ec)
            return false;
        if (it->is_directory(ec))
            fs::create_directories(target, ec);
        else if (it->path().filename().string().size() < 4 ||
                 it->path().filename().string().compare(it->path().filename().string().size() - 4, 4, "-shm") != 0)
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return false;
    }
    return !ec;
}

// The desk's side of the loan chain, answering as import circulation does.
class CDesk
{
public:
    CDesk()
    {
        for (double& d : m_adAmounts)
            d = 1.0e9;
    }

    bool Lend(const std::string& strItem, const std::string& strBorrower)
    {
        CLoanDetail detail(m_window.GetSafeHwnd(), false, &m_dueDates);
        detail.SetImport(true);
        detail.SetHelper(&m_helper);
        detail.SetBorrower(strBorrower.c_str());
        detail.SetBarcode(strItem.c_str());
        detail.SetLoanDate(kToday);
        detail.SetCategoryArrays(m_adAmounts, m_anCounts);
        (void)m_helper.FindBorrower(strBorrower.c_str(), CCirculationHelper::MODE_LOANS, &detail);
        (void)m_helper.ClassifyBarcode(strItem.c_str(), CCirculationHelper::MODE_LOANS, &detail);
        m_window.StartChain();
        CMenuComponents menu;
        CQorComponent* pHead = menu.GetComponent("2081");
        static_cast<ILoanWorker*>(pHead->ConvertTo("ILoanWorker"))->SetLoanDetail(&detail);
        pHead->UpdateState(nullptr);
        if (!pHead->Invoke() || !m_window.WaitChainEnded(30000) ||
            !CQorComponent::WaitForInvoked(30000) || detail.IsFailed())
            return false;
        CQorComponent* pRecorder = menu.GetComponent("2091");
        static_cast<ILoanWorker*>(pRecorder->ConvertTo("ILoanWorker"))->SetLoanDetail(&detail);
        const auto start = std::chrono::steady_clock::now();
        (void)pRecorder->Do(true);
        m_adRecordMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        return !detail.GetLoanLine().IsEmpty();
    }

    bool Return(const std::string& strItem, const std::string& strBorrower)
    {
        CReturnDetail detail(nullptr, false);
        detail.SetHelper(&m_helper);
        detail.SetBarcode(strItem.c_str());
        detail.SetBorrower(strBorrower.c_str());
        detail.SetCategoryAmounts(m_adAmounts);
        CMenuComponents menu;
        CQorComponent* pHead = menu.GetComponent("2100");
        static_cast<IReturnWorker*>(pHead->ConvertTo("IReturnWorker"))->SetReturnDetail(&detail);
        pHead->UpdateState(nullptr);
        detail.WorkerStarted();
        if (!pHead->Invoke() || !detail.GetDoneEvent()->Lock(30000) || !CQorComponent::WaitForInvoked(30000))
            return false;
        return !detail.IsFailed();
    }

    // The recorder's own part of each loan (2091 on the desk's thread).
    std::vector<double> m_adRecordMs;

private:
    CChainDeskWindow m_window;
    CCirculationHelper m_helper;
    double m_adAmounts[CLoanDetail::kCategories]{};
    int m_anCounts[CLoanDetail::kCategories]{};
    std::map<CText, CDate> m_dueDates{{CText("AA"), kToday + 14}};
};

struct SMeasured
{
    std::vector<double> adMs;
    std::vector<long> anSyncs;
    int nFailed = 0;
};

double Percentile(std::vector<double> ad, double dAt)
{
    if (ad.empty())
        return 0;
    std::sort(ad.begin(), ad.end());
    const size_t n = static_cast<size_t>(dAt * static_cast<double>(ad.size() - 1) + 0.5);
    return ad[std::min(n, ad.size() - 1)];
}

bool Report(const char* pszWhat, const SMeasured& m)
{
    const double dMedian = Percentile(m.adMs, 0.5);
    const double dP95 = Percentile(m.adMs, 0.95);
    const long nMost = m.anSyncs.empty() ? 0 : *std::max_element(m.anSyncs.begin(), m.anSyncs.end());
    double dMean = 0;
    for (long n : m.anSyncs)
        dMean += static_cast<double>(n);
    dMean = m.anSyncs.empty() ? 0 : dMean / static_cast<double>(m.anSyncs.size());
    const bool bMet = dMedian < 5.0 && nMost <= 2 && m.nFailed == 0;
    std::printf("%-7s n=%zu failed=%d  median %.2f ms  p95 %.2f ms  syncs mean %.2f most %ld  target %s\n", pszWhat,
                m.adMs.size(), m.nFailed, dMedian, dP95, dMean, nMost, bMet ? "met" : "MISSED");
    return bMet;
}

template <typename TOperation>
void Measure(SMeasured& m, TOperation fnOperation)
{
    const long nSyncs = sqliteprobe::CSyncCounter::Count();
    const auto start = std::chrono::steady_clock::now();
    const bool bDone = fnOperation();
    const auto end = std::chrono::steady_clock::now();
    if (!bDone)
    {
        ++m.nFailed;
        return;
    }
    m.adMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    m.anSyncs.push_back(sqliteprobe::CSyncCounter::Count() - nSyncs);
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    if (!sqliteprobe::CSyncCounter::Install())
    {
        std::fprintf(stderr, "the sync counter cannot be installed\n");
        return 2;
    }
    const long nCopies = Setting("KEL_BENCH_COPIES", 100000);
    const long nBorrowers = Setting("KEL_BENCH_BORROWERS", 20000);
    const long nHistory = Setting("KEL_BENCH_HISTORY", 1000000);
    const long nOperations = std::min(Setting("KEL_BENCH_OPERATIONS", 300), nCopies / 2);
    constexpr long kWarmUp = 10;

    CTestLibrary library;
    library.SetToday(kToday);
    const auto buildStart = std::chrono::steady_clock::now();
    const std::filesystem::path cache = CachedLibrary(nCopies, nBorrowers, nHistory);
    std::error_code ec;
    // Before any connection is open: the files are the library's from the start.
    const bool bCached = !cache.empty() && std::filesystem::is_directory(cache, ec) &&
                         CopyLibraryFiles(cache, library.GetHome());
    if (!bCached)
    {
        BuildLibrary(library, nCopies, nBorrowers, nHistory);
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
                std::chrono::duration<double>(std::chrono::steady_clock::now() - buildStart).count());

    CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);
    bool bMet = true;
    {
        CDesk desk;
        // Items spread over the collection, borrowers over the roll.
        auto fnItem = [&](long i) { return Numbered("C", 1 + (i * 7919) % nCopies); };
        auto fnBorrower = [&](long i) { return Numbered("B", 1 + (i * 104729) % nBorrowers); };
        SMeasured warm;
        for (long i = 0; i < kWarmUp; ++i)
            Measure(warm, [&] { return desk.Lend(fnItem(i), fnBorrower(i)); });
        for (long i = 0; i < kWarmUp; ++i)
            Measure(warm, [&] { return desk.Return(fnItem(i), fnBorrower(i)); });

        SMeasured loans;
        SMeasured returns;
        for (long i = kWarmUp; i < kWarmUp + nOperations; ++i)
            Measure(loans, [&] { return desk.Lend(fnItem(i), fnBorrower(i)); });
        for (long i = kWarmUp; i < kWarmUp + nOperations; ++i)
            Measure(returns, [&] { return desk.Return(fnItem(i), fnBorrower(i)); });
        bMet = Report("loan", loans) && bMet;
        std::vector<double> adRecord(desk.m_adRecordMs.begin() + std::min<long>(kWarmUp, static_cast<long>(desk.m_adRecordMs.size())),
                                     desk.m_adRecordMs.end());
        std::printf("        of which the recording (2091): median %.2f ms  p95 %.2f ms; the rest is the rule chain\n",
                    Percentile(adRecord, 0.5), Percentile(adRecord, 0.95));
        bMet = Report("return", returns) && bMet;
        std::printf("background checkpoints (off the desk's path): %ld syncs over the run\n",
                    sqliteprobe::CSyncCounter::BackgroundCount());
    }
    CMenuComponents::UnregisterModule(&GetMenuComponent);
    return bMet ? 0 : 1;
}
