// The host: loading modules, the menu, the process lists, and the kel
// program itself run in a folder of its own.
#include "host/HostWindow.h"
#include "host/MenuBuilder.h"
#include "host/ModuleLoader.h"
#include "host/ProcessRunner.h"
#include "host/ShippedFiles.h"
#include "outside/FingerprintMonitorComponent.h"
#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/DlgComponent.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/Progress.h"
#include "QORDB32/DlgControl.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/Language.h"
#include "QORDB32/QorException.h"
#include "testing/DemoLibrary.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

using hosttest::BinDir;
using hosttest::CTempFolder;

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

// The operator's rights for the length of a test.
struct CRights
{
    explicit CRights(const char* pszRights) { CQorControl::SetOperatorRights(pszRights); }
    ~CRights() { CQorControl::SetOperatorRights(""); }
};

TEST(CHostTest, MenuOfTheTestModuleInPositionOrderWithoutHiddenEntries)
{
    CRights rights("31");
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

namespace
{
// A report component whose second alias sits at the end of its submenu
// (position -1, NoPosition) and has its texts.
class CEndOfSubmenuComponent : public CDlgComponent
{
public:
    CEndOfSubmenuComponent() : CDlgComponent("9287", 66, nullptr, 2, true) {}
    CText GetAliasPart(unsigned nIndex, unsigned nPart) override
    {
        const char* aParts[2][3] = {{"Circulation", "Forms", "Cards"}, {"Reports", "Forms", "Cards"}};
        return nIndex < 2 && nPart < 3 ? CText(aParts[nIndex][nPart]) : CText();
    }
    unsigned GetAliasPosition(unsigned nIndex) override
    {
        return nIndex == 0 ? 5 : NoPosition;
    }
};
} // namespace

TEST(CHostTest, AnAliasAtTheEndOfItsSubmenuIsInTheMenu)
{
    CRights rights("31");
    CEndOfSubmenuComponent component;
    std::ostringstream out;
    CMenuBuilder::Print(CMenuBuilder::Build({&component}), out);
    EXPECT_EQ(out.str(), "Circulation\tForms\tCards\t5\t9287\n"
                         "Reports\tForms\tCards\t4294967295\t9287\n");
}

namespace
{
// A component whose check of itself throws, in one of the ways code here
// throws.
class CThrowingCheckComponent : public CDlgComponent
{
public:
    enum class EThrow { Pointer, Value, Standard, Other };
    CThrowingCheckComponent(bool bRunnable, EThrow eThrow)
        : CDlgComponent("9290", 66, nullptr, 2, true), m_bRunnable(bRunnable), m_eThrow(eThrow)
    {
    }
    CText GetAliasPart(unsigned nIndex, unsigned nPart) override
    {
        const char* aParts[3] = {"Devices", "Reader", ""};
        return nIndex == 0 && nPart < 3 ? CText(aParts[nPart]) : CText();
    }
    unsigned GetAliasPosition(unsigned nIndex) override { return nIndex == 0 ? 1 : NoPosition; }
    bool IsRunnable() override
    {
        if (m_bRunnable)
            Throw();
        return true;
    }
    bool IsBanned() override
    {
        if (!m_bRunnable)
            Throw();
        return false;
    }

private:
    void Throw()
    {
        switch (m_eThrow)
        {
        case EThrow::Pointer: throw new CQorException(4, "the reader does not answer");
        case EThrow::Value: throw CQorException(4, "the reader does not answer");
        case EThrow::Standard: throw std::runtime_error("the reader does not answer");
        case EThrow::Other: throw 7;
        }
    }
    bool m_bRunnable;
    EThrow m_eThrow;
};
} // namespace

// A component that cannot say whether it is offered is left out; the rest of
// the menu comes as it would without it.
TEST(CHostTest, AComponentWhoseChecksThrowIsLeftOutOfTheMenu)
{
    CRights rights("31");
    using E = CThrowingCheckComponent::EThrow;
    for (const bool bRunnable : {true, false})
        for (const E eThrow : {E::Pointer, E::Value, E::Standard, E::Other})
        {
            SCOPED_TRACE(testing::Message() << (bRunnable ? "IsRunnable" : "IsBanned") << " throws, kind "
                                            << static_cast<int>(eThrow));
            CThrowingCheckComponent throwing(bRunnable, eThrow);
            CEndOfSubmenuComponent other;
            std::ostringstream out;
            std::vector<CMenuEntry> vecMenu;
            ASSERT_NO_THROW(vecMenu = CMenuBuilder::Build({&throwing, &other}));
            CMenuBuilder::Print(vecMenu, out);
            EXPECT_EQ(out.str(), "Circulation\tForms\tCards\t5\t9287\n"
                                 "Reports\tForms\tCards\t4294967295\t9287\n");
        }
}

TEST(CHostTest, MenuLeavesOutWhatTheOperatorMayNotView)
{
    CModuleLoader loader;
    std::ostringstream err;
    ASSERT_TRUE(loader.LoadFile(KEL_TEST_MODULE, err)) << err.str();
    struct SCase
    {
        const char* pszRights;
        const char* pszMenu;
    } const aCases[] = {
        {"", ""}, // nothing granted, nothing shown
        {"1", "Files\tLoans\tCategories\t10\t9011\nReports\tFines\t\t20\t9013\nFiles\tBorrowers\t\t30\t9010\n"
              "Files\tFines\tRules\t40\t9013\n"},
        // Every right but viewing is no entry at all.
        {"31 9013=30 9011=0", "Files\tBorrowers\t\t30\t9010\n"},
        {"0 9010=3", "Files\tBorrowers\t\t30\t9010\n"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszRights);
        CRights rights(c.pszRights);
        std::ostringstream out;
        CMenuBuilder::Print(CMenuBuilder::Build(loader.GetComponents()), out);
        EXPECT_EQ(out.str(), c.pszMenu);
        for (CQorComponent* pComp : loader.GetComponents())
        {
            if (std::string(pComp->GetID()) == "9011")
            {
                EXPECT_EQ(pComp->IsBanned(), out.str().find("9011") == std::string::npos);
            }
        }
    }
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

CKelRun RunKel(const CTempFolder& folder, const QStringList& args, const char* pszRights = "31")
{
    fs::copy_file(BinDir() + "/kel", folder.path / "kel", fs::copy_options::overwrite_existing);
    fs::copy_file(BinDir() + "/libkelplatform.so", folder.path / "libkelplatform.so",
                  fs::copy_options::overwrite_existing);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KEL_OPERATOR_RIGHTS", pszRights);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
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
    // Listing opens no library.
    EXPECT_FALSE(fs::exists(folder.path / "LZEMAR"));
    EXPECT_FALSE(fs::exists(folder.path / "RZEMAR"));

    // An operator granted nothing has an empty menu and is told why.
    const CKelRun none = RunKel(folder, {"--list"}, "");
    EXPECT_EQ(none.nExit, 0);
    EXPECT_EQ(none.strOut, "");
    EXPECT_NE(none.strErr.find("kel: the operator may view no component"), std::string::npos) << none.strErr;
}

// The built kel with the modules beside it, listing in an empty folder: the
// menu comes without a library being made there, also where a component's
// place in the menu hangs on the library's settings (059, 1055, 1058).
TEST(CHostTest, ListingTheRealModulesMakesNoLibrary)
{
    CTempFolder folder;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KEL_OPERATOR_RIGHTS", "31");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(folder.path.string()));
    process.start(QString::fromStdString(BinDir() + "/kel"), {"--list"});
    ASSERT_TRUE(process.waitForFinished(60000));
    const std::string strOut = process.readAllStandardOutput().toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Satellite update (059), not a satellite's own exports: no settings say otherwise.
    EXPECT_NE(strOut.find("Satellite update"), std::string::npos) << strOut;
    EXPECT_TRUE(fs::is_empty(folder.path)) << "made: " << fs::directory_iterator(folder.path)->path().string();
}

TEST(CHostTest, KelRunOfAnUnknownNumberSaysSoInOneLine)
{
    CTempFolder folder;
    fs::copy_file(KEL_TEST_MODULE, folder.path / "libTestModule.so");
    const CKelRun run = RunKel(folder, {"--run", "4242"});
    EXPECT_GT(run.nExit, 0);
    EXPECT_EQ(run.strErr, "kel: no component 4242\n");
}

// Components that cannot run from the command line say why, and none is
// used after it deleted itself: the chain workers are refused before they
// run, 289 deletes itself after its failing run, a desk that has nothing to
// show fails with the reason.
TEST(CHostTest, KelRunSaysWhyAComponentCannotRunAndNeverCrashes)
{
    CTempFolder folder;
    fs::create_symlink(BinDir() + "/libKelP003.so", folder.path / "libKelP003.so");
    struct SCase
    {
        const char* pszNumber;
        const char* pszRights;
        const char* pszMessage;
    } const aCases[] = {
        {"2080", "31", "kel: component 2080 cannot run by itself: it does its part of the work another component hands it\n"},
        {"2095", "31", "kel: component 2095 cannot run by itself: it does its part of the work another component hands it\n"},
        {"2100", "31", "kel: component 2100 cannot run by itself: it does its part of the work another component hands it\n"},
        {"289", "31", "kel: component 289 failed: No resource box was given to report.\n"},
        // The self-circulation desk of a library that lets no group serve itself.
        {"2071", "31", "kel: component 2071 failed: The window of this component cannot open here"},
        {"2080", "31 2080=30", "kel: component 2080 is not granted to this operator\n"},
        {"057", "0", "kel: component 057 is not granted to this operator\n"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszNumber) + " with " + c.pszRights);
        const CKelRun run = RunKel(folder, {"--run", c.pszNumber}, c.pszRights);
        EXPECT_EQ(run.nExit, 1) << run.strErr;
        // Qt may add lines of its own; the component's line is there.
        EXPECT_NE(run.strErr.find(c.pszMessage), std::string::npos) << run.strErr;
    }
}

// A component that cannot run from the command line, or fails there
// without a reason of its own, is still given one; the rebuild the host
// runs at start runs from the command line on a new library without
// failing on the program's own application lock.
TEST(CHostTest, KelRunGivesEveryRefusalAReasonAndRebuildsANewLibrary)
{
    CTempFolder folder;
    for (const char* pszModule : {"libKelP003.so", "libKel330.so", "libKel402.so", "libKel406.so"})
        fs::create_symlink(BinDir() + "/" + pszModule, folder.path / pszModule);

    const CKelRun rebuild = RunKel(folder, {"--run", "330"});
    EXPECT_EQ(rebuild.nExit, 0) << rebuild.strErr;
    EXPECT_EQ(rebuild.strErr.find("kel: component 330"), std::string::npos) << rebuild.strErr;

    for (const char* pszNumber : {"402", "406", "412", "1056", "1057", "1058"})
    {
        SCOPED_TRACE(pszNumber);
        const CKelRun run = RunKel(folder, {"--run", pszNumber});
        EXPECT_EQ(run.nExit, 1) << run.strErr;
        const std::string strStart = std::string("kel: component ") + pszNumber + " ";
        const std::size_t nAt = run.strErr.find(strStart);
        ASSERT_NE(nAt, std::string::npos) << run.strErr;
        const std::string strLine = run.strErr.substr(nAt, run.strErr.find('\n', nAt) - nAt);
        // "cannot run here: why", "failed: why" or "cannot run by itself: why".
        const std::size_t nColon = strLine.find(": ", strStart.size());
        ASSERT_NE(nColon, std::string::npos) << strLine;
        EXPECT_GT(strLine.size(), nColon + 10) << strLine;
    }
}

// A start-up process shares the kind word of the workers another component
// hands its work, yet runs by itself: the family code update runs from the
// command line on a new library.
TEST(CHostTest, KelRunRunsAStartUpProcessByItself)
{
    CTempFolder folder;
    fs::create_symlink(BinDir() + "/libKel537.so", folder.path / "libKel537.so");
    const CKelRun run = RunKel(folder, {"--run", "537"});
    EXPECT_EQ(run.nExit, 0) << run.strErr;
    EXPECT_EQ(run.strErr.find("kel: component 537"), std::string::npos) << run.strErr;
}

// The demo library opens at the loans desk, modeless beside the main
// window; closing the main window closes the desk with it.
TEST(CHostTest, DemoLibraryOpensAtTheDeskBesideTheMainWindow)
{
    constexpr UINT DeskTemplate = 5722; // the circulation desk
    CTestLibrary library;
    library.SetOperator("DEMO", 1, CDemoLibrary::OperatorGroup);
    CRights rights("31");
    CScriptedUser user;
    CDemoLibrary::Build();
    CQorControl::m_sParams.Reset();
    CModuleLoader loader;
    std::ostringstream err;
    ASSERT_TRUE(loader.LoadFile(BinDir() + "/libKelP003.so", err)) << err.str();

    bool bDeskOpen = false;
    bool bMainWindowUsable = false;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (CDlgControl::GetAdoptedCount() == 0 && elapsed.elapsed() < 20000)
            return;
        bDeskOpen = CDlgControl::GetOpen(DeskTemplate) != nullptr;
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (auto* pMain = qobject_cast<QMainWindow*>(pWidget))
            {
                bMainWindowUsable = pMain->isEnabled() && QApplication::activeModalWidget() == nullptr;
                pMain->close();
            }
    });
    poll.start(20);
    (void)RunHostWindow(CMenuBuilder::Build(loader.GetComponents()), "057");
    EXPECT_TRUE(bDeskOpen);
    EXPECT_TRUE(bMainWindowUsable);
    EXPECT_EQ(CDlgControl::GetAdoptedCount(), 0);
    EXPECT_EQ(CDlgControl::GetOpen(DeskTemplate), nullptr);
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_TRUE(CQorComponent::WaitForInvoked(10000));
}

