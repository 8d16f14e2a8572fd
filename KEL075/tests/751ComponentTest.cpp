// The automatic plug-in update at shutdown: its place in the host's list,
// when it runs by default, the update log in the system report, a failed
// update, Cancel in the host's progress window, and the applier started
// after it (and what the real applier then applies).
#include "751Component.h"
#include "FtpSiteList.h"
#include "PluginFixture.h"

#include "host/ProcessProgressDlg.h"
#include "host/ProcessRunner.h"
#include "QORDB32/Date.h"
#include "win/DataProtection.h"
#include "VUMAX32/OArcappl.h"
#include "VUMAX32/OSysrep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

// The module's entry point: index 0 gives the component, which the caller must delete, and index 1
// gives null.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace fs = std::filesystem;

namespace
{

std::vector<std::string> ReportLines()
{
    std::vector<std::string> vec;
    COSysrep report;
    report.MustUse(0, 1);
    // GoTop gives false on an empty table, so the result is then an empty vector.
    for (bool b = report.GoTop(); b; b = report.Skip(1))
        vec.push_back(report.GetString("LINE", 1).str());
    report.Close();
    return vec;
}

// The report's records joined: a line cut into records reads whole again.
std::string JoinedReport()
{
    std::string str;
    for (const std::string& strLine : ReportLines())
    {
        EXPECT_LE(strLine.size(), 128u);
        str += strLine;
    }
    return str;
}

// Counts overlapping hits as well, since the search goes on one character after the last: "aa" is
// found twice in "aaa", at 0 and at 1.
size_t Count(const std::string& str, const std::string& strPart)
{
    size_t n = 0;
    for (size_t nPos = str.find(strPart); nPos != std::string::npos; nPos = str.find(strPart, nPos + 1))
        ++n;
    return n;
}

void SetAutoPlugin(bool bSet)
{
    COArcappl appl;
    appl.MustUse(1, 1);
    // A new library has no such record yet, so the first call appends one and later calls change
    // it.
    if (!appl.GoTop())
        (void)appl.AppendBlank();
    (void)appl.Lock(1, -1);
    // Changed under the record's lock, and the table is closed before the return, so that the
    // component reads the new value when asked next.
    appl.Replace("AUTOPLUGIN", bSet);
    appl.ReplaceRecord();
    appl.Unlock(-1);
    appl.Close();
}

class C751Test : public CPluginTest
{
protected:
    // InstallTestApplier without an argument gives a signed applier that notes its arguments in
    // applier.args; a test that needs an unsigned one calls it again with false.
    void SetUp() override
    {
        CPluginTest::SetUp();
        InstallTestApplier();
    }
};

TEST_F(C751Test, StandsAt320InTheShutdownListAndRunsUnlessAutoPluginIsSet)
{
    std::unique_ptr<CQorComponent> pComp(GetMenuComponent(0));
    ASSERT_NE(pComp, nullptr);
    EXPECT_STREQ(pComp->GetID(), "751");
    EXPECT_EQ(GetMenuComponent(1), nullptr);
    const auto list = CProcessRunner::List({pComp.get()}, CProcessRunner::ShutdownAlias);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].nPosition, 320u);
    EXPECT_TRUE(CProcessRunner::List({pComp.get()}, CProcessRunner::StartAlias).empty());
    EXPECT_EQ(pComp->GetAliasPart("IShutdown", 0, 0), "Automatic Plugin Update");
    auto* pShutdown = static_cast<IShutdown*>(pComp->ConvertTo("IShutdown"));
    ASSERT_NE(pShutdown, nullptr);
    EXPECT_TRUE(pShutdown->GetUserModify());
    EXPECT_TRUE(pShutdown->GetRunByDefault()); // no record yet
    // AUTOPLUGIN switches the update off: set, the update does not run by default. The same
    // component object is asked after each change, so it may not keep an old value.
    for (const bool bSet : {true, false})
    {
        SetAutoPlugin(bSet);
        EXPECT_EQ(pShutdown->GetRunByDefault(), !bSet);
    }
}

