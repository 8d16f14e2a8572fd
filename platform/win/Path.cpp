// The path mapper; the rules are in Path.h.
#include "win/Path.h"

#include "QORDB32/Language.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Turns paths written with backslashes, drive letters and loose letter case into paths on the real
// disk. MapPath picks a base directory, then walks the components down from it and asks FindEntry
// for each one's spelling on disk; the data, layout and sound lookups and JoinInside build on it.
// The home and the drive table are one state for the whole process, and its mutex is held only
// while they are read or changed, not while the disk is searched.
struct PathSettings
{
    std::mutex mutex;
    std::string strHome;                    // empty: the current directory
    std::map<char, std::string> mapDrives;  // upper-case letter -> directory
};

// Built on first use, which the language makes safe between threads, so the mapper also works when
// called while other statics are still being set up.
PathSettings& Settings()
{
    static PathSettings settings;
    return settings;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        // Only a to z are folded, whatever the locale; bytes of accented letters must match
        // exactly.
        char ca = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
        char cb = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
        if (ca != cb)
            return false;
    }
    return true;
}

std::string Join(const std::string& strBase, const std::string& strName)
{
    if (strBase.empty())
        return strName;
    // The root already ends in a slash, so "/" and "x" give "/x" rather than "//x".
    return strBase.back() == '/' ? strBase + strName : strBase + "/" + strName;
}

// The name in strDirectory that matches strName: strName itself when it
// exists, else the first case variant in byte order, else empty.
std::string FindEntry(const std::string& strDirectory, const std::string& strName)
{
    // The link itself is looked at, not its target, so a dangling link still counts as present. A
    // hit here also saves reading the whole directory.
    std::error_code ec;
    if (fs::symlink_status(Join(strDirectory, strName), ec).type() != fs::file_type::not_found && !ec)
        return strName;
    std::string strBest;
    // Directory order is not defined, so every entry is compared and the smallest kept: of
    // "LDueDate.d" and "LDUEDATE.D" the second wins, as 'U' sorts before 'u'. A directory that
    // cannot be opened ends the loop at once and gives an empty name.
    for (fs::directory_iterator it(strDirectory, ec), end; !ec && it != end; it.increment(ec))
    {
        std::string strEntry = it->path().filename().string();
        if (EqualNoCase(strEntry, strName) && (strBest.empty() || strEntry < strBest))
            strBest = strEntry;
    }
    return strBest;
}

} // namespace

std::string CPath::GetHome()
{
    {
        PathSettings& settings = Settings();
        std::lock_guard<std::mutex> lock(settings.mutex);
        if (!settings.strHome.empty())
            return settings.strHome;
    }
    std::error_code ec;
    fs::path current = fs::current_path(ec);
    // With no home set the answer follows the process's current directory, and is "." when that
    // cannot be read.
    return ec ? std::string(".") : current.string();
}

void CPath::SetHome(const char* pszHome)
{
    PathSettings& settings = Settings();
    std::lock_guard<std::mutex> lock(settings.mutex);
    settings.strHome = pszHome ? pszHome : "";
}

void CPath::SetDriveDirectory(char cLetter, const char* pszDirectory)
{
    // Stored under the upper-case letter because MapPath folds the letter the same way before it
    // looks it up.
    if (cLetter >= 'a' && cLetter <= 'z')
        cLetter = static_cast<char>(cLetter - 32);
    PathSettings& settings = Settings();
    std::lock_guard<std::mutex> lock(settings.mutex);
    if (pszDirectory && *pszDirectory)
        settings.mapDrives[cLetter] = pszDirectory;
    else
        settings.mapDrives.erase(cLetter);
}

