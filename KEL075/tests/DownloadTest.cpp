// Downloads into .\PLUGINS\ against a real FTP server: which plug-ins are
// due, markers, the retry rule, the signature of every file, names from the
// server that would leave .\PLUGINS\, and the refresh of the local applier.
#include "ApplierLaunch.h"
#include "PluginException.h"
#include "PluginFixture.h"
#include "PluginList.h"

#include "win/Ftp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// A missing file reads as empty, so a comparison with the expected content fails for it too.
std::string Read(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every path under a folder with its content (folders as "/").
std::map<std::string, std::string> Tree(const std::string& strFolder)
{
    std::map<std::string, std::string> map;
    for (const auto& entry : fs::recursive_directory_iterator(strFolder))
    {
        const std::string strPath = fs::relative(entry.path(), strFolder).string();
        // The library's database changes with every run.
        if (!strPath.starts_with("LZEMAR"))
            map[strPath] = entry.is_directory() ? "/" : Read(entry.path().string());
    }
    return map;
}

// Log lines begin with a time stamp that differs from run to run, so they are compared by their
// end.
bool AnyEndsWith(const std::vector<std::string>& vec, const std::string& strEnd)
{
    for (const std::string& str : vec)
        if (str.ends_with(strEnd))
            return true;
    return false;
}

class CDownloadTest : public CPluginTest
{
protected:
    void SetUp() override
    {
        CPluginTest::SetUp();
        InstallTestApplier();
    }

    // Update connects and reads the plug-in list, so the site must be set up before this is
    // called.
    std::unique_ptr<CPluginUpdater> Connected()
    {
        auto pUpdater = NewUpdater();
        pUpdater->Update();
        return pUpdater;
    }
};

TEST_F(CDownloadTest, DownloadsOnlyPluginsAboveTheHostBuildWithTheirMarkers)
{
    // 009 is the host's build here: 010 and 011 lie above it and are due, 008 and 009 are not.
    WritePluginList("PLUGIN = \"008\" {FLAG = \"F8\"}\r\nPLUGIN = \"009\" {FLAG = \"F9\"}\r\n"
                    "PLUGIN = \"010\" {FLAG = \"F10\"}\r\nPLUGIN = \"011\" {FLAG = \"F11\" DESC = \"eleven\"}");
    for (const char* pszName : {"008", "009", "010", "011"})
        AddSitePlugin(pszName);
    WriteSignedFile(SiteRoot() + "/011/sub/deeper/data.txt", "nested");
    auto pUpdater = Connected();
    // The result is 1 for success, not a count: two plug-ins are downloaded.
    EXPECT_EQ(pUpdater->DownloadPlugins(), 1);
    EXPECT_FALSE(fs::exists(Local("008")));
    EXPECT_FALSE(fs::exists(Local("009")));
    // The marker keeps the plug-in's number without its quotes and the FLAG entry; DESC, given for
    // 011, is left out.
    EXPECT_EQ(Read(Local("010/APPLIED.FTP")), "PLUGIN = 010{FLAG = \"F10\"}");
    EXPECT_EQ(Read(Local("011/APPLIED.FTP")), "PLUGIN = 011{FLAG = \"F11\"}");
    EXPECT_EQ(Read(Local("010/010.so")), "module 010");
    EXPECT_TRUE(fs::exists(Local("010/010.so.p7s")));
    EXPECT_EQ(Read(Local("011/sub/deeper/data.txt")), "nested");
    EXPECT_EQ(pUpdater->GetUpdateLog(), "");
    ExpectNoPassword(*pUpdater);
}

TEST_F(CDownloadTest, PresentAndMissingPluginsAreNotFetched)
{
    WritePluginList("PLUGIN = \"010\" {}\r\nPLUGIN = \"011\" {}\r\nPLUGIN = \"012\" {}");
    AddSitePlugin("010");
    AddSitePlugin("011");
    WriteTestFile(Local("010/APPLIED.OK"), "");
    auto pUpdater = Connected();
    // A marker alone makes 010 present; no file of it is needed.
    EXPECT_TRUE(pUpdater->GetPluginList()->Find("010")->m_bPresent);
    // A plug-in the site does not have gives 0 without an entry in the log.
    EXPECT_EQ(pUpdater->DownloadPlugin("012"), 0); // listed, not on the site
    EXPECT_EQ(pUpdater->GetUpdateLog(), "");
    // 012 turns the result into 0, but 011, listed before it, is still downloaded.
    EXPECT_EQ(pUpdater->DownloadPlugins(), 0);
    EXPECT_FALSE(fs::exists(Local("010/010.so")));
    EXPECT_TRUE(fs::exists(Local("011/APPLIED.FTP")));
    EXPECT_FALSE(fs::exists(Local("012")));
}

TEST_F(CDownloadTest, AFileRefusedThreeTimesIsRetriedAndThePluginCompletes)
{
    WritePluginList("PLUGIN = \"010\" {}");
    AddSitePlugin("010");
    // The server refuses the first three requests for the file and serves the fourth.
    m_server.SetControl(std::string("{\"refuse\": {\"") + Root + "/010/010.so\": 3}}");
    auto pUpdater = Connected();
    EXPECT_EQ(pUpdater->DownloadPlugins(), 1);
    const auto vecLines = LogLines(*pUpdater);
    ASSERT_EQ(vecLines.size(), 3u) << pUpdater->GetUpdateLog().c_str();
    for (const std::string& strLine : vecLines)
    {
        EXPECT_NE(strLine.find("Error downloading file (010) 010.so Error code: 12003 - 550 Refused by the test."),
                  std::string::npos)
            << strLine;
        EXPECT_TRUE(strLine.ends_with("(Retrying download)")) << strLine;
    }
    // One pause of 500 after each of the three refusals; the fixture records them.
    EXPECT_EQ(m_vecPauses, std::vector<unsigned>(3, 500u));
    EXPECT_TRUE(fs::exists(Local("010/APPLIED.FTP")));
}

TEST_F(CDownloadTest, AFileThatFailsItsSignatureDropsTheWholePluginUntilTheNextRun)
{
    struct SCase
    {
        const char* pszFile;
        // fnBreak gets the path of a file that has just been signed correctly and spoils it.
        std::function<void(const std::string&)> fnBreak;
    };
    // No signature, the signature of another publisher, and bytes added after signing.
    const SCase aCases[] = {
        {"sub/run.sh", [](const std::string& strPath) { fs::remove(strPath + ".p7s"); }},
        {"sub/data.bin", [](const std::string& strPath) { CTestSigner::Get().Sign(strPath, CTestSigner::OtherPublisher); }},
        {"sub/x/lib.so", [](const std::string& strPath) { std::ofstream(strPath, std::ios::app) << "changed"; }},
    };
    WritePluginList("PLUGIN = \"010\" {}");
    AddSitePlugin("010");
    for (const SCase& c : aCases)
    {
        const std::string strSite = SiteRoot() + "/010/" + c.pszFile;
        WriteSignedFile(strSite, "content");
        c.fnBreak(strSite);
        auto pUpdater = Connected();
        EXPECT_EQ(pUpdater->DownloadPlugins(), 0) << c.pszFile;
        // One bad file takes the whole folder with it, including the sound module 010.so.
        EXPECT_FALSE(fs::exists(Local("010"))) << c.pszFile;
        // The log gives the file's name without its folder: sub/x/lib.so appears as "(010)
        // lib.so".
        const std::string strName = fs::path(c.pszFile).filename().string();
        EXPECT_TRUE(AnyEndsWith(LogLines(*pUpdater), "(010) " + strName + " Digital signature check failed"))
            << pUpdater->GetUpdateLog().c_str();
        // Mended on the site, the next run takes it.
        WriteSignedFile(strSite, "content");
        pUpdater.reset(); // one session at a time: the test server mixes up closing ones
    pUpdater = Connected();
        EXPECT_EQ(pUpdater->DownloadPlugins(), 1) << c.pszFile;
        EXPECT_TRUE(fs::exists(Local("010/APPLIED.FTP")));
        // Otherwise 010 would count as present in the next pass and not be fetched.
        fs::remove_all(Local("010"));
    }
}

// A maker-signed file passes only as the file it was signed as: the same
// bytes and signature under another name, or in place of a newer plug-in,
// drop the plug-in with the signature entry.
TEST_F(CDownloadTest, ASignedFileUnderAnotherNameOrInANewerPluginIsRefused)
{
    struct SCase
    {
        const char* pszPlugin;
        const char* pszSignedName;
        const char* pszSignedVersion;
    };
    const SCase aCases[] = {
        {"010", "KELPlgin.exe", ""},      // the applier, served as a module
        {"010", "libKel331.so", "010"},   // another file of the same plug-in
        {"012", "libKel330.so", "010"},   // the older plug-in's file in a newer one
        {"010", "sub/libKel330.so", "010"}, // moved out of its folder
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszPlugin) + " signed as " + c.pszSignedName + " of " + c.pszSignedVersion);
        WritePluginList(std::string("PLUGIN = \"") + c.pszPlugin + "\" {}");
        AddSitePlugin(c.pszPlugin);
        const std::string strSite = SiteRoot() + "/" + c.pszPlugin + "/libKel330.so";
        WriteTestFile(strSite, "signed bytes");
        // The signer and the bytes are right in each case, so the name or the version has to be
        // what fails. In the third, 012 expects version 012 and the signature holds 010.
        CTestSigner::Get().SignAs(strSite, c.pszSignedName, c.pszSignedVersion);
        auto pUpdater = Connected();
        EXPECT_EQ(pUpdater->DownloadPlugins(), 0);
        EXPECT_FALSE(fs::exists(Local(c.pszPlugin)));
        EXPECT_TRUE(AnyEndsWith(LogLines(*pUpdater),
                                std::string("(") + c.pszPlugin + ") libKel330.so Digital signature check failed"))
            << pUpdater->GetUpdateLog().c_str();
        pUpdater.reset(); // one session at a time: the test server mixes up closing ones
        fs::remove_all(SiteRoot() + "/" + c.pszPlugin);
    }
}