// A library home gets each shipped layout and sound it lacks; its own files,
// whatever the case of their names, stay as they are.
TEST(CHostTest, ShippedFilesAreCopiedIntoALibraryThatLacksThem)
{
    CTempFolder shipped, library;
    fs::create_directories(shipped.path / "RZEMAR");
    fs::create_directories(shipped.path / "LangEnglish");
    std::ofstream(shipped.path / "RZEMAR" / "CIRCLD01.ZMT") << "shipped slip";
    std::ofstream(shipped.path / "RZEMAR" / "FSTATR01.ZMT") << "shipped statistics";
    std::ofstream(shipped.path / "LangEnglish" / "Multiple.wav") << "shipped sound";
    EXPECT_EQ(CShippedFiles::FindRoot(shipped.path.string()), shipped.path.string());

    // A new library: everything arrives.
    std::ostringstream err;
    EXPECT_EQ(CShippedFiles::CopyInto(shipped.path.string(), library.path.string(), err), 3);
    EXPECT_EQ(err.str(), "");
    auto read = [](const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(library.path / "RZEMAR" / "CIRCLD01.ZMT"), "shipped slip");
    EXPECT_EQ(read(library.path / "LangEnglish" / "Multiple.wav"), "shipped sound");

    // A library with its own slip (in other case, in a folder of other case)
    // keeps it; a layout shipped later still arrives.
    CTempFolder own;
    fs::create_directories(own.path / "rzemar");
    std::ofstream(own.path / "rzemar" / "circld01.zmt") << "our slip";
    std::ofstream(shipped.path / "RZEMAR" / "LOANSD01.ZMT") << "shipped loans";
    EXPECT_EQ(CShippedFiles::CopyInto(shipped.path.string(), own.path.string(), err), 3);
    EXPECT_EQ(read(own.path / "rzemar" / "circld01.zmt"), "our slip");
    EXPECT_FALSE(fs::exists(own.path / "rzemar" / "CIRCLD01.ZMT"));
    EXPECT_FALSE(fs::exists(own.path / "RZEMAR"));
    EXPECT_EQ(read(own.path / "rzemar" / "LOANSD01.ZMT"), "shipped loans");
    // Copying again changes nothing.
    EXPECT_EQ(CShippedFiles::CopyInto(shipped.path.string(), own.path.string(), err), 0);
    EXPECT_EQ(err.str(), "");
}

