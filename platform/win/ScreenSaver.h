// The screen saver's system command. When the session's screen saver starts,
// every window that asked for it receives WM_SYSCOMMAND with SC_SCREENSAVE,
// posted, on the UI thread, as the desk's system would send it to its
// windows. The session's screen saver is heard on the desktop's message bus
// (the ActiveChanged signal of org.freedesktop.ScreenSaver and of
// org.gnome.ScreenSaver); where there is no bus, nothing arrives.
// Any thread may call these.
#pragma once

#include "win/WinTypes.h"

// hWnd receives the command from now on (again: no effect). The first call
// on the UI thread starts listening.
void WatchScreenSaver(HWND hWnd);
// hWnd receives it no more.
void UnwatchScreenSaver(HWND hWnd);
// Posts the command to every watching window, as the screen saver starting
// does; returns how many windows it was posted to.
int NotifyScreenSaverStarted();
