// The delivery and collection lists of advance bookings (component 701) on a
// big school's library: KEL_BENCH_COPIES copies (default 100,000), a fifth
// as many borrowers, KEL_BENCH_BOOKINGS advance bookings (default 20,000)
// spread over twenty list days, for the stops of 26 routes, and a failed
// pick for every 200th booking. The list day takes a twentieth of the
// bookings to deliver, as many to collect, and the overdue ones.
//
// Two runs, each setting the component up the way the lists' caller does
// (OpenViews, the day, the status, the filter, GoTop):
//   BM_DeliveryListsWalk  the blocks a layout asks for, walked through
//                         GetDBFile and Retrieve as the layout processor
//                         walks them: the mode-route-borrower table, each
//                         route's stops, each stop's deliveries in barcode
//                         order, collections, overdue items and failed picks;
//   BM_DeliveryListsPrint the whole print to PDF through the report printer
//                         "401" with the shipped layout, the layout processor
//                         and the printer outputs loaded as the host loads
//                         them, and PostReport when the report is done.
// Each run is checked: the walk meets every booking the benchmark's own count
// puts on the lists, and the print's failed picks are cleared afterwards.
// Records per second are the bookings on the lists per second.
#include "701Component.h"

#include "CirculationLibrary.h"

#include "KELCPNT/MenuComponents.h"
#include "KelRept/ReportInterfaces.h"
#include "QORDB32/DBTransaction.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBkfails.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLucodes.h"
#include "testing/Library.h"
#include "testing/PdfReport.h"
#include "testing/ShippedLayouts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using bench::Setting;

const CDate kToday(1, 3, 2027);
const int kDays = 20;
const int kRoutes = 26;
// The list day: bookings of day offset d are sent on kFirst + d and come
// back five days later, so the list day delivers offset 10 and collects
// offset 5.
const CDate kFirst(1, 3, 2027);
const int kListOffset = 10;

long g_nCopies = 0;
long g_nBookings = 0;
long g_nStops = 0;
CTestLibrary* g_pLibrary = nullptr;
std::string g_strModules;

std::string Key(const char* pszPrefix, int nDigits, long n)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%s%0*ld", pszPrefix, nDigits, n);
    return sz;
}
// Title keys are seven characters, BRLK's width.
std::string Title(long n) { return Key("T", 6, n); }
std::string Stop(long n) { return Key("S", 7, n); }
long TitleCount() { return std::max(1L, g_nCopies / 4); }

void AddFails()
{
    CDBTransaction transaction("failed picks");
    CLBkfails fails;
    fails.MustUse(1, 1);
    for (long i = 200; i <= g_nBookings; i += 200)
    {
        fails.AppendBlank();
        fails.Replace("TYPE", "P");
        fails.Replace("MASTER", Stop(1 + (i * 7) % g_nStops).c_str());
        fails.Replace("BRLK", Title(1 + i % TitleCount()).c_str());
        fails.Replace("DESPATCHM", i % 400 ? "V" : "W");
        fails.Replace("DATE", CDate(kFirst) + kListOffset);
        fails.ReplaceRecord();
    }
    transaction.Commit();
}

long FailCount()
{
    CLBkfails fails;
    fails.MustUse(0, 1);
    long n = 0;
    for (int bOn = fails.GoTop(); bOn; bOn = fails.Skip(1))
        ++n;
    return n;
}

