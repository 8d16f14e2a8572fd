// The user service: every modal moment (message boxes, modal dialogs) and
// every beep and sound goes through one replaceable service.
//
// In the program the service shows the real thing on the UI thread; when a
// worker thread asks, the request is marshalled to the UI thread and the
// worker blocks until the user has answered. Tests install a scripted service
// (testing/ScriptedUser.h) that answers from a script on the calling thread
// and records everything that was shown. Any thread may call every function
// here.
#pragma once

#include "win/WinTypes.h"

#include <functional>
#include <string>

class CWnd;

// One modal dialog about to run. The dialog layer fills it in DoModal.
struct CModalRequest
{
    CWnd* pDialog = nullptr;     // the dialog object (opaque to the service)
    UINT nIDTemplate = 0;        // the dialog's template id
    std::string strCaption;      // its caption, for records and failures
    // Shows the real dialog and returns its result. The program runs it on
    // the UI thread.
    std::function<INT_PTR()> fnShow;
    // Optional: what a script runs instead. Called with the test's handler,
    // on the asking thread; the dialog layer uses it to prepare the dialog
    // headlessly before the handler and to end it after. When empty the
    // handler is called directly with pDialog and its answer is the result.
    std::function<INT_PTR(const std::function<INT_PTR(CWnd*)>& fnHandler)> fnScripted;
};

class IUserService
{
public:
    virtual ~IUserService() = default;
    // The button the user chose (IDOK, IDCANCEL, IDYES, IDNO ...). nType
    // holds the buttons (MB_TYPEMASK), the icon (MB_ICONMASK) and the
    // default button.
    virtual int MessageBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT nType) = 0;
    // nType: MB_OK, an MB_ICON value or MB_SIMPLEBEEP.
    virtual void MessageBeep(UINT nType) = 0;
    // Starts playing the sound file and returns at once; never waits for the
    // end. Null or empty stops what is playing.
    virtual void PlaySound(const char* pszFile) = 0;
    // Runs a modal dialog; returns its result (IDOK, IDCANCEL ...).
    virtual INT_PTR RunModal(const CModalRequest& request) = 0;
    // Tells the user something that needs no answer (where a report's file
    // went) and returns at once: the program shows it beside the windows
    // without taking the focus from the one in use. A service that has
    // nobody to tell does nothing.
    virtual void Notify(const char* pszText, const char* pszCaption) {}
};

// The service in use: the program's own unless a test installed another.
IUserService& GetUserService();
// Installs pService (null: the program's own) and returns the one it
// replaces (null when that was the program's own). The caller keeps
// ownership; see CScriptedUser for the scoped way.
IUserService* SetUserService(IUserService* pService);

// The Win32-shaped calls, through the service in use.
int MessageBoxA(HWND hOwner, const char* pszText, const char* pszCaption, UINT nType);
BOOL MessageBeep(UINT nType);
// pszSound a file name (SND_FILENAME); always asynchronous. Null or
// SND_PURGE stops. hModule is ignored.
BOOL PlaySound(const char* pszSound, void* hModule = nullptr, DWORD fdwSound = SND_ASYNC | SND_FILENAME);
INT_PTR RunModal(const CModalRequest& request);
void NotifyUser(const char* pszText, const char* pszCaption);

// The program is ending on the system's request (a shutdown, the session's
// end), with nobody left to answer: from now on every modal moment is
// answered at once as closing it would be (a box its neutral answer, a
// dialog Cancel) and the box is written to the log; a test's service stays
// as it is. For good; any thread.
void EndUserSession();
bool IsUserSessionEnded();
