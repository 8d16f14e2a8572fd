// Termination requests: SIGTERM, SIGINT or SIGHUP (the system shutting down,
// the session ending) end the host as if the user had closed its window,
// whatever is open: the user's session ends (win/User.h: every modal moment
// from then on is answered as closing it would be), every running loop
// ends, so the dialogs showing end as Cancel, the modeless ones close with
// the main window, and the shutdown processes still run. Install as early
// as possible; once the application object exists, EndWhenRequested makes a
// request (also one that came before) end the program from the event loop.
// Main thread.
#pragma once

namespace termination
{
void Install();
void EndWhenRequested();
// True once a request has come (any thread, also a signal handler's).
bool IsRequested();
// Ends the program as a request does, once; what the request runs. UI thread.
void End();
} // namespace termination
