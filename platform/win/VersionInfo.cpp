// Program version files; see VersionInfo.h.
#include "win/VersionInfo.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace versioninfo
{
namespace
{
// Guards s_strProgramFolder, which any thread may read or set.
std::mutex s_mutex;
std::string s_strProgramFolder;

std::string Lower(std::string str)
{
    for (char& c : str)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return str;
}
} // namespace

std::string GetProgramFolder()
{
    {
        // The inner scope releases the lock before the link is read, which needs no shared state.
        std::lock_guard<std::mutex> lock(s_mutex);
        if (!s_strProgramFolder.empty())
            return s_strProgramFolder;
    }
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : path.parent_path().string();
}

void SetProgramFolder(const std::string& strFolder)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_strProgramFolder = strFolder;
}

// Splits folder from name, finds the version file by listing the folder, then reads its key=value
// lines. The outputs are written only as values are found, so a false return leaves both
// untouched.
bool Read(const char* pszProgram, std::string& strProductVersion, std::string& strSpecialBuild)
{
    std::string strProgram = pszProgram ? pszProgram : "";
    std::replace(strProgram.begin(), strProgram.end(), '\\', '/');
    std::string strFolder;
    const size_t nSlash = strProgram.rfind('/');
    if (nSlash == std::string::npos)
        strFolder = GetProgramFolder();
    else
    {
        strFolder = strProgram.substr(0, nSlash);
        strProgram = strProgram.substr(nSlash + 1);
    }
    // Lower keeps the length, so the four characters cut are the ending in whatever case:
    // "bin\KEL.exe" gives folder "bin" and program "KEL". A bare ".exe" leaves nothing and fails
    // below.
    if (Lower(strProgram).ends_with(".exe"))
        strProgram.resize(strProgram.size() - 4);
    if (strProgram.empty())
        return false;
    const std::string strWanted = Lower(strProgram + ".version");
    std::string strFile;
    std::error_code ec;
    // With ec passed, a folder that cannot be opened gives an empty listing, and so false, instead
    // of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(strFolder, ec))
    {
        const std::string strName = entry.path().filename().string();
        // An exact spelling wins and ends the search, even after a match that differs in case;
        // otherwise the first such match stays, in the listing's unspecified order.
        if (strName == strProgram + ".version")
        {
            strFile = entry.path().string();
            break;
        }
        if (strFile.empty() && Lower(strName) == strWanted)
            strFile = entry.path().string();
    }
    if (strFile.empty())
        return false;
    std::ifstream in(strFile);
    if (!in)
        return false;
    std::string strLine;
    while (std::getline(in, strLine))
    {
        // getline leaves the carriage return of a CRLF file, which would otherwise end up in the
        // value.
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        // Split at the first equals sign, so a value may contain more of them.
        const size_t nEq = strLine.find('=');
        if (nEq == std::string::npos)
            continue;
        const std::string strKey = strLine.substr(0, nEq);
        const std::string strValue = strLine.substr(nEq + 1);
        // An empty value counts as missing and keeps what the caller had; of repeated keys the
        // last non-empty one stays.
        if (strValue.empty())
            continue;
        if (strKey == "ProductVersion")
            strProductVersion = strValue;
        else if (strKey == "SpecialBuild")
            strSpecialBuild = strValue;
    }
    return true;
}

} // namespace versioninfo
