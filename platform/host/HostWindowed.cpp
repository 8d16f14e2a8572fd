// The host's windowed part: opening the library home, running one component
// and the main window with its start and shutdown processes. The program
// loads it (kelwindow.so) for every command but the listing.
#include "host/Host.h"

#include "host/AskComponent.h"
#include "host/HostWindow.h"
#include "host/LoadFileShutdown.h"
#include "host/MenuBuilder.h"
#include "host/ProcessProgressDlg.h"
#include "host/ProcessRunner.h"
#include "host/ShippedFiles.h"
#include "host/Termination.h"
#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgControl.h"
#include "QORDB32/Language.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/ALock.h"
#include "testing/DemoLibrary.h"

#include <QApplication>
#include <QTimer>

#include <exception>
#include <filesystem>
#include <memory>
#include <type_traits>

namespace {

// How long the host waits at exit for components still running on framework
// threads before it lets the process end under them.
constexpr unsigned ExitWaitMs = 10000;

constexpr const char* DataFolder = "LZEMAR";

// The kind word of the workers that another component starts with its work
// (the loan, return and reservation chains and their kind).
constexpr int HandedWorkFlags = 65;

// The demo opens at the loans desk.
constexpr const char* DemoStartNumber = "057";

} // namespace

extern "C" __attribute__((visibility("default"))) int KelHostRunWindowed(CHost& host, const std::string& strCommand,
                                                                         int argc, char** argv, std::ostream& err)
{
    return host.RunWindowed(strCommand, argc, argv, err);
}
// (The program finds the entry by name: its type is checked here.)
static_assert(std::is_same_v<decltype(&KelHostRunWindowed), CHost::WindowedEntry>);

int CHost::RunWindowed(const std::string& strCommand, int argc, char** argv, std::ostream& err)
{
    // With the window, a request to end from the system closes it: the
    // shutdown processes still run.
    if (strCommand.empty() || strCommand == "--demo")
        termination::Install();
    if (!OpenLibraryHome(strCommand == "--demo", err))
        return 1;
    // The library's settings before any component runs.
    if (!CQorControl::m_sParams.LoadL9Appl())
        err << "kel: the library settings could not be read; defaults are used\n";
    // The texts the program shows, in the library's language.
    try
    {
        CLanguage::LoadLanguage();
    }
    catch (const CException& e)
    {
        err << "kel: the translations could not be read; the texts show untranslated: " << e.what() << '\n';
    }
    // Held until the program ends: a satellite update, which replaces
    // tables under everybody's feet, waits until no other program runs.
    if (!CALock::Hold())
        err << "kel: the application lock could not be taken\n";
    const int nResult = strCommand == "--run"
                            ? RunOne(argv[2], argc, argv, err)
                            : RunWindow(argc, argv, strCommand == "--demo" ? DemoStartNumber : nullptr, err);
    CALock::Release();
    return nResult;
}

bool CHost::OpenLibraryHome(bool bDemo, std::ostream& err)
{
    std::error_code ec;
    const std::string strHome = std::filesystem::current_path(ec).string();
    if (ec)
    {
        err << "kel: cannot read the current folder: " << ec.message() << '\n';
        return false;
    }
    const bool bBuildDemo = bDemo && !CDemoLibrary::HoldsLibrary(strHome);
    std::filesystem::create_directory(DataFolder, ec);
    if (ec)
    {
        err << "kel: cannot create the data folder " << DataFolder << ": " << ec.message() << '\n';
        return false;
    }
    (void)CShippedFiles::CopyInto(CShippedFiles::FindRoot(ProgramFolder()), strHome, err);
    if (!bBuildDemo)
        return true;
    try
    {
        CDemoLibrary::Build();
        CQorControl::m_sParams.Reset(); // the settings it wrote are read as the library's
    }
    catch (const std::exception& ex)
    {
        err << "kel: cannot build the demo library: " << ex.what() << " (remove the folder to try again)\n";
        return false;
    }
    catch (CException* pEx)
    {
        err << "kel: cannot build the demo library: " << pEx->what() << " (remove the folder to try again)\n";
        pEx->Delete();
        return false;
    }
    return true;
}

