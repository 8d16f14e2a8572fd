// The desk's memory over a day's work: one loans desk and one returns desk
// (the real circulation window, offscreen, with the module's own chains)
// lend and take back items in rounds, and the process's resident memory is
// read after the first 100 loans and returns, after 1,000 and after 10,000
// (KEL_BENCH_LOANS sets the last). The library: KEL_BENCH_COPIES copies
// (default 100,000), KEL_BENCH_BORROWERS borrowers (20,000) and
// KEL_BENCH_HISTORY loan-history records (1,000,000); KEL_BENCH_CACHE keeps
// it across runs as the loan benchmark does.
// Target: after 10,000 loans and 10,000 returns within 5 MB of the memory
// after the first 100. Checks its answer: every loan counted by the desk
// and nothing left on loan after the returns.
#include "DeskBench.h"
#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "VUMAX32/LLoan.h"

#include <QApplication>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace
{

using bench::CDesk;
using bench::Numbered;
using bench::Setting;

// Loans in a row to one borrower before the next is scanned.
constexpr long kLoansPerBorrower = 5;
// Items lent, then returned, in one round.
constexpr long kRound = 100;

// The process's resident memory, MB.
double ResidentMb()
{
    std::ifstream statm("/proc/self/statm");
    long nPages = 0;
    long nResident = 0;
    statm >> nPages >> nResident;
    return static_cast<double>(nResident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

long LoanCount()
{
    CLLoan loans;
    loans.MustUse(0, 1);
    return loans.RecCount();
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
    const long nLoans = std::min(Setting("KEL_BENCH_LOANS", 10000), nCopies);

    bench::CNobody nobody;
    (void)SetUserService(&nobody);
    bool bMet = true;
    {
        CTestLibrary library;
        library.SetToday(bench::kDeskToday);
        library.SetOperator("OP", 1, "STAFF");
        bench::OpenDeskLibrary(library, nCopies, nBorrowers, nHistory);
        CMenuComponents::RegisterModule("KelP003", &GetMenuComponent);

        auto fnItem = [&](long i) { return Numbered("C", 1 + (i * 7919) % nCopies); };
        auto fnBorrower = [&](long i) { return Numbered("B", 1 + ((i / kLoansPerBorrower) * 104729) % nBorrowers); };
        const std::vector<long> anReadAt = {100, 1000, nLoans};
        std::vector<double> adMb;
        long nFailed = 0;
        {
            CDesk lending(CCirculateDlg::MODE_LOANS);
            CDesk returning(CCirculateDlg::MODE_RETURNS);
            if (!lending.IsOpen() || !returning.IsOpen())
                return 2;
            for (long nDone = 0; nDone < nLoans;)
            {
                const long nEnd = std::min(nDone + kRound, nLoans);
                for (long i = nDone; i < nEnd; ++i)
                {
                    if (i == nDone || (i % kLoansPerBorrower) == 0)
                        (void)lending.Scan(fnBorrower(i));
                    const int nBefore = lending.GetLoansCounted();
                    if (!lending.Scan(fnItem(i)) || lending.GetLoansCounted() != nBefore + 1)
                        ++nFailed;
                }
                for (long i = nDone; i < nEnd; ++i)
                    if (!returning.Scan(fnItem(i)))
                        ++nFailed;
                nDone = nEnd;
                if (std::find(anReadAt.begin(), anReadAt.end(), nDone) != anReadAt.end())
                {
                    adMb.push_back(ResidentMb());
                    const struct mallinfo2 heap = mallinfo2();
                    // (SQLite keeps no count of its own memory: the engine
                    // switches the count off, for its mutex.)
                    std::printf("BM_DeskMemory/%ld  resident %.1f MB after %ld loans and %ld returns"
                                "  (heap in use %.1f MB; heap free %.1f MB)\n",
                                nDone, adMb.back(), nDone, nDone, static_cast<double>(heap.uordblks + heap.hblkhd) / 1048576.0,
                                static_cast<double>(heap.fordblks) / 1048576.0);
                    std::fflush(stdout);
                }
            }
        }
        const long nLeft = LoanCount();
        const double dGrowth = adMb.empty() ? 0.0 : adMb.back() - adMb.front();
        bMet = nFailed == 0 && nLeft == 0 && dGrowth <= 5.0;
        std::printf("growth after the first %ld: %.1f MB (target at most 5 MB)  %s\n", anReadAt.front(), dGrowth,
                    bMet ? "met" : "MISSED");
        if (nFailed != 0 || nLeft != 0)
            std::fprintf(stderr, "wrong answer: %ld scans failed, %ld items left on loan\n", nFailed, nLeft);
        (void)CQorComponent::WaitForInvoked(bench::kDeskWaitMs);
        CMenuComponents::UnregisterModule(&GetMenuComponent);
    }
    if (nobody.nBoxes != 0)
    {
        std::fprintf(stderr, "wrong answer: %d message boxes\n", nobody.nBoxes.load());
        bMet = false;
    }
    (void)SetUserService(nullptr);
    return bMet ? 0 : 1;
}
