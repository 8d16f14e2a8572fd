// The application object of a program of its own built on the platform (the
// launcher, the browser's native host): Run makes the windowing application
// and calls InitInstance. A dialog-based program runs its dialog there and
// returns false, so that the program ends when the dialog has closed; true
// runs the event loop until something quits it. Main thread.
#pragma once

#include "win/WinTypes.h"

#include <string>

class CWinApp
{
public:
    virtual ~CWinApp() = default;

    // The whole program; returns the exit code (m_nExitCode after a false
    // InitInstance, the event loop's otherwise).
    int Run(int argc, char** argv);

    virtual BOOL InitInstance() = 0;

    int m_nExitCode = 0;
};

// The folder the running program lives in (where its companions and the
// installation's settings are).
std::string GetProgramFolder();