// A file that a newer plug-in installed (the applier's record in the
// program folder) is not fetched for an older plug-in; the plug-in is
// dropped with its entry. A newer plug-in takes it.
TEST_F(CDownloadTest, AFileANewerPluginInstalledIsNotFetchedForAnOlderOne)
{
    // In the record a line gives the plug-in's number and the file it installed: 011 outranks 010
    // and gives way to 012.
    WriteTestFile(m_strProgram + "/PLUGINS.LST", "011\tlib.so\n");
    WritePluginList("PLUGIN = \"010\" {}\r\nPLUGIN = \"012\" {}");
    for (const char* pszName : {"010", "012"})
    {
        AddSitePlugin(pszName);
        WriteSignedFile(SiteRoot() + "/" + pszName + "/lib.so", std::string("lib of ") + pszName);
    }
    auto pUpdater = Connected();
    // 0 because 010 was dropped, though 012 came down whole.
    EXPECT_EQ(pUpdater->DownloadPlugins(), 0);
    EXPECT_FALSE(fs::exists(Local("010")));
    EXPECT_TRUE(AnyEndsWith(LogLines(*pUpdater), "(010) lib.so Older than the file installed by plugin 011"))
        << pUpdater->GetUpdateLog().c_str();
    EXPECT_EQ(Read(Local("012/lib.so")), "lib of 012");
    EXPECT_TRUE(fs::exists(Local("012/APPLIED.FTP")));
}

