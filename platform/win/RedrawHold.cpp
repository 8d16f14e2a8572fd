// The drawing hold; see RedrawHold.h. Qt draws a top-level window when the
// UpdateRequest that its repaint manager posts (once, until it has drawn)
// comes round in the event loop. The hold filters that request out and posts
// it again when it ends, so the repaint manager draws everything that became
// dirty meanwhile in one go. A control enabled, disabled, shown or hidden
// under the hold is compared, when it ends, with how the hold first met it
// (RedrawHold_p.h), so that one put back as it was is not drawn again.
#include "win/RedrawHold.h"
#include "win/RedrawHold_p.h"

#include "win/Wnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace
{
constexpr UINT_PTR kHoldTimer = 1;

// The hold's time limit: a timer of the message queue (so that tests move
// it with the timer clock), on a window of its own.
class CHoldTimer : public CWnd
{
public:
    explicit CHoldTimer(std::function<void()> fnExpired) : m_fnExpired(std::move(fnExpired))
    {
        if (CreateHandle())
            (void)::SetTimer(GetSafeHwnd(), kHoldTimer, CRedrawHold::kMostHeldMs);
    }
    ~CHoldTimer() override { Stop(); }

    void Stop()
    {
        if (GetSafeHwnd())
            (void)::KillTimer(GetSafeHwnd(), kHoldTimer);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && wParam == kHoldTimer)
        {
            Stop();
            m_fnExpired();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::function<void()> m_fnExpired;
};
} // namespace

class CRedrawHold::CFilter : public QObject
{
public:
    explicit CFilter(QWidget* pWindow) : m_pWindow(pWindow), m_timer([this] { End(); })
    {
        m_pWindow->installEventFilter(this);
        s_apHolds.push_back(this);
    }
    ~CFilter() override { End(); }

    // The hold of pWindow now, or null.
    static CFilter* Of(const QWidget* pWindow)
    {
        const auto it = std::find_if(s_apHolds.begin(), s_apHolds.end(),
                                     [&](const CFilter* p) { return p->m_pWindow == pWindow; });
        return it == s_apHolds.end() ? nullptr : *it;
    }

    // Keeps how pWidget is drawn now, the first time the hold meets it.
    void Meet(QWidget* pWidget)
    {
        for (const SMet& met : m_vecMet)
            if (met.pWidget == pWidget)
                return;
        m_vecMet.push_back({pWidget, pWidget->isEnabled(), pWidget->isVisible(), pWidget->geometry()});
    }

    // Stops filtering, draws the controls met that changed and asks again
    // for the repaint that was held back.
    void End()
    {
        if (m_bEnded)
            return;
        m_bEnded = true;
        s_apHolds.erase(std::remove(s_apHolds.begin(), s_apHolds.end(), this), s_apHolds.end());
        m_timer.Stop();
        if (!m_pWindow)
            return;
        m_pWindow->removeEventFilter(this);
        for (const SMet& met : m_vecMet)
            DrawIfChanged(met);
        m_vecMet.clear();
        if (m_nHeld > 0)
            QCoreApplication::postEvent(m_pWindow, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (!m_bEnded && pWatched == m_pWindow && pEvent->type() == QEvent::UpdateRequest)
        {
            ++m_nHeld;
            return true;
        }
        return QObject::eventFilter(pWatched, pEvent);
    }

    unsigned m_nHeld = 0;

private:
    // A control as the hold first met it.
    struct SMet
    {
        QPointer<QWidget> pWidget;
        bool bEnabled;
        bool bVisible;
        QRect rcPlace; // in its parent
    };

    static void DrawIfChanged(const SMet& met)
    {
        QWidget* pWidget = met.pWidget.data();
        if (!pWidget)
            return;
        const bool bPlaced = pWidget->geometry() == met.rcPlace;
        if (pWidget->isVisible() == met.bVisible && pWidget->isEnabled() == met.bEnabled && bPlaced)
            return;
        // Where it was shown, what lies under it now; where it is, itself.
        if (met.bVisible && (!pWidget->isVisible() || !bPlaced) && pWidget->parentWidget())
            pWidget->parentWidget()->update(met.rcPlace);
        pWidget->update();
    }

    static inline std::vector<CFilter*> s_apHolds; // UI thread only

    QPointer<QWidget> m_pWindow;
    CHoldTimer m_timer;
    std::vector<SMet> m_vecMet;
    bool m_bEnded = false;
};

void ChangeUnderRedrawHold(QWidget* pWidget, const std::function<void()>& fnChange)
{
    CRedrawHold::CFilter* pHold = nullptr;
    if (pWidget && QThread::currentThread() == pWidget->thread() && !pWidget->isWindow() &&
        pWidget->updatesEnabled() && !pWidget->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        pHold = CRedrawHold::CFilter::Of(pWidget->window());
    if (!pHold)
    {
        fnChange();
        return;
    }
    pHold->Meet(pWidget);
    // The change's own requests to draw (at once, or posted for later as a
    // widget shown posts one) are left out; the hold's end asks for what
    // differs. Requests from before the change go their way first.
    QCoreApplication::sendPostedEvents(pWidget, QEvent::UpdateLater);
    struct SUpdatesBack
    {
        QWidget* p;
        ~SUpdatesBack()
        {
            p->setAttribute(Qt::WA_UpdatesDisabled, false);
            QCoreApplication::removePostedEvents(p, QEvent::UpdateLater);
        }
    } back{pWidget};
    pWidget->setAttribute(Qt::WA_UpdatesDisabled, true);
    fnChange();
}

CRedrawHold::CRedrawHold(CWnd* pWnd)
{
    auto* pWidget = pWnd ? static_cast<QWidget*>(pWnd->GetNativeWidget()) : nullptr;
    if (pWidget && pWidget->window())
        m_pFilter = std::make_unique<CFilter>(pWidget->window());
}

CRedrawHold::~CRedrawHold() = default;

void CRedrawHold::Release()
{
    if (m_pFilter)
        m_pFilter->End();
}

unsigned CRedrawHold::GetHeldCount() const
{
    return m_pFilter ? m_pFilter->m_nHeld : 0;
}
