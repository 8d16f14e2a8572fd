// Import circulation in transactions per second: a transaction file of
// KEL_BENCH_IMPORT loans (default 10,000; ten to a borrower) followed by as
// many returns, replayed by the import dialog through the module's real
// chains over the desk benchmarks' library: KEL_BENCH_COPIES copies
// (default 100,000), KEL_BENCH_BORROWERS borrowers (default 20,000) and
// KEL_BENCH_HISTORY loan-history records (default 1,000,000), built in one
// engine transaction or copied from the one KEL_BENCH_CACHE keeps. Prints the loans and the returns per second apart and
// together. Checks its answer: every loan recorded, then every copy back,
// no error rows and no message box. Goal: 2,000 transactions per second.
// Beside each rate, what a transaction cost the process: processor time and
// hand-offs between its threads (voluntary context switches).
#include "circulation/ImportCirculationDlg.h"
#include "circulation/LRecirc.h"

#include "DeskBench.h"
#include "Nobody.h"
#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/DBTransaction.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "testing/Library.h"
#include "win/User.h"
#include "win/Wnd.h"

#include <QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

using bench::Numbered;
using bench::Setting;

long LoanCount()
{
    CLLoan loans;
    loans.MustUse(0, 1);
    return loans.RecCount();
}

// What a run cost the process: processor time (all threads, ms) and
// hand-offs (voluntary context switches of all its threads).
struct SCost
{
    double dCpuMs = 0;
    long nHandOffs = 0;
};

SCost Cost()
{
    rusage usage{};
    (void)getrusage(RUSAGE_SELF, &usage);
    return {static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0,
            usage.ru_nvcsw};
}

// Runs pszFile through the dialog; seconds taken, or a negative number
// when the run did not end; cost receives what it cost.
double Run(CImportCirculationDlg& dlg, const std::string& strFile, SCost& cost)
{
    dlg.m_editFileName.SetWindowText(strFile.c_str());
    const SCost before = Cost();
    const auto start = std::chrono::steady_clock::now();
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    if (!PumpMessagesUntil(
            [&] { return dlg.GetState() == CImportCirculationDlg::STATE_IDLE && !dlg.IsTransactionRunning(); },
            30u * 60u * 1000u))
        return -1;
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const SCost after = Cost();
    cost = {after.dCpuMs - before.dCpuMs, after.nHandOffs - before.nHandOffs};
    return dSeconds;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const long nCopies = Setting("KEL_BENCH_COPIES", 100000);
    const long nBorrowers = Setting("KEL_BENCH_BORROWERS", 20000);
    const long nHistory = Setting("KEL_BENCH_HISTORY", 1000000);
    const long nTransactions = std::min(Setting("KEL_BENCH_IMPORT", 10000), nCopies);

    bench::CNobody nobody;
    (void)SetUserService(&nobody);
    int nResult = 0;
    {
        CTestLibrary library;
        library.SetToday(bench::kDeskToday);
        bench::OpenDeskLibrary(library, nCopies, nBorrowers, nHistory);
        CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);

        const std::filesystem::path home(library.GetHome());
        std::ofstream loans(home / "loans.dat", std::ios::binary);
        std::ofstream returns(home / "returns.dat", std::ios::binary);
        loans << "LOAN\r\n";
        returns << "RETURN\r\n";
        for (long i = 1; i <= nTransactions; ++i)
        {
            if ((i - 1) % 10 == 0)
                loans << Numbered("B", 1 + ((i - 1) / 10) % nBorrowers) << "\r\n";
            loans << Numbered("C", i) << "\r\n";
            returns << Numbered("C", i) << "\r\n";
        }
        loans.close();
        returns.close();

        CImportCirculationDlg dlg;
        if (!dlg.Create())
        {
            std::fprintf(stderr, "the import dialog did not open\n");
            return 2;
        }
        dlg.CheckRadioButton(IDC_IMPORT_DIRECT, IDC_IMPORT_FILE, IDC_IMPORT_FILE);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_IMPORT_FILE, BN_CLICKED), 0);

        SCost loanCost;
        SCost returnCost;
        const double dLoans = Run(dlg, (home / "loans.dat").string(), loanCost);
        const long nLent = LoanCount();
        const double dReturns = dLoans < 0 ? -1 : Run(dlg, (home / "returns.dat").string(), returnCost);
        const long nLeft = LoanCount();
        CLRecirc* pErrors = dlg.GetErrors();
        const long nRows = pErrors->RecCount();

        const double dCount = static_cast<double>(nTransactions);
        std::printf("BM_ImportLoans/%ld        %8.0f transactions/s (%.2f s)  processor %.2f ms and %.1f hand-offs a "
                    "transaction\n",
                    nTransactions, dLoans > 0 ? nTransactions / dLoans : 0.0, dLoans, loanCost.dCpuMs / dCount,
                    static_cast<double>(loanCost.nHandOffs) / dCount);
        std::printf("BM_ImportReturns/%ld      %8.0f transactions/s (%.2f s)  processor %.2f ms and %.1f hand-offs a "
                    "transaction\n",
                    nTransactions, dReturns > 0 ? nTransactions / dReturns : 0.0, dReturns,
                    returnCost.dCpuMs / dCount, static_cast<double>(returnCost.nHandOffs) / dCount);
        std::printf("BM_ImportLoansReturns/%ld %8.0f transactions/s (goal 2000)\n", 2 * nTransactions,
                    dLoans > 0 && dReturns > 0 ? 2.0 * nTransactions / (dLoans + dReturns) : 0.0);
        if (dLoans < 0 || dReturns < 0 || nLent != nTransactions || nLeft != 0 || nRows != 0 || nobody.nBoxes != 0)
        {
            std::fprintf(stderr, "wrong answer: lent %ld of %ld, %ld left on loan, %ld error rows, %d boxes\n", nLent,
                         nTransactions, nLeft, nRows, nobody.nBoxes.load());
            nResult = 1;
        }
        dlg.DestroyWindow();
        (void)CQorComponent::WaitForInvoked(60000);
        CMenuComponents::UnregisterModule(&GetMenuComponent);
    }
    (void)SetUserService(nullptr);
    return nResult;
}
