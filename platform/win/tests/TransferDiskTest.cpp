// The transfer disk "A:\" is a folder of the library: the settings file's
// [disk] folder (relative to the library home, or absolute), else DISK in
// the home; made when missing, never the root directory.
#include "win/TransferDisk.h"

#include "testing/Library.h"
#include "testing/ScriptedPrinter.h"
#include "win/Path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

namespace fs = std::filesystem;

class CTransferDiskTest : public CLibraryTest
{
protected:
    void TearDown() override { CPath::SetDriveDirectory('A', ""); }
};

TEST_F(CTransferDiskTest, DriveAIsTheConfiguredFolderMadeWhenMissing)
{
    const fs::path home = Library().GetHome();
    const fs::path absolute = home / "elsewhere" / "disk";
    const struct
    {
        const char* pszSetting;
        fs::path expected;
    } aCases[] = {{"", home / "DISK"}, {"Transfer/A", home / "Transfer" / "A"}, {nullptr, absolute}};
    for (const auto& c : aCases)
    {
        const std::string strSetting = c.pszSetting ? c.pszSetting : absolute.string();
        SCOPED_TRACE(strSetting);
        CScriptedPrinter printer;
        printer.SetProfile("disk", "folder", strSetting);
        EXPECT_EQ(PrepareTransferDisk(), c.expected.lexically_normal().string());
        EXPECT_TRUE(fs::is_directory(c.expected));
        EXPECT_EQ(CPath::MapPath("A:\\USMARC.DAT"), (c.expected / "USMARC.DAT").lexically_normal().string());
    }
}

} // namespace