TEST_F(CDownloadTest, ListingOrFetchingThatFailsEveryAttemptRemovesTheFolder)
{
    WritePluginList("PLUGIN = \"010\" {}");
    AddSitePlugin("010");
    // The listing is refused as often as it is attempted, ten times, so no attempt can succeed.
    m_server.SetControl(std::string("{\"refuse_list\": {\"") + Root + "/010\": 10}}");
    auto pUpdater = Connected();
    EXPECT_EQ(pUpdater->DownloadPlugins(), 0);
    EXPECT_FALSE(fs::exists(Local("010")));
    auto vecLines = LogLines(*pUpdater);
    ASSERT_EQ(vecLines.size(), 10u);
    EXPECT_NE(vecLines[0].find("Error finding directory \\KEL\\KEL\\550A\\PLUGINS\\010 - 550 Listing refused"),
              std::string::npos)
        << vecLines[0];
    EXPECT_TRUE(vecLines[9].ends_with("(Aborting download)"));

    // A file already in the local folder: fetching never overwrites there.
    m_server.SetControl("{}");
    // The folder has no marker, so 010 is not taken as present and the download runs into the
    // file.
    WriteTestFile(Local("010/010.so"), "left over");
    // Cleared to count the second run alone: ten attempts have nine pauses, none after the last.
    m_vecPauses.clear();
    pUpdater.reset(); // one session at a time: the test server mixes up closing ones
    pUpdater = Connected();
    EXPECT_EQ(pUpdater->DownloadPlugins(), 0);
    vecLines = LogLines(*pUpdater);
    ASSERT_EQ(vecLines.size(), 10u);
    EXPECT_NE(vecLines[0].find("010.so Error code: 80"), std::string::npos) << vecLines[0];
    EXPECT_EQ(m_vecPauses.size(), 9u);
    // The file left over from before goes with the folder.
    EXPECT_FALSE(fs::exists(Local("010")));
}

