// Profile files: names without regard to case, values to the end of their
// line, writes that keep every other line, sections replaced whole, and
// writes that fail (read-only file, missing folder) leave the file as it was.
#include "win/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{

// Gives each test a fresh folder and one profile path in it; the file itself exists only once a
// test calls Write. Tests put exact bytes in, run the profile functions, then compare either what
// these return or, through Text, the raw bytes, so that line ends, blank lines and order count
// too.
class CProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string strTemplate = (fs::temp_directory_path() / "kelprofile_XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer;
        // afterwards strTemplate holds the real folder name.
        ASSERT_NE(::mkdtemp(strTemplate.data()), nullptr);
        m_strDir = strTemplate;
        m_strPath = m_strDir + "/greek.map";
    }
    void TearDown() override { fs::remove_all(m_strDir); }

    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next call reads it. Binary mode keeps "\r\n" as given.
    void Write(const std::string& strText) const { std::ofstream(m_strPath, std::ios::binary) << strText; }
    [[nodiscard]] std::string Text() const
    {
        std::ifstream in(m_strPath, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string m_strDir;
    std::string m_strPath;
};

TEST_F(CProfileTest, ReadsNamesWithoutRegardToCaseAndValuesToTheEndOfTheirLine)
{
    Write("; a map\r\n[Name]\r\nDescription =  Greek to Latin letters = loosely  \r\n"
          "[MAP]\r\n65=66\r\nnot a key\r\n 200 = 65\r\n67=\r\n[other]\r\n65=1\n");
    // The line is split at its first "=" only, and blanks around name and value are dropped.
    EXPECT_EQ(profile::ReadString(m_strPath, "NAME", "DESCRIPTION"), "Greek to Latin letters = loosely");
    EXPECT_EQ(profile::ReadString(m_strPath, "map", "200"), "65");
    EXPECT_EQ(profile::ReadString(m_strPath, "MAP", "68", "none"), "none");
    EXPECT_EQ(profile::ReadString(m_strPath, "absent", "65", "none"), "none");
    EXPECT_EQ(profile::ReadString(m_strDir + "/missing.map", "MAP", "65", "none"), "none");
    // Pairs come in file order, not sorted: 65, 200, 67. "not a key" has no "=" and is skipped,
    // while "67=" counts with an empty value.
    EXPECT_EQ(profile::ReadSection(m_strPath, "Map"),
              (profile::KeyValues{{"65", "66"}, {"200", "65"}, {"67", ""}}));
    EXPECT_TRUE(profile::ReadSection(m_strPath, "absent").empty());
    // Bytes above 127 are kept as they are.
    Write("[NAME]\r\nDESCRIPTION=caf\xE9\r\n");
    EXPECT_EQ(profile::ReadString(m_strPath, "NAME", "DESCRIPTION"), "caf\xE9");
}

TEST_F(CProfileTest, WritesKeepEveryOtherLineInPlace)
{
    Write("; kept\r\n[NAME]\r\nDESCRIPTION=old\r\nAUTHOR=me\r\n\r\n[MAP]\r\n65=66\r\n66=65\r\n\r\n[EXTRA]\r\nX=1\r\n");
    // The key is found despite its case, but its line takes the caller's spelling: DESCRIPTION=old
    // becomes description=new.
    ASSERT_TRUE(profile::WriteString(m_strPath, "name", "description", "new"));
    // A new key goes after the section's last key, before the blank line that parts it from [MAP].
    ASSERT_TRUE(profile::WriteString(m_strPath, "NAME", "VERSION", "2"));
    ASSERT_TRUE(profile::WriteSection(m_strPath, "MAP", {{"67", "68"}}));
    ASSERT_TRUE(profile::WriteString(m_strPath, "ADDED", "K", "v"));
    EXPECT_EQ(Text(), "; kept\r\n[NAME]\r\ndescription=new\r\nAUTHOR=me\r\nVERSION=2\r\n\r\n[MAP]\r\n67=68\r\n\r\n"
                      "[EXTRA]\r\nX=1\r\n[ADDED]\r\nK=v\r\n");
    // An empty list removes the keys but keeps the header and the blank line.
    ASSERT_TRUE(profile::WriteSection(m_strPath, "MAP", {}));
    ASSERT_TRUE(profile::DeleteKey(m_strPath, "NAME", "AUTHOR"));
    // Deleting a key that is not there counts as success.
    ASSERT_TRUE(profile::DeleteKey(m_strPath, "NAME", "absent"));
    EXPECT_EQ(Text(), "; kept\r\n[NAME]\r\ndescription=new\r\nVERSION=2\r\n\r\n[MAP]\r\n\r\n[EXTRA]\r\nX=1\r\n"
                      "[ADDED]\r\nK=v\r\n");

    // A file that does not exist yet is made.
    const std::string strNew = m_strDir + "/new.map";
    ASSERT_TRUE(profile::WriteString(strNew, "NAME", "DESCRIPTION", "d"));
    ASSERT_TRUE(profile::WriteSection(strNew, "MAP", {{"65", "66"}}));
    EXPECT_EQ(profile::ReadSection(strNew, "MAP"), (profile::KeyValues{{"65", "66"}}));
}

TEST_F(CProfileTest, AWriteThatCannotBeMadeLeavesTheFileAsItWas)
{
    const std::string strText = "[NAME]\r\nDESCRIPTION=d\r\n";
    Write(strText);
    ::chmod(m_strPath.c_str(), 0444);
    // The folder is still writable, so renaming a new file over this one would be permitted; the
    // file's own mode must stop the write.
    EXPECT_FALSE(profile::WriteString(m_strPath, "NAME", "DESCRIPTION", "e"));
    EXPECT_FALSE(profile::WriteSection(m_strPath, "MAP", {{"65", "66"}}));
    EXPECT_FALSE(profile::DeleteKey(m_strPath, "NAME", "DESCRIPTION"));
    EXPECT_EQ(Text(), strText);
    ::chmod(m_strPath.c_str(), 0644);

    EXPECT_FALSE(profile::WriteString(m_strDir + "/gone/x.map", "NAME", "DESCRIPTION", "e"));
    // Nothing is left beside the file.
    size_t nFiles = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_strDir))
        ++nFiles;
    // Only greek.map may remain; a leftover temporary file or a created "gone" folder would make
    // it 2.
    EXPECT_EQ(nFiles, 1u);
}

} // namespace
