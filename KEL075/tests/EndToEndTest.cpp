// End to end: kel, closed (as the start-up measurements close it, once its
// window shows), runs the automatic plug-in update against the test site;
// the applier it started applies the signed plug-in once kel has exited,
// and the next start of kel lists the module the plug-in brought. An
// unsigned plug-in never arrives.
#include "PluginFixture.h"

#include "testing/ChildProcess.h"
#include "testing/TempRuntime.h"
#include "testing/Tool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <signal.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace
{

class CEndToEndTest : public CPluginTest
{
protected:
    [[nodiscard]] std::string Kel(const std::string& strArgs) const
    {
        return "cd '" + m_strHomeCopy + "' && QT_QPA_PLATFORM=offscreen KEL_OPERATOR_RIGHTS=31 XDG_CONFIG_HOME='" +
               m_strProgram + "/config' exec '" + m_strKelFolder + "/kel' " + strArgs;
    }
    std::string m_strHomeCopy;
    std::string m_strKelFolder;
};

TEST_F(CEndToEndTest, KelClosedFetchesThePluginTheApplierAppliesItAndTheNextStartListsIt)
{
    m_strHomeCopy = Home();
    m_strKelFolder = m_strProgram + "/kel";
    fs::create_directories(m_strKelFolder);
    for (const char* pszFile : {"kel", "kel.version", "libkelplatform.so", "libKEL075.so"})
        fs::copy_file(std::string(KEL075_BIN_DIR) + "/" + pszFile, m_strKelFolder + "/" + pszFile);

    WritePluginList("PLUGIN = \"010\" {DESC = \"the test plug-in\"}\r\nPLUGIN = \"011\" {}");
    fs::create_directories(SiteRoot() + "/010");
    fs::copy_file(KEL075_TEST_PLUGIN, SiteRoot() + "/010/libKelPluginTest.so");
    CTestSigner::Get().Sign(SiteRoot() + "/010/libKelPluginTest.so");
    WriteTestFile(SiteRoot() + "/011/libUnsigned.so", "never run");
    fs::copy_file(KEL075_APPLIER, Account("kelsite") + "/KELPlgin.exe");
    CTestSigner::Get().Sign(Account("kelsite") + "/KELPlgin.exe");

    EXPECT_EQ(RunTool(Kel("--list 2>/dev/null")).find("7599"), std::string::npos);

    // Not asked to end by the system: that stops the update at once.
    CChildProcess kel;
    ASSERT_TRUE(kel.Start("/bin/sh", {"/bin/sh", "-c", Kel(">/dev/null")}, {{"KEL_QUIT_WHEN_SHOWN", "1"}}));
    const auto nStatus = kel.Wait(90000);
    ASSERT_TRUE(nStatus.has_value());
    EXPECT_TRUE(WIFEXITED(*nStatus) && WEXITSTATUS(*nStatus) == 0) << *nStatus;

    EXPECT_TRUE(fs::exists(Local("010/APPLIED.FTP")));
    EXPECT_FALSE(fs::exists(Local("011")));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Local("010/APPLIED.OK")); }, 60000));
    EXPECT_TRUE(fs::exists(m_strKelFolder + "/libKelPluginTest.so"));
    EXPECT_FALSE(fs::exists(m_strKelFolder + "/libKelPluginTest.so.p7s"));
    EXPECT_FALSE(fs::exists(m_strKelFolder + "/libUnsigned.so"));

    const std::string strAfter = RunTool(Kel("--list 2>/dev/null"));
    EXPECT_NE(strAfter.find("System\tUtilities\tPlug-in delivered by the update\t77\t7599"), std::string::npos)
        << strAfter;
}

} // namespace