// The program finds the layouts it ships (here: in the source tree) and
// gives them to the library it opens.
TEST(CHostTest, KelGivesANewLibraryTheShippedLayouts)
{
    CTempFolder folder;
    const CKelRun run = RunKel(folder, {"--run", "4242"});
    EXPECT_EQ(run.nExit, 2);
    ASSERT_TRUE(fs::is_directory(folder.path / "LZEMAR"));
    for (const auto& entry : fs::directory_iterator(fs::path(KEL_SOURCE_DIR) / "RZEMAR"))
        EXPECT_TRUE(fs::exists(folder.path / "RZEMAR" / entry.path().filename())) << entry.path();
}

const CModuleLoader::Module& Module(const CModuleLoader& loader, const std::string& strFile)
{
    for (const auto& pModule : loader.GetModules())
        if (pModule->strFile == strFile)
            return *pModule;
    throw std::runtime_error("no module " + strFile);
}

// True when the library at path is loaded in this process.
bool IsLoaded(const fs::path& path)
{
    void* hLib = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (hLib)
        dlclose(hLib);
    return hLib != nullptr;
}

// Writes the menu manifest of the module at library beside it, with the
// program copied into folder.
CKelRun WriteManifest(const CTempFolder& folder, const fs::path& library)
{
    const QString strLibrary = QString::fromStdString(library.string());
    return RunKel(folder, {"--write-menu", strLibrary, strLibrary + ".menu"});
}

