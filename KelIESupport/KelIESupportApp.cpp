/*
 * Tells a browser's start from a command line by the arguments alone. A command ends in an exit
 * code: 0 when RegisterNativeHost or UnregisterNativeHost succeeds, 1 when it fails, 2 for the
 * usage. For a browser, InitInstance joins standard input and output to a CKelBHO through
 * RunNativeHost.
 */
#include "KelIESupportApp.h"

#include "KelBHO.h"
#include "NativeHost.h"
#include "Registration.h"
#include "QORDB32/Text.h"
#include "win/Registry.h"

#include <cstdlib>
#include <iostream>

namespace {
constexpr unsigned IDS_USAGE = 5;
}

bool CKelIESupportApp::IsStartedByBrowser(const std::vector<std::string>& vecArgs)
{
    if (vecArgs.empty())
        return false;
    if (vecArgs[0] == ChromiumExtensionOrigin)
        return true;
    return vecArgs.size() >= 2 && vecArgs[1] == FirefoxExtensionId;
}

int CKelIESupportApp::RunCommand(const std::vector<std::string>& vecArgs)
{
    const std::string strCommand = vecArgs.empty() ? std::string() : vecArgs[0];
    const char* pszHome = std::getenv("HOME");
    // An unset or empty HOME, or an argument after the command, also leads to the usage and exit
    // code 2.
    if ((strCommand == "--register" || strCommand == "--unregister") && vecArgs.size() == 1 && pszHome && *pszHome)
        return (strCommand == "--register" ? RegisterNativeHost(pszHome, GetProgramFolder() + "/KelIESupport", std::cerr)
                                           : UnregisterNativeHost(pszHome, std::cerr))
                   ? 0
                   : 1;
    std::cerr << CText(IDS_USAGE, true).c_str() << '\n';
    return 2;
}

BOOL CKelIESupportApp::InitInstance()
{
    const std::string strFolder = GetProgramFolder();
    CKelBHO bho(strFolder + "/kel", CRegistryKey::InstallationFile());
    m_nExitCode = RunNativeHost(std::cin, std::cout, bho);
    // All messages were served inside this call, so no message loop is needed.
    return FALSE;
}
