// The host's main window: a menu bar built from the menu entries; picking
// an entry runs its component on the UI thread (a dialog component's modal
// dialog until it closes; a modeless one opens beside the window, which
// stays usable). Closing the window ends the program and closes the
// modeless dialogs still open. Needs the application object; UI thread.
#pragma once

#include "host/MenuBuilder.h"

#include <vector>

// Shows the window and runs the event loop until it closes; returns the
// loop's exit code. pszStartNumber: a component of the menu to run once the
// window is up (the demo opens at the desk); null or absent: none.
int RunHostWindow(const std::vector<CMenuEntry>& vecEntries, const char* pszStartNumber = nullptr);

// Runs one component on the UI thread and tells the user through the user
// service when it could not run or failed. Returns whether it succeeded.
bool RunComponentInteractively(CQorComponent* pComp);
