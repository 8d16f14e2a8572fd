// The clock behind SetTimer, made controllable for tests: in manual mode
// timers do not run on real time; AdvanceTimerClock moves the clock and
// delivers every WM_TIMER that comes due, in time order. The program never
// switches it. UI thread only.
#pragma once

#include "win/WinTypes.h"

// Switches timers to the manual clock (true) or back to real time (false).
// Timers already set keep their period; in manual mode the next tick of each
// is one period after the switch.
void UseManualTimerClock(bool bManual);
bool IsManualTimerClock();
// Manual mode: moves the clock on by ms and delivers each timer's ticks that
// fall due meanwhile (a 250 ms timer ticks 4 times in 1000 ms). Returns the
// number of WM_TIMER messages delivered. Does nothing in real-time mode.
unsigned AdvanceTimerClock(DWORD ms);