void BuildLibrary(CTestLibrary& library)
{
    CDBTransaction transaction("build the library");
    library.AddBorrowerCategory("A");
    library.AddLoanCategory("A", "Standard");
    const CText strToday = kToday.DtoS();
    const long nTitles = TitleCount();
    CLBibres titles;
    titles.MustUse(1, 1);
    for (long i = 1; i <= nTitles; ++i)
    {
        titles.AppendBlank();
        titles.Replace("BRLK", Title(i).c_str());
        titles.Replace("TITLE", ("Title " + std::to_string(i)).c_str());
        titles.ReplaceRecord();
    }
    CLBaritem copies;
    copies.MustUse(1, 1);
    for (long i = 1; i <= g_nCopies; ++i)
    {
        copies.AppendBlank();
        copies.Replace("BARCODE", Key("C", 7, i).c_str());
        copies.Replace("BRLK", Title(1 + (i - 1) % nTitles).c_str());
        copies.Replace("LOANSTATUS", "A");
        copies.Replace("RECEIVED", strToday);
        copies.ReplaceRecord();
    }
    // Pupils without a route, and the stops: classes and schools on the
    // routes, in drop order.
    CLBorrow borrowers;
    borrowers.MustUse(1, 1);
    const long nPupils = std::max(0L, g_nCopies / 5 - g_nStops);
    for (long i = 1; i <= nPupils + g_nStops; ++i)
    {
        const bool bStop = i > nPupils;
        const long n = bStop ? i - nPupils : i;
        const std::string strCode = bStop ? Stop(n) : Key("B", 7, n);
        borrowers.AppendBlank();
        borrowers.Replace("BARCODE", strCode.c_str());
        borrowers.Replace("INTEXT", "D");
        borrowers.Replace("SURNAME", ("Surname" + strCode).c_str());
        borrowers.Replace("BORRCAT", "A");
        borrowers.Replace("MEMSINCE", strToday);
        if (bStop)
        {
            const char szRoute[2] = {static_cast<char>('A' + (n - 1) % kRoutes), 0};
            borrowers.Replace("ROUTE", szRoute);
            borrowers.Replace("DROPSEQ", std::to_string(1 + (n - 1) / kRoutes).c_str());
        }
        borrowers.ReplaceRecord();
    }
    CLLucodes modes;
    modes.MustUse(1, 1);
    for (const auto& [pszCode, pszDesc] : {std::pair{"V", "School van"}, std::pair{"W", "Courier"}})
    {
        modes.AppendBlank();
        modes.Replace("TYPE", "D");
        modes.Replace("CODE", pszCode);
        modes.Replace("DESC", pszDesc);
        modes.ReplaceRecord();
    }
    // Bookings of earlier days are despatched, and all but one in fifty
    // came back; those of later days are picked and waiting.
    CLAdvbook bookings;
    bookings.MustUse(1, 1);
    for (long i = 1; i <= g_nBookings; ++i)
    {
        const int nOffset = static_cast<int>(i % kDays);
        const CDate dSend = CDate(kFirst) + nOffset;
        bookings.AppendBlank();
        bookings.Replace("BOOKNUM", Key("K", 7, i).c_str());
        bookings.Replace("BRLK", Title(1 + (i * 11) % nTitles).c_str());
        bookings.Replace("BORRCODE", Stop(1 + (i * 13) % g_nStops).c_str());
        bookings.Replace("BARCODE", Key("C", 7, 1 + (i * 17) % g_nCopies).c_str());
        bookings.Replace("DESPATCHM", i % 7 ? "V" : "W");
        bookings.Replace("SEND", dSend);
        bookings.Replace("FROM", CDate(dSend) + 1);
        bookings.Replace("TO", CDate(dSend) + 4);
        bookings.Replace("RETURN", CDate(dSend) + 5);
        bookings.Replace("PICKSLIP", "T");
        bookings.Replace("DESPATCHED", nOffset < kListOffset ? "T" : "F");
        if (nOffset + 5 < kListOffset && i % 50)
            bookings.Replace("RETURNM", "V");
        if (i % 9 == 0)
            bookings.Replace("REMARKS", "A*Ring the office first");
        bookings.ReplaceRecord();
    }
    transaction.Commit();
    AddFails();
}

// The bookings the picked list of the list day holds, counted by the
// benchmark itself: deliveries (sent on the day, picked, not despatched),
// collections (back on the day, no return mode) and overdue items (due back
// before the day, no return mode).
long Expected()
{
    const CDate dDay = CDate(kFirst) + kListOffset;
    CLAdvbook bookings;
    bookings.MustUse(0, 1);
    long n = 0;
    for (int bOn = bookings.GoTop(); bOn; bOn = bookings.Skip(1))
    {
        const bool bNoReturnMode = bookings.GetString("RETURNM").IsEmpty();
        const CDate dReturn = bookings.GetDate("RETURN");
        const bool bDelivery = bookings.GetDate("SEND") == dDay && bookings.GetBool("PICKSLIP") &&
                               !bookings.GetBool("DESPATCHED");
        const bool bBack = bNoReturnMode && !(dReturn > dDay);
        n += bDelivery || bBack ? 1 : 0;
    }
    return n;
}

