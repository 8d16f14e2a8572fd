// The launcher's splash and the host it started share one registered
// message, "KEL_SPLASH_CLOSE", across the two processes. The launcher makes
// a connected socket pair, hands the host one end as its descriptor
// SplashPipeFd and names it in the environment variable KEL_SPLASH_PIPE;
// the host writes the message's name and a line feed there once its main
// window is up. Each name the launcher reads is posted to its splash window
// as the registered message. A host started without a launcher finds no
// variable and writes nothing.
#pragma once

#include "win/WinTypes.h"

#include <memory>

constexpr const char* SplashPipeVariable = "KEL_SPLASH_PIPE";
constexpr const char* SplashCloseMessage = "KEL_SPLASH_CLOSE";
// The descriptor the host finds its end under.
constexpr int SplashPipeFd = 3;

// The launcher's end. UI thread.
class CSplashPipe
{
public:
    CSplashPipe();
    ~CSplashPipe();
    CSplashPipe(const CSplashPipe&) = delete;
    CSplashPipe& operator=(const CSplashPipe&) = delete;

    // Makes the pair; every "KEL_SPLASH_CLOSE" line the host writes is then
    // posted to hWnd as the registered message. False when no pair could be
    // made.
    [[nodiscard]] bool Open(HWND hWnd);
    // The end to hand to the host (process::Start's nPassFd), -1 when none.
    int GetHostEnd() const { return m_nHostEnd; }
    // Closes this process's copy of the host's end once the host has it.
    void CloseHostEnd();

private:
    int m_nOwnEnd = -1;
    int m_nHostEnd = -1;
    struct CReader;
    std::unique_ptr<CReader> m_pReader; // the notifier reading m_nOwnEnd
};

// The host's side: writes "KEL_SPLASH_CLOSE" to the launcher that started
// this process, once (the variable is removed and the descriptor closed).
// False when there is no launcher or it is gone; never raises SIGPIPE.
bool SendSplashClose();
