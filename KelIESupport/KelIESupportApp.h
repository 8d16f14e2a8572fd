// CKelIESupportApp: the native host program. Started by a browser for the
// extension it serves the browser's messages (NativeHost.h); with
// --register or --unregister it installs or removes itself for the
// browsers (Registration.h); started any other way it refuses to run, as
// the catalogue action belongs in the browser.
#pragma once

#include "win/App.h"

#include <string>
#include <vector>

class CKelIESupportApp : public CWinApp
{
public:
    explicit CKelIESupportApp(std::vector<std::string> vecArgs) : m_vecArgs(std::move(vecArgs)) {}
    BOOL InitInstance() override;

    // True when the arguments are those a browser starts a native host
    // with: chromium's extension origin, or firefox's manifest path and
    // extension id.
    static bool IsStartedByBrowser(const std::vector<std::string>& vecArgs);
    // Any start but the browser's, which needs no windows: --register,
    // --unregister, or the usage on standard error. Returns the exit code.
    static int RunCommand(const std::vector<std::string>& vecArgs);

private:
    std::vector<std::string> m_vecArgs;
};