// The component as the caller sets it up for the picked list of the day.
bool SetUp(C701Component& lists)
{
    auto& db = *static_cast<IReportDatabase*>(lists.ConvertTo("IReportDatabase"));
    auto& dispatch = *static_cast<IAdvancedBookingDispatch*>(lists.ConvertTo("IAdvancedBookingDispatch"));
    if (!db.OpenViews())
        return false;
    const std::string strDay = (CDate(kFirst) + kListOffset).Export(-2).c_str();
    dispatch.SetString(0, strDay.c_str());
    dispatch.SetString(1, strDay.c_str());
    dispatch.SetInt(0, 0);
    dispatch.SetFilterOn(true);
    return dispatch.GoTop() != 0;
}

// Walks the blocks as the shipped layout does: a row of the mode-route-
// borrower table at a time, the bookings view restricted to it, its routes,
// their stops, and each stop's deliveries in barcode order, collections and
// overdue items, then the row's failed picks. The items met; nFields counts
// the fields read.
long WalkLists(C701Component& lists, long& nFields)
{
    long nItems = 0;
    nFields += lists.Retrieve("CRITERIA").IsEmpty() ? 0 : 1;
    nFields += lists.Retrieve("UNAVAILABLE_INCLUDED").IsEmpty() ? 0 : 1;
    CDBViewOuter* pModeRoute = lists.GetDBFile("MODE_ROUTE_LOOP_TEMP");
    for (int bRow = pModeRoute ? pModeRoute->GoTop() : 0; bRow; bRow = pModeRoute->Skip(1))
    {
        if (CDBViewOuter* pHeading = lists.GetDBFile("UNAVAILABLE_HEADING"))
            nFields += pHeading->GetString("SURNAME").IsEmpty() ? 0 : 1;
        CDBViewOuter* pRoutes = lists.GetDBFile("ROUTE_RESTRICTED");
        for (int bRoute = pRoutes->GoTop(); bRoute; bRoute = pRoutes->Skip(1))
        {
            CDBViewOuter* pStops = lists.GetDBFile("BORROWER");
            for (int bStop = pStops->GoTop(); bStop; bStop = pStops->Skip(1))
            {
                nFields += lists.Retrieve("VIA").IsEmpty() ? 0 : 1;
                nFields += lists.Retrieve("REQUIRED_FOR").IsEmpty() ? 0 : 1;
                lists.GetDBFile("DELIVERY_HEADING");
                CDBViewOuter* pRows = lists.GetDBFile("DELIVERY_BARCODEORDER");
                for (int bOn = pRows ? pRows->GoTop() : 0; bOn; bOn = pRows->Skip(1))
                {
                    ++nItems;
                    nFields += pRows->GetString("ResBRLK->TITLE").IsEmpty() ? 0 : 1;
                    nFields += lists.Retrieve("RLC_DESC").IsEmpty() ? 0 : 1;
                }
                for (const char* pszBlock : {"COLLECTION_HEADING", "OVERDUE_HEADING"})
                {
                    CDBViewOuter* pItems = lists.GetDBFile(pszBlock);
                    for (int bOn = pItems->GoTop(); bOn; bOn = pItems->Skip(1))
                    {
                        ++nItems;
                        nFields += lists.Retrieve("COMMENT").IsEmpty() ? 0 : 1;
                    }
                }
                nFields += pStops->GetLong("DELIVERY_COUNT") + pStops->GetLong("COLLECTION_COUNT");
                // Back on the stops, where the walk goes on.
                pStops->GetString("BORROWER_FLAG");
            }
            pRoutes->GetString("ROUTE_FLAG");
        }
        CDBViewOuter* pFailed = lists.GetDBFile("FAILED");
        for (int bOn = pFailed ? pFailed->GoTop() : 0; bOn; bOn = pFailed->Skip(1))
            ++nFields;
        nFields += lists.Retrieve("ENCLOSED_UNAVAILABLE").IsEmpty() ? 0 : 1;
    }
    return nItems;
}

