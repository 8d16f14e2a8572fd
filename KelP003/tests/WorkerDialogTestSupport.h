// Shared helpers of the tests of the dialogs that run a worker: typing and
// choosing as the user does (the control changes, then the dialog hears the
// notification), Escape on the dialog's window, and a worker held back until
// the dialog has raised its abort flag, so that Cancel meets a running
// worker however fast the machine is; and the fixture that runs such a
// dialog modally with every right.
#pragma once

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "win/Wnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace workerdialogtest
{

constexpr unsigned kWaitMs = 10000;

inline void Type(CQorDlg& dlg, int nID, const char* pszText)
{
    dlg.SetDlgItemText(nID, pszText);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, EN_UPDATE), 0);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, EN_CHANGE), 0);
}

inline void Choose(CQorDlg& dlg, int nID, int nIndex)
{
    GetDlgItemAs<CComboBox>(&dlg, nID)->SetCurSel(nIndex);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), 0);
}

inline void Click(CQorDlg& dlg, int nID) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }

inline bool IsEnabled(CQorDlg& dlg, int nID) { return dlg.GetDlgItem(nID)->IsWindowEnabled(); }

inline void PressEscape(CQorDlg& dlg)
{
    auto* pWidget = static_cast<QWidget*>(dlg.GetNativeWidget());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &escape);
}

// TWorker that counts the live objects of its kind (a dialog deletes every
// worker it got) and, when held, starts its run only once its abort flag is
// up (or after a bounded wait, which a sound dialog never needs).
template <class TWorker>
class CTrackedWorker : public TWorker
{
public:
    explicit CTrackedWorker(bool bHold = false) : m_bHold(bHold) { ++s_nLive; }
    ~CTrackedWorker() override { --s_nLive; }

    void Run() override
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (m_bHold && !this->IsAborting() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        TWorker::Run();
    }

    static inline std::atomic<int> s_nLive{0};

private:
    bool m_bHold;
};

// A library of the test's own, every right, and a dialog run modally
// through the scripted user.
class CWorkerDialogFixture : public CLibraryTest
{
protected:
    CWorkerDialogFixture() { m_permission.SetRights(CPermission::RightAll); }

    // Opens a TDlg and runs fn in it; fn leaves it open or closed (Cancel
    // closes one left open). The dialog must have opened and end cancelled.
    template <class TDlg>
    void RunDialog(const std::function<void(TDlg&)>& fn)
    {
        bool bRan = false;
        m_user.OnModal(TDlg::IDD, [&](CWnd* pWnd) -> INT_PTR {
            bRan = true;
            auto& dlg = *static_cast<TDlg*>(pWnd);
            fn(dlg);
            if (dlg.GetResult() == 0)
                Click(dlg, IDCANCEL);
            EXPECT_EQ(dlg.GetResult(), IDCANCEL);
            return dlg.GetResult();
        });
        TDlg dlg(nullptr, &m_permission);
        dlg.DoModal();
        EXPECT_TRUE(bRan);
    }

    CScriptedUser m_user;
    CPermission m_permission;
};

} // namespace workerdialogtest
