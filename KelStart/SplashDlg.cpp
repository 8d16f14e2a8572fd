/*
 * Keeps a splash window up from the start of the host until one of several events ends it. DoModal
 * calls Open, which leaves the work to timers, and then pumps messages. WindowProc hands on the
 * timers and the registered close message, and each way of closing goes through EndDialog, which
 * raises the flag the pump waits for.
 */
#include "SplashDlg.h"

#include "QORDB32/Text.h"
#include "win/Process.h"
#include "win/User.h"

#include <string>

namespace {

constexpr unsigned IDS_UNABLE_TO_START = 1;
constexpr unsigned IDS_FATAL_ERROR = 2;
// 321 by 148 dialog units of an 8-point dialog font, in pixels.
constexpr int SplashWidth = 482;
// With base units of 6 by 13 pixels, 321 * 6 / 4 = 481.5 gives 482 and 148 * 13 / 8 = 240.5 gives
// 241.
constexpr int SplashHeight = 241;

} // namespace

CSplashDlg::CSplashDlg(std::string strHostProgram, std::vector<std::string> vecArgs, std::string strArtFolder)
    : m_strHostProgram(std::move(strHostProgram)), m_vecArgs(std::move(vecArgs)),
      m_strArtFolder(std::move(strArtFolder)), m_nSplashClose(RegisterWindowMessage(SplashCloseMessage))
{
}

BOOL CSplashDlg::Open()
{
    if (!CreatePopup(SplashWidth, SplashHeight))
        return FALSE;
    AddPicture(IDC_PICTURE_FIRST, m_strArtFolder + "/splash135.png", true);
    AddPicture(IDC_PICTURE_SECOND, m_strArtFolder + "/splash134.png", false);
    SetIcon(m_strArtFolder + "/KelStart.png");
    ShowCentred();
    SetTimer(m_hWnd, TimerStartHost, 1);
    SetTimer(m_hWnd, TimerPicture, PictureMs);
    return TRUE;
}

INT_PTR CSplashDlg::DoModal()
{
    if (!Open())
        return IDCANCEL;
    PumpMessagesUntil([this] { return m_bEnded; }, INFINITE);
    return m_nResult;
}

LRESULT CSplashDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER)
    {
        OnTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    }
    // RegisterWindowMessage returns 0 on failure; without the second test, message 0 (WM_NULL)
    // would then close the splash.
    if (message == m_nSplashClose && m_nSplashClose != 0)
    {
        OnSplashClose();
        return 0;
    }
    return CPopupWnd::WindowProc(message, wParam, lParam);
}

void CSplashDlg::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent)
    {
    case TimerStartHost:
        // Timers repeat, so this one is stopped before the start; otherwise a tick during the
        // failure box could start the host again.
        KillTimer(m_hWnd, TimerStartHost);
        StartHost();
        break;
    case TimerClose:
        KillTimer(m_hWnd, TimerClose);
        EndDialog(IDOK);
        break;
    case TimerPicture:
    {
        if (CWnd* pShown = GetDlgItem(m_nPicture == 0 ? IDC_PICTURE_FIRST : IDC_PICTURE_SECOND))
            pShown->ShowWindow(SW_HIDE);
        m_nPicture = m_nPicture == 0 ? 1 : 0;
        if (CWnd* pNext = GetDlgItem(m_nPicture == 0 ? IDC_PICTURE_FIRST : IDC_PICTURE_SECOND))
            pNext->ShowWindow(SW_SHOWNA);
        break;
    }
    case TimerHostEnded:
        if (m_pidHost > 0 && process::HasEnded(m_pidHost))
            EndDialog(IDOK);
        break;
    default:
        break;
    }
}

// The host gets the launcher's arguments as its own, the launcher's folder
// and environment, and a process group of its own so that it outlives the
// launcher; its end of the splash pipe is the one thing it inherits.
void CSplashDlg::StartHost()
{
    std::vector<std::pair<std::string, std::string>> vecEnv;
    int nPassFd = -1;
    // Without a pipe the host is still started, but with no variable and no descriptor; the splash
    // then ends through the other timers.
    if (m_pipe.Open(m_hWnd))
    {
        nPassFd = m_pipe.GetHostEnd();
        vecEnv.emplace_back(SplashPipeVariable, std::to_string(SplashPipeFd));
    }
    pid_t pid = -1;
    const int nStarted = process::Start(m_strHostProgram, m_vecArgs, vecEnv, &pid, nPassFd);
    // The launcher's copy is closed whether or not the start succeeded.
    m_pipe.CloseHostEnd();
    if (nStarted != process::Started)
    {
        MessageBoxA(m_hWnd, CText(IDS_UNABLE_TO_START, true), CText(IDS_FATAL_ERROR, true), MB_OK | MB_ICONERROR);
        EndDialog(IDCANCEL);
        return;
    }
    m_pidHost = pid;
    SetTimer(m_hWnd, TimerClose, CloseTimeoutMs);
    SetTimer(m_hWnd, TimerHostEnded, HostCheckMs);
}

void CSplashDlg::OnSplashClose()
{
    ++m_nCloseMessages;
    KillTimer(m_hWnd, TimerClose);
    // This replaces the 90-second limit: a message 10 seconds after the start closes the splash at
    // about 11. Each further message starts the second again.
    SetTimer(m_hWnd, TimerClose, CloseDelayMs);
}

void CSplashDlg::EndDialog(INT_PTR nResult)
{
    // No timer may fire into a splash that has ended.
    for (UINT_PTR nTimer : {TimerStartHost, TimerClose, TimerPicture, TimerHostEnded})
        KillTimer(m_hWnd, nTimer);
    ShowWindow(SW_HIDE);
    m_nResult = nResult;
    m_bEnded = true;
}
