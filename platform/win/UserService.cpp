// The user service in use and the Win32-shaped calls through it; see User.h.
// The program's own service shows windows, so it lives in the platform's
// windowed part, which gives it here as it loads (User.cpp). A process
// without that part (the listing of the menu), or one whose session has
// ended, has nobody to ask: a box is written to the log and answered as if
// it had been closed.
#include "win/User_p.h"

#include <QtDebug>

#include <atomic>

namespace
{
class CNobody : public IUserService
{
public:
    int MessageBox(HWND, const char* pszText, const char* pszCaption, UINT nType) override
    {
        qWarning("kel: message box nobody answers: %s: %s", pszCaption ? pszCaption : "", pszText ? pszText : "");
        return usersvc::NeutralAnswer(nType);
    }
    void MessageBeep(UINT) override {}
    void PlaySound(const char*) override {}
    INT_PTR RunModal(const CModalRequest&) override { return IDCANCEL; }
};

std::atomic<IUserService& (*)()> g_pfnProgram{nullptr};
std::atomic<IUserService*> g_pInstalled{nullptr}; // a test's service, or null
std::atomic<bool> g_bSessionEnded{false};

IUserService& Nobody()
{
    static CNobody nobody;
    return nobody;
}
} // namespace

void usersvc::SetProgramService(IUserService& (*pfnService)())
{
    g_pfnProgram = pfnService;
}

int usersvc::NeutralAnswer(UINT nType)
{
    switch (nType & MB_TYPEMASK)
    {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDCANCEL;
    }
}

IUserService& GetUserService()
{
    if (IUserService* pService = g_pInstalled.load())
        return *pService;
    IUserService& (*pfnProgram)() = g_pfnProgram.load();
    return pfnProgram && !g_bSessionEnded.load() ? pfnProgram() : Nobody();
}

void EndUserSession()
{
    g_bSessionEnded = true;
}

bool IsUserSessionEnded()
{
    return g_bSessionEnded.load();
}

IUserService* SetUserService(IUserService* pService)
{
    return g_pInstalled.exchange(pService);
}

int MessageBoxA(HWND hOwner, const char* pszText, const char* pszCaption, UINT nType)
{
    return GetUserService().MessageBox(hOwner, pszText, pszCaption, nType);
}

BOOL MessageBeep(UINT nType)
{
    GetUserService().MessageBeep(nType);
    return TRUE;
}

BOOL PlaySound(const char* pszSound, void*, DWORD fdwSound)
{
    GetUserService().PlaySound((fdwSound & SND_PURGE) ? nullptr : pszSound);
    return TRUE;
}

INT_PTR RunModal(const CModalRequest& request)
{
    return GetUserService().RunModal(request);
}

void NotifyUser(const char* pszText, const char* pszCaption)
{
    GetUserService().Notify(pszText, pszCaption);
}
