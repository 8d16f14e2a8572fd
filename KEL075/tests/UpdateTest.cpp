// Site selection against a real FTP server: the cached site while it is at
// most 30 days old, else the reference site's list in ranking order; the
// retry rule on the reference site; the plug-in root from the host's
// version; the cache written whole; no password anywhere.
#include "FtpSiteList.h"
#include "PluginException.h"
#include "PluginFixture.h"
#include "PluginList.h"

#include "QORDB32/Date.h"
#include "QORDB32/DBView.h"
#include "VUMAX32/OArcappl.h"
#include "win/DataProtection.h"
#include "win/Ftp.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

const char* const CachedStatus = "Opening ini file - Plugins.ini";
const char* const ReferenceStatus = "Opening ini file on download site - Plugins.ini";

class CUpdateTest : public CPluginTest
{
protected:
    void SetUp() override
    {
        CPluginTest::SetUp();
        Library().SetToday(15, 6, 2027);
        WritePluginList("PLUGIN = \"010\" {DESC = \"ten\" FLAG = \"X\"}\r\nPLUGIN = \"008\" {}");
    }

    // A cached-site text for an account of the test server.
    [[nodiscard]] std::string Cached(const char* pszUser, const char* pszPassword, unsigned nPort = 0) const
    {
        CFtpSite site;
        site.m_strServer = "127.0.0.1";
        site.m_nPort = static_cast<int>(nPort ? nPort : Port());
        site.m_strUserName = pszUser;
        std::string strProtected;
        EXPECT_TRUE(dataprotection::Protect(pszPassword, strProtected));
        return site.Format(CText(strProtected)).str();
    }

    // Runs Update; the code of the CPluginException it threw, 0 when none.
    int RunUpdate(CPluginUpdater& updater)
    {
        try
        {
            updater.Update();
        }
        catch (CPluginException* pEx)
        {
            const int nCode = pEx->GetText() == CText(7509, true)   ? 1
                              : pEx->GetText() == CText(7510, true) ? 2
                              : pEx->GetText() == CText(7511, true) ? 3
                                                                    : 4;
            pEx->Delete();
            return nCode;
        }
        ExpectNoPassword(updater);
        return 0;
    }
};

TEST_F(CUpdateTest, CachedSiteIsUsedWhileAtMostThirtyDaysOld)
{
    const CDate today(15, 6, 2027);
    struct SCase
    {
        CDate lastFound;
        bool bCached;
    };
    const SCase aCases[] = {
        {today - 30, true}, {today, true}, {today - 31, false}, {today + 1, false}, {CDate(), false},
    };
    for (const SCase& c : aCases)
    {
        SetCache(c.lastFound, Cached("kelsite", SitePassword));
        auto pUpdater = NewUpdater();
        ASSERT_EQ(RunUpdate(*pUpdater), 0) << c.lastFound.DtoS().c_str();
        EXPECT_EQ(pUpdater->GetStatus(), c.bCached ? CachedStatus : ReferenceStatus) << c.lastFound.DtoS().c_str();
        ASSERT_NE(pUpdater->GetPluginList(), nullptr);
        EXPECT_NE(pUpdater->GetPluginList()->Find("010"), nullptr);
        // The cache is written only on the reference path, and then today.
        EXPECT_EQ(GetCacheDate(), c.bCached ? c.lastFound : today);
    }
}

TEST_F(CUpdateTest, ACachedSiteThatFailsLeadsToTheReferenceSite)
{
    const std::string aCached[] = {
        Cached("kelsite", "wrong password"),  // refuses the login
        Cached("bare", SitePassword),         // lacks the plug-in root
        Cached("noini", SitePassword),        // lacks Plugins.ini
        Cached("kelsite", SitePassword, CFtpTestServer::UnusedPort()), // nobody answers
    };
    for (const std::string& strCached : aCached)
    {
        SetCache(CDate(1, 6, 2027), strCached);
        auto pUpdater = NewUpdater();
        ASSERT_EQ(RunUpdate(*pUpdater), 0) << strCached;
        EXPECT_EQ(pUpdater->GetStatus(), ReferenceStatus) << strCached;
        EXPECT_EQ(GetCacheDate(), CDate(15, 6, 2027));
    }
    // The site found is cached with its password protected.
    CFtpSiteList cached{CText(GetCacheText())};
    ASSERT_EQ(cached.GetCount(), 1);
    EXPECT_EQ(cached.First()->m_strUserName, "kelsite");
    EXPECT_NE(cached.First()->m_strPassword, SitePassword);
    std::string strPlain;
    ASSERT_TRUE(dataprotection::Unprotect(cached.First()->m_strPassword.str(), strPlain));
    EXPECT_EQ(strPlain, SitePassword);
}