TEST_F(C751Test, LongLogLinesAreCutInto128ByteRecordsNeverInsideACharacter)
{
    // Cut at 128 bytes, 300 characters give records of 128, 128 and 44.
    const std::string strLong(300, 'x');
    // 130 bytes in all. The two bytes of é are the 128th and 129th, so a cut at 128 would part
    // them; the record ends after 127 bytes and é begins the next one.
    const std::string strWide = std::string(127, 'a') + "\xC3\xA9" + "b"; // é across byte 128
    C751Component::WriteReport(CText(strLong + "\r\nshort\r\n" + strWide));
    const auto vecLines = ReportLines();
    ASSERT_EQ(vecLines.size(), 6u);
    EXPECT_EQ(vecLines[0].size(), 128u);
    EXPECT_EQ(vecLines[1].size(), 128u);
    EXPECT_EQ(vecLines[2].size(), 44u);
    EXPECT_EQ(vecLines[3], "short");
    EXPECT_EQ(vecLines[4], std::string(127, 'a'));
    EXPECT_EQ(vecLines[5], "\xC3\xA9" "b");
    C751Component::WriteReport(CText());
    EXPECT_EQ(ReportLines().size(), 6u);
}

TEST_F(C751Test, ALineCutAtABlankJoinsBackWhole)
{
    // A record loses the blanks at either end when read: a line is never
    // cut beside a blank.
    for (const size_t nBlank : {126u, 127u, 128u})
    {
        SCOPED_TRACE(nBlank);
        // Reports are added to the table, so the lines of this pass start behind those of the ones
        // before.
        const size_t nBefore = ReportLines().size();
        const std::string strLine = std::string(nBlank, 'x') + "  find the ftp.ini file" + std::string(120, 'y');
        C751Component::WriteReport(CText(strLine));
        const auto vecLines = ReportLines();
        std::string strJoined;
        for (size_t i = nBefore; i < vecLines.size(); ++i)
        {
            EXPECT_LE(vecLines[i].size(), 128u);
            strJoined += vecLines[i];
        }
        EXPECT_EQ(strJoined, strLine);
    }
}

TEST_F(C751Test, NoSiteReachableWritesTheLogAndOneErrorEntryAndStartsNothing)
{
    // The reference server still answers and lets the update log in; what fails is opening its ini
    // file, ten times.
    std::filesystem::remove(Account("kelauto") + "/ftp2.ini");
    C751Component comp;
    comp.SetProgress(nullptr);
    // Do gives true even for a failed update; the outcome is in m_bSucceeded: 0 failed, 1 done, 2
    // cancelled.
    ASSERT_TRUE(comp.Do(true));
    EXPECT_EQ(comp.m_bSucceeded, 0);
    const std::string strReport = JoinedReport();
    // Ten attempts: nine that are tried again and one that gives up.
    EXPECT_EQ(Count(strReport, "(Retrying download)"), 9u);
    EXPECT_EQ(Count(strReport, "(Aborting download)"), 1u);
    EXPECT_EQ(Count(strReport, " Automatic plugin error: "), 1u);
    EXPECT_TRUE(strReport.ends_with(" Automatic plugin error: Connected to reference site. Opening ini file - ftp2.ini "
                                    "Couldn't find the ftp.ini file on the ftp site"))
        << strReport;
    // Log lines quote what happened on the connection, but neither password may show up in them.
    EXPECT_EQ(strReport.find(RefPassword), std::string::npos);
    EXPECT_EQ(strReport.find(SitePassword), std::string::npos);
    EXPECT_FALSE(fs::exists(Home() + "/applier.args"));
}

