// Component 201 as the host sees it: the module's one entry, its aliases,
// the rights it asks for, and the menu line the built program lists.
#include "201Component.h"

#include "QORDB32/Permission.h"
#include "testing/ReportFrameRows.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <memory>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace fs = std::filesystem;

TEST(C201ComponentTest, ModuleEntryGivesOneComponent)
{
    // The caller owns what the entry returns; were both calls to give one shared object, the two
    // pointers would delete it twice.
    std::unique_ptr<CQorComponent> pFirst(GetMenuComponent(0));
    std::unique_ptr<CQorComponent> pSecond(GetMenuComponent(0));
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_NE(pFirst.get(), pSecond.get()) << "a new component on every call";
    EXPECT_EQ(GetMenuComponent(1), nullptr);
    EXPECT_EQ(GetMenuComponent(7), nullptr);

    auto* pComponent = dynamic_cast<C201Component*>(pFirst.get());
    ASSERT_NE(pComponent, nullptr);
    // Order counts here, as arrays compare element by element; the row check below takes the same
    // bits as a mask, 2 + 4 + 16 + 8 = 30.
    const std::array<unsigned, 4> aOrder = {2, 4, 16, 8};
    EXPECT_EQ(C201Component::kPermissionBits, aOrder);
    CheckFrameRow(*pComponent, {.pszNumber = "201",
                                .nBuildMask = 2,
                                .vecAliases = {{"Periodicals", "Periodicals", "", 5}},
                                .nRights = 2u | 4u | 16u | 8u,
                                .bOnlyTheseRights = true});
    EXPECT_EQ(pComponent->GetOwner(), nullptr);
    EXPECT_EQ(pComponent->GetOwnerInt(), 2);
    EXPECT_EQ(pComponent->ConvertTo("IPositionCataloguing"), nullptr);
}

TEST(C201ComponentTest, KelListsPeriodicalsUnderPeriodicals)
{
    // The process id keeps parallel test runs out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("kel201list-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Kel201 is the one component module copied, so the listing is expected to hold its line and
    // no other.
    for (const char* pszFile : {"kel", "libkelplatform.so", "libKel201.so"})
        fs::copy_file(fs::path(KEL201_BIN_DIR) / pszFile, folder / pszFile, fs::copy_options::overwrite_existing);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // 31 is 1 + 2 + 4 + 8 + 16 and so covers the 30 the component asks for.
    env.insert("KEL_OPERATOR_RIGHTS", "31");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(folder.string()));
    process.start(QString::fromStdString((folder / "kel").string()), {"--list"});
    // Waits at most 30 seconds; the result is also false if the program could not be started.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    // An exact match: the empty third field shows as two tabs in a row.
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), "Periodicals\tPeriodicals\t\t5\t201\n");
    fs::remove_all(folder);
}
