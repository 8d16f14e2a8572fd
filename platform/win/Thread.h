// Scheduling priority of the calling thread, in the levels Win32 names. The
// desk lowers its UI thread's priority while it pumps messages waiting for a
// chain it started, so the chain's workers get the processor first.
//
// Underneath is the toolkit's thread priority (QThread): on Linux's default
// scheduling policy the levels are recorded and read back but change the
// share of processor time little or not at all. Any thread; each call acts on
// the thread that makes it.
#pragma once

#include "win/WinTypes.h"

constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;

// The calling thread's level (THREAD_PRIORITY_NORMAL when none was set).
int GetCurrentThreadPriority();
// Sets the calling thread's level; FALSE for a level outside LOWEST to
// HIGHEST (nothing changes then).
BOOL SetCurrentThreadPriority(int nPriority);