TEST_F(CDownloadTest, NamesFromTheServerNeverLeaveThePluginsFolder)
{
    // The first three names are refused, which leaves 013 and 014, a count of 2.
    WritePluginList("PLUGIN = \"999/../../x\" {}\r\nPLUGIN = \"..\" {}\r\nPLUGIN = \"12a\" {}\r\nPLUGIN = \"013\" {}\r\n"
                    "PLUGIN = \"014\" {}");
    AddSitePlugin("013");
    AddSitePlugin("014");
    // 013 and 014 pass as names; here their folder listings hold entries with path parts in them.
    m_server.SetControl(std::string("{\"extra\": {\"") + Root + "/013\": [[\"file\", \"../x\"]], \"" + Root +
                        "/014\": [[\"file\", \"a/b\"]]}}");
    // Taken before the connection, as a map of paths and contents: a file added, changed or
    // removed in the home folder makes it differ from the later one.
    const auto before = Tree(Home());
    auto pUpdater = Connected();
    EXPECT_EQ(pUpdater->GetPluginList()->GetCount(), 2);
    EXPECT_EQ(pUpdater->DownloadPlugins(), 0);
    // The name is checked here too, as this call does not come from the list.
    EXPECT_EQ(pUpdater->DownloadPlugin("../x"), 0);
    auto after = Tree(Home());
    // Removes the entry of the folder alone; a path inside it, such as PLUGINS/013, would remain
    // and fail the comparison.
    after.erase("PLUGINS"); // the folder itself may stay, empty
    EXPECT_EQ(after, before);
    const std::string strLog = pUpdater->GetUpdateLog().str();
    for (const char* pszEntry : {"Plugin name not accepted: \"999/../../x\"", "Plugin name not accepted: \"..\"",
                                 "Plugin name not accepted: \"12a\"", "Directory entry not accepted (013) \"../x\"",
                                 "Directory entry not accepted (014) \"a/b\"", "Plugin name not accepted: \"../x\""})
        EXPECT_NE(strLog.find(pszEntry), std::string::npos) << pszEntry << "\n" << strLog;
}

TEST_F(CDownloadTest, ServerWithoutMlsdIsListedWithList)
{
    WritePluginList("PLUGIN = \"010\" {}");
    AddSitePlugin("010");
    WriteSignedFile(SiteRoot() + "/010/sub/more.txt", "more");
    // MLSD is the listing command with a fixed format; without it the updater has to read the LIST
    // output, for the subfolder as well.
    m_server.SetControl("{\"no_mlsd\": true}");
    auto pUpdater = Connected();
    EXPECT_EQ(pUpdater->DownloadPlugins(), 1) << pUpdater->GetUpdateLog().c_str();
    EXPECT_EQ(Read(Local("010/sub/more.txt")), "more");
}

