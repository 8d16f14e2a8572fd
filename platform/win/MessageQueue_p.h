// Private side of the message queue (MessageQueue.cpp): what the other files
// of platform/win need from it and nothing above the platform may use.
#pragma once

#include "win/WinTypes.h"

#include <functional>

namespace kelwin
{
// Runs fn on the UI thread and returns its answer: a direct call on the UI
// thread; from another thread the call is queued behind the messages already
// posted and the caller blocks until it has run (an exception it throws is
// rethrown to the caller). Returns 0 without running fn when there is no Qt
// application or the application ends before fn could run.
LRESULT CallOnUIThread(const std::function<LRESULT()>& fn);

// Interrupts a pumping wait of the UI thread so that it checks its condition
// now rather than at its next poll. Any thread.
void WakeUIThread();

// Removes every timer of the window. Called by DestroyWindow on the UI thread;
// from another thread the timers are dropped when they next fire.
void KillWindowTimers(HWND hWnd);
} // namespace kelwin
