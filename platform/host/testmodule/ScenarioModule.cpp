// A module for the host's tests of ending the program: its one start
// process brings the running kel, once its main window is up, into the
// state KEL_TEST_SCENARIO names, as an operator would through the menu,
// and then writes "ready" to the file KEL_TEST_SCENARIO_READY names (or
// what went wrong):
//   desk    the loans desk (057) open and idle;
//   prompt  the loans desk asking about an unauthorised loan, only Finish
//           offered: borrower B1 scanned, then copy C2 (the library has no
//           due-date rule for its category);
//   modal   a dialog of the menu (component 165) open modally;
//   scan    a long job on the window's thread that pumps messages as a
//           range report's scan does (CRangeScanRptDlg::KeepScanning), with
//           no end of its own; "ready" once it has pumped.
// Without KEL_TEST_SCENARIO the process does nothing.
//
// Its shutdown process, first of them all, holds the shutdown when
// KEL_TEST_SHUTDOWN_HELD names a file: it writes "held" there, and goes on
// once the file KEL_TEST_SHUTDOWN_GO names exists (a minute at most), so
// that a test can act while the shutdown runs.
#include "RangeReportDlg.h"

#include "KELCPNT/Interfaces.h"
#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgControl.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorDlg.h"
#include "win/Wnd.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>

namespace {

constexpr UINT DeskTemplate = 5722;
constexpr UINT OverrideBarTemplate = 5710;
constexpr int OverrideBarMessage = 1022;
constexpr int DeskEntry = 1054;
constexpr int DeskSearch = 1075;
constexpr const char* ModalComponent = "165";

void Report(const std::string& strWhat)
{
    if (const char* pszFile = std::getenv("KEL_TEST_SCENARIO_READY"))
        std::ofstream(pszFile) << strWhat << '\n';
}

// Calls fnDone once fnWhen is true, asking every 20 ms; reports strFailure
// when that has not come within a minute.
void When(std::function<bool()> fnWhen, std::function<void()> fnDone, std::string strFailure)
{
    auto* pTimer = new QTimer(qApp);
    auto nTicks = std::make_shared<int>(0);
    QObject::connect(pTimer, &QTimer::timeout, pTimer, [=] {
        if (fnWhen())
        {
            pTimer->deleteLater();
            fnDone();
        }
        else if (++*nTicks > 3000)
        {
            pTimer->deleteLater();
            Report(strFailure);
        }
    });
    pTimer->start(20);
}

bool MainWindowShown()
{
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(pWidget) && pWidget->isVisible())
            return true;
    return false;
}

// Runs a component of the menu as the host does when it is picked. The
// component stays until the process ends, as the host's own do.
bool RunFromMenu(const char* pszNumber)
{
    static CQorComponent* s_apHeld[4] = {};
    static int s_nHeld = 0;
    CQorComponent* pComp = CMenuComponents().GetComponent(pszNumber);
    if (!pComp || s_nHeld == 4)
        return false;
    s_apHeld[s_nHeld++] = pComp;
    pComp->UpdateState(nullptr);
    return pComp->Do(true);
}

void Scan(CQorDlg* pDesk, const char* pszText)
{
    pDesk->GetDlgItem(DeskEntry)->SetWindowText(pszText);
    pDesk->SendMessage(WM_COMMAND, MAKEWPARAM(DeskSearch, BN_CLICKED), 0);
}

