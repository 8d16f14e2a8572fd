// The screen saver's system command over the session's message bus; see
// ScreenSaver.h.
#include "win/ScreenSaver.h"

#include "win/Wnd.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
// Keeps one process-wide list of windows under a mutex and turns a signal from the session bus
// into a message posted to each of them. The first registration made on the UI thread also
// subscribes to the bus; one from another thread only adds its window and leaves subscribing to a
// later call. A signal ends in NotifyScreenSaverStarted, which other code can also call directly.
struct CWatchers
{
    std::mutex mutex;           // guards both members
    std::vector<HWND> vecWindows;
    bool bListening = false;
};

CWatchers& Watchers()
{
    static CWatchers watchers;
    return watchers;
}

// Lives on the UI thread once made; hears the bus's signal.
class CScreenSaverListener : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    void OnActiveChanged(bool bActive)
    {
        // The signal also comes with false when the saver ends; that one posts nothing.
        if (bActive)
            (void)NotifyScreenSaverStarted();
    }
};

void StartListening()
{
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!pApp)
        return;
    auto* pListener = new CScreenSaverListener(pApp); // goes with the application
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(QString(), "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged",
                pListener, SLOT(OnActiveChanged(bool)));
    bus.connect(QString(), "/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", pListener,
                SLOT(OnActiveChanged(bool)));
    bus.connect(QString(), "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "ActiveChanged", pListener,
                SLOT(OnActiveChanged(bool)));
}
} // namespace

void WatchScreenSaver(HWND hWnd)
{
    if (!hWnd)
        return;
    // Decided under the lock but acted on after it, so the mutex is not held during the bus calls.
    bool bStart = false;
    {
        CWatchers& w = Watchers();
        std::lock_guard lock(w.mutex);
        if (std::find(w.vecWindows.begin(), w.vecWindows.end(), hWnd) == w.vecWindows.end())
            w.vecWindows.push_back(hWnd);
        if (!w.bListening && IsUIThread())
            bStart = w.bListening = true;
    }
    if (bStart)
        StartListening();
}

void UnwatchScreenSaver(HWND hWnd)
{
    CWatchers& w = Watchers();
    std::lock_guard lock(w.mutex);
    // A window that is not in the list leaves it unchanged.
    w.vecWindows.erase(std::remove(w.vecWindows.begin(), w.vecWindows.end(), hWnd), w.vecWindows.end());
}

int NotifyScreenSaverStarted()
{
    // Posting works on a copy, so the lock is free again before the first PostMessage.
    std::vector<HWND> vecWindows;
    {
        CWatchers& w = Watchers();
        std::lock_guard lock(w.mutex);
        vecWindows = w.vecWindows;
    }
    // Counts accepted posts only: three windows with one post refused give 2.
    int nPosted = 0;
    for (HWND hWnd : vecWindows)
        if (::PostMessage(hWnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0))
            ++nPosted;
    return nPosted;
}

#include "ScreenSaver.moc"