// A library with no reference server and no current cached site has no
// update site: the shutdown logs it as it logs a site it cannot reach, fails,
// and starts nothing.
TEST_F(C751Test, WithoutAnUpdateSiteTheShutdownLogsItAsAnUnreachableSite)
{
    // A server name of blanks counts as none, just as the empty one.
    for (const char* pszServer : {"", "   "})
    {
        SCOPED_TRACE(std::string("server \"") + pszServer + "\"");
        Library().SetParameter("PluginRefServer", pszServer);
        const size_t nBefore = JoinedReport().size();
        C751Component comp;
        ASSERT_TRUE(comp.Do(true));
        EXPECT_EQ(comp.m_bSucceeded, 0);
        EXPECT_FALSE(comp.GetReason().IsEmpty());
        const std::string strAdded = JoinedReport().substr(nBefore);
        EXPECT_EQ(Count(strAdded, " Automatic plugin error: Connecting to reference site - "), 1u) << strAdded;
        EXPECT_EQ(strAdded.find(RefPassword), std::string::npos);
        EXPECT_FALSE(fs::exists(Home() + "/applier.args"));
    }

    // The site found before is used while it is current, server or not; a
    // current one that fails is still an error.
    Library().SetToday(15, 6, 2027);
    // PluginRefServer still holds the blanks from the last pass, so the cached site is the one way
    // to an update. 008 is not due, which leaves nothing to download.
    WritePluginList("PLUGIN = \"008\" {}");
    AddSitePlugin("008");
    std::string strProtected;
    // The cache holds the site's password in protected form, so it is protected here before Format
    // writes it.
    ASSERT_TRUE(dataprotection::Protect(SitePassword, strProtected));
    for (const bool bAnswers : {false, true})
    {
        SCOPED_TRACE(bAnswers ? "a cached site that answers" : "a cached site that does not");
        CFtpSite site;
        site.m_strServer = "127.0.0.1";
        // A port on which nothing listens stands for a site that is down.
        site.m_nPort = static_cast<int>(bAnswers ? Port() : CFtpTestServer::UnusedPort());
        site.m_strUserName = "kelsite";
        // Cached on 10 June with today set to 15 June 2027: five days old, which still counts as
        // current.
        SetCache(CDate(10, 6, 2027), site.Format(CText(strProtected)).str());
        // Removes the arguments of an earlier pass, so a file found afterwards comes from this
        // one.
        fs::remove(Home() + "/applier.args");
        const size_t nLines = ReportLines().size();
        C751Component comp;
        ASSERT_TRUE(comp.Do(true));
        EXPECT_EQ(comp.m_bSucceeded, bAnswers ? 1 : 0) << comp.GetReason().c_str();
        // The report stays as it was after a success and grows after a failure.
        EXPECT_EQ(ReportLines().size() == nLines, bAnswers);
        if (bAnswers)
            EXPECT_EQ(WaitForApplierArgs().size(), 4u);
        else
            EXPECT_FALSE(fs::exists(Home() + "/applier.args"));
    }
}

TEST_F(C751Test, AnUpdateWithNothingToDownloadStillStartsTheApplier)
{
    WritePluginList("PLUGIN = \"008\" {}");
    AddSitePlugin("008");
    C751Component comp;
    ASSERT_TRUE(comp.Do(true));
    EXPECT_EQ(comp.m_bSucceeded, 1) << comp.GetReason().c_str();
    const auto vecArgs = WaitForApplierArgs();
    ASSERT_EQ(vecArgs.size(), 4u);
    EXPECT_EQ(vecArgs[0], Home() + "/KELPlgin.exe");
    EXPECT_EQ(vecArgs[1], "/PROCESS");
    EXPECT_EQ(vecArgs[2], std::to_string(getpid()));
    EXPECT_TRUE(ReportLines().empty());
    EXPECT_FALSE(fs::exists(Local("008")));
}

TEST_F(C751Test, ALaunchFailureIsReportedWithItsReason)
{
    // An unsigned applier is deleted before the launch, so the reason given is a missing program,
    // result 2, and not a bad signature.
    InstallTestApplier(false);
    C751Component comp;
    ASSERT_TRUE(comp.Do(true));
    const std::string strReport = JoinedReport();
    EXPECT_TRUE(strReport.ends_with(" Error launching program to apply the downloaded plugins (2 - Could not find "
                                    "KELPlgin.exe)"))
        << strReport;
    EXPECT_EQ(Count(strReport, "Error launching"), 1u);
}

// The host's progress window, pressed Cancel once the second plug-in starts.
class CCancellingWindow : public CProcessProgressDlg
{
public:
    // The update sets this caption when it turns to 011, at which point 010 is complete; pressing
    // Cancel here makes the moment of the cancel independent of timing.
    void SetCaption(const char* pszText, int nReserved) override
    {
        CProcessProgressDlg::SetCaption(pszText, nReserved);
        if (std::string(pszText ? pszText : "") == "Downloading plugin 011")
            OnCancel();
    }
};