// The numbers of the menu the loader's components make, in menu order.
std::vector<std::string> MenuNumbers(const CModuleLoader& loader)
{
    std::vector<std::string> vecNumbers;
    for (const CMenuEntry& entry : CMenuBuilder::Build(loader.GetComponents()))
        vecNumbers.push_back(entry.strNumber);
    return vecNumbers;
}

// A module with its menu manifest beside it is offered from the manifest
// without being loaded, with the same menu; it loads when one of its numbers
// is first asked for. A manifest of another library (the file changed
// since) is not used.
TEST(CHostTest, AModuleWithAManifestLoadsOnlyWhenFirstUsed)
{
    CTempFolder folder;
    const fs::path library = folder.path / "libKel653.so";
    fs::copy_file(BinDir() + "/libKel653.so", library);
    const CKelRun loaded = RunKel(folder, {"--list"});
    ASSERT_EQ(loaded.nExit, 0) << loaded.strErr;
    ASSERT_FALSE(loaded.strOut.empty());
    const CKelRun written = WriteManifest(folder, library);
    ASSERT_EQ(written.nExit, 0) << written.strErr;
    EXPECT_EQ(RunKel(folder, {"--list"}).strOut, loaded.strOut);
    // The module alone: a second copy of the platform in this process would
    // be a second set of its globals.
    fs::remove(folder.path / "libkelplatform.so");
    fs::remove(folder.path / "kel");

    CRights rights("31");
    {
        CModuleLoader loader;
        std::ostringstream err;
        ASSERT_EQ(loader.LoadFolder(folder.path.string(), err), 1) << err.str();
        ASSERT_TRUE(Module(loader, "libKel653.so").bLazy);
        std::ostringstream menu;
        CMenuBuilder::Print(CMenuBuilder::Build(loader.GetComponents()), menu);
        EXPECT_EQ(menu.str(), loaded.strOut);
        EXPECT_FALSE(IsLoaded(library));

        // The number of the first entry: its component, from the library.
        const std::string strLine = loaded.strOut.substr(0, loaded.strOut.find('\n'));
        const std::string strNumber = strLine.substr(strLine.rfind('\t') + 1);
        std::unique_ptr<CQorComponent> pComp(CMenuComponents().GetComponent(strNumber.c_str()));
        ASSERT_NE(pComp, nullptr);
        EXPECT_EQ(pComp->GetID(), strNumber);
        EXPECT_TRUE(IsLoaded(library));
    }

    fs::last_write_time(library, fs::last_write_time(library) + std::chrono::seconds(2));
    CModuleLoader loader;
    std::ostringstream err;
    ASSERT_EQ(loader.LoadFolder(folder.path.string(), err), 1) << err.str();
    EXPECT_FALSE(Module(loader, "libKel653.so").bLazy);
    EXPECT_FALSE(Module(loader, "libKel653.so").vecComponents.empty());
}

} // namespace

