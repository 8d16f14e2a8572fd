// Termination requests: SIGTERM, SIGINT or SIGHUP (the system shutting down,
// the session ending) end the host as if the user had closed its window, so
// the shutdown processes still run. Install as early as possible; once the
// application object exists, CloseWindowsWhenRequested makes a request
// (also one that came before) close the windows from the event loop.
// Main thread.
#pragma once

namespace termination
{
void Install();
void CloseWindowsWhenRequested();
} // namespace termination