TEST_F(C751Test, CancelKeepsThePluginsCompleteAndTheApplierAppliesOnlyThose)
{
    WritePluginList("PLUGIN = \"010\" {}\r\nPLUGIN = \"011\" {}\r\nPLUGIN = \"012\" {}");
    for (const char* pszName : {"010", "011", "012"})
        AddSitePlugin(pszName);
    std::unique_ptr<CQorComponent> pComp(GetMenuComponent(0));
    CCancellingWindow window;
    ASSERT_TRUE(window.Create());
    std::ostringstream err;
    const auto vecRan = CProcessRunner::RunShutdown({pComp.get()}, &window, err);
    window.DestroyWindow();
    ASSERT_EQ(vecRan, std::vector<std::string>{"751"}) << err.str();
    EXPECT_EQ(pComp->m_bSucceeded, 2);
    EXPECT_TRUE(fs::exists(Local("010/APPLIED.FTP")));
    // The plug-in under way when Cancel came leaves no folder behind, so the applier cannot meet a
    // partial one.
    EXPECT_FALSE(fs::exists(Local("011")));
    EXPECT_FALSE(fs::exists(Local("012")));
    const auto vecLines = ReportLines();
    ASSERT_EQ(vecLines.size(), 1u);
    EXPECT_TRUE(vecLines[0].ends_with(" Cancelled")) << vecLines[0];
    // Cancel does not keep the applier from starting, as 010 is ready to be applied.
    ASSERT_EQ(WaitForApplierArgs().size(), 4u);

    // The real applier, once the process it waits for has ended, applies
    // what is complete.
    const std::string strProgram = m_strProgram + "/bin";
    fs::create_directories(strProgram);
    // Makes the id of a process that has ended. _exit leaves without running the test program's
    // exit handlers in the child, and waitpid below clears the ended child away, since an unreaped
    // one still holds its id.
    const pid_t pidGone = fork();
    if (pidGone == 0)
        _exit(0);
    int nStatus = 0;
    (void)waitpid(pidGone, &nStatus, 0);
    fs::copy_file(KEL075_APPLIER, Home() + "/KELPlgin.exe", fs::copy_options::overwrite_existing);
    // The settings are given as environment variables to this one command; the quotes keep paths
    // and names with blanks whole.
    const std::string strCommand = "KEL_PROGRAM_FOLDER='" + strProgram + "' KEL_PLUGIN_SIGNER='" +
                                   CTestSigner::MakerName + "' KEL_PLUGIN_CA_BUNDLE='" + CTestSigner::Get().GetBundle() +
                                   "' '" + Home() + "/KELPlgin.exe' /PROCESS " + std::to_string(pidGone);
    ASSERT_EQ(std::system(strCommand.c_str()), 0);
    EXPECT_TRUE(fs::exists(strProgram + "/010.so"));
    // The signature and the marker stay in .\PLUGINS\; the program folder receives the plug-in's
    // own files.
    EXPECT_FALSE(fs::exists(strProgram + "/010.so.p7s"));
    EXPECT_FALSE(fs::exists(strProgram + "/APPLIED.FTP"));
    EXPECT_TRUE(fs::exists(Local("010/APPLIED.OK")));
    EXPECT_FALSE(fs::exists(strProgram + "/011.so"));
}

TEST_F(C751Test, TheApplierLeavesAPluginWithAnAlteredFileAndAppliesNothingTwice)
{
    const std::string strProgram = m_strProgram + "/bin";
    fs::create_directories(strProgram);
    WriteSignedFile(Local("020/a.so"), "fine");
    WriteSignedFile(Local("020/sub/b.txt"), "fine");
    WriteTestFile(Local("020/APPLIED.FTP"), "");
    WriteSignedFile(Local("021/a.so"), "signed");
    // Appended after signing, so the signature no longer fits the bytes.
    std::ofstream(Local("021/a.so"), std::ios::app) << "altered after download";
    WriteTestFile(Local("021/APPLIED.FTP"), "");
    // Without APPLIED.FTP the download is not complete, and the plug-in is passed over however
    // sound its file.
    WriteSignedFile(Local("022/c.so"), "no marker");
    WriteSignedFile(Local("023/d.so"), "applied before");
    WriteTestFile(Local("023/APPLIED.FTP"), "");
    // APPLIED.OK beside APPLIED.FTP means already applied.
    WriteTestFile(Local("023/APPLIED.OK"), "");
    fs::copy_file(KEL075_APPLIER, Home() + "/KELPlgin.exe", fs::copy_options::overwrite_existing);
    const std::string strCommand = "KEL_PROGRAM_FOLDER='" + strProgram + "' KEL_PLUGIN_SIGNER='" +
                                   CTestSigner::MakerName + "' KEL_PLUGIN_CA_BUNDLE='" + CTestSigner::Get().GetBundle() +
                                   "' '" + Home() + "/KELPlgin.exe' /PROCESS 0 2>/dev/null";
    ASSERT_EQ(std::system(strCommand.c_str()), 0);
    EXPECT_TRUE(fs::exists(strProgram + "/a.so"));
    EXPECT_TRUE(fs::exists(strProgram + "/sub/b.txt"));
    EXPECT_TRUE(fs::exists(Local("020/APPLIED.OK")));
    EXPECT_FALSE(fs::exists(Local("021/APPLIED.OK")));
    EXPECT_FALSE(fs::exists(strProgram + "/c.so"));
    EXPECT_FALSE(fs::exists(strProgram + "/d.so"));
    {
        // 020 and 021 both bring a.so; had the altered one been copied, the line would read
        // "signedaltered after download".
        std::ifstream in(strProgram + "/a.so");
        std::string str;
        std::getline(in, str);
        EXPECT_EQ(str, "fine"); // 021's altered a.so never replaced it
    }
}

