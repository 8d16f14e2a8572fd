#include "QORDB32/QorFile.h"
#include "win/Path.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& strPath)
{
    std::ifstream in(strPath);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A library home with LZEMAR/LLoan.d holding "loan" and LZEMAR/Keep.d
// holding "keep".
class CQorFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strHome = (fs::temp_directory_path() / ("kelqorfile_" + std::to_string(::getpid()))).string();
        fs::remove_all(m_strHome);
        fs::create_directories(m_strHome + "/LZEMAR");
        std::ofstream(m_strHome + "/LZEMAR/LLoan.d") << "loan";
        std::ofstream(m_strHome + "/LZEMAR/Keep.d") << "keep";
        CPath::SetHome(m_strHome.c_str());
    }
    void TearDown() override
    {
        CPath::SetHome("");
        fs::remove_all(m_strHome);
    }
    std::string m_strHome;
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
    EXPECT_FALSE(CQorFile::Rename("LZEMAR\\LLoan.d", "LZEMAR\\keep.d"));
    EXPECT_EQ(CQorFile::GetLastError(), EEXIST);
    EXPECT_EQ(ReadAll(m_strHome + "/LZEMAR/Keep.d"), "keep");

    EXPECT_TRUE(CQorFile::Rename("LZEMAR\\lloan.d", "LZEMAR\\LLoan.bak"));
    EXPECT_EQ(ReadAll(m_strHome + "/LZEMAR/LLoan.bak"), "loan");
    EXPECT_FALSE(CQorFile::Exists("LZEMAR\\LLoan.d"));
}

TEST_F(CQorFileTest, CopyDeleteAndDirectories)
{
    EXPECT_FALSE(CQorFile::Copy("LZEMAR\\LLoan.d", "LZEMAR\\Keep.d", false));
    EXPECT_EQ(ReadAll(m_strHome + "/LZEMAR/Keep.d"), "keep");
    EXPECT_TRUE(CQorFile::Copy("LZEMAR\\LLoan.d", "LZEMAR\\Keep.d", true));
    EXPECT_EQ(ReadAll(m_strHome + "/LZEMAR/Keep.d"), "loan");

    EXPECT_TRUE(CQorFile::CreateDirectory(".\\LZEMAR\\Out\\Sub\\"));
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
    fs::create_directories(m_strHome + "/LZEMAR/BL000001.DAT.d");  // a folder is never a match
    std::ofstream(m_strHome + "/LZEMAR/bl000002.dat") << "x";
    std::ofstream(m_strHome + "/LZEMAR/BL000003.TMP") << "x";
    std::ofstream(m_strHome + "/LZEMAR/GL000001.DAT") << "x";
    fs::create_directories(m_strHome + "/LZEMAR/Sub");
    std::ofstream(m_strHome + "/LZEMAR/Sub/BL000004.DAT") << "x";
    const auto aFound = CQorFile::FindFiles(".\\LZEMAR\\B*.DAT");
    ASSERT_EQ(aFound.size(), 1u);
    EXPECT_EQ(fs::path(aFound[0].str()).filename(), "bl000002.dat");
    EXPECT_TRUE(CQorFile::FindFiles(".\\NoFolder\\B*.DAT").empty());
}

TEST_F(CQorFileTest, ReplacePutsTheNewFileInTheOldOnesPlace)
{
    EXPECT_TRUE(CQorFile::Replace("LZEMAR\\LLoan.d", "LZEMAR\\Keep.d"));
    EXPECT_EQ(ReadAll(m_strHome + "/LZEMAR/Keep.d"), "loan");
    EXPECT_FALSE(CQorFile::Exists("LZEMAR\\LLoan.d"));
    EXPECT_FALSE(CQorFile::Replace("LZEMAR\\LLoan.d", "LZEMAR\\Keep.d"));
    EXPECT_EQ(CQorFile::GetLastError(), ENOENT);
}