int CHost::RunOne(const std::string& strNumber, int argc, char** argv, std::ostream& err)
{
    std::unique_ptr<CQorComponent> pComp(CMenuComponents().GetComponent(strNumber.c_str()));
    if (!pComp)
    {
        err << "kel: no component " << strNumber << '\n';
        return 2;
    }
    bool bBanned = false;
    bool bRunnable = false;
    std::string strWhy;
    if (!kelhost::AskComponent([&] { return pComp->IsBanned(); }, bBanned, strWhy) ||
        !kelhost::AskComponent([&] { return pComp->IsRunnable(); }, bRunnable, strWhy))
    {
        err << "kel: component " << strNumber << " could not say whether it runs here: " << strWhy << '\n';
        return 1;
    }
    if (bBanned)
    {
        err << "kel: component " << strNumber << " is not granted to this operator\n";
        return 1;
    }
    // The workers' kind word is also that of some start-up and shutdown
    // processes, which run by themselves: what the component is decides.
    const bool bProcess = pComp->ConvertTo(CProcessRunner::StartAlias) != nullptr ||
                          pComp->ConvertTo(CProcessRunner::ShutdownAlias) != nullptr;
    if (pComp->GetFlags() == HandedWorkFlags && !bProcess)
    {
        err << "kel: component " << strNumber
            << " cannot run by itself: it does its part of the work another component hands it\n";
        return 1;
    }
    // Asked before the run (as IsRunnable above): a component may delete
    // itself in Post. They give the reason of a refusal or failure that says
    // none itself.
    const bool bInMenu = !CMenuBuilder::Build({pComp.get()}, false).empty();
    QApplication app(argc, argv);
    // From the command line a failure goes to stderr, not to a message box.
    // A component may delete itself in Post: what is known of the run after
    // it comes from its run record, and the object is not touched again.
    const auto pRecord = pComp->GetRunRecord();
    CQorComponent* pRunning = pComp.release();
    bool bRan = false;
    bool bThrew = false;
    std::string strReason;
    try
    {
        pRunning->UpdateState(nullptr);
        bRan = pRunning->Do(true);
    }
    catch (const std::exception& ex)
    {
        bThrew = true;
        strReason = ex.what();
    }
    catch (CException* pEx)
    {
        bThrew = true;
        strReason = pEx->what();
        pEx->Delete();
    }
    if (!pRecord->bGone.load())
        pComp.reset(pRunning);
    int nSucceeded = 0;
    if (!bThrew)
    {
        nSucceeded = pComp ? pComp->m_bSucceeded : pRecord->nSucceeded;
        strReason = pComp ? pComp->GetReason().str() : pRecord->strReason;
    }

    if (strReason.empty() && !bThrew && (!bRan || nSucceeded == 0))
    {
        if (!bRunnable)
            strReason = "this library's settings do not offer it here (a satellite component at a central site, "
                        "or the other way round, or a device the library does not have)";
        else if (!bInMenu && !bProcess)
            strReason = "it has no menu entry: it does its part of the work that another component (a report, "
                        "a dialog, the desk) gives it";
        else
            strReason = "it ended without a reason of its own; run it from the program's menu to see its messages";
    }
    int nExit = 0;
    if (!bRan && !bThrew)
    {
        err << "kel: component " << strNumber << " cannot run here" << (strReason.empty() ? "" : ": ") << strReason
            << '\n';
        nExit = 1;
    }
    else if (bThrew || nSucceeded == 0)
    {
        err << "kel: component " << strNumber << " failed" << (strReason.empty() ? "" : ": ") << strReason << '\n';
        nExit = 1;
    }
    else if (CDlgControl::GetAdoptedCount() > 0)
    {
        // A modeless dialog: the run lasts until it is closed.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [] {
            if (CDlgControl::GetAdoptedCount() == 0)
                QCoreApplication::quit();
        });
        poll.start(100);
        QApplication::exec();
    }
    CDlgControl::CloseAdopted();
    QCoreApplication::sendPostedEvents(nullptr, 0);
    pComp.reset();
    CQorComponent::WaitForInvoked(ExitWaitMs);
    return nExit;
}

void CHost::RunProcesses(const std::vector<CQorComponent*>& vecComponents, bool bStart, std::ostream& err)
{
    // The processes report to a window whose Cancel stops the running one.
    CProcessProgressDlg window;
    if (bStart)
    {
        // The first window of the program is made beside the first process.
        window.OpenWithFirstProcess();
        CProcessRunner::RunStart(vecComponents, &window, err);
    }
    else
    {
        (void)window.Create();
        // The load files the loaders left are applied among the shutdown
        // processes, by the host itself.
        CLoadFileShutdown loadFiles(err);
        std::vector<CQorComponent*> vecShutdown = vecComponents;
        vecShutdown.push_back(&loadFiles);
        CProcessRunner::RunShutdown(vecShutdown, &window, err);
    }
    window.DestroyWindow();
}

int CHost::RunWindow(int argc, char** argv, const char* pszStartNumber, std::ostream& err)
{
    QApplication app(argc, argv);
    termination::EndWhenRequested();
    const auto vecComponents = m_loader.GetComponents();
    RunProcesses(vecComponents, true, err);
    const auto vecMenu = CMenuBuilder::Build(vecComponents);
    WarnWhenNothingIsGranted(vecMenu, err);
    const int nResult = RunHostWindow(vecMenu, pszStartNumber);
    RunProcesses(vecComponents, false, err);
    CQorComponent::WaitForInvoked(ExitWaitMs);
    return nResult;
}