namespace
{

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

// The entity library has no components: with its manifest it is not loaded
// to list the menu, and still is when every text to translate is listed.
TEST(CHostTest, ALibraryWithoutComponentsWaitsForTheModulesThatLinkIt)
{
    if (!fs::exists(BinDir() + "/libKelData.so"))
        GTEST_SKIP() << "libKelData.so is not built";
    CTempFolder folder;
    const fs::path library = folder.path / "libKelData.so";
    fs::copy_file(BinDir() + "/libKelData.so", library);
    const CKelRun written = WriteManifest(folder, library);
    ASSERT_EQ(written.nExit, 0) << written.strErr;
    const std::string strManifest = ReadFile(library.string() + ".menu");
    EXPECT_EQ(strManifest.find("\nload\n"), std::string::npos) << strManifest;
    EXPECT_EQ(strManifest.find("\nnumber\t"), std::string::npos) << strManifest;
    const CKelRun listed = RunKel(folder, {"--list"});
    EXPECT_EQ(listed.nExit, 0) << listed.strErr;
    EXPECT_EQ(listed.strErr, "");
    fs::remove(folder.path / "libkelplatform.so");
    fs::remove(folder.path / "kel");

    CModuleLoader loader;
    std::ostringstream err;
    ASSERT_EQ(loader.LoadFolder(folder.path.string(), err), 1) << err.str();
    EXPECT_TRUE(Module(loader, "libKelData.so").bLazy);
    EXPECT_TRUE(loader.GetComponents().empty());
    EXPECT_FALSE(IsLoaded(library));
    loader.LoadAllLazy();
    EXPECT_TRUE(IsLoaded(library));
    EXPECT_EQ(err.str(), "");
}

// A module whose components are offered by a library setting (central or
// satellite site) or a device (a fingerprint reader) alone carries the
// condition in its manifest and stays unloaded, with the same menu as the
// module itself gives: with the reader and without it.
TEST(CHostTest, AModuleOfferedBySettingOrDeviceCarriesItInItsManifest)
{
    for (const char* pszModule : {"libKel073.so", "libKelP003.so"})
    {
        SCOPED_TRACE(pszModule);
        if (!fs::exists(BinDir() + "/" + pszModule))
            GTEST_SKIP() << pszModule << " is not built";
        const bool bBySetting = std::string(pszModule) == "libKelP003.so";
        CTempFolder folder;
        const fs::path library = folder.path / pszModule;
        fs::copy_file(BinDir() + "/" + pszModule, library);
        std::vector<std::string> vecLoaded;
        for (const char* pszReader : {"0", "1"})
        {
            qputenv("KEL_SIMULATED_FINGERPRINT_READER", pszReader);
            vecLoaded.push_back(RunKel(folder, {"--list"}).strOut);
        }
        const CKelRun written = WriteManifest(folder, library);
        ASSERT_EQ(written.nExit, 0) << written.strErr;
        const std::string strManifest = ReadFile(library.string() + ".menu");
        EXPECT_EQ(strManifest.find("\nload\n"), std::string::npos) << strManifest;
        EXPECT_EQ(strManifest.find("\noffer\t") != std::string::npos, bBySetting) << strManifest;
        EXPECT_EQ(strManifest.find("\ndevice\t") != std::string::npos, !bBySetting) << strManifest;
        for (const char* pszReader : {"0", "1"})
        {
            SCOPED_TRACE(std::string("reader ") + pszReader);
            qputenv("KEL_SIMULATED_FINGERPRINT_READER", pszReader);
            const CKelRun listed = RunKel(folder, {"--list"});
            EXPECT_EQ(listed.nExit, 0) << listed.strErr;
            EXPECT_EQ(listed.strOut, vecLoaded[pszReader[0] - '0']);
        }
        qunsetenv("KEL_SIMULATED_FINGERPRINT_READER");
        if (!bBySetting)
            EXPECT_NE(vecLoaded[0], vecLoaded[1]);
    }
}

// The entries offered by a device alone come and go with the device as it
// answers now, the module unloaded; a device that cannot be asked leaves
// them out of the menu, as the module's own component would.
TEST(CHostTest, AManifestOffersWhatTheDeviceOffers)
{
    if (!fs::exists(BinDir() + "/libKel073.so"))
        GTEST_SKIP() << "libKel073.so is not built";
    CTempFolder folder;
    const fs::path library = folder.path / "libKel073.so";
    fs::copy_file(BinDir() + "/libKel073.so", library);
    const CKelRun written = WriteManifest(folder, library);
    ASSERT_EQ(written.nExit, 0) << written.strErr;
    fs::remove(folder.path / "libkelplatform.so");
    fs::remove(folder.path / "kel");

    CTestLibrary home;
    CRights rights("31");
    struct SCase
    {
        const char* pszWhat;
        bool bReader;
        bool bMonitor;
    };
    for (const SCase c : {SCase{"a reader", true, true}, SCase{"no reader", false, true},
                          SCase{"no monitor", true, false}, SCase{"a reader again", true, true}})
    {
        SCOPED_TRACE(c.pszWhat);
        CFingerprintMonitor::SetSimulatedReader(c.bReader);
        if (!c.bMonitor)
            CMenuComponents::RegisterFactory("1020", CMenuComponents::Factory{});
        CModuleLoader loader;
        std::ostringstream err;
        ASSERT_EQ(loader.LoadFolder(folder.path.string(), err), 1) << err.str();
        ASSERT_TRUE(Module(loader, "libKel073.so").bLazy);
        const std::vector<std::string> vecNumbers = MenuNumbers(loader);
        EXPECT_EQ(vecNumbers, c.bReader && c.bMonitor ? std::vector<std::string>{"073"} : std::vector<std::string>{});
        EXPECT_FALSE(IsLoaded(library));
        CFingerprintMonitor::Register();
    }
    CFingerprintMonitor::SetSimulatedReader(false);
}

// The components offered by a library setting alone (central or satellite
// site) come and go with the setting as it is now, the module unloaded.
TEST(CHostTest, AManifestOffersWhatTheLibrarysSettingOffers)
{
    if (!fs::exists(BinDir() + "/libKelP003.so"))
        GTEST_SKIP() << "libKelP003.so is not built";
    CTempFolder folder;
    const fs::path library = folder.path / "libKelP003.so";
    fs::copy_file(BinDir() + "/libKelP003.so", library);
    const CKelRun written = WriteManifest(folder, library);
    ASSERT_EQ(written.nExit, 0) << written.strErr;
    fs::remove(folder.path / "libkelplatform.so");
    fs::remove(folder.path / "kel");

    CTestLibrary home;
    CRights rights("31");
    for (const bool bMobile : {false, true, false})
    {
        SCOPED_TRACE(bMobile ? "a satellite site" : "a central site");
        home.SetParameter("MCMobile", bMobile ? "T" : "F");
        CModuleLoader loader;
        std::ostringstream err;
        ASSERT_EQ(loader.LoadFolder(folder.path.string(), err), 1) << err.str();
        ASSERT_TRUE(Module(loader, "libKelP003.so").bLazy);
        const std::vector<std::string> vecNumbers = MenuNumbers(loader);
        const auto has = [&](const char* pszNumber) {
            return std::find(vecNumbers.begin(), vecNumbers.end(), pszNumber) != vecNumbers.end();
        };
        EXPECT_EQ(has("059"), !bMobile);
        EXPECT_EQ(has("1055"), bMobile);
        EXPECT_EQ(has("1058"), bMobile);
        EXPECT_TRUE(has("057"));
        EXPECT_FALSE(IsLoaded(library));
    }
}

// A module whose components run only as start and shutdown processes is
// marked so in its manifest: a listing of the menu leaves it unloaded, while
// where the processes run it loads at start with them.
TEST(CHostTest, AModuleOfProcessesLoadsOnlyWhereTheProcessesRun)
{
    if (!fs::exists(BinDir() + "/libKel330.so"))
        GTEST_SKIP() << "libKel330.so is not built";
    CTempFolder folder;
    const fs::path library = folder.path / "libKel330.so";
    fs::copy_file(BinDir() + "/libKel330.so", library);
    const CKelRun written = WriteManifest(folder, library);
    ASSERT_EQ(written.nExit, 0) << written.strErr;
    const std::string strManifest = ReadFile(library.string() + ".menu");
    EXPECT_NE(strManifest.find("\nprocesses\n"), std::string::npos) << strManifest;
    EXPECT_EQ(strManifest.find("\nload\n"), std::string::npos) << strManifest;
    fs::remove(folder.path / "libkelplatform.so");
    fs::remove(folder.path / "kel");

    {
        CModuleLoader listing;
        std::ostringstream err;
        ASSERT_EQ(listing.LoadFolder(folder.path.string(), err, false), 1) << err.str();
        EXPECT_TRUE(Module(listing, "libKel330.so").bLazy);
        EXPECT_FALSE(IsLoaded(library));
        EXPECT_TRUE(CProcessRunner::List(listing.GetComponents(), CProcessRunner::StartAlias).empty());
    }
    CModuleLoader starting;
    std::ostringstream err;
    ASSERT_EQ(starting.LoadFolder(folder.path.string(), err), 1) << err.str();
    EXPECT_FALSE(Module(starting, "libKel330.so").bLazy);
    for (const char* pszAlias : {CProcessRunner::StartAlias, CProcessRunner::ShutdownAlias})
    {
        const auto vecProcesses = CProcessRunner::List(starting.GetComponents(), pszAlias);
        ASSERT_EQ(vecProcesses.size(), 1u) << pszAlias;
        EXPECT_STREQ(vecProcesses.front().pComponent->GetID(), "330");
    }
}

// A folder with a copy of the built Kel653 and its manifest beside it; the
// first line of its menu as the module itself gives it.
struct CLazyKel653
{
    CTempFolder folder;
    fs::path library = folder.path / "libKel653.so";
    std::string strFirstLine;