// The applier is refreshed in the course of a plug-in download, which is why 010 is set up for the
// tests to fetch.
class CApplierTest : public CDownloadTest
{
protected:
    void SetUp() override
    {
        CDownloadTest::SetUp();
        WritePluginList("PLUGIN = \"010\" {}");
        AddSitePlugin("010");
    }
    [[nodiscard]] std::string Applier() { return Home() + "/KELPlgin.exe"; }
    [[nodiscard]] std::string SiteApplier() const { return Account("kelsite") + "/KELPlgin.exe"; }
    static void SetTime(const std::string& strPath, std::time_t t)
    {
        // from_sys converts the time, since the file clock may count from another starting point
        // than the system clock.
        fs::last_write_time(strPath, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(t)));
    }
};

TEST_F(CApplierTest, ANewerAppliersIsFetchedAndChecked_OneOfTheSameTimeIsNot)
{
    // The added line is a shell comment: the applier still runs, but its content can be told
    // apart.
    const std::string strNewer = TestApplierScript() + "# newer\n";
    WriteSignedFile(SiteApplier(), strNewer);
    // The site's applier is the newer by 100,000,000 seconds.
    SetTime(Applier(), 1700000000);
    SetTime(SiteApplier(), 1800000000);
    auto pUpdater = Connected();
    EXPECT_EQ(pUpdater->DownloadPlugin("010"), 1);
    EXPECT_EQ(Read(Applier()), strNewer);
    // FTP carries no file modes, so the fetched applier has to be made runnable.
    EXPECT_EQ(::access(Applier().c_str(), X_OK), 0);

    // The same time: left alone.
    SetTime(Applier(), 1800000000);
    // Writing sets the file's time anew, so SetTime has to follow. The content differs, which
    // shows that the time decides.
    WriteSignedFile(SiteApplier(), TestApplierScript() + "# same time\n");
    SetTime(SiteApplier(), 1800000000);
    fs::remove_all(Local("010"));
    pUpdater.reset(); // one session at a time: the test server mixes up closing ones
    pUpdater = Connected();
    EXPECT_EQ(pUpdater->DownloadPlugin("010"), 1);
    EXPECT_EQ(Read(Applier()), strNewer);
}

TEST_F(CApplierTest, ABadApplierOnTheSiteLeavesTheGoodLocalOne)
{
    const std::string strGood = Read(Applier());
    WriteSignedFile(SiteApplier(), "#!/bin/sh\necho bad\n");
    // Replaces the good signature written just before with another publisher's.
    CTestSigner::Get().Sign(SiteApplier(), CTestSigner::OtherPublisher);
    auto pUpdater = Connected();
    // A refused applier does not spoil the plug-in's download.
    EXPECT_EQ(pUpdater->DownloadPlugin("010"), 1);
    EXPECT_EQ(Read(Applier()), strGood);
    EXPECT_FALSE(fs::exists(Applier() + ".new"));
    // As with ShellExecute, a result above 32 means the program was started; 2, 5 and 11 are
    // failures.
    EXPECT_GT(LaunchApplier(), 32);
    const auto vecArgs = WaitForApplierArgs();
    ASSERT_EQ(vecArgs.size(), 4u);
    EXPECT_EQ(vecArgs[0], Applier());
    EXPECT_EQ(vecArgs[1], "/PROCESS");
    EXPECT_EQ(vecArgs[2], std::to_string(getpid()));
    EXPECT_EQ(vecArgs[3], m_strProgram);
}