// A scan in the shape of a range report's Gather that would read for ten
// minutes, a record a millisecond, unless it is cancelled.
class CEndlessScan : public CRangeScanRptDlg
{
public:
    CEndlessScan() : CRangeScanRptDlg(ScanTemplate, nullptr, "TST", nullptr, {}, nullptr) {}

protected:
    bool Gather() override
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(10);
        long nRecords = 0;
        bool bReported = false;
        while (KeepScanning(nRecords) && std::chrono::steady_clock::now() < until)
        {
            // Past the first look at the queue: the job is under way.
            if (!bReported && nRecords > RecordsBeforeReady)
            {
                Report("ready");
                bReported = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

private:
    static constexpr UINT ScanTemplate = 59901;
    static constexpr long RecordsBeforeReady = 250;
};

void Play(const std::string& strScenario)
{
    if (strScenario == "scan")
    {
        CEndlessScan scan;
        (void)scan.PreReport();
        return;
    }
    if (strScenario == "modal")
    {
        // The component's own dialog, not a box saying it could not run.
        When(
            [] {
                QWidget* pModal = QApplication::activeModalWidget();
                return pModal && !qobject_cast<QMessageBox*>(pModal);
            },
            [] { Report("ready"); }, "no modal dialog came");
        (void)RunFromMenu(ModalComponent);
        return;
    }
    if (!RunFromMenu("057") || !CDlgControl::GetOpen(DeskTemplate))
    {
        Report("the desk did not open");
        return;
    }
    if (strScenario == "desk")
    {
        Report("ready");
        return;
    }
    CQorDlg* pDesk = CDlgControl::GetOpen(DeskTemplate);
    Scan(pDesk, "B1");
    Scan(pDesk, "C2");
    When([] { return CDlgControl::GetOpen(OverrideBarTemplate) != nullptr; },
         [] {
             // The loan's own question, not one about the borrower.
             const CText strAsked = CDlgControl::GetOpen(OverrideBarTemplate)->GetDlgItemText(OverrideBarMessage);
             Report(strAsked.str().starts_with("Unauthorised loan") ? "ready" : "the desk asked: " + strAsked.str());
         },
         "the desk did not ask");
}

class CScenarioProcess : public CQorComponent, public ISTAProcess
{
public:
    CScenarioProcess() : CQorComponent("9900", 1, false) {}
    void* ConvertTo(const char* pszName) override
    {
        if (std::strcmp(pszName, "ISTAProcess") == 0)
            return static_cast<ISTAProcess*>(this);
        return CQorComponent::ConvertTo(pszName);
    }
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override
    {
        return nIndex == 0 && std::strcmp(pszAlias, "ISTAProcess") == 0 ? 900 : 0xFFFFFFFF;
    }
    void SetProgress(IProgress*) override {}
    void Run() override
    {
        m_bSucceeded = 1;
        const char* pszScenario = std::getenv("KEL_TEST_SCENARIO");
        if (!pszScenario || !*pszScenario)
            return;
        const std::string strScenario = pszScenario;
        QMetaObject::invokeMethod(
            qApp, [strScenario] { When(&MainWindowShown, [strScenario] { Play(strScenario); }, "no main window"); },
            Qt::QueuedConnection);
    }
};

class CShutdownHold : public CQorComponent, public IShutdown
{
public:
    CShutdownHold() : CQorComponent("9901", 1, false) {}
    void* ConvertTo(const char* pszName) override
    {
        if (std::strcmp(pszName, "IShutdown") == 0)
            return static_cast<IShutdown*>(this);
        return CQorComponent::ConvertTo(pszName);
    }
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override
    {
        return nIndex == 0 && std::strcmp(pszAlias, "IShutdown") == 0 ? 1 : 0xFFFFFFFF;
    }
    void SetProgress(IProgress*) override {}
    bool GetUserModify() override { return false; }
    bool GetRunByDefault() override { return true; }
    void Run() override
    {
        m_bSucceeded = 1;
        const char* pszHeld = std::getenv("KEL_TEST_SHUTDOWN_HELD");
        const char* pszGo = std::getenv("KEL_TEST_SHUTDOWN_GO");
        if (!pszHeld || !*pszHeld || !pszGo || !*pszGo)
            return;
        std::ofstream(pszHeld) << "held\n";
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!std::filesystem::exists(pszGo) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    switch (nIndex)
    {
    case 0: return new (std::nothrow) CScenarioProcess;
    case 1: return new (std::nothrow) CShutdownHold;
    default: return nullptr;
    }
}