    CLazyKel653()
    {
        fs::copy_file(BinDir() + "/libKel653.so", library);
        const CKelRun loaded = RunKel(folder, {"--list"});
        EXPECT_EQ(loaded.nExit, 0) << loaded.strErr;
        strFirstLine = loaded.strOut.substr(0, loaded.strOut.find('\n'));
        const CKelRun written = WriteManifest(folder, library);
        EXPECT_EQ(written.nExit, 0) << written.strErr;
        fs::remove(folder.path / "libkelplatform.so");
        fs::remove(folder.path / "kel");
    }
    // The first line's texts: menu, submenu, item.
    std::string Part(int nPart) const
    {
        std::istringstream line(strFirstLine);
        std::string str;
        for (int i = 0; i <= nPart; ++i)
            std::getline(line, str, '\t');
        return str;
    }
};

// The menu of a module known from its manifest shows in the library's
// language, as the module's own texts would.
TEST(CHostTest, AManifestMenuShowsInTheLibrarysLanguage)
{
    CLazyKel653 lazy;
    ASSERT_FALSE(lazy.Part(1).empty()) << lazy.strFirstLine;
    CRights rights("31");
    CModuleLoader loader;
    std::ostringstream err;
    ASSERT_EQ(loader.LoadFolder(lazy.folder.path.string(), err), 1) << err.str();
    ASSERT_TRUE(Module(loader, "libKel653.so").bLazy);
    CLanguage::Load(lazy.Part(1).c_str(), "Translated submenu");
    std::ostringstream menu;
    CMenuBuilder::Print(CMenuBuilder::Build(loader.GetComponents()), menu);
    CLanguage::Clear();
    const std::string strExpected = lazy.Part(0) + "\tTranslated submenu\t" + lazy.Part(2) + "\t";
    EXPECT_EQ(menu.str().rfind(strExpected, 0), 0u) << menu.str();
    EXPECT_FALSE(IsLoaded(lazy.library));
}

// Listing every text there is to translate (the master table) takes in the
// texts of the modules that are known from their manifests only.
TEST(CHostTest, TheTextsToTranslateIncludeModulesNotLoadedYet)
{
    CLazyKel653 lazy;
    CModuleLoader loader;
    std::ostringstream err;
    ASSERT_EQ(loader.LoadFolder(lazy.folder.path.string(), err), 1) << err.str();
    ASSERT_TRUE(Module(loader, "libKel653.so").bLazy);
    ASSERT_FALSE(IsLoaded(lazy.library));
    const std::vector<CText> vecTexts = CLanguage::GetStringTableTexts();
    EXPECT_TRUE(IsLoaded(lazy.library));
    // The item text of the module's first entry comes from its string table.
    EXPECT_NE(std::find(vecTexts.begin(), vecTexts.end(), CText(lazy.Part(2).c_str())), vecTexts.end())
        << lazy.Part(2);
}
