#include "host/Host.h"

#include "host/HostWindow.h"
#include "host/MenuBuilder.h"
#include "host/ProcessRunner.h"
#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/QorControl.h"

#include <QApplication>

#include <exception>
#include <filesystem>
#include <memory>

namespace {

// How long the host waits at exit for components still running on framework
// threads before it lets the process end under them.
constexpr unsigned ExitWaitMs = 10000;

constexpr const char* DataFolder = "LZEMAR";

} // namespace

CHost::CHost(std::string strModuleFolder) : m_strModuleFolder(std::move(strModuleFolder)) {}

std::string CHost::ProgramFolder()
{
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : path.parent_path().string();
}

int CHost::Main(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    const std::string strCommand = argc > 1 ? argv[1] : "";
    if (!strCommand.empty() && strCommand != "--list" && strCommand != "--run")
    {
        err << "kel: unknown option " << strCommand << " (use --list or --run NUMBER)\n";
        return 2;
    }
    if (strCommand == "--run" && argc < 3)
    {
        err << "kel: --run needs a component number\n";
        return 2;
    }

    std::error_code ec;
    std::filesystem::create_directory(DataFolder, ec);
    if (ec)
    {
        err << "kel: cannot create the data folder " << DataFolder << ": " << ec.message() << '\n';
        return 1;
    }

    m_loader.LoadFolder(m_strModuleFolder, err);
    if (strCommand == "--list")
        return List(out);

    // The operator and the library's settings before any component runs.
    CQorControl::Initialise();
    if (!CQorControl::m_sParams.LoadL9Appl())
        err << "kel: the library settings could not be read; defaults are used\n";
    if (strCommand == "--run")
        return RunOne(argv[2], argc, argv, err);
    return RunWindow(argc, argv, err);
}

int CHost::List(std::ostream& out)
{
    CMenuBuilder::Print(CMenuBuilder::Build(m_loader.GetComponents()), out);
    return 0;
}

int CHost::RunOne(const std::string& strNumber, int argc, char** argv, std::ostream& err)
{
    std::unique_ptr<CQorComponent> pComp(CMenuComponents().GetComponent(strNumber.c_str()));
    if (!pComp)
    {
        err << "kel: no component " << strNumber << '\n';
        return 2;
    }
    QApplication app(argc, argv);
    // From the command line a failure goes to stderr, not to a message box.
    bool bOk = false;
    std::string strReason;
    try
    {
        pComp->UpdateState(nullptr);
        bOk = pComp->Do(true) && pComp->m_bSucceeded != 0;
        if (!bOk)
            strReason = pComp->GetReason().c_str();
    }
    catch (const std::exception& ex)
    {
        strReason = ex.what();
    }
    if (!bOk)
        err << "kel: component " << strNumber << " failed" << (strReason.empty() ? "" : ": ") << strReason << '\n';
    CQorComponent::WaitForInvoked(ExitWaitMs);
    return bOk ? 0 : 1;
}

int CHost::RunWindow(int argc, char** argv, std::ostream& err)
{
    QApplication app(argc, argv);
    const auto vecComponents = m_loader.GetComponents();
    CProcessRunner::RunStart(vecComponents, nullptr, err);
    const int nResult = RunHostWindow(CMenuBuilder::Build(vecComponents));
    CProcessRunner::RunShutdown(vecComponents, nullptr, err);
    CQorComponent::WaitForInvoked(ExitWaitMs);
    return nResult;
}
