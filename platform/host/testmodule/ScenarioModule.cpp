// A module for the host's tests of ending the program: its one start
// process brings the running kel, once its main window is up, into the
// state KEL_TEST_SCENARIO names, as an operator would through the menu,
// and then writes "ready" to the file KEL_TEST_SCENARIO_READY names (or
// what went wrong):
//   desk    the loans desk (057) open and idle;
//   prompt  the loans desk asking about an unauthorised loan, only Finish
//           offered: borrower B1 scanned, then copy C2 (the library has no
//           due-date rule for its category);
//   modal   a dialog of the menu (component 165) open modally.
// Without KEL_TEST_SCENARIO the process does nothing.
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

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>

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

void Play(const std::string& strScenario)
{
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

} // namespace

extern "C" __attribute__((visibility("default"))) CQorComponent* GetMenuComponent(unsigned nIndex)
{
    return nIndex == 0 ? new (std::nothrow) CScenarioProcess : nullptr;
}