// A signed file applies only as the file it was signed as, and never over a
// file that a newer plug-in installed; the record of installed files names
// what each plug-in put in place.
TEST_F(C751Test, TheApplierRefusesASignedFileUnderAnotherNameOrOlderThanTheInstalledOne)
{
    const std::string strProgram = m_strProgram + "/bin";
    fs::create_directories(strProgram);
    // One line for each file: the plug-in's number, a tab and the file's path.
    WriteTestFile(strProgram + "/PLUGINS.LST", "040\tb.so\n");
    WriteTestFile(strProgram + "/b.so", "installed by 040");
    // The applier's own bytes and signature, served as a module.
    WriteTestFile(Local("030/libKel330.so"), "#!/bin/sh\n");
    // The signer and the bytes are right; the name signed for and the empty version are not those
    // of a file in 030.
    CTestSigner::Get().SignAs(Local("030/libKel330.so"), "KELPlgin.exe", "");
    // A file of plug-in 029, served in 031.
    WriteTestFile(Local("031/a.so"), "from 029");
    // The name fits here; the version signed for is 029 where 031 is expected.
    CTestSigner::Get().SignAs(Local("031/a.so"), "a.so", "029");
    WriteSignedFile(Local("032/lib.so"), "sound");
    // The signature is good, and what stops 034 is its number: 34 is below the 40 recorded for
    // b.so.
    WriteSignedFile(Local("034/b.so"), "older than 040");
    for (const char* pszName : {"030", "031", "032", "034"})
        WriteTestFile(Local(std::string(pszName) + "/APPLIED.FTP"), "");
    fs::copy_file(KEL075_APPLIER, Home() + "/KELPlgin.exe", fs::copy_options::overwrite_existing);
    const std::string strErr = Home() + "/applier.err";
    const std::string strCommand = "KEL_PROGRAM_FOLDER='" + strProgram + "' KEL_PLUGIN_SIGNER='" +
                                   CTestSigner::MakerName + "' KEL_PLUGIN_CA_BUNDLE='" + CTestSigner::Get().GetBundle() +
                                   "' '" + Home() + "/KELPlgin.exe' /PROCESS 0 2>'" + strErr + "'";
    ASSERT_EQ(std::system(strCommand.c_str()), 0);
    std::ifstream inErr(strErr);
    const std::string strLog((std::istreambuf_iterator<char>(inErr)), std::istreambuf_iterator<char>());
    for (const char* pszRefused : {"030", "031", "034"})
        EXPECT_FALSE(fs::exists(Local(std::string(pszRefused) + "/APPLIED.OK"))) << pszRefused;
    EXPECT_FALSE(fs::exists(strProgram + "/libKel330.so"));
    EXPECT_FALSE(fs::exists(strProgram + "/a.so"));
    EXPECT_NE(strLog.find("plugin 030: " + Local("030/libKel330.so") + " fails the signature check"), std::string::npos)
        << strLog;
    EXPECT_NE(strLog.find("plugin 031: " + Local("031/a.so") + " fails the signature check"), std::string::npos)
        << strLog;
    EXPECT_NE(strLog.find("plugin 034: b.so is older than the one plugin 040 installed; not applied"),
              std::string::npos)
        << strLog;
    std::ifstream inB(strProgram + "/b.so");
    std::string strB;
    std::getline(inB, strB);
    EXPECT_EQ(strB, "installed by 040");
    EXPECT_TRUE(fs::exists(Local("032/APPLIED.OK")));
    std::ifstream inRecord(strProgram + "/PLUGINS.LST");
    const std::string strRecord((std::istreambuf_iterator<char>(inRecord)), std::istreambuf_iterator<char>());
    // The new entry goes behind the existing one, though 032 is the lower number.
    EXPECT_EQ(strRecord, "040\tb.so\n032\tlib.so\n");
}

