// Scheduling priority of the calling thread, in the levels Win32 names. The
// desk lowers its UI thread's priority while it pumps messages waiting for a
// chain it started, so the chain's workers get the processor first.
//
// Underneath is the toolkit's thread priority (QThread): on Linux's default
// scheduling policy the levels are recorded and read back but change the
// share of processor time little or not at all. Any thread; each call acts on
// the thread that makes it. Also the count of the platform's hand-offs
// between threads.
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

// Hand-offs between threads that the platform makes, since the process
// began: a run given to a thread of the component framework's pool, a
// message for the UI thread's queue posted or sent from another thread (and
// a send's answer back), an event set for a thread blocked on it. Each wakes
// a thread, which under load waits for a processor first: a count kept low
// by the desk's chains, read by benchmarks and tests (a count, never a
// time). The toolkit's own threads and the engine's checkpointer are not
// counted. Any thread.
long GetThreadHandOffs();
// Counts one hand-off; called by the platform where it makes one (the run
// pool, the message queue, events). Any thread.
void CountThreadHandOff();
