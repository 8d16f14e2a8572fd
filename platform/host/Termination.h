// Termination requests: SIGTERM, SIGINT or SIGHUP (the system shutting down,
// the session ending) end the host as if the user had closed its window,
// whatever is open: the user's session ends at the signal (win/User.h: every
// modal moment from then on is answered as closing it would be, a long job
// that pumps messages takes it as its Cancel, win/Wnd.h, and a transfer
// stops, win/Ftp.h), every running loop ends, so the dialogs showing end as
// Cancel, the modeless ones close with the main window, and the shutdown
// processes still run (the load files are applied; a plug-in download does
// not start). The handler keeps errno. Install as early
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
