// Every report module printed at a big school's scale (ScaleLibrary.h):
// each report opened through its component and dialog, filled in to select
// the whole library and printed through the shipped layout to a PDF file,
// as a librarian prints it. Each is one benchmark, timed from opening the
// component to its end; the table printed at the end gives per report the
// seconds, the processor time of all its threads (the figure to compare on
// a shared machine), pages, pages a second, KB a page, the fixed KB and the
// ratio of that processor time to its SQL twin's, one query computing the
// same figures over the same database (Reports.h) on one thread: processor
// time against processor time, since the report's wall time is spread over
// several threads and the twin's is not. KB a page is what a page adds
// beyond the first (the first page's own for a report of one page), judged
// against a limit; what the file carries once, whatever its pages (its
// fonts cut down to the glyphs used, its resources), is the fixed KB,
// printed apart (PdfWeight.h).
//
// The library is built once and kept (ScaleLibrary.h, CacheFolder); each
// run prints from a copy. Settings: KEL_BENCH_SCALE shrinks the library
// (0.01 for a quick look), KEL_BENCH_REPORTS limits the run to reports
// whose name contains one of its comma-separated words ("642,266"),
// KEL_BENCH_CACHE names the folder that keeps the library, KEL_BENCH_KEEP
// keeps the printed PDF files in that folder. To compare with another
// build, point KEL_BENCH_MODULES at a folder holding its module libraries
// and LD_LIBRARY_PATH at its platform library. KEL_BENCH_FONTS=urw prints
// the reports (642 and 178 unless KEL_BENCH_REPORTS says) with the
// machine's fonts and again with Liberation hidden, URW's faces standing in,
// KEL_BENCH_ROUNDS times each, and prints the ratio of their processor
// times (FontComparison.h).
#include "FontComparison.h"
#include "PdfWeight.h"
#include "Reports.h"
#include "ScaleLibrary.h"
#include "../LibraryFiles.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/Library.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"
#include "testing/ScriptedUser.h"
#include "testing/Tool.h"

