// The top 100 title ranking (Kel270) over a large library: the time of one
// "TOP100" request, the layout's question that counts the ranking, with no
// restriction and with a one-year loan-date range, on KEL_BENCH_HISTORY
// returned loans (default 1,000,000) and KEL_BENCH_LOANS current loans
// (default 100,000). The parts are measured apart: the walk over the loan
// history with its selection (in record order, as the count reads it),
// and the walk over the current loans reading each loan's title through
// "CopyBarcode->BRLK" (one seek each). Each
// request's answer is checked: the counts of the ranking add up to the
// loans that pass. KEL_BENCH_CACHE keeps the built library between runs.
#include "CirculationLibrary.h"
#include "LibraryFiles.h"

#include "LTop100.h"
#include "Kel270Ids.h"
#include "Top100Dlg.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "testing/Library.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

using bench::Numbered;
using bench::Setting;

const CDate kToday(10, 3, 2025);
// The loans are sent over the two years before today; the one-year range
// takes about half of them.
const CDate kYearFrom(10, 3, 2024);
const CDate kYearTo(9, 3, 2025);

long g_nHistory = 0;
long g_nLoans = 0;
long g_nCopies = 0;

void BuildLibrary(CTestLibrary& library)
{
    CDBTransaction transaction("build the library");
    bench::WriteCirculationLibrary(library, kToday, g_nCopies, g_nCopies / 5);
    const long nTitles = std::max(1L, g_nCopies / 4);
    CLLoanhis history;
    history.MustUse(1, 1);
    const CDate dFirst = CDate(kToday) - 730;
    for (long i = 1; i <= g_nHistory; ++i)
    {
        const long nCopy = 1 + (i * 7) % g_nCopies;
        history.AppendBlank();
        history.Replace("BARCODE", Numbered("C", nCopy).c_str());
        history.Replace("BRLK", bench::TitleKey(1 + (nCopy - 1) % nTitles).c_str());
        history.Replace("BORRCODE", Numbered("B", 1 + (i * 13) % (g_nCopies / 5)).c_str());
        history.Replace("SENT", dFirst + static_cast<int>(i % 716));
        history.Replace("ACTUAL", dFirst + static_cast<int>(i % 716 + 14));
        history.ReplaceRecord();
    }
    CLLoan loans;
    loans.MustUse(1, 1);
    for (long i = 1; i <= g_nLoans; ++i)
    {
        loans.AppendBlank();
        loans.Replace("BARCODE", Numbered("C", 1 + (i - 1) % g_nCopies).c_str());
        loans.Replace("BORRCODE", Numbered("B", 1 + (i * 13) % (g_nCopies / 5)).c_str());
        loans.Replace("LENT", dFirst + static_cast<int>(i % 730));
        loans.Replace("DUEDATE", dFirst + static_cast<int>(i % 730 + 14));
        loans.ReplaceRecord();
    }
    transaction.Commit();
}

std::filesystem::path CachedLibrary()
{
    const char* psz = std::getenv("KEL_BENCH_CACHE");
    if (!psz || !*psz)
        return {};
    return std::filesystem::path(psz) / ("top100-" + std::to_string(g_nCopies) + "-" + std::to_string(g_nHistory) +
                                         "-" + std::to_string(g_nLoans));
}

// The dialog, prepared for a run: every loan date, or the one-year range.
class CRanking
{
public:
    explicit CRanking(bool bYear)
    {
        m_permission.SetRights(CPermission::RightAll);
        m_pDlg = std::make_unique<CTop100Dlg>(nullptr, &m_permission);
        if (!m_pDlg->Create() || !m_pDlg->OpenViews())
            std::abort();
        GetDlgItemAs<CButton>(m_pDlg.get(), bYear ? IDC_270_DATES_RANGE : IDC_270_DATES_ALL)->Click();
        if (bYear)
        {
            m_pDlg->SetDlgItemText(IDC_270_DATE_FROM, kYearFrom.Export(-2));
            m_pDlg->SetDlgItemText(IDC_270_DATE_TO, kYearTo.Export(-2));
        }
        if (!m_pDlg->PreReport())
            std::abort();
    }
    ~CRanking() { m_pDlg->DestroyWindow(); }

