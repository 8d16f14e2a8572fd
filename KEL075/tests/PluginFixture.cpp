/*
 * Builds the surroundings of a plug-in update test: a temporary folder tree served over FTP, a
 * program folder with a version file, and library parameters that point the updater at that
 * server. SetUp leaves one ranked site and an empty plug-in list, which tests replace through the
 * writing helpers before they run an updater. Several settings belong to the whole process, so
 * TearDown has to undo them. The remaining helpers seed and read the cached site record, and plant
 * an applier script whose recorded arguments are read back later.
 */
#include "PluginFixture.h"

#include "QORDB32/Date.h"
#include "VUMAX32/OArcappl.h"
#include "win/DataProtection.h"
#include "win/Ftp.h"
#include "win/VersionInfo.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/wait.h>

namespace fs = std::filesystem;

void CPluginTest::SetUp()
{
    std::string strTemplate = (fs::temp_directory_path() / "kel-plugin-site-XXXXXX").string();
    // mkdtemp puts the real folder name into strTemplate, so the paths below must be derived after
    // this call.
    ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
    m_strSites = strTemplate;
    m_strProgram = m_strSites + "/program";
    fs::create_directories(m_strProgram);
    for (const char* pszUser : {"kelauto", "kelsite", "bare", "noini"})
        fs::create_directories(Account(pszUser));
    fs::create_directories(Account("noini") + Root);
    WriteVersion("5.50a.009", "Kel");
    versioninfo::SetProgramFolder(m_strProgram);
    dataprotection::SetKeyFile(m_strProgram + "/protect.key");
    // A server that stops answering fails a test quickly.
    CInternetSession::SetTimeouts(10, 10);
    // Pauses are recorded instead of slept through. The callback holds this fixture's address, so
    // TearDown must replace it before the fixture goes away.
    CPluginUpdater::SetDefaultPause([this](unsigned nMs) { m_vecPauses.push_back(nMs); });

    // The long user name shares the kelsite folder, so it serves the same plug-ins and differs
    // only in its login.
    ASSERT_TRUE(m_server.Start({{"kelauto", RefPassword, Account("kelauto")},
                                {"kelsite", SitePassword, Account("kelsite")},
                                {"bare", SitePassword, Account("bare")},
                                {"noini", SitePassword, Account("noini")},
                                {LongUser(), SitePassword, Account("kelsite")}},
                               m_strSites + "/control.json"));
    // These parameters come after Start because the port is taken from the running server.
    Library().SetParameter("PluginRefServer", "127.0.0.1");
    Library().SetParameter("PluginRefPort", PortText().c_str());
    Library().SetParameter("PluginSigner", CTestSigner::MakerName);
    Library().SetParameter("PluginCABundle", CTestSigner::Get().GetBundle().c_str());
    WriteSiteList(SiteRecord("kelsite", SitePassword, 1));
    WritePluginList("");
}

// Stops the server before its folders are deleted, and takes back the process-wide settings that
// refer to this fixture or its folders.
void CPluginTest::TearDown()
{
    m_server.Stop();
    CPluginUpdater::SetDefaultPause({});
    versioninfo::SetProgramFolder("");
    dataprotection::SetKeyFile("");
    CInternetSession::SetTimeouts(30, 30);
    // With an error code remove_all reports a failure without throwing, so leftovers do not fail
    // the test.
    std::error_code ec;
    fs::remove_all(m_strSites, ec);
}

// nPort 0 stands for the test server's own port; another value can name a port where a different
// server, or none, answers. The values go in unescaped, so a quote in one would end it early.
std::string CPluginTest::SiteRecord(const char* pszUser, const char* pszPassword, int nRanking, unsigned nPort) const
{
    return "FTPSERVER = \"127.0.0.1\" {PORT = \"" + std::to_string(nPort ? nPort : Port()) + "\" USERNAME = \"" +
           pszUser + "\" PASSWORD = \"" + pszPassword + "\" RANKING = \"" + std::to_string(nRanking) +
           "\" DESC = \"test\"}\r\n";
}

void CPluginTest::WriteSiteList(const std::string& strText) const
{
    WriteTestFile(Account("kelauto") + "/ftp2.ini", strText);
}

void CPluginTest::WritePluginList(const std::string& strText) const
{
    WriteTestFile(SiteRoot() + "/Plugins.ini", strText);
}

void CPluginTest::AddSitePlugin(const char* pszName, const char* pszFlag) const
{
    WriteSignedFile(SiteRoot() + "/" + pszName + "/" + pszName + ".so", std::string("module ") + pszName);
    (void)pszFlag;
}

