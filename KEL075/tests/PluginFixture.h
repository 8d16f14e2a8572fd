// A library with a plug-in site: a real FTP server on 127.0.0.1 with
//   - account "kelauto" (the reference site's default user and password),
//     whose root holds ftp2.ini,
//   - account "kelsite" (a download site), whose root holds the plug-in root
//     \KEL\KEL\550A\PLUGINS with Plugins.ini and the plug-in folders,
//   - accounts "bare" (an empty root) and "noini" (the plug-in root without
//     Plugins.ini),
// the host's version file (5.50a.009, Kel) in a program folder of the
// test's, the signer settings of the test maker, and a key file of the
// test's for protected passwords. Pauses of the retry rule are recorded.
#pragma once

#include "PluginSite.h"
#include "PluginUpdater.h"

#include "testing/Library.h"

#include <memory>
#include <string>
#include <vector>

class CPluginTest : public CLibraryTest
{
protected:
    static constexpr const char* RefPassword = "Vmq_73946152";
    static constexpr const char* SitePassword = "Site_pw_4417";
    static constexpr const char* Root = "/KEL/KEL/550A/PLUGINS";

    void SetUp() override;
    void TearDown() override;

    // An account of the download site whose cached record cannot fit.
    static std::string LongUser() { return std::string(150, 'u'); }
    // The folder an account sees as "/".
    [[nodiscard]] std::string Account(const char* pszUser) const { return m_strSites + "/" + pszUser; }
    // The download site's plug-in root, and a path inside it.
    [[nodiscard]] std::string SiteRoot() const { return Account("kelsite") + Root; }
    [[nodiscard]] unsigned Port() const { return m_server.GetPort(); }
    [[nodiscard]] std::string PortText() const { return std::to_string(Port()); }

    // A site record of the reference site's list.
    [[nodiscard]] std::string SiteRecord(const char* pszUser, const char* pszPassword, int nRanking,
                                         unsigned nPort = 0) const;
    void WriteSiteList(const std::string& strText) const;
    void WritePluginList(const std::string& strText) const;
    // A plug-in folder on the site with one signed file "<name>.so".
    void AddSitePlugin(const char* pszName, const char* pszFlag = "F") const;

    // FTPLASTIME and FTPSITECHE of the application table.
    static void SetCache(const CDate& date, const std::string& strText);
    static CDate GetCacheDate();
    static std::string GetCacheText();

    std::unique_ptr<CPluginUpdater> NewUpdater();
    // The host's version file: none when bPresent is false.
    void WriteVersion(const char* pszProduct, const char* pszSpecial, bool bPresent = true) const;
    // The passwords the tests use never reach the log or the status.
    static void ExpectNoPassword(const CPluginUpdater& updater);

    // The library home and a path in its .\PLUGINS.
    [[nodiscard]] std::string Home() { return Library().GetHome(); }
    [[nodiscard]] std::string Local(const std::string& strPath) { return Home() + "/PLUGINS/" + strPath; }
    // A test applier: a script that records its path, its arguments and the
    // program folder it was given into "applier.args" beside itself.
    [[nodiscard]] static std::string TestApplierScript();
    // Puts the test applier in the library home, signed by the maker (or not).
    void InstallTestApplier(bool bSigned = true);
    // What the test applier recorded (waiting for it, bounded); empty when it
    // did not run.
    std::vector<std::string> WaitForApplierArgs(unsigned nTimeoutMs = 20000);
    // The lines of the update log.
    static std::vector<std::string> LogLines(const CPluginUpdater& updater);

    CFtpTestServer m_server;
    std::string m_strSites;   // the server's folders
    std::string m_strProgram; // the program folder with kel.version
    std::vector<unsigned> m_vecPauses;
};
