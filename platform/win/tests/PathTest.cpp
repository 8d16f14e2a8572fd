/*
 * Checks how paths written the Windows way are turned into paths on a case-sensitive disk, and
 * which file names may be joined to a folder. The fixture builds a small tree before each test and
 * makes it CPath's home, so the tables give their expected paths relative to that home. The home
 * and the drive directories are settings that CPath holds between calls, so the fixture clears
 * them after each test.
 */
#include "win/Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A library home in a fresh temporary folder, with the folders and files
// spelled the way they are on disk:
//   LZEMAR/LDueDate.d, LZEMAR/LLoan.d, RZEMAR/LOANS.ZMT, Lang/
class CPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strHome = (fs::temp_directory_path() / ("kelpath_" + std::to_string(::getpid()))).string();
        // A folder left behind by an earlier process with the same id would add names for the case
        // lookup to find.
        fs::remove_all(m_strHome);
        fs::create_directories(m_strHome + "/LZEMAR");
        fs::create_directories(m_strHome + "/RZEMAR");
        fs::create_directories(m_strHome + "/Lang");
        for (const char* pszFile : {"/LZEMAR/LDueDate.d", "/LZEMAR/LLoan.d", "/RZEMAR/LOANS.ZMT"})
            std::ofstream(m_strHome + pszFile) << "x";
        CPath::SetHome(m_strHome.c_str());
    }

    void TearDown() override
    {
        CPath::SetHome("");
        // One test alone sets this drive, but clearing it here works even when that test ends
        // early.
        CPath::SetDriveDirectory('A', "");
        fs::remove_all(m_strHome);
    }

    std::string m_strHome;
};

} // namespace

TEST_F(CPathTest, MapsWindowsPathsAndResolvesCase)
{
    struct Case
    {
        const char* pszPath;
        const char* pszExpected;  // after the home
    };
    const Case aCases[] = {
        {".\\LZEMAR\\", "/LZEMAR/"},
        {".\\RZEMAR\\LOANS.ZMT", "/RZEMAR/LOANS.ZMT"},
        {"rzemar\\loans.zmt", "/RZEMAR/LOANS.ZMT"},
        {"LZEMAR\\LDuedate.d", "/LZEMAR/LDueDate.d"},
        {"lzemar/lloan.D", "/LZEMAR/LLoan.d"},
        {".\\LANG\\", "/Lang/"},
        {"LZEMAR\\NewFile.tmp", "/LZEMAR/NewFile.tmp"},  // new names kept as written
        {"NEWDIR\\lloan.d", "/NEWDIR/lloan.d"},         // nothing below a missing folder is resolved
        {"LZEMAR\\*.D", "/LZEMAR/*.D"},                 // masks are kept
        {"", ""},
    };
    // For "LZEMAR\LDuedate.d" the backslash becomes a slash and the file takes its spelling on
    // disk, LDueDate.d. The empty path gives the home itself, with no slash added.
    for (const Case& c : aCases)
        EXPECT_EQ(CPath::MapPath(c.pszPath), m_strHome + c.pszExpected) << c.pszPath;

    EXPECT_EQ(CPath::GetDataDirectory(), m_strHome + "/LZEMAR");
    EXPECT_EQ(CPath::GetLayoutDirectory(), m_strHome + "/RZEMAR");

    // The drive is set as 'a' and used as "A:", so its letter counts in either case; the name
    // below it is resolved against the disk too.
    CPath::SetDriveDirectory('a', (m_strHome + "/RZEMAR").c_str());
    EXPECT_EQ(CPath::MapPath("A:\\loans.zmt"), m_strHome + "/RZEMAR/LOANS.ZMT");
}

TEST_F(CPathTest, JoinInsideRefusesNamesThatLeaveTheFolder)
{
    struct Case
    {
        const char* pszName;
        bool bOk;
        const char* pszExpected;  // after the home, when accepted
    };
    // An accepted name need not exist: B0001234.jpg is not in the folder and is kept as written,
    // while lloan.d takes its spelling on disk.
    const Case aCases[] = {
        {"lloan.d", true, "/LZEMAR/LLoan.d"},
        {"B0001234.jpg", true, "/LZEMAR/B0001234.jpg"},
        {"..", false, nullptr},
        {".", false, nullptr},
        {"", false, nullptr},
        {"../secret", false, nullptr},
        {"..\\..\\etc\\passwd", false, nullptr},
        {"/etc/passwd", false, nullptr},
        {"C:\\boot.ini", false, nullptr},
        {"sub/file", false, nullptr},
        {"*.d", false, nullptr},
        {"file?.d", false, nullptr},
        {"bad\nname", false, nullptr},
    };
    for (const Case& c : aCases)
    {
        // The starting text shows that a refused name leaves the output as it was.
        std::string strOut = "untouched";
        EXPECT_EQ(CPath::JoinInside(".\\LZEMAR\\", c.pszName, strOut), c.bOk) << c.pszName;
        EXPECT_EQ(strOut, c.bOk ? m_strHome + c.pszExpected : std::string("untouched")) << c.pszName;
    }
    std::string strOut;
    EXPECT_FALSE(CPath::JoinInside(".\\LZEMAR\\", nullptr, strOut));
}
