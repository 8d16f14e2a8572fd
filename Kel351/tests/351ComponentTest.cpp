// The archive directories: the directory chosen for each operation over a
// table of archive roots, the names of new directories, the information
// array, and the failures.
#include "351Component.h"

#include "QORDB32/QorObArray.h"
#include "win/FileFind.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace fs = std::filesystem;

namespace
{
// A file time in 2027, nHour hours on.
std::uint64_t At(int nHour)
{
    constexpr std::uint64_t k2027 = 133'800'000'000'000'000ULL;
    // File times count units of 100 nanoseconds, so 3600 seconds are 36,000,000,000 units; only
    // the order of the hours matters to the choice.
    return k2027 + static_cast<std::uint64_t>(nHour) * 36'000'000'000ULL;
}

// Gives each test a temporary directory of its own and names an ARCHIVE root in it without making
// it, so a test can start from a missing root. Directory builds the archives and Run takes a new
// component through settings, run and result.
class C351ComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string strTemplate = (fs::temp_directory_path() / "kel-archive-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so m_base is taken from
        // the string only afterwards.
        ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
        m_base = strTemplate;
        m_root = m_base / "ARCHIVE";
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(m_base, error);
    }

    // A directory below the root; with a backup written at nHour unless
    // nHour is negative, and the MARC file when asked.
    void Directory(const char* pszName, int nHour = -1, bool bMarc = false)
    {
        const fs::path dir = m_root / pszName;
        fs::create_directories(dir);
        if (nHour >= 0)
        {
            std::ofstream(dir / "BACKUP.DAT") << "backup";
            // The stream above is a temporary closed at the end of its statement, so no later
            // write changes the time set here.
            ASSERT_TRUE(CFileFind::SetLastWriteTime((dir / "BACKUP.DAT").c_str(), At(nHour)));
        }
        if (bMarc)
        {
            fs::create_directories(dir / "LZEMAR");
            std::ofstream(dir / "LZEMAR" / "LMARC.ZX1") << "marc";
        }
    }

    struct SResult
    {
        bool bRan;
        int nSucceeded;
        std::string strReason;
        std::string strDir;  // the name below the root; "" for none
    };

    SResult Run(int nOperation, int nCycle, CQorObArray* pInfo = nullptr)
    {
        C351Component archive;
        auto* p = static_cast<IArchiveDirectory*>(archive.ConvertTo("IArchiveDirectory"));
        p->SetOperation(nOperation);
        p->SetArchiveRoot(m_root.c_str());
        p->SetCycleSize(nCycle);
        p->SetDirInfo(pInfo);
        const bool bRan = archive.Do(true);
        std::string strDir = p->GetArchiveDir().str();
        // The component joins paths with a backslash whatever the platform, so the prefix to strip
        // ends in one; a path without it is returned unchanged.
        const std::string strPrefix = m_root.string() + "\\";
        if (strDir.rfind(strPrefix, 0) == 0)
            strDir = strDir.substr(strPrefix.size());
        return {bRan, archive.m_bSucceeded, archive.GetReason().str(), strDir};
    }

    fs::path m_base;
    fs::path m_root;
};

// One row of the table: the directories to make, the settings of the run and what is expected. An
// empty strExpected stands for no directory, except in the tie row, where the name is worked out.
struct SCase
{
    const char* pszName;
    std::vector<std::pair<const char*, int>> aDirectories;  // name, backup hour (-1 none)
    int nOperation;
    int nCycle;
    std::string strExpected;
    const char* pszCreated;  // a directory that must exist afterwards, or null
};

TEST_F(C351ComponentTest, ChoosesTheDirectoryForEachOperation)
{
    // In the row with GREEN alone the count is 1, whose name GREEN is taken, so index 2 gives
    // BLUE. In the row with OLD and spare the count reaches the cycle of 3 and RED, at hour 1, is
    // the oldest.
    const std::vector<SCase> aCases{
        {"a missing root is made with RED in it", {}, 3, 5, "RED", "RED"},
        {"room in the cycle makes the next colour", {{"RED", 1}, {"GREEN", 3}, {"BLUE", 2}}, 3, 5, "YELLOW", "YELLOW"},
        {"a full cycle reuses the oldest", {{"RED", 5}, {"GREEN", 3}, {"BLUE", 4}}, 3, 3, "GREEN", nullptr},
        {"a directory without a backup is taken even in a full cycle", {{"RED", 5}, {"GREEN", -1}}, 3, 1, "GREEN",
         nullptr},
        {"other names count towards the cycle", {{"RED", 1}, {"OLD", 2}, {"spare", 3}}, 3, 3, "RED", nullptr},
        {"the first free name from the count on when one was removed", {{"RED", 1}, {"BLUE", 2}}, 3, 5, "YELLOW",
         "YELLOW"},
        {"a taken name moves on to the next free one", {{"GREEN", 1}}, 3, 5, "BLUE", "BLUE"},
        {"the newest", {{"RED", 1}, {"GREEN", 7}, {"BLUE", 2}, {"EMPTY", -1}}, 1, 5, "GREEN", nullptr},
        {"the oldest", {{"RED", 4}, {"GREEN", 7}, {"BLUE", 2}}, 2, 5, "BLUE", nullptr},
        {"a tie keeps the first listed", {{"RED", 2}, {"GREEN", 2}}, 2, 5, "", nullptr},
        {"an empty root has no newest", {}, 1, 5, "", nullptr},
        {"an empty root has no oldest", {}, 2, 5, "", nullptr},
        {"another operation only lists", {{"RED", 1}}, 7, 5, "", nullptr},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        std::error_code error;
        // Directories left by the row before would count towards the cycle.
        fs::remove_all(m_root, error);
        // Only operation 3 may make a missing root; the other operations need it there even when
        // it is empty, or they throw.
        const bool bMakeRoot = !(c.aDirectories.empty() && c.nOperation == 3);
        if (bMakeRoot)
            fs::create_directories(m_root);
        for (const auto& [pszDir, nHour] : c.aDirectories)
            Directory(pszDir, nHour);
        std::string strExpected = c.strExpected;
        // The order of the listing is not fixed, so the expected name is read from the same
        // CFileFind that Choose uses.
        if (std::string(c.pszName) == "a tie keeps the first listed")
        {
            // The first of the two in the order the file system lists them.
            for (const SFoundFile& f : CFileFind::Find((m_root.string() + "\\*.*").c_str()))
                if (f.bDirectory && strExpected.empty())
                    strExpected = f.strName;
        }
        const SResult r = Run(c.nOperation, c.nCycle);
        EXPECT_TRUE(r.bRan);
        EXPECT_EQ(r.nSucceeded, 1) << r.strReason;
        EXPECT_EQ(r.strDir, strExpected);
        if (c.pszCreated)
        {
            EXPECT_TRUE(fs::is_directory(m_root / c.pszCreated));
        }
    }
}

