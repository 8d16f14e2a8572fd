// The borrower file load of component 307, in borrowers per second: a file
// of KEL_BENCH_LOAD_BORROWERS borrowers (default 20,000) in each format
// (the fixed tab-separated one and a user-defined one) prepared by the load
// dialog's Load, and the prepared load file applied by the host's shutdown
// process. Every run checks its answer: the load file and its header made,
// or applied and gone with the borrowers in the table.
// Goal: 5,000 borrowers a second for each step. A refresh load (nine in
// ten of the borrowers on file, the tenth removed) is measured too.
#include "BorrowerLoadDlg.h"
#include "Kel307Ids.h"

#include "QORDB32/FieldOrderFile.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBorrow.h"
#include "host/LoadFileShutdown.h"
#include "outside/LiveBorrowerSource.h"
#include "testing/Library.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

long Setting(const char* pszName, long nDefault)
{
    const char* psz = std::getenv(pszName);
    return psz && *psz ? std::atol(psz) : nDefault;
}

const long kBorrowers = Setting("KEL_BENCH_LOAD_BORROWERS", 20000);

CTestLibrary* g_pLibrary = nullptr;
int g_nFile = 0;

long CountBorrowers()
{
    CBorrBarcode borrowers;
    borrowers.MustUse(0, 1);
    return borrowers.RecCount();
}

size_t PendingFiles()
{
    size_t n = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(CMarcLoadHeader::GetMarcLoadDirectory().str(), error))
        n += entry.is_regular_file() ? 1 : 0;
    return n;
}

void RemovePending()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(CMarcLoadHeader::GetMarcLoadDirectory().str(), error))
        if (entry.is_regular_file())
            std::filesystem::remove(entry.path(), error);
}

// A new borrower file of the format; every borrower new to the library.
std::string WriteBorrowerFile(bool bUserDefined)
{
    ++g_nFile;
    std::string strText;
    strText.reserve(static_cast<size_t>(kBorrowers) * 60);
    for (long n = 1; n <= kBorrowers; ++n)
    {
        const std::string strN = std::to_string(n);
        if (bUserDefined)
            strText += "Surname" + strN + "\tignored\tGiven" + strN + "\tnote " + strN + "\r\n";
        else
            strText += "X" + std::to_string(g_nFile) + "-" + strN + "\t" + (n % 2 ? "M" : "F") + "\tSurname" + strN +
                       "\tGiven\t20200101\t20240101\t20301231\r\n";
    }
    const std::string strPath = g_pLibrary->GetHome() + "/borrowers" + std::to_string(g_nFile) + ".txt";
    std::ofstream(strPath, std::ios::binary) << strText;
    return strPath;
}

// The load dialog set for one file, as the operator leaves it before OK.
class CLoad
{
public:
    CLoad(const std::string& strFile, bool bUserDefined, bool bRefresh = false, const char* pszType = "D")
        : m_dlg(nullptr, &m_permission)
    {
        m_permission.SetRights(CPermission::RightAll);
        m_bOpen = m_dlg.Create();
        if (!m_bOpen)
            return;
        (void)GetDlgItemAs<CComponentCombo>(&m_dlg, IDC_BL_FORMAT)
            ->SelectNumber(bUserDefined ? CLiveBorrowerSource::kUserDefinedNumber : CLiveBorrowerSource::kFixedNumber);
        (void)GetDlgItemAs<CBorrowerTypeCombo>(&m_dlg, IDC_BL_TYPE)->SelectCode(pszType);
        (void)GetDlgItemAs<CBorrLoanCatCombo>(&m_dlg, IDC_BL_LOANCAT)->SelectCode("A");
        (void)GetDlgItemAs<CLocaleCombo>(&m_dlg, IDC_BL_LOCALE)->SelectValue(0x409);
        m_dlg.SetDlgItemText(IDC_BL_PREFIX, "U");
        m_dlg.SetDlgItemText(IDC_BL_FILE, strFile.c_str());
        m_dlg.CheckDlgButton(IDC_BL_REFRESH, bRefresh ? 1 : 0);
    }
    ~CLoad()
    {
        if (m_bOpen)
            m_dlg.DestroyWindow();
    }
    bool Run() { return m_bOpen && m_dlg.Load(); }

private:
    CPermission m_permission;
    CBorrowerLoadDlg m_dlg;
    bool m_bOpen = false;
};