// Works on the first record and appends a blank one if the table is empty, so a new library can be
// seeded too. A failed ASSERT leaves only this helper, not the calling test.
void CPluginTest::SetCache(const CDate& date, const std::string& strText)
{
    COArcappl appl;
    appl.MustUse(1, 1);
    if (!appl.GoTop())
    {
        ASSERT_TRUE(appl.AppendBlank());
    }
    ASSERT_TRUE(appl.Lock(1, -1));
    appl.Replace("FTPLASTIME", date);
    appl.Replace("FTPSITECHE", strText.c_str());
    appl.ReplaceRecord();
    appl.Unlock(-1);
    appl.Close();
}

// An empty table gives a default CDate, not a failure.
CDate CPluginTest::GetCacheDate()
{
    COArcappl appl;
    appl.MustUse(0, 1);
    const CDate date = appl.GoTop() ? appl.GetDate("FTPLASTIME") : CDate();
    appl.Close();
    return date;
}

std::string CPluginTest::GetCacheText()
{
    COArcappl appl;
    appl.MustUse(0, 1);
    // The text is copied out before the table is closed.
    const std::string str = appl.GoTop() ? appl.GetString("FTPSITECHE", 1).str() : std::string();
    appl.Close();
    return str;
}

// The updater's pauses land in m_vecPauses through this fixture's address, so it must not run
// after the fixture is gone.
std::unique_ptr<CPluginUpdater> CPluginTest::NewUpdater()
{
    auto pUpdater = std::make_unique<CPluginUpdater>();
    pUpdater->SetPause([this](unsigned nMs) { m_vecPauses.push_back(nMs); });
    return pUpdater;
}

void CPluginTest::WriteVersion(const char* pszProduct, const char* pszSpecial, bool bPresent) const
{
    const std::string strFile = m_strProgram + "/kel.version";
    if (!bPresent)
    {
        // Removing a file that is not there is no error, so this may be called twice.
        fs::remove(strFile);
        return;
    }
    WriteTestFile(strFile, std::string("ProductVersion=") + pszProduct + "\nSpecialBuild=" + pszSpecial + "\n");
}

void CPluginTest::ExpectNoPassword(const CPluginUpdater& updater)
{
    for (const char* pszPassword : {RefPassword, SitePassword})
    {
        EXPECT_EQ(updater.GetUpdateLog().str().find(pszPassword), std::string::npos);
        EXPECT_EQ(updater.GetStatus().str().find(pszPassword), std::string::npos);
    }
}

std::string CPluginTest::TestApplierScript()
{
    return "#!/bin/sh\n"
           "d=$(dirname \"$0\")\n"
           "printf '%s\\n' \"$0\" \"$@\" \"$KEL_PROGRAM_FOLDER\" \"$$\" > \"$d/applier.args.tmp\"\n"
           "mv \"$d/applier.args.tmp\" \"$d/applier.args\"\n";
}

void CPluginTest::InstallTestApplier(bool bSigned)
{
    const std::string strPath = Home() + "/KELPlgin.exe";
    WriteTestFile(strPath, TestApplierScript());
    fs::permissions(strPath, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // Signing comes after the content is written, since a signature covers the bytes of the file.
    // The unsigned case removes a signature left by an earlier call.
    if (bSigned)
        CTestSigner::Get().Sign(strPath);
    else
        fs::remove(strPath + ".p7s");
}

// Polls every 10 ms until the file appears or the time is up; without a file the stream does not
// open and the result is empty.
std::vector<std::string> CPluginTest::WaitForApplierArgs(unsigned nTimeoutMs)
{
    const std::string strFile = Home() + "/applier.args";
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (!fs::exists(strFile) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> vec;
    std::ifstream in(strFile);
    for (std::string strLine; std::getline(in, strLine);)
        vec.push_back(strLine);
    // The applier was started by this process: reap it.
    if (!vec.empty())
    {
        // The last line is the script's process id. It is used to wait for the script's end and
        // then dropped, so callers see only the path, the arguments and the folder.
        const pid_t pid = static_cast<pid_t>(std::atol(vec.back().c_str()));
        int nStatus = 0;
        (void)waitpid(pid, &nStatus, 0);
        vec.pop_back();
    }
    return vec;
}

// Splits at each CR LF: "a\r\nb" gives "a" and "b", and a closing CR LF adds an empty last line.
// An empty log gives no lines at all, not one empty line.
std::vector<std::string> CPluginTest::LogLines(const CPluginUpdater& updater)
{
    std::vector<std::string> vec;
    const std::string& str = updater.GetUpdateLog().str();
    if (str.empty())
        return vec;
    for (size_t nPos = 0;;)
    {
        const size_t nEnd = str.find("\r\n", nPos);
        vec.push_back(str.substr(nPos, nEnd == std::string::npos ? std::string::npos : nEnd - nPos));
        if (nEnd == std::string::npos)
            break;
        nPos = nEnd + 2;
    }
    return vec;
}
