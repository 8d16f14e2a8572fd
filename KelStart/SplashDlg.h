// CSplashDlg: the launcher's splash window. It starts the host program,
// alternates two pictures every three seconds while the host loads, and
// closes one second after the host's "KEL_SPLASH_CLOSE", when the host
// process has ended (checked every second), or after 90 seconds at the
// latest. Timers:
//   1  1 ms once     start the host (on failure: "Unable to start Tamsel")
//   2  90,000 ms     close the splash; 1,000 ms after each close message
//   3  3,000 ms      switch the picture
//   4  1,000 ms      close the splash when the host has ended
// UI thread; the user service shows the failure message.
#pragma once

#include "win/PopupWnd.h"
#include "win/SplashPipe.h"

#include <sys/types.h>

#include <string>
#include <vector>

class CSplashDlg : public CPopupWnd
{
public:
    enum : UINT_PTR
    {
        TimerStartHost = 1,
        TimerClose = 2,
        TimerPicture = 3,
        TimerHostEnded = 4,
    };
    enum : int
    {
        IDD = 102,
        IDC_PICTURE_FIRST = 1000,  // bitmap 135, shown first
        IDC_PICTURE_SECOND = 1001, // bitmap 134
    };
    static constexpr UINT CloseTimeoutMs = 90000;
    static constexpr UINT CloseDelayMs = 1000;
    static constexpr UINT PictureMs = 3000;
    static constexpr UINT HostCheckMs = 1000;

    // strHostProgram: the host's full path; vecArgs: the launcher's own
    // arguments, handed on unchanged; strArtFolder: where the pictures and
    // the icon are.
    CSplashDlg(std::string strHostProgram, std::vector<std::string> vecArgs, std::string strArtFolder);

    // Makes and shows the window and starts timers 1 and 3. False when the
    // window could not be made.
    BOOL Open();
    // Open, then runs the messages until the splash has closed; returns
    // IDOK, or IDCANCEL when the host could not be started.
    INT_PTR DoModal();

    bool IsEnded() const { return m_bEnded; }
    INT_PTR GetResult() const { return m_nResult; }
    // 0 while picture control 1000 shows, 1 while 1001 does.
    int GetPicture() const { return m_nPicture; }
    // The started host's process id, -1 before it started or when it
    // could not be.
    pid_t GetHostPid() const { return m_pidHost; }
    // How many close messages the host has sent.
    unsigned GetCloseMessages() const { return m_nCloseMessages; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnTimer(UINT_PTR nIDEvent);
    void StartHost();
    void OnSplashClose();
    void EndDialog(INT_PTR nResult);

    std::string m_strHostProgram;
    std::vector<std::string> m_vecArgs;
    std::string m_strArtFolder;
    const UINT m_nSplashClose;     // the registered "KEL_SPLASH_CLOSE"
    int m_nPicture = 0;            // the picture now shown
    pid_t m_pidHost = -1;
    CSplashPipe m_pipe;
    unsigned m_nCloseMessages = 0;
    bool m_bEnded = false;
    INT_PTR m_nResult = 0;
};