// With drive A set to "/mnt/t", "a:\Data\x.d" becomes base "/mnt/t" and rest "/Data/x.d"; the
// parts "Data" and "x.d" are then each looked up in the directory resolved so far. A null path
// counts as empty and gives the home.
std::string CPath::MapPath(const char* pszPath)
{
    std::string strPath = pszPath ? pszPath : "";
    for (char& c : strPath)
        if (c == '\\')
            c = '/';

    std::string strBase;
    std::string strRest;
    bool bDrive = strPath.size() >= 2 && strPath[1] == ':' &&
                  ((strPath[0] >= 'A' && strPath[0] <= 'Z') || (strPath[0] >= 'a' && strPath[0] <= 'z'));
    if (bDrive)
    {
        char cLetter = strPath[0] >= 'a' ? static_cast<char>(strPath[0] - 32) : strPath[0];
        {
            PathSettings& settings = Settings();
            std::lock_guard<std::mutex> lock(settings.mutex);
            auto it = settings.mapDrives.find(cLetter);
            strBase = it == settings.mapDrives.end() ? "/" : it->second;
        }
        // What follows the colon starts at the drive's directory with or without a slash: "A:x"
        // and "A:\x" map alike.
        strRest = strPath.substr(2);
    }
    else if (!strPath.empty() && strPath[0] == '/')
    {
        strBase = "/";
        strRest = strPath;
    }
    else
    {
        strBase = GetHome();
        strRest = strPath;
    }
    // Noted before the split, which drops empty parts and with them the trailing slash.
    const bool bTrailing = !strRest.empty() && strRest.back() == '/';

    std::vector<std::string> aParts;
    // "a//b/./c" yields "a", "b" and "c". The end is set to the text's size when no slash is left,
    // so the next start lies past it and the loop stops.
    for (size_t nStart = 0; nStart <= strRest.size();)
    {
        size_t nEnd = strRest.find('/', nStart);
        if (nEnd == std::string::npos)
            nEnd = strRest.size();
        std::string strPart = strRest.substr(nStart, nEnd - nStart);
        if (!strPart.empty() && strPart != ".")
            aParts.push_back(std::move(strPart));
        nStart = nEnd + 1;
    }

    std::string strResult = strBase;
    bool bResolving = true;
    for (const std::string& strPart : aParts)
    {
        std::string strName = strPart;
        // ".." is appended as it stands and left for the file system to resolve, and a wildcard is
        // a pattern, not a name to find.
        if (bResolving && strPart != ".." && strPart.find_first_of("*?") == std::string::npos)
        {
            std::string strFound = FindEntry(strResult, strPart);
            if (strFound.empty())
                bResolving = false;  // nothing below a missing component exists either
            else
                strName = strFound;
        }
        strResult = Join(strResult, strName);
    }
    // A bare drive letter with a slash may map to "/" alone, which must not get a second one.
    if (bTrailing && (strResult.empty() || strResult.back() != '/'))
        strResult += '/';
    return strResult;
}

std::string CPath::GetDataDirectory()
{
    // Asked at every table open, transaction and change log: once the data
    // folder exists its mapping is kept, per thread, for as long as the
    // home stays the same.
    thread_local std::string t_strHome;
    // One copy per thread needs no lock. Comparing the home on each call is what notices a SetHome
    // made by another thread.
    thread_local std::string t_strData;
    std::string strHome = GetHome();
    if (!t_strData.empty() && strHome == t_strHome)
        return t_strData;
    std::string strData = MapPath("LZEMAR");
    std::error_code ec;
    if (fs::is_directory(strData, ec))
    {
        // Kept only once the folder exists: until then its spelling on disk is unknown, and a
        // folder made later in another case must still be found.
        t_strHome = std::move(strHome);
        t_strData = strData;
    }
    return strData;
}

std::string CPath::GetLayoutDirectory()
{
    return MapPath("RZEMAR");
}

std::string CPath::GetSoundPath(const char* pszSound)
{
    if (!pszSound || !*pszSound)
        return {};
    if (!std::strpbrk(pszSound, "/\\:"))
    {
        std::string strOut;
        const std::string strFolder = ".\\Lang" + CLanguage::GetActiveLanguage().str();
        // A refused name leaves strOut unset, so the empty text is returned explicitly.
        return JoinInside(strFolder.c_str(), pszSound, strOut) ? strOut : std::string();
    }
    return MapPath(pszSound);
}

bool CPath::IsSafeName(const char* pszName)
{
    if (!pszName || !*pszName)
        return false;
    std::string strName(pszName);
    if (strName == "." || strName == "..")
        return false;
    for (char c : strName)
    {
        // Without the cast, bytes above 0x7F are negative where char is signed and would be
        // refused as control bytes.
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

// The name is checked before the disk is touched. True means the name was accepted, not that the
// file exists: a name not found is joined as given, so the result also serves for a file yet to be
// made.
bool CPath::JoinInside(const char* pszFolder, const char* pszName, std::string& strOut)
{
    if (!IsSafeName(pszName))
        return false;
    std::string strFolder = MapPath(pszFolder);
    std::string strFound = FindEntry(strFolder, pszName);
    strOut = Join(strFolder, strFound.empty() ? std::string(pszName) : strFound);
    return true;
}