#include <QApplication>
#include <QFont>
#include <QRawFont>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace
{

struct SFigures
{
    double dSeconds = 0;
    double dCpuSeconds = 0;  // of every thread of the process: repeatable where the machine is shared
    long nPages = 0;
    double dKbPerPage = 0;  // what a page adds beyond the first
    double dFixedKb = 0;    // what the file carries once
    double dTwinSeconds = -1;  // -1: no twin
    double dTwinCpuSeconds = -1;
    std::string strProblem;    // a message box, a failure
};

CTestLibrary* g_pLibrary = nullptr;
std::map<std::string, SFigures> g_mapFigures;
fs::path g_keepFolder;
std::string g_strModules = KEL_MODULE_DIR;

// User and system time of the whole process so far.
double CpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Progress(const char* pszTable)
{
    std::fprintf(stderr, "  writing %s\n", pszTable);
}

// The pages of a PDF file (pdfinfo), 0 when it cannot be read.
long PdfPages(const std::string& strPath)
{
    const std::string strInfo = RunTool("pdfinfo '" + strPath + "' 2>/dev/null");
    const size_t n = strInfo.find("Pages:");
    return n == std::string::npos ? 0 : std::atol(strInfo.c_str() + n + 6);
}

// Whether the PDF file's first pages have a text layer (pdftotext reads
// words off them): a page drawn as outlines alone cannot be searched or
// read aloud.
bool PdfHasText(const std::string& strPath)
{
    const std::string strText = RunTool("pdftotext -f 1 -l 3 '" + strPath + "' - 2>/dev/null");
    return strText.find_first_not_of(" \t\r\n\f") != std::string::npos;
}

// The ratio of the report's processor time to its twin's; 0 without a twin.
double TwinRatio(const SFigures& f)
{
    return f.dTwinCpuSeconds > 0 ? f.dCpuSeconds / f.dTwinCpuSeconds : 0;
}

// Runs the twin query to its end; its seconds, -1 when it fails, and in
// dCpuSeconds the processor time it took.
double RunTwin(const std::string& strSql, std::string& strProblem, double& dCpuSeconds)
{
    const std::string strDb = g_pLibrary->GetDataDirectory() + "/library.db";
    sqlite3* pDb = nullptr;
    if (sqlite3_open_v2(strDb.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        strProblem = "the twin cannot open the library";
        sqlite3_close(pDb);
        return -1;
    }
    const auto start = std::chrono::steady_clock::now();
    const double dCpuStart = CpuSeconds();
    sqlite3_stmt* pStmt = nullptr;
    double dSeconds = -1;
    if (sqlite3_prepare_v2(pDb, strSql.c_str(), -1, &pStmt, nullptr) == SQLITE_OK)
    {
        long nRows = 0;
        int rc;
        while ((rc = sqlite3_step(pStmt)) == SQLITE_ROW)
            ++nRows;
        if (rc == SQLITE_DONE && nRows > 0)
        {
            dSeconds = Seconds(start);
            dCpuSeconds = CpuSeconds() - dCpuStart;
        }
        else
            strProblem = "the twin answered nothing";
    }
    else
        strProblem = std::string("twin: ") + sqlite3_errmsg(pDb);
    sqlite3_finalize(pStmt);
    sqlite3_close(pDb);
    return dSeconds;
}

void BM_Report(benchmark::State& state, const scale::SReport* pReport)
{
    const scale::SReport& report = *pReport;
    SFigures figures;
    const std::string strFile = std::string(report.pszComponent) + ".pdf";
    for (auto _ : state)
    {
        if (report.fnPrepare)
            report.fnPrepare();
        CPdfReport pdf(g_strModules, *g_pLibrary, strFile.c_str());
        CLoadedModule module(g_strModules, report.pszModule);
        if (!pdf.IsLoaded() || !module.IsLoaded())
        {
            state.SkipWithError((pdf.GetError() + module.GetError()).c_str());
            return;
        }
        CScriptedUser user;
        for (const auto& [strText, nAnswer] : report.aQuestions)
            user.ExpectMessageBox(strText, nAnswer);
        scale::SetUser(&user);
        bool bPrinted = false;
        user.OnModal(report.nTemplate, [&](CWnd* pWnd) -> INT_PTR {
            report.fnPrint(*static_cast<CQorDlg*>(pWnd));
            bPrinted = true;
            return IDCANCEL;
        });
        const auto start = std::chrono::steady_clock::now();
        const double dCpuStart = CpuSeconds();
        {
            std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent(report.pszComponent));
            if (!pComponent)
            {
                state.SkipWithError("no such component");
                return;
            }
            pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
            if (!pComponent->Do(true))
                figures.strProblem = "the component failed: " + pComponent->GetReason().str();
        }
        figures.dSeconds = Seconds(start);
        figures.dCpuSeconds = CpuSeconds() - dCpuStart;
        state.SetIterationTime(figures.dSeconds);
        for (const auto& box : user.MessageBoxes())
            if (!box.bExpected)
                figures.strProblem += (figures.strProblem.empty() ? "" : "; ") + box.strText;
        user.ForgetScript();
        if (!bPrinted && figures.strProblem.empty())
            figures.strProblem = "the dialog never opened";
        figures.nPages = PdfPages(pdf.GetPath());
        std::error_code ec;
        scale::SPdfWeight weight;
        std::string strUnweighed;
        if (figures.nPages > 0 && scale::WeighPdf(pdf.GetPath(), weight, strUnweighed))
        {
            figures.dKbPerPage = weight.KbPerPage();
            figures.dFixedKb = weight.FixedKb();
            if (static_cast<long>(weight.vecPages.size()) != figures.nPages && figures.strProblem.empty())
                figures.strProblem = "the page tree holds another number of pages";
        }
        else if (figures.nPages > 0 && figures.strProblem.empty())
            figures.strProblem = "the PDF cannot be weighed: " + strUnweighed;
        if (figures.nPages == 0 && figures.strProblem.empty())
            figures.strProblem = "nothing printed";
        // A report prints its text as text, in fonts cut down to what it
        // uses; a page beyond the first adds little.
        constexpr double kMostKbPerPage = 10;
        if (figures.nPages > 0 && figures.strProblem.empty() && !PdfHasText(pdf.GetPath()))
            figures.strProblem = "the PDF has no text layer";
        if (figures.dKbPerPage > kMostKbPerPage && figures.strProblem.empty())
            figures.strProblem = "more than 10 KB a page";
        if (!g_keepFolder.empty())
            fs::copy_file(pdf.GetPath(), g_keepFolder / strFile, fs::copy_options::overwrite_existing, ec);
    }
    if (!report.strTwin.empty())
        figures.dTwinSeconds = RunTwin(report.strTwin, figures.strProblem, figures.dTwinCpuSeconds);
    state.counters["pages"] = static_cast<double>(figures.nPages);
    state.counters["cpu s"] = figures.dCpuSeconds;
    state.counters["pages/s"] = figures.dSeconds > 0 ? figures.nPages / figures.dSeconds : 0;
    state.counters["KB/page"] = figures.dKbPerPage;
    state.counters["fixed KB"] = figures.dFixedKb;
    if (TwinRatio(figures) > 0)
        state.counters["x twin"] = TwinRatio(figures);
    if (!figures.strProblem.empty())
        state.SetLabel(figures.strProblem);
    g_mapFigures[report.strName] = figures;
}

void PrintTable()
{
    std::printf("\n%-44s %8s %8s %7s %8s %8s %8s %8s\n", "report", "seconds", "cpu s", "pages", "pages/s", "KB/page",
                "fixed KB", "x twin");
    for (const scale::SReport& report : scale::Reports())
    {
        const auto it = g_mapFigures.find(report.strName);
        if (it == g_mapFigures.end())
            continue;
        const SFigures& f = it->second;
        char szTwin[32] = "-";
        if (TwinRatio(f) > 0)
            std::snprintf(szTwin, sizeof szTwin, "%.1f", TwinRatio(f));
        std::printf("%-44s %8.2f %8.2f %7ld %8.0f %8.1f %8.1f %8s%s%s\n", report.strName.c_str(), f.dSeconds,
                    f.dCpuSeconds, f.nPages, f.dSeconds > 0 ? f.nPages / f.dSeconds : 0.0, f.dKbPerPage, f.dFixedKb,
                    szTwin, f.strProblem.empty() ? "" : "  ! ", f.strProblem.c_str());
    }
}

bool Wanted(const std::string& strName)
{
    const char* psz = std::getenv("KEL_BENCH_REPORTS");
    if (!psz || !*psz)
        return true;
    std::stringstream in(psz);
    std::string strWord;
    while (std::getline(in, strWord, ','))
        if (!strWord.empty() && strName.find(strWord) != std::string::npos)
            return true;
    return false;
}

// The face the reports' sans serif font ("Arial") prints in, and its kind.
std::string SansSerifFace()
{
    const QRawFont face = QRawFont::fromFont(QFont(QStringLiteral("Arial")));
    const char* pszKind = !face.fontTable("glyf").isEmpty()   ? "TrueType"
                          : !face.fontTable("CFF ").isEmpty() ? "OpenType CFF"
                                                              : "Type 1";
    return face.familyName().toStdString() + " (" + pszKind + ")";
}

// Hands the figures back to the comparison of fonts that started the run.
bool WriteFontRun()
{
    std::vector<scale::SRunFigures> vecFigures;
    for (const auto& [strName, f] : g_mapFigures)
        vecFigures.push_back({strName, f.dSeconds, f.dCpuSeconds, f.nPages, f.strProblem});
    return scale::WriteFontRunFigures(SansSerifFace(), vecFigures);
}

}  // namespace

