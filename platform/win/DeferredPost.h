// Posts that need not wake the UI thread: a worker's reports that nobody
// needs before the one that follows them (a chain's steps before its end).
// They keep their place among the thread's messages (Wnd.h's order) and
// reach the window with the thread's next post or send, as one wake-up for
// them all. Any thread; the queue is in MessageQueue.cpp.
#pragma once

#include "win/WinTypes.h"

// As PostMessage, without waking the UI thread for this message: it waits in
// the calling thread's own list and goes out, in its place among that
// thread's messages, with the thread's next PostMessage or SendMessage, at
// FlushPostedMessages, when the thread starts a component's run on another
// thread (KELCPNT/QorComponent.cpp), when it blocks waiting for an event
// (Sync.h), or when the thread ends. FALSE, and
// nothing kept, as PostMessage answers. On the UI thread it is PostMessage.
BOOL PostMessageDeferred(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Sends on what the calling thread has deferred. Any thread.
void FlushPostedMessages();