TEST_F(CUpdateTest, MissingSiteListIsTriedTenTimesThenCodeOne)
{
    std::filesystem::remove(Account("kelauto") + "/ftp2.ini");
    auto pUpdater = NewUpdater();
    EXPECT_EQ(RunUpdate(*pUpdater), 1);
    ExpectNoPassword(*pUpdater);
    const std::string strLog = pUpdater->GetUpdateLog().str();
    std::vector<std::string> vecEntries;
    for (size_t nPos = 0;;)
    {
        const size_t nEnd = strLog.find("\r\n", nPos);
        vecEntries.push_back(strLog.substr(nPos, nEnd == std::string::npos ? std::string::npos : nEnd - nPos));
        if (nEnd == std::string::npos)
            break;
        nPos = nEnd + 2;
    }
    ASSERT_EQ(vecEntries.size(), 10u) << strLog;
    for (size_t i = 0; i < 10; ++i)
    {
        EXPECT_NE(vecEntries[i].find("Error downloading file (ftp2.ini) Error code: 12003 - 550"), std::string::npos)
            << vecEntries[i];
        EXPECT_TRUE(vecEntries[i].ends_with(i < 9 ? "(Retrying download)" : "(Aborting download)")) << vecEntries[i];
    }
    EXPECT_EQ(m_vecPauses, std::vector<unsigned>(9, 500u));
}

TEST_F(CUpdateTest, SiteListOutcomes)
{
    // No site in the list: code 2.
    WriteSiteList("nothing here");
    EXPECT_EQ(RunUpdate(*NewUpdater()), 2);

    // The first ranked site is down, the second serves its list: the second
    // is cached with today's date.
    WriteSiteList(SiteRecord("kelsite", SitePassword, 2) +
                  SiteRecord("kelsite", "not this one", 1, CFtpTestServer::UnusedPort()));
    auto pUpdater = NewUpdater();
    EXPECT_EQ(RunUpdate(*pUpdater), 0);
    EXPECT_EQ(GetCacheDate(), CDate(15, 6, 2027));
    CFtpSiteList cached{CText(GetCacheText())};
    ASSERT_EQ(cached.GetCount(), 1);
    EXPECT_EQ(cached.First()->m_nPort, static_cast<int>(Port()));

    // No site reachable: code 3, and the cache stays as it was.
    SetCache(CDate(1, 1, 2027), "FTPSERVER = \"old\" {}");
    WriteSiteList(SiteRecord("bare", SitePassword, 1) + SiteRecord("noini", SitePassword, 2) +
                  SiteRecord("kelsite", SitePassword, 0, CFtpTestServer::UnusedPort()));
    EXPECT_EQ(RunUpdate(*NewUpdater()), 3);
    EXPECT_EQ(GetCacheDate(), CDate(1, 1, 2027));
    EXPECT_EQ(GetCacheText(), "FTPSERVER = \"old\" {}");
}

TEST_F(CUpdateTest, ReferenceSiteFailuresPassOnWithTheirStep)
{
    // An empty server fails as an unreachable one.
    for (const char* pszServer : {"", "127.0.0.1"})
    {
        Library().SetParameter("PluginRefServer", pszServer);
        Library().SetParameter("PluginRefPort", std::to_string(CFtpTestServer::UnusedPort()).c_str());
        auto pUpdater = NewUpdater();
        EXPECT_THROW(pUpdater->Update(), CInternetException);
        EXPECT_EQ(pUpdater->GetStatus(), std::string("Connecting to reference site - ") + pszServer);
        EXPECT_FALSE(pUpdater->IsConnected());
        ExpectNoPassword(*pUpdater);
    }
}

TEST_F(CUpdateTest, PasswordSetByTheLibraryIsStoredProtectedAndUsed)
{
    std::string strProtected;
    ASSERT_TRUE(dataprotection::Protect(RefPassword, strProtected));
    Library().SetParameter("PluginRefPassword", strProtected.c_str());
    auto pUpdater = NewUpdater();
    EXPECT_EQ(RunUpdate(*pUpdater), 0);
    EXPECT_EQ(pUpdater->GetStatus(), ReferenceStatus);
}

