#include "host/Termination.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace
{
std::atomic<bool> s_bRequested{false};
int s_aPipe[2] = {-1, -1};

void OnSignal(int)
{
    s_bRequested = true;
    if (s_aPipe[1] >= 0)
    {
        const char c = 1;
        (void)!write(s_aPipe[1], &c, 1);
    }
}
} // namespace

namespace termination
{

void Install()
{
    if (s_aPipe[0] < 0 && pipe2(s_aPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        s_aPipe[0] = s_aPipe[1] = -1;
    struct sigaction action{};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int nSignal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(nSignal, &action, nullptr);
}

void CloseWindowsWhenRequested()
{
    auto close = [] {
        char sz[16];
        while (s_aPipe[0] >= 0 && read(s_aPipe[0], sz, sizeof sz) > 0)
        {
        }
        QApplication::closeAllWindows();
    };
    if (s_aPipe[0] >= 0)
    {
        auto* pNotifier = new QSocketNotifier(s_aPipe[0], QSocketNotifier::Read, qApp);
        QObject::connect(pNotifier, &QSocketNotifier::activated, qApp, close);
    }
    // A request that came before the window: it closes once the loop runs.
    if (s_bRequested)
        QTimer::singleShot(0, qApp, close);
}

} // namespace termination
