/*
 * Exercises the static file operations of CQorFile against real files in a temporary library home.
 * Each test passes Windows-style relative paths, often in another case, and then checks the result
 * through CQorFile or by reading the disk directly with ReadAll. The fixture builds the same two
 * files anew for every test, so a test may rename, overwrite or delete them freely.
 */
#include "QORDB32/QorFile.h"
#include "testing/TempRuntime.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& strPath)
{
    std::ifstream in(strPath);
    // A file that cannot be opened reads as an empty string, so comparing with "loan" or "keep"
    // also proves that the file exists.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A library home with LZEMAR/LLoan.d holding "loan" and LZEMAR/Keep.d
// holding "keep".
class CQorFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_home.emplace();
        // With an empty home the paths below would start at the root of the disk, so setup stops
        // here.
        ASSERT_FALSE(Home().empty());
        fs::create_directories(Home() + "/LZEMAR");
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test reads it.
        std::ofstream(Home() + "/LZEMAR/LLoan.d") << "loan";
        std::ofstream(Home() + "/LZEMAR/Keep.d") << "keep";
    }
    void TearDown() override
    {
        m_home.reset();
    }
    const std::string& Home() const { return m_home->Home(); }
    // Filled in SetUp and emptied in TearDown; Home() dereferences it unchecked, so call that only
    // in between.
    std::optional<CTempLibraryHome> m_home;
};

} // namespace

TEST_F(CQorFileTest, QueriesGoThroughThePathMapper)
{
    EXPECT_TRUE(CQorFile::Exists(".\\lzemar\\LLOAN.D"));
    EXPECT_FALSE(CQorFile::Exists(".\\LZEMAR\\None.d"));
    EXPECT_TRUE(CQorFile::IsDirectory(".\\LZEMAR\\"));
    EXPECT_FALSE(CQorFile::IsDirectory("LZEMAR\\LLoan.d"));
}

TEST_F(CQorFileTest, RenameNeverReplacesAnExistingFile)
{
    // The target differs from Keep.d in case only and still counts as existing.
    EXPECT_FALSE(CQorFile::Rename("LZEMAR\\LLoan.d", "LZEMAR\\keep.d"));
    EXPECT_EQ(CQorFile::GetLastError(), EEXIST);
    EXPECT_EQ(ReadAll(Home() + "/LZEMAR/Keep.d"), "keep");

    EXPECT_TRUE(CQorFile::Rename("LZEMAR\\lloan.d", "LZEMAR\\LLoan.bak"));
    EXPECT_EQ(ReadAll(Home() + "/LZEMAR/LLoan.bak"), "loan");
    EXPECT_FALSE(CQorFile::Exists("LZEMAR\\LLoan.d"));
}

TEST_F(CQorFileTest, CopyDeleteAndDirectories)
{
    EXPECT_FALSE(CQorFile::Copy("LZEMAR\\LLoan.d", "LZEMAR\\Keep.d", false));
    EXPECT_EQ(ReadAll(Home() + "/LZEMAR/Keep.d"), "keep");
    // True as the last argument allows overwriting; the same call with false was refused above.
    EXPECT_TRUE(CQorFile::Copy("LZEMAR\\LLoan.d", "LZEMAR\\Keep.d", true));
    EXPECT_EQ(ReadAll(Home() + "/LZEMAR/Keep.d"), "loan");

    EXPECT_TRUE(CQorFile::CreateDirectory(".\\LZEMAR\\Out\\Sub\\"));
    // Creating a folder that already exists succeeds, but a file of that name, as in the next
    // call, makes it fail.
    EXPECT_TRUE(CQorFile::CreateDirectory(".\\LZEMAR\\Out\\Sub\\"));
    EXPECT_FALSE(CQorFile::CreateDirectory("LZEMAR\\Keep.d"));
    EXPECT_FALSE(CQorFile::Delete("LZEMAR\\Out"));  // directories are not files
    EXPECT_TRUE(CQorFile::RemoveDirectory("LZEMAR\\Out\\Sub"));

    EXPECT_TRUE(CQorFile::Delete("lzemar\\keep.d"));
    EXPECT_FALSE(CQorFile::Delete("lzemar\\keep.d"));
    EXPECT_EQ(CQorFile::GetLastError(), ENOENT);
}

TEST_F(CQorFileTest, FindFilesMatchesTheMaskInItsFolderOnly)
{
    fs::create_directories(Home() + "/LZEMAR/BL000001.DAT.d");  // a folder is never a match
    std::ofstream(Home() + "/LZEMAR/bl000002.dat") << "x";
    std::ofstream(Home() + "/LZEMAR/BL000003.TMP") << "x";
    std::ofstream(Home() + "/LZEMAR/GL000001.DAT") << "x";
    fs::create_directories(Home() + "/LZEMAR/Sub");
    std::ofstream(Home() + "/LZEMAR/Sub/BL000004.DAT") << "x";
    const auto aFound = CQorFile::FindFiles(".\\LZEMAR\\B*.DAT");
    // Only bl000002.dat fits B*.DAT, as case is ignored: BL000003.TMP has the wrong extension,
    // GL000001.DAT the wrong first letter, and BL000004.DAT lies in a subfolder.
    ASSERT_EQ(aFound.size(), 1u);
    EXPECT_EQ(fs::path(aFound[0].str()).filename(), "bl000002.dat");
    EXPECT_TRUE(CQorFile::FindFiles(".\\NoFolder\\B*.DAT").empty());
}

TEST_F(CQorFileTest, ReplacePutsTheNewFileInTheOldOnesPlace)
{
    EXPECT_TRUE(CQorFile::Replace("LZEMAR\\LLoan.d", "LZEMAR\\Keep.d"));
    EXPECT_EQ(ReadAll(Home() + "/LZEMAR/Keep.d"), "loan");
    EXPECT_FALSE(CQorFile::Exists("LZEMAR\\LLoan.d"));
    // The first call moved the source away, so repeating it fails with ENOENT.
    EXPECT_FALSE(CQorFile::Replace("LZEMAR\\LLoan.d", "LZEMAR\\Keep.d"));
    EXPECT_EQ(CQorFile::GetLastError(), ENOENT);
}