TEST_F(CApplierTest, ASignedFileServedAsTheApplierIsNotTaken)
{
    const std::string strGood = Read(Applier());
    WriteTestFile(SiteApplier(), "#!/bin/sh\necho module\n");
    CTestSigner::Get().SignAs(SiteApplier(), "run.sh", "010");
    // The site's applier is made the newer one, so that its signature and not its time is the
    // reason for refusing it.
    SetTime(Applier(), 1700000000);
    SetTime(SiteApplier(), 1800000000);
    auto pUpdater = Connected();
    EXPECT_EQ(pUpdater->DownloadPlugin("010"), 1);
    EXPECT_EQ(Read(Applier()), strGood);
    // Nor does a local one start.
    WriteTestFile(Applier(), "#!/bin/sh\necho module\n");
    CTestSigner::Get().SignAs(Applier(), "run.sh", "010");
    EXPECT_EQ(LaunchApplier(), 2);
    EXPECT_FALSE(fs::exists(Applier()));
    EXPECT_FALSE(fs::exists(Home() + "/applier.args"));
}

TEST_F(CApplierTest, AnUnsignedLocalApplierIsDeletedAndNeverStarted)
{
    // At the first download, though the site has none.
    InstallTestApplier(false);
    auto pUpdater = Connected();
    EXPECT_EQ(pUpdater->DownloadPlugin("010"), 1);
    EXPECT_FALSE(fs::exists(Applier()));
    // None here and none on the site: result 2.
    EXPECT_EQ(LaunchApplier(), 2);
    // Result 2 has a text; one without a text, such as 31, gives an empty string.
    EXPECT_EQ(LaunchReason(2), " - Could not find KELPlgin.exe");
    EXPECT_EQ(LaunchReason(31), "");

    // Before a launch, when nothing was downloaded.
    InstallTestApplier(false);
    EXPECT_EQ(LaunchApplier(), 2);
    EXPECT_FALSE(fs::exists(Applier()));
    EXPECT_FALSE(fs::exists(Home() + "/applier.args"));
}

TEST_F(CApplierTest, LaunchFailuresGiveTheirResults)
{
    // Signed, but not a program the system can run.
    WriteSignedFile(Applier(), "plain bytes, no program");
    // Execute permission is granted, so the failure comes from the content, which the system
    // cannot run.
    fs::permissions(Applier(), fs::perms::owner_all);
    EXPECT_EQ(LaunchApplier(), 11);
    // Signed, but not runnable.
    InstallTestApplier();
    // Reinstalled with a good signature, then stripped of its execute permission alone.
    fs::permissions(Applier(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(LaunchApplier(), 5);
}

// A failed download that deleted the connection leaves nothing behind to
// use: the next download returns at once.
class CThrowingUpdater : public CPluginUpdater
{
public:
    // Takes the place of the folder download and throws a heap-allocated exception by pointer;
    // whoever catches it must call Delete.
    int DownloadDirectory(const CText&, const CText&, int) override { throw new CPluginException("broken listing"); }
};

TEST_F(CDownloadTest, AfterAFailedDownloadThatThrewTheNextOneReturnsAtOnce)
{
    WritePluginList("PLUGIN = \"010\" {}\r\nPLUGIN = \"011\" {}");
    AddSitePlugin("010");
    AddSitePlugin("011");
    CThrowingUpdater updater;
    // This updater does not come from NewUpdater, so it gets its own pause, one that does not
    // wait.
    updater.SetPause([](unsigned) {});
    updater.Update();
    // The pointer is caught and freed inside, and a standard exception thrown in its place for
    // EXPECT_THROW to match.
    EXPECT_THROW(
        {
            try
            {
                (void)updater.DownloadPlugin("010");
            }
            catch (CPluginException* pEx)
            {
                pEx->Delete();
                throw std::runtime_error("thrown");
            }
        },
        std::runtime_error);
    EXPECT_FALSE(fs::exists(Local("010")));
    // The exception has taken connection and list away; the calls below must give 0 without
    // touching either.
    EXPECT_FALSE(updater.IsConnected());
    EXPECT_EQ(updater.GetPluginList(), nullptr);
    EXPECT_EQ(updater.DownloadPlugin("011"), 0);
    EXPECT_EQ(updater.DownloadPlugins(), 0);
}

} // namespace
