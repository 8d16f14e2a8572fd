// The drawing hold; see RedrawHold.h. Qt draws a top-level window when the
// UpdateRequest that its repaint manager posts (once, until it has drawn)
// comes round in the event loop. The hold filters that request out and posts
// it again when it ends, so the repaint manager draws everything that became
// dirty meanwhile in one go.
#include "win/RedrawHold.h"

#include "win/Wnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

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
    }
    ~CFilter() override { End(); }

    // Stops filtering and asks again for the repaint that was held back.
    void End()
    {
        if (m_bEnded)
            return;
        m_bEnded = true;
        m_timer.Stop();
        if (!m_pWindow)
            return;
        m_pWindow->removeEventFilter(this);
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
    QPointer<QWidget> m_pWindow;
    CHoldTimer m_timer;
    bool m_bEnded = false;
};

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
