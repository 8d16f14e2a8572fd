// Painting during a wait that must not run the program's own code.
#pragma once

// UI thread: lets windows repaint what is queued for painting and nothing
// else (no input, timers or messages whose handlers could reach the tables
// in the middle of a change), for waits that must keep the screen alive
// without running the program's own code. Elsewhere does nothing.
void KeepWindowsPainted();