// The record names what a plug-in is about to install, and by whom, before
// its first file is copied, and is made good once all are in: a copy that
// fails half-way (a folder stands where its second file goes) leaves its
// files counted as its own, so that an older plug-in cannot replace them.
// A file the record does not name came with the program: an older plug-in
// cannot replace it either.
TEST_F(C751Test, TheRecordIsWrittenBeforeTheCopyAndAnUnrecordedFileIsTheProgramsOwn)
{
    const std::string strProgram = m_strProgram + "/bin";
    // y.so exists as a folder that is not empty, so a file cannot be put in its place.
    fs::create_directories(strProgram + "/y.so/in the way");
    WriteTestFile(strProgram + "/kel.version", "ProductVersion=5.50a.050\nSpecialBuild=Kel\n");
    WriteTestFile(strProgram + "/shipped.so", "shipped with 050");
    WriteSignedFile(Local("045/shipped.so"), "older than the program");
    WriteSignedFile(Local("070/x.so"), "x of 070");
    WriteSignedFile(Local("070/y.so"), "y of 070");
    for (const char* pszName : {"045", "070"})
        WriteTestFile(Local(std::string(pszName) + "/APPLIED.FTP"), "");
    fs::copy_file(KEL075_APPLIER, Home() + "/KELPlgin.exe", fs::copy_options::overwrite_existing);
    const std::string strErr = Home() + "/applier.err";
    // 2>> appends, as the same command runs twice and both runs write to one file.
    const std::string strCommand = "KEL_PROGRAM_FOLDER='" + strProgram + "' KEL_PLUGIN_SIGNER='" +
                                   CTestSigner::MakerName + "' KEL_PLUGIN_CA_BUNDLE='" + CTestSigner::Get().GetBundle() +
                                   "' '" + Home() + "/KELPlgin.exe' /PROCESS 0 2>>'" + strErr + "'";
    auto read = [](const std::string& strPath) {
        std::ifstream in(strPath, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    ASSERT_EQ(std::system(strCommand.c_str()), 0);
    EXPECT_EQ(read(strProgram + "/shipped.so"), "shipped with 050");
    EXPECT_NE(read(strErr).find("plugin 045: shipped.so is older than the one build 050 of the program brought"),
              std::string::npos)
        << read(strErr);
    EXPECT_NE(read(strErr).find("plugin 070 could not be copied"), std::string::npos) << read(strErr);
    // The plus sign marks files announced but not made good: y.so could not be copied, and x.so
    // keeps the sign with it.
    EXPECT_EQ(read(strProgram + "/PLUGINS.LST"), "+070\tx.so\n+070\ty.so\n");
    for (const char* pszName : {"045", "070"})
        EXPECT_FALSE(fs::exists(Local(std::string(pszName) + "/APPLIED.OK"))) << pszName;

    // Next time 060 comes, older than 070, and the way is clear for 070.
    WriteSignedFile(Local("060/x.so"), "x of 060");
    // The plus entries already count: 060 is below the 070 announced for x.so, so 060 is refused
    // although 070 has not been finished.
    WriteTestFile(Local("060/APPLIED.FTP"), "");
    fs::remove_all(strProgram + "/y.so");
    ASSERT_EQ(std::system(strCommand.c_str()), 0);
    EXPECT_NE(read(strErr).find("plugin 060: x.so is older than the one plugin 070 installed"), std::string::npos)
        << read(strErr);
    EXPECT_FALSE(fs::exists(Local("060/APPLIED.OK")));
    // 070 still had APPLIED.FTP and no APPLIED.OK, so this run took it up again.
    EXPECT_TRUE(fs::exists(Local("070/APPLIED.OK")));
    EXPECT_EQ(read(strProgram + "/x.so"), "x of 070");
    EXPECT_EQ(read(strProgram + "/y.so"), "y of 070");
    EXPECT_EQ(read(strProgram + "/PLUGINS.LST"), "070\tx.so\n070\ty.so\n");
}

} // namespace