void BM_DeliveryListsWalk(benchmark::State& state)
{
    const long nExpected = Expected();
    long nItems = 0;
    for (auto _ : state)
    {
        C701Component lists;
        if (!SetUp(lists))
        {
            state.SkipWithError("nothing on the lists");
            return;
        }
        long nFields = 0;
        nItems = WalkLists(lists, nFields);
        benchmark::DoNotOptimize(nFields);
        if (nItems != nExpected)
        {
            state.SkipWithError(("the walk met " + std::to_string(nItems) + " bookings, the count is " +
                                 std::to_string(nExpected))
                                    .c_str());
            return;
        }
    }
    state.counters["bookings"] = static_cast<double>(nItems);
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(nItems), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DeliveryListsPrint(benchmark::State& state)
{
    const long nExpected = Expected();
    const long nFails = FailCount();
    for (auto _ : state)
    {
        state.PauseTiming();
        if (FailCount() == 0)
            AddFails();
        state.ResumeTiming();
        CPdfReport report(g_strModules, *g_pLibrary, "lists.pdf");
        if (!report.IsLoaded())
        {
            state.SkipWithError(report.GetError().c_str());
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        C701Component lists;
        if (!SetUp(lists))
        {
            state.SkipWithError("nothing on the lists");
            return;
        }
        auto* pDb = static_cast<IReportDatabase*>(lists.ConvertTo("IReportDatabase"));
        {
            std::unique_ptr<CQorComponent> pPrinter(CMenuComponents().GetComponent("401"));
            auto* pReport = pPrinter ? static_cast<IReportPrinter*>(pPrinter->ConvertTo("IReportPrinter")) : nullptr;
            if (!pReport)
            {
                state.SkipWithError("no report printer");
                return;
            }
            pReport->SetDatabase(pDb);
            pReport->SetReportFile(".\\RZEMAR\\ABCOLR01.ZMT");
            pReport->SetReportPrefix(lists.GetListPrefix().c_str());
            pReport->AddOutput(CMenuComponents().GetComponent("406"));
            if (!pPrinter->Do(true))
            {
                state.SkipWithError(("the print failed: " + std::string(pPrinter->GetReason().c_str())).c_str());
                return;
            }
        }
        static_cast<IAdvancedBookingDispatch*>(lists.ConvertTo("IAdvancedBookingDispatch"))->PostReport(true);
        const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::error_code ec;
        if (std::filesystem::file_size(report.GetPath(), ec) == 0 || ec)
        {
            state.SkipWithError("nothing printed");
            return;
        }
        state.SetIterationTime(dSeconds);
        state.PauseTiming();
        const long nLeft = FailCount();
        state.ResumeTiming();
        if (nLeft != 0)
        {
            state.SkipWithError("the announced failed picks were not cleared");
            return;
        }
    }
    state.counters["bookings"] = static_cast<double>(nExpected);
    state.counters["fails"] = static_cast<double>(nFails);
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(nExpected), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_DeliveryListsWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DeliveryListsPrint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    g_nCopies = std::max(100L, Setting("KEL_BENCH_COPIES", 100000));
    g_nBookings = std::max(400L, Setting("KEL_BENCH_BOOKINGS", 20000));
    // About forty stops a route.
    g_nStops = std::max<long>(kRoutes, std::min(g_nCopies / 5, g_nBookings / 20));
    g_strModules = KEL_BENCH_MODULE_DIR;
    CTestLibrary library;
    g_pLibrary = &library;
    library.SetToday(kToday);
    const auto buildStart = std::chrono::steady_clock::now();
    BuildLibrary(library);
    CopyShippedLayouts(KEL_BENCH_LAYOUT_SOURCE_DIR, library, {"ABCOLR01.ZMT"});
    std::fprintf(stderr, "library ready in %.1f s: %ld copies, %ld bookings, %ld stops on %d routes\n",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - buildStart).count(), g_nCopies,
                 g_nBookings, g_nStops, kRoutes);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
