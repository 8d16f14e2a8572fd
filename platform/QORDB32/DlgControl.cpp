// CDlgControl: open dialogs by template, and the limits registered for them.
#include "QORDB32/DlgControl.h"

#include "QORDB32/QorDlg.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace
{
// UI thread only, as the dialogs themselves.
std::map<UINT, int>& Limits()
{
    static std::map<UINT, int> map;
    return map;
}

std::vector<CQorDlg*>& OpenDialogs()
{
    static std::vector<CQorDlg*> vec;
    return vec;
}

// Adopted dialogs and what runs after each is deleted.
std::vector<std::pair<CQorDlg*, std::function<void()>>>& Adopted()
{
    static std::vector<std::pair<CQorDlg*, std::function<void()>>> vec;
    return vec;
}

// Adopted dialogs that have closed and wait to be deleted.
std::vector<std::pair<CQorDlg*, std::function<void()>>>& Closed()
{
    static std::vector<std::pair<CQorDlg*, std::function<void()>>> vec;
    return vec;
}

// Deletes the closed adopted dialogs. It must come before the event loop
// deletes their widgets (deleteLater in the dialog's close): the dialog's
// control members still point at the widgets' records until then.
void DeleteClosed()
{
    while (!Closed().empty())
    {
        auto [pDlg, fnClosed] = std::move(Closed().front());
        Closed().erase(Closed().begin());
        delete pDlg;
        if (fnClosed)
            fnClosed();
    }
}

// The application's loop flushes deferred deletions when it ends, before
// any queued call still waiting: the closed dialogs go just before.
void DeleteClosedWhenTheLoopEnds(QCoreApplication* pApp)
{
    static QPointer<QCoreApplication> pConnected;
    if (pConnected == pApp)
        return;
    pConnected = pApp;
    QObject::connect(pApp, &QCoreApplication::aboutToQuit, pApp, [] { DeleteClosed(); });
}

// Takes pDlg out of the adopted ones; false when it was not adopted.
bool Release(CQorDlg* pDlg, std::function<void()>& fnClosed)
{
    auto& vec = Adopted();
    auto it = std::find_if(vec.begin(), vec.end(), [pDlg](const auto& entry) { return entry.first == pDlg; });
    if (it == vec.end())
        return false;
    fnClosed = std::move(it->second);
    vec.erase(it);
    return true;
}
} // namespace

void CDlgControl::RegisterDlg(UINT nID, int nMax)
{
    Limits()[nID] = nMax;
}

int CDlgControl::GetOpenCount(UINT nID)
{
    auto& vec = OpenDialogs();
    return static_cast<int>(std::count_if(vec.begin(), vec.end(), [nID](CQorDlg* p) { return p->GetTemplateID() == nID; }));
}

CQorDlg* CDlgControl::GetOpen(UINT nID)
{
    for (CQorDlg* p : OpenDialogs())
        if (p->GetTemplateID() == nID)
            return p;
    return nullptr;
}

BOOL CDlgControl::CanMakeAnother(UINT nID)
{
    auto it = Limits().find(nID);
    if (it == Limits().end())
        return TRUE;
    return GetOpenCount(nID) < it->second ? TRUE : FALSE;
}

BOOL CDlgControl::SetFocus(UINT nID)
{
    CQorDlg* p = GetOpen(nID);
    if (!p)
        return FALSE;
    p->SetFocus();
    if (auto* pWidget = static_cast<QWidget*>(p->GetNativeWidget()); pWidget && pWidget->isWindow())
    {
        if (pWidget->isMinimized())
            pWidget->showNormal();
        pWidget->raise();
        pWidget->activateWindow();
    }
    return TRUE;
}

void CDlgControl::Adopt(CQorDlg* pDlg, std::function<void()> fnClosed)
{
    if (pDlg)
        Adopted().emplace_back(pDlg, std::move(fnClosed));
}

int CDlgControl::GetAdoptedCount()
{
    return static_cast<int>(Adopted().size());
}

void CDlgControl::CloseAdopted()
{
    DeleteClosed();
    while (!Adopted().empty())
    {
        auto [pDlg, fnClosed] = std::move(Adopted().back());
        Adopted().pop_back();
        if (pDlg->IsOpen())
            pDlg->DestroyWindow();
        delete pDlg;
        if (fnClosed)
            fnClosed();
    }
}

void CDlgControl::DialogOpened(CQorDlg* pDlg)
{
    auto& vec = OpenDialogs();
    if (std::find(vec.begin(), vec.end(), pDlg) == vec.end())
        vec.push_back(pDlg);
}

void CDlgControl::DialogClosed(CQorDlg* pDlg)
{
    auto& vec = OpenDialogs();
    vec.erase(std::remove(vec.begin(), vec.end(), pDlg), vec.end());
    std::function<void()> fnClosed;
    if (!Release(pDlg, fnClosed))
        return;
    // The dialog is closing inside one of its own handlers (or a control's
    // report to it), which still runs on the object: delete it afterwards.
    Closed().emplace_back(pDlg, std::move(fnClosed));
    if (QCoreApplication* pApp = QCoreApplication::instance())
    {
        DeleteClosedWhenTheLoopEnds(pApp);
        QMetaObject::invokeMethod(pApp, [] { DeleteClosed(); }, Qt::QueuedConnection);
    }
    else
        DeleteClosed();
}