    CTop100Dlg& Dialog() { return *m_pDlg; }

    // One "TOP100" request; the sum of the ranking's counts.
    long Request()
    {
        m_pDlg->GetDBFile(kTitleRankingName);
        long nSum = 0;
        CLTop100* pTable = m_pDlg->GetRankingTable();
        for (int bOn = pTable->GoTop(); bOn; bOn = pTable->Skip(1))
            nSum += pTable->GetLong("COUNT");
        return nSum;
    }

private:
    CPermission m_permission;
    std::unique_ptr<CTop100Dlg> m_pDlg;
};

// The loans a ranking must count: returned history and current loans, all
// or those of the year.
long Expected(bool bYear)
{
    if (!bYear)
        return g_nHistory + g_nLoans;
    long n = 0;
    CLLoanhis history;
    history.MustUse(0, 1);
    for (int bOn = history.GoTop(); bOn; bOn = history.Skip(1))
    {
        const CDate sent = history.GetDate("SENT");
        n += !(sent < kYearFrom) && !(sent > kYearTo);
    }
    CLLoan loans;
    loans.MustUse(0, 1);
    for (int bOn = loans.GoTop(); bOn; bOn = loans.Skip(1))
    {
        const CDate lent = loans.GetDate("LENT");
        n += !(lent < kYearFrom) && !(lent > kYearTo);
    }
    return n;
}

void BM_Top100Titles(benchmark::State& state)
{
    const bool bYear = state.range(0) != 0;
    const long nExpected = Expected(bYear);
    CRanking ranking(bYear);
    for (auto _ : state)
    {
        const long nSum = ranking.Request();
        if (nSum != nExpected)
        {
            state.SkipWithError("the ranking does not count every passing loan");
            break;
        }
    }
    state.counters["loans"] = static_cast<double>(nExpected);
    state.SetLabel(bYear ? "one-year range" : "no restriction");
}

// The walk over the loan history through its selection, alone, in record
// order as the count walks it.
void BM_Top100HistoryWalk(benchmark::State& state)
{
    CRanking ranking(state.range(0) != 0);
    CDBViewOuter* pHistory = ranking.Dialog().GetView(kLoanHisResAlias);
    pHistory->SetOrderTo(0);
    for (auto _ : state)
    {
        long n = 0;
        for (int bOn = pHistory->GoTop(); bOn; bOn = pHistory->Skip(1))
            n += pHistory->GetString("BRLK", 0).IsEmpty() ? 0 : 1;
        benchmark::DoNotOptimize(n);
    }
}

// The walk over the current loans reading each loan's title through its
// copy (one seek a loan), alone.
void BM_Top100LoanTitles(benchmark::State& state)
{
    CRanking ranking(state.range(0) != 0);
    CDBViewOuter* pLoans = ranking.Dialog().GetView(kLoanAlias);
    for (auto _ : state)
    {
        long n = 0;
        for (int bOn = pLoans->GoTop(); bOn; bOn = pLoans->Skip(1))
            n += pLoans->GetString("CopyBarcode->BRLK", 0).IsEmpty() ? 0 : 1;
        benchmark::DoNotOptimize(n);
    }
}

BENCHMARK(BM_Top100Titles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Top100HistoryWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Top100LoanTitles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    g_nHistory = Setting("KEL_BENCH_HISTORY", 1000000);
    g_nLoans = Setting("KEL_BENCH_LOANS", 100000);
    g_nCopies = std::max(20L, Setting("KEL_BENCH_COPIES", 100000));
    CTestLibrary library;
    library.SetToday(kToday);
    const std::filesystem::path cache = CachedLibrary();
    std::error_code ec;
    const auto buildStart = std::chrono::steady_clock::now();
    const std::filesystem::path dataFolder =
        std::filesystem::relative(library.GetDataDirectory(), library.GetHome(), ec);
    if (!bench::CopyKeptLibrary(cache, library.GetHome(), dataFolder))
    {
        BuildLibrary(library);
        bench::KeepLibrary(library.GetHome(), dataFolder, cache);
    }
    std::fprintf(stderr, "library ready in %.1f s\n",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - buildStart).count());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
