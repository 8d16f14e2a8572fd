// The host: loading modules, the menu, the process lists, and the kel
// program itself run in a folder of its own.
#include "host/MenuBuilder.h"
#include "host/ModuleLoader.h"
#include "host/ProcessRunner.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/Progress.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Where kel and the modules are built: the environment's, else the build's.
std::string BinDir()
{
    const char* psz = std::getenv("KEL_BIN_DIR");
    return psz && *psz ? psz : KEL_BUILD_BIN_DIR;
}

// A fresh folder removed at the end of the test.
struct CTempFolder
{
    fs::path path;
    CTempFolder()
    {
        std::string strTemplate = (fs::temp_directory_path() / "kelhostXXXXXX").string();
        path = mkdtemp(strTemplate.data());
    }
    ~CTempFolder() { fs::remove_all(path); }
};

void WriteBrokenModule(const fs::path& path)
{
    std::ofstream(path) << "this is not a shared object\n";
}

// Records what processes report to it, in order.
class CRecordingProgress : public IProgress
{
public:
    void SetRange(long, int) override {}
    void SetStep(long, int) override {}
    void SetCaption(const char* pszText, int) override { vecCaptions.push_back(pszText); }
    void Step(long, int) override {}
    void Reset(int) override {}
    void Init(int) override {}
    std::vector<std::string> vecCaptions;
};

TEST(CHostTest, MenuOfTheTestModuleInPositionOrderWithoutHiddenEntries)
{
    CModuleLoader loader;
    std::ostringstream err;
    ASSERT_TRUE(loader.LoadFile(KEL_TEST_MODULE, err)) << err.str();
    EXPECT_EQ(loader.GetComponents().size(), 10u);

    std::ostringstream out;
    CMenuBuilder::Print(CMenuBuilder::Build(loader.GetComponents()), out);
    EXPECT_EQ(out.str(),
              "Files\tLoans\tCategories\t10\t9011\n"
              "Reports\tFines\t\t20\t9013\n"
              "Files\tBorrowers\t\t30\t9010\n"
              "Files\tFines\tRules\t40\t9013\n");
}

TEST(CHostTest, ProcessesRunInPositionOrder)
{
    CModuleLoader loader;
    std::ostringstream err;
    ASSERT_TRUE(loader.LoadFile(KEL_TEST_MODULE, err));
    CRecordingProgress progress;

    // Catalogue order is 104, 100, 198; each process reports to the progress
    // it was given, so SetProgress came before its run.
    const auto vecStart = CProcessRunner::RunStart(loader.GetComponents(), &progress, err);
    const std::vector<std::string> vecStartOrder{"9100", "9104", "9198"};
    EXPECT_EQ(vecStart, vecStartOrder);
    EXPECT_EQ(progress.vecCaptions, vecStartOrder);

    // 9320 does not run by default and is left out.
    progress.vecCaptions.clear();
    const auto vecShutdown = CProcessRunner::RunShutdown(loader.GetComponents(), &progress, err);
    const std::vector<std::string> vecShutdownOrder{"9050", "9221"};
    EXPECT_EQ(vecShutdown, vecShutdownOrder);
    EXPECT_EQ(progress.vecCaptions, vecShutdownOrder);
    EXPECT_EQ(err.str(), "");
}

TEST(CHostTest, MainLibraryLoadsWithItsComponents)
{
    CModuleLoader loader;
    std::ostringstream err;
    ASSERT_TRUE(loader.LoadFile(BinDir() + "/libKelP003.so", err)) << err.str();
    const auto vec = loader.GetComponents();
    ASSERT_EQ(vec.size(), 69u);
    EXPECT_STREQ(vec.front()->GetID(), "057");
    EXPECT_STREQ(vec.back()->GetID(), "079");
}

TEST(CHostTest, LibraryWithoutEntryIsKeptAndBrokenOneIsReported)
{
    CTempFolder folder;
    fs::copy_file(KEL_TEST_MODULE, folder.path / "libTestModule.so");
    // The platform this process already runs: a link, so that it is the same
    // file and is not loaded a second time.
    fs::create_symlink(BinDir() + "/libkelplatform.so", folder.path / "libkelplatform.so");
    WriteBrokenModule(folder.path / "libBroken.so");

    CModuleLoader loader;
    std::ostringstream err;
    EXPECT_EQ(loader.LoadFolder(folder.path.string(), err), 2);
    const std::string strErr = err.str();
    EXPECT_NE(strErr.find("libBroken.so"), std::string::npos) << strErr;
    EXPECT_EQ(std::count(strErr.begin(), strErr.end(), '\n'), 1) << strErr;
    ASSERT_EQ(loader.GetModules().size(), 2u);
    EXPECT_EQ(loader.GetComponents().size(), 10u);
}

// Runs the built kel, copied with the platform into folder.path beside the
// given module files, with that folder as the library home.
struct CKelRun
{
    int nExit = -1;
    std::string strOut, strErr;
};

CKelRun RunKel(const CTempFolder& folder, const QStringList& args)
{
    fs::copy_file(BinDir() + "/kel", folder.path / "kel", fs::copy_options::overwrite_existing);
    fs::copy_file(BinDir() + "/libkelplatform.so", folder.path / "libkelplatform.so",
                  fs::copy_options::overwrite_existing);
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(folder.path.string()));
    process.start(QString::fromStdString((folder.path / "kel").string()), args);
    CKelRun run;
    if (!process.waitForFinished(30000))
    {
        process.kill();
        (void)process.waitForFinished(5000);
        return run;
    }
    run.nExit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.strOut = process.readAllStandardOutput().toStdString();
    run.strErr = process.readAllStandardError().toStdString();
    return run;
}

TEST(CHostTest, KelListsTheMenuAndSkipsABrokenModule)
{
    CTempFolder folder;
    fs::copy_file(KEL_TEST_MODULE, folder.path / "libTestModule.so");
    WriteBrokenModule(folder.path / "libBroken.so");

    const CKelRun run = RunKel(folder, {"--list"});
    EXPECT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_EQ(run.strOut,
              "Files\tLoans\tCategories\t10\t9011\n"
              "Reports\tFines\t\t20\t9013\n"
              "Files\tBorrowers\t\t30\t9010\n"
              "Files\tFines\tRules\t40\t9013\n");
    EXPECT_NE(run.strErr.find("libBroken.so"), std::string::npos) << run.strErr;
    EXPECT_TRUE(fs::is_directory(folder.path / "LZEMAR"));
}

TEST(CHostTest, KelRunOfAnUnknownNumberSaysSoInOneLine)
{
    CTempFolder folder;
    fs::copy_file(KEL_TEST_MODULE, folder.path / "libTestModule.so");
    const CKelRun run = RunKel(folder, {"--run", "4242"});
    EXPECT_GT(run.nExit, 0);
    EXPECT_EQ(run.strErr, "kel: no component 4242\n");
}

} // namespace