TEST_F(C351ComponentTest, TheDirectoryMadeWhenSeventeenExistIsCrimsonOne)
{
    for (int i = 0; i < 17; ++i)
        Directory(C351Component::ArchiveName(i).c_str(), i);
    // Indices 0 to 16 exist and 17 is below the cycle of 20, so a new directory is made, numbered
    // 17 - 16 = 1.
    EXPECT_EQ(Run(3, 20).strDir, "CRIMSON1");
    EXPECT_EQ(C351Component::ArchiveName(16), "CRIMSON");
    EXPECT_EQ(C351Component::ArchiveName(18), "CRIMSON2");
}

TEST_F(C351ComponentTest, FailuresAndTheRunnableSettings)
{
    for (int nOperation : {1, 2})
    {
        const SResult r = Run(nOperation, 5);
        EXPECT_EQ(r.nSucceeded, 0);
        EXPECT_EQ(r.strReason, "The directory could not be found or created");
        // Operations 1 and 2 report a missing root and do not make it.
        EXPECT_FALSE(fs::exists(m_root));
    }
    // Pre refuses operation 0 and cycle size 0, so Do returns false and no directory is touched.
    EXPECT_FALSE(Run(0, 5).bRan);
    EXPECT_FALSE(Run(3, 0).bRan);

    // A root that cannot be made (its parent is a file).
    std::ofstream(m_base / "FILE") << "x";
    m_root = m_base / "FILE" / "ARCHIVE";
    EXPECT_EQ(Run(3, 5).strReason, "The directory could not be found or created");

    // A new directory that cannot be made: the root is not writable.
    m_root = m_base / "LOCKED";
    fs::create_directories(m_root);
    // Reading and searching stay allowed, so the scan finds an empty root and the failure comes
    // from CreateArchive.
    fs::permissions(m_root, fs::perms::owner_read | fs::perms::owner_exec);
    // Skipped where the tests run with rights that ignore the mode.
    if (::access(m_root.c_str(), W_OK) != 0)
    {
        const SResult r = Run(3, 5);
        EXPECT_EQ(r.nSucceeded, 0);
        EXPECT_EQ(r.strReason, "A new archive directory could not be created");
        EXPECT_EQ(r.strDir, "");
    }
    fs::permissions(m_root, fs::perms::owner_all);
}

TEST_F(C351ComponentTest, InformationArrayCarriesEachArchiveNewestFirst)
{
    // Made in an order that differs from the order of their times, so the check below tells the
    // two apart; FREE has no backup and gets no entry.
    Directory("RED", 1, true);
    Directory("GREEN", 5);
    Directory("BLUE", 3, true);
    Directory("FREE");
    CQorObArray info;
    // Operation 9 does not stop at a free directory as 3 does, so every archive reaches the array.
    EXPECT_EQ(Run(9, 5, &info).nSucceeded, 1);
    ASSERT_EQ(info.GetSize(), 3);
    const char* aExpected[] = {"GREEN", "BLUE", "RED"};
    const bool aMarc[] = {false, true, true};
    for (int i = 0; i < 3; ++i)
    {
        auto* p = dynamic_cast<CArcDirInfo*>(info.GetAt(i));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetPath(), CText(m_root.string() + "\\" + aExpected[i]));
        EXPECT_EQ(p->HasMarcFile(), aMarc[i]);
    }
    EXPECT_EQ(dynamic_cast<CArcDirInfo*>(info.GetAt(0))->GetTime(), At(5));
    EXPECT_EQ(dynamic_cast<CArcDirInfo*>(info.GetAt(2))->GetTimeLow(), static_cast<std::uint32_t>(At(1)));
}

TEST_F(C351ComponentTest, ModuleEntryAndSettings)
{
    std::unique_ptr<CQorComponent> p(GetMenuComponent(0));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetID(), "351");
    EXPECT_EQ(GetMenuComponent(1), nullptr);
    auto* pArchive = static_cast<IArchiveDirectory*>(p->ConvertTo("IArchiveDirectory"));
    ASSERT_NE(pArchive, nullptr);
    // Each setter returns the value before the call, so the first results show that a new
    // component starts at 0.
    EXPECT_EQ(pArchive->SetOperation(3), 0);
    EXPECT_EQ(pArchive->SetOperation(1), 3);
    EXPECT_EQ(pArchive->SetCycleSize(4), 0);
    EXPECT_EQ(pArchive->GetCycleSize(), 4);
    EXPECT_EQ(pArchive->SetArchiveRoot("X"), "");
    EXPECT_EQ(pArchive->GetArchiveRoot(), "X");
}

} // namespace
