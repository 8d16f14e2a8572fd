// What the host's tests share: where kel and the modules are built, and a
// fresh folder removed at the end of a test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace hosttest
{

// Where kel and the modules are built: the environment's, else the build's.
inline std::string BinDir()
{
    const char* psz = std::getenv("KEL_BIN_DIR");
    return psz && *psz ? psz : KEL_BUILD_BIN_DIR;
}

// A fresh folder removed at the end of the test.
struct CTempFolder
{
    std::filesystem::path path;
    CTempFolder()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "kelhostXXXXXX").string();
        path = mkdtemp(strTemplate.data());
    }
    ~CTempFolder() { std::filesystem::remove_all(path); }
};

} // namespace hosttest
