/*
 * Lists a folder by splitting the mask at its last separator, mapping the folder part to a real
 * path and testing each entry's bare name with a recursive wildcard matcher. Separately, it
 * converts a file's modification time between seconds and nanoseconds since 1970 and file-time
 * steps. No state is kept between calls; file system errors show as an empty or shortened list, or
 * as false.
 */
#include "win/FileFind.h"

#include "win/Path.h"

#include <cctype>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace
{
// Seconds from 1 January 1601 to 1 January 1970.
constexpr std::uint64_t kEpochDifference = 11644473600ULL;
constexpr std::uint64_t kStepsPerSecond = 10000000ULL;

// Walks pattern and name together and calls itself at each '*', so the cost grows with the number
// of stars.
bool MatchFrom(const char* p, const char* s)
{
    for (; *p; ++p, ++s)
    {
        if (*p == '*')
        {
            while (*p == '*')
                ++p;
            if (!*p)
                return true;
            // The name's end need not be tried: what follows the stars is a character that must
            // match something.
            for (; *s; ++s)
                if (MatchFrom(p, s))
                    return true;
            return false;
        }
        if (!*s)
            return false;
        if (*p != '?' && std::toupper(static_cast<unsigned char>(*p)) != std::toupper(static_cast<unsigned char>(*s)))
            return false;
    }
    return *s == '\0';
}
} // namespace

bool CFileFind::Matches(const char* pszPattern, const char* pszName)
{
    return pszPattern && pszName && MatchFrom(pszPattern, pszName);
}

std::vector<SFoundFile> CFileFind::Find(const char* pszMask)
{
    std::vector<SFoundFile> aFound;
    if (!pszMask)
        return aFound;
    std::string strMask = pszMask;
    const size_t nSlash = strMask.find_last_of("\\/");
    const std::string strFolder = nSlash == std::string::npos ? "." : strMask.substr(0, nSlash + 1);
    std::string strPattern = nSlash == std::string::npos ? strMask : strMask.substr(nSlash + 1);
    // "*.*" is every name, with a dot or without, as the mask has always meant.
    if (strPattern == "*.*")
        strPattern = "*";
    std::error_code error;
    for (std::filesystem::directory_iterator it(CPath::MapPath(strFolder.c_str()), error), end; !error && it != end;
         it.increment(error))
    {
        const std::string strName = it->path().filename().string();
        if (!Matches(strPattern.c_str(), strName.c_str()))
            continue;
        // A separate error code, so that one entry whose type cannot be read does not end the
        // listing.
        std::error_code typeError;
        aFound.push_back({strName, it->is_directory(typeError)});
    }
    return aFound;
}

bool CFileFind::GetLastWriteTime(const char* pszPath, std::uint64_t& nFileTime)
{
    struct stat st {};
    if (!pszPath || ::stat(CPath::MapPath(pszPath).c_str(), &st) != 0)
        return false;
    nFileTime = (static_cast<std::uint64_t>(st.st_mtim.tv_sec) + kEpochDifference) * kStepsPerSecond +
                static_cast<std::uint64_t>(st.st_mtim.tv_nsec) / 100;
    return true;
}

bool CFileFind::SetLastWriteTime(const char* pszPath, std::uint64_t nFileTime)
{
    // Times before 1970 are refused, as the unsigned subtraction below would wrap round.
    if (!pszPath || nFileTime < kEpochDifference * kStepsPerSecond)
        return false;
    const std::uint64_t nSince1970 = nFileTime - kEpochDifference * kStepsPerSecond;
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the file's access time as it is.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(nSince1970 / kStepsPerSecond);
    times[1].tv_nsec = static_cast<long>((nSince1970 % kStepsPerSecond) * 100);
    return ::utimensat(AT_FDCWD, CPath::MapPath(pszPath).c_str(), times, 0) == 0;
}
