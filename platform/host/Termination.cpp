#include "host/Termination.h"

#include "win/User.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace
{
std::atomic<bool> s_bRequested{false};
int s_aPipe[2] = {-1, -1};
// Taken in Install, so that the handler's call needs no symbol lookup by
// the dynamic linker, which is not safe in a handler (volatile: the call
// goes through this pointer, not a direct call the linker binds lazily).
void (*volatile s_pfnEndUserSession)() = nullptr;

// Stores to these flags are all the handler does besides one write: safe
// in a signal handler only while they need no lock.
static_assert(std::atomic<bool>::is_always_lock_free);

void OnSignal(int)
{
    // The interrupted code may be about to read errno.
    const int nSavedErrno = errno;
    s_bRequested = true;
    // At once, not when the window's thread reaches End: a job that pumps
    // messages takes it as its Cancel, and a transfer stops, also on a
    // thread that the window's thread is waiting for.
    if (void (*pfnEnd)() = s_pfnEndUserSession)
        pfnEnd();
    if (s_aPipe[1] >= 0)
    {
        const char c = 1;
        (void)!write(s_aPipe[1], &c, 1);
    }
    errno = nSavedErrno;
}
} // namespace

namespace termination
{

void Install()
{
    s_pfnEndUserSession = &EndUserSession;
    if (s_aPipe[0] < 0 && pipe2(s_aPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        s_aPipe[0] = s_aPipe[1] = -1;
    struct sigaction action{};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int nSignal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(nSignal, &action, nullptr);
}

void End()
{
    char sz[16];
    while (s_aPipe[0] >= 0 && read(s_aPipe[0], sz, sizeof sz) > 0)
    {
    }
    // Once: a second request while the program ends changes nothing.
    static bool s_bEnding = false;
    if (s_bEnding)
        return;
    s_bEnding = true;
    // Nobody answers from now on, and every loop running ends: a modal
    // dialog's (as Cancel), a box's (its neutral answer) and the main
    // window's, after which the host closes the modeless dialogs and runs
    // the shutdown processes. Closing the windows instead (also quit, which
    // asks each window first) would stop at the first that refuses (a desk
    // at a prompt) or end only the dialog in front.
    EndUserSession();
    QCoreApplication::exit(0);
}

void EndWhenRequested()
{
    if (s_aPipe[0] >= 0)
    {
        auto* pNotifier = new QSocketNotifier(s_aPipe[0], QSocketNotifier::Read, qApp);
        QObject::connect(pNotifier, &QSocketNotifier::activated, qApp, &End);
    }
    // A request that came before the window: it ends the program once the
    // loop runs.
    if (s_bRequested)
        QTimer::singleShot(0, qApp, &End);
}

bool IsRequested()
{
    return s_bRequested.load();
}

} // namespace termination
