#include "host/HostWindow.h"

#include "host/Termination.h"
#include "host/WebPageListener.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgControl.h"
#include "QORDB32/Text.h"
#include "win/SplashPipe.h"
#include "win/User.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr unsigned IDS_UNABLE_TO_RUN = 1;
constexpr unsigned IDS_LIBRARY = 2;
constexpr UINT MB_ICONEXCLAMATION_OK = 0x30;

// The submenu of parent titled strTitle, made on first use.
QMenu* SubMenu(QMenu* pParent, QMenuBar* pBar, const std::string& strTitle)
{
    const QString title = QString::fromStdString(strTitle);
    const auto actions = pParent ? pParent->actions() : pBar->actions();
    for (QAction* pAction : actions)
        if (pAction->menu() && pAction->text() == title)
            return pAction->menu();
    return pParent ? pParent->addMenu(title) : pBar->addMenu(title);
}

// The main window: closing it ends the program, also while modeless
// dialogs of components are open beside it.
class CHostMainWindow : public QMainWindow
{
protected:
    void closeEvent(QCloseEvent* pEvent) override
    {
        QMainWindow::closeEvent(pEvent);
        if (!pEvent->isAccepted())
            return;
        // The desks and other modeless dialogs still open close with the
        // program, while the loop still runs.
        CDlgControl::CloseAdopted();
        QCoreApplication::quit();
    }
};

} // namespace

bool RunComponentInteractively(CQorComponent* pComp)
{
    CText strReason;
    bool bOk = false;
    try
    {
        pComp->UpdateState(nullptr);
        bOk = pComp->Do(true) && pComp->m_bSucceeded != 0;
        if (!bOk)
            strReason = pComp->GetReason();
    }
    catch (const std::exception& ex)
    {
        strReason = ex.what();
    }
    if (!bOk)
    {
        if (strReason.c_str()[0] == 0)
            strReason = CText(IDS_UNABLE_TO_RUN, true) + ": " + pComp->GetID();
        MessageBoxA(nullptr, strReason, CText(IDS_LIBRARY, true), MB_ICONEXCLAMATION_OK);
    }
    return bOk;
}

int RunHostWindow(const std::vector<CMenuEntry>& vecEntries, const char* pszStartNumber)
{
    // Asked to end while the start processes ran: the window is not shown,
    // and the loop, which would wait for it, does not run.
    if (termination::IsRequested())
    {
        termination::End();
        return 0;
    }
    CHostMainWindow window;
    window.setWindowTitle(QString::fromUtf8(CText(IDS_LIBRARY, true).c_str()));
    QMenuBar* pBar = window.menuBar();
    for (const CMenuEntry& entry : vecEntries)
    {
        // The last non-empty part names the action; the parts before it are
        // the menus it sits in.
        std::vector<std::string> vecParts;
        for (const std::string* p : {&entry.strMenu, &entry.strSubmenu, &entry.strItem})
            if (!p->empty())
                vecParts.push_back(*p);
        if (vecParts.empty())
            continue;
        QMenu* pMenu = nullptr;
        for (size_t i = 0; i + 1 < vecParts.size(); ++i)
            pMenu = SubMenu(pMenu, pBar, vecParts[i]);
        const QString text = QString::fromStdString(vecParts.back());
        QAction* pAction = pMenu ? pMenu->addAction(text) : pBar->addAction(text);
        CQorComponent* pComp = entry.pComponent;
        QObject::connect(pAction, &QAction::triggered, &window, [pComp] { RunComponentInteractively(pComp); });
    }
    window.resize(800, 600);
    window.show();
    CWebPageListener webPages;
    (void)webPages.Listen();
    QTimer::singleShot(0, &window, [] { (void)SendSplashClose(); }); // the launcher's splash may close
    // Start-up measurements (bench/startup): the window, painted, is what
    // they wait for; the program says so and ends as if closed.
    if (std::getenv("KEL_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &window, [&window] {
            window.repaint();
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    if (pszStartNumber)
        for (const CMenuEntry& entry : vecEntries)
            if (entry.strNumber == pszStartNumber)
            {
                CQorComponent* pComp = entry.pComponent;
                QTimer::singleShot(0, &window, [pComp] { RunComponentInteractively(pComp); });
                break;
            }
    const int nResult = QApplication::exec();
    // The desks and other modeless dialogs still open close with the program.
    CDlgControl::CloseAdopted();
    QCoreApplication::sendPostedEvents(nullptr, 0);
    return nResult;
}