void BM_Prepare(benchmark::State& state)
{
    const bool bUserDefined = state.range(0) != 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::string strFile = WriteBorrowerFile(bUserDefined);
        CLoad load(strFile, bUserDefined);
        state.ResumeTiming();
        const bool bRan = load.Run();
        state.PauseTiming();
        if (!bRan || PendingFiles() != 2)
        {
            state.SkipWithError("the load file was not prepared");
            return;
        }
        RemovePending();
        state.ResumeTiming();
    }
    // Borrowers of every iteration over the time of every iteration.
    state.counters["borrowers/s"] =
        benchmark::Counter(static_cast<double>(kBorrowers), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Apply(benchmark::State& state)
{
    const bool bUserDefined = state.range(0) != 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const long nBefore = CountBorrowers();
        {
            CLoad load(WriteBorrowerFile(bUserDefined), bUserDefined);
            if (!load.Run())
            {
                state.SkipWithError("the load file was not prepared");
                return;
            }
        }
        state.ResumeTiming();
        std::ostringstream log;
        CLoadFileShutdown process(log);
        process.UpdateState(nullptr);
        (void)process.Do(true);
        state.PauseTiming();
        if (process.GetAppliedCount() != 1 || PendingFiles() != 0 || CountBorrowers() != nBefore + kBorrowers)
        {
            state.SkipWithError(("wrong answer: " + log.str()).c_str());
            return;
        }
        state.ResumeTiming();
    }
    // Borrowers of every iteration over the time of every iteration.
    state.counters["borrowers/s"] =
        benchmark::Counter(static_cast<double>(kBorrowers), benchmark::Counter::kIsIterationInvariantRate);
}

// A refresh: the library holds the borrowers of one load of staff (the
// other benchmarks load students, whom a refresh of staff leaves alone);
// the next load's file holds nine in ten of them, so that the tenth is
// removed. Borrowers per second counts the file's borrowers and those
// removed.
void BM_ApplyRefresh(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::string strFile = WriteBorrowerFile(false);
        {
            CLoad load(strFile, false, false, "F");
            std::ostringstream log;
            CLoadFileShutdown process(log);
            process.UpdateState(nullptr);
            if (!load.Run() || !process.Do(true) || process.GetAppliedCount() != 1)
            {
                state.SkipWithError("the first load was not applied");
                return;
            }
        }
        const long nBefore = CountBorrowers();
        std::string strKept;
        {
            std::ifstream in(strFile, std::ios::binary);
            std::string strLine;
            for (long n = 1; n <= kBorrowers && std::getline(in, strLine); ++n)
                if (n % 10 != 0)
                    strKept += strLine + "\n";
        }
        const std::string strRefresh = strFile + ".refresh";
        std::ofstream(strRefresh, std::ios::binary) << strKept;
        {
            CLoad load(strRefresh, false, true, "F");
            if (!load.Run())
            {
                state.SkipWithError("the refresh load was not prepared");
                return;
            }
        }
        state.ResumeTiming();
        std::ostringstream log;
        CLoadFileShutdown process(log);
        process.UpdateState(nullptr);
        (void)process.Do(true);
        state.PauseTiming();
        if (process.GetAppliedCount() != 1 || CountBorrowers() != nBefore - kBorrowers / 10)
        {
            state.SkipWithError(("wrong answer: " + log.str()).c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["borrowers/s"] =
        benchmark::Counter(static_cast<double>(kBorrowers), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["removed/s"] =
        benchmark::Counter(static_cast<double>(kBorrowers / 10), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_Prepare)->ArgName("user_defined")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Apply)->ArgName("user_defined")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ApplyRefresh)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    CTestLibrary library;
    g_pLibrary = &library;
    library.AddBorrowerCategory("A", "Students");
    CFieldOrderFile::Write("SURNAME;BLANK;GIVENNAME;COMMENT;", "BARCODE;");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