int main(int argc, char** argv)
{
    // Each font set is printed in processes of their own.
    if (const char* psz = std::getenv("KEL_BENCH_FONTS"); psz && *psz && !scale::IsFontRun())
        return scale::CompareFonts(psz, argv);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const scale::SSizes sizes = scale::Sizes();
    CTestLibrary library;
    g_pLibrary = &library;
    library.SetToday(scale::Today());
    const fs::path cache = scale::CacheFolder(sizes, fs::absolute(fs::path(argv[0])).parent_path());
    std::error_code ec;
    const auto buildStart = std::chrono::steady_clock::now();
    const fs::path dataFolder = fs::relative(library.GetDataDirectory(), library.GetHome(), ec);
    if (!bench::CopyKeptLibrary(cache, library.GetHome(), dataFolder))
    {
        std::fprintf(stderr, "building the library (kept in %s)\n", cache.c_str());
        scale::Build(sizes, &Progress);
        // Kept as a library at rest, its WAL copied back into the database.
        bench::KeepLibrary(library.GetHome(), dataFolder, cache);
    }
    std::fprintf(stderr, "library ready in %.1f s\n", Seconds(buildStart));
    fs::create_directories(fs::path(library.GetHome()) / "RZEMAR", ec);
    for (const auto& entry : fs::directory_iterator(KEL_LAYOUT_SOURCE_DIR, ec))
        fs::copy_file(entry.path(), fs::path(library.GetHome()) / "RZEMAR" / entry.path().filename(),
                      fs::copy_options::overwrite_existing, ec);
    if (const char* psz = std::getenv("KEL_BENCH_KEEP"); psz && *psz)
        g_keepFolder = cache.parent_path();
    if (const char* psz = std::getenv("KEL_BENCH_MODULES"); psz && *psz)
        g_strModules = psz;

    for (const scale::SReport& report : scale::Reports())
        if (Wanted(report.strName))
            benchmark::RegisterBenchmark(("BM_Report/" + report.strName).c_str(), &BM_Report, &report)
                ->UseManualTime()
                ->Unit(benchmark::kSecond)
                ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
    if (scale::IsFontRun() && !WriteFontRun())
        return 1;
    // A report that failed (no text layer, pages too heavy, a failure) fails
    // the run.
    for (const auto& [strName, figures] : g_mapFigures)
        if (!figures.strProblem.empty())
            return 1;
    return 0;
}
