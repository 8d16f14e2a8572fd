// The registry's stand-in: the installation's settings file, "registry.ini"
// beside the programs, in the profile format (Profile.h). A key is a
// section named by its root and path, a value a line in it:
//
//   [HKEY_LOCAL_MACHINE\Software\Norvane International\Tamsel\Web Cataloguer]
//   SavedMessage=The page is in the catalogue
//
// Key and value names compare without regard to case, as the registry's do.
// Read-only for the programs; the installation writes the file. Any thread.
#pragma once

#include <optional>
#include <string>

constexpr const char* HKEY_LOCAL_MACHINE_NAME = "HKEY_LOCAL_MACHINE";

class CRegistryKey
{
public:
    // The installation's settings file: registry.ini in the program folder.
    static std::string InstallationFile();

    // Opens strRoot\strPath in strFile (by default the installation's);
    // false when the file has no such key.
    [[nodiscard]] bool Open(const std::string& strRoot, const std::string& strPath,
                            const std::string& strFile = InstallationFile());
    // The value's text; none when the key is not open or has no such value.
    std::optional<std::string> QueryString(const std::string& strValue) const;

private:
    std::string m_strFile;
    std::string m_strSection; // empty while not open
};
