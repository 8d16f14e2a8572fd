/*
 * Turns the configured folder into an existing directory and then maps drive A: to it.
 */
#include "win/TransferDisk.h"

#include "QORDB32/QorException.h"
#include "win/Path.h"
#include "win/PrintService.h"

#include <filesystem>

namespace
{
constexpr const char* kDefaultFolder = "DISK";
}

std::string PrepareTransferDisk()
{
    namespace fs = std::filesystem;
    const std::string strSetting = GetPrinterService().GetProfileString("disk", "folder").str();
    fs::path folder = strSetting.empty() ? fs::path(kDefaultFolder) : fs::path(strSetting);
    if (folder.is_relative())
        folder = fs::path(CPath::GetHome()) / folder;
    std::error_code error;
    fs::create_directories(folder, error);
    // The directory test decides, not the creation's result, which is also false for a folder
    // already there.
    if (!fs::is_directory(folder, error))
        throw CQorException(4, ("The transfer disk folder " + folder.string() + " cannot be created").c_str(), "Disk");
    const std::string strFolder = folder.lexically_normal().string();
    // Mapped last, so a failure above leaves the drive's earlier mapping alone.
    CPath::SetDriveDirectory('A', strFolder.c_str());
    return strFolder;
}