TEST_F(CUpdateTest, PluginRootAndHostBuildComeFromTheHostsVersion)
{
    auto pUpdater = NewUpdater();
    ASSERT_EQ(RunUpdate(*pUpdater), 0);
    EXPECT_EQ(pUpdater->GetPluginRoot(), "\\KEL\\KEL\\550A\\PLUGINS");
    EXPECT_EQ(pUpdater->GetHostBuild(), "009");

    WriteVersion("", "", false);
    pUpdater = NewUpdater();
    EXPECT_EQ(RunUpdate(*pUpdater), 3); // that root is on no site
    EXPECT_EQ(pUpdater->GetPluginRoot(), "\\KEL\\\\\\PLUGINS");
    EXPECT_EQ(pUpdater->GetHostBuild(), "000");

    WriteVersion("6.1.7", "kel");
    pUpdater = NewUpdater();
    EXPECT_EQ(RunUpdate(*pUpdater), 3);
    EXPECT_EQ(pUpdater->GetPluginRoot(), "\\KEL\\KEL\\61\\PLUGINS");
    EXPECT_EQ(pUpdater->GetHostBuild(), "700");
}

TEST_F(CUpdateTest, PresentPluginsAreMarked)
{
    WritePluginList("PLUGIN = \"010\" {}\r\nPLUGIN = \"011\" {}\r\nPLUGIN = \"012\" {}");
    WriteTestFile(Library().GetHome() + "/PLUGINS/010/APPLIED.OK", "");
    WriteTestFile(Library().GetHome() + "/PLUGINS/011/APPLIED.FTP", "");
    WriteTestFile(Library().GetHome() + "/PLUGINS/012/some.so", "");
    auto pUpdater = NewUpdater();
    ASSERT_EQ(RunUpdate(*pUpdater), 0);
    CPluginList* pList = pUpdater->GetPluginList();
    EXPECT_TRUE(pList->Find("010")->m_bPresent);
    EXPECT_TRUE(pList->Find("011")->m_bPresent);
    EXPECT_FALSE(pList->Find("012")->m_bPresent);
}

// A library made before FTPSITECHE was widened keeps its value and then
// takes the wider text; a text that still does not fit is not cached.
TEST_F(CUpdateTest, WidenedCacheFieldKeepsTheOldValueAndNeverCutsALongOne)
{
    // A new library is made with every table at today's width: the table
    // goes, so that it is made again as an older library had it.
    {
        COArcappl current;
        current.MustUse(2, 1);
        ASSERT_NE(current.EraseTable(), 0);
    }
    {
        static const STableDef oldDef{"OArcAppl", {{"AUTOPLUGIN", 'L', 1}, {"FTPLASTIME", 'D', 8}, {"FTPSITECHE", 'C', 80}}, {}, {}};
        CDBViewOuter old(oldDef);
        old.MustUse(1, 1);
        ASSERT_TRUE(old.AppendBlank());
        ASSERT_TRUE(old.Lock(1, -1));
        old.Replace("FTPSITECHE", "FTPSERVER = \"before\" {}");
        old.ReplaceRecord();
        old.Unlock(-1);
        EXPECT_EQ(old.GetFieldLength("FTPSITECHE"), 80);
        old.Close();
    }
    EXPECT_EQ(GetCacheText(), "FTPSERVER = \"before\" {}");
    {
        COArcappl appl;
        appl.MustUse(0, 1);
        EXPECT_EQ(appl.GetFieldLength("FTPSITECHE"), 254);
        appl.Close();
    }
    auto pUpdater = NewUpdater();
    ASSERT_EQ(RunUpdate(*pUpdater), 0);
    EXPECT_GT(GetCacheText().size(), 80u);
    CFtpSiteList cached{CText(GetCacheText())};
    ASSERT_EQ(cached.GetCount(), 1);
    EXPECT_EQ(cached.First()->m_strUserName, "kelsite");

    // A user name so long that the record cannot fit: nothing is cached.
    SetCache(CDate(1, 1, 2027), "FTPSERVER = \"kept\" {}");
    WriteSiteList(SiteRecord(LongUser().c_str(), SitePassword, 1));
    pUpdater = NewUpdater();
    ASSERT_EQ(RunUpdate(*pUpdater), 0);
    EXPECT_EQ(GetCacheText(), "FTPSERVER = \"kept\" {}");
    EXPECT_NE(pUpdater->GetUpdateLog().str().find("was not cached"), std::string::npos);
}

} // namespace
