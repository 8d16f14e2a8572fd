// The record of the files the applier put into the program folder, each
// with the build number of the plug-in that brought it: "PLUGINS.LST" in
// the program folder, a line per file:
//   <build> TAB <path>     plug-in <build> installed the file
//   +<build> TAB <path>    plug-in <build> is installing it: written before
//                          the first of its files is copied, and made good
//                          (the line above) once all of them are in place
// (<path> is the path inside the program folder, "/" between folders). A
// crash or a failed copy between the two leaves the "+" line, so that the
// file, whichever copy it holds, still counts as the newer plug-in's. A
// file may have both lines (installed by one plug-in, being replaced by a
// newer); the newer build is its owner. The applier writes the record; the
// applier and the plug-in update read it, so that a plug-in never replaces
// a file that a newer plug-in installed. A file of the program folder that
// the record does not name came with the program: it counts as installed
// by the program's own build (ProgramBuild).
// Header only: the applier stands alone. Any thread.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace installedfiles
{

inline constexpr const char* RecordName = "PLUGINS.LST";
// The version file of the program in its folder (win/VersionInfo.h).
inline constexpr const char* ProgramVersionName = "kel.version";

// Orders two build numbers (decimal digits) by value: <0, 0 or >0.
inline int CompareBuilds(const std::string& strA, const std::string& strB)
{
    const size_t nA = std::min(strA.find_first_not_of('0'), strA.size());
    const size_t nB = std::min(strB.find_first_not_of('0'), strB.size());
    const std::string a = strA.substr(nA);
    const std::string b = strB.substr(nB);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

inline bool IsBuild(const std::string& str)
{
    return !str.empty() && str.find_first_not_of("0123456789") == std::string::npos;
}

// The newer of two builds; either may be empty (none).
inline const std::string& Newer(const std::string& strA, const std::string& strB)
{
    if (strA.empty())
        return strB;
    if (strB.empty())
        return strA;
    return CompareBuilds(strA, strB) >= 0 ? strA : strB;
}

struct SRecord
{
    std::map<std::string, std::string> mapInstalled; // path -> build that installed it
    std::map<std::string, std::string> mapPending;   // path -> build installing it now
};

// The record as written. A missing or unreadable record names nothing; a
// line that does not parse is passed over.
inline SRecord ReadRecord(const std::string& strProgramFolder)
{
    SRecord record;
    std::ifstream in(std::filesystem::path(strProgramFolder) / RecordName, std::ios::binary);
    std::string strLine;
    while (std::getline(in, strLine))
    {
        const size_t nTab = strLine.find('\t');
        if (nTab == std::string::npos || nTab + 1 >= strLine.size())
            continue;
        std::string strBuild = strLine.substr(0, nTab);
        const bool bPending = strBuild.starts_with('+');
        if (bPending)
            strBuild.erase(0, 1);
        if (IsBuild(strBuild))
            (bPending ? record.mapPending : record.mapInstalled)[strLine.substr(nTab + 1)] = strBuild;
    }
    return record;
}

// Path inside the program folder -> the build a plug-in must reach to
// replace it: the newer of the build that installed it and the one
// installing it.
inline std::map<std::string, std::string> Read(const std::string& strProgramFolder)
{
    SRecord record = ReadRecord(strProgramFolder);
    for (const auto& [strPath, strBuild] : record.mapPending)
        record.mapInstalled[strPath] = Newer(record.mapInstalled[strPath], strBuild);
    return record.mapInstalled;
}

// Syncs what was written to the file or folder at path; false when it could not.
inline bool SyncPath(const std::filesystem::path& path, bool bFolder)
{
    const int fd = ::open(path.c_str(), (bFolder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bSynced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && bSynced;
}

// Writes the whole record: beside it first, synced, then renamed over it
// and the folder synced, so that a reader sees the old record or the new
// one, also after a power cut, and the record is on disk before anything
// that follows it. False when it could not.
inline bool WriteRecord(const std::string& strProgramFolder, const SRecord& record)
{
    const std::filesystem::path folder(strProgramFolder);
    const std::filesystem::path target = folder / RecordName;
    const std::filesystem::path temp = folder / (std::string(".") + RecordName + ".new");
    std::string strText;
    for (const auto& [strPath, strBuild] : record.mapInstalled)
        strText += strBuild + '\t' + strPath + '\n';
    for (const auto& [strPath, strBuild] : record.mapPending)
        strText += '+' + strBuild + '\t' + strPath + '\n';
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool bWritten = true;
    for (size_t nDone = 0; bWritten && nDone < strText.size();)
    {
        const ssize_t n = ::write(fd, strText.data() + nDone, strText.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        bWritten = n > 0;
        nDone += bWritten ? static_cast<size_t>(n) : 0;
    }
    bWritten = ::fsync(fd) == 0 && bWritten;
    bWritten = ::close(fd) == 0 && bWritten;
    std::error_code ec;
    if (bWritten)
        std::filesystem::rename(temp, target, ec);
    if (!bWritten || ec)
    {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return SyncPath(folder, true);
}

// The program's own build: the part of its product version after the
// second "." ("5.50a.009" gives "009"), as the plug-in update takes the
// host's build; empty when the version file is missing or holds none.
inline std::string ProgramBuild(const std::string& strProgramFolder)
{
    std::ifstream in(std::filesystem::path(strProgramFolder) / ProgramVersionName, std::ios::binary);
    std::string strLine;
    while (std::getline(in, strLine))
    {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        if (!strLine.starts_with("ProductVersion="))
            continue;
        const std::string strVersion = strLine.substr(std::char_traits<char>::length("ProductVersion="));
        const size_t nFirst = strVersion.find('.');
        const size_t nSecond = nFirst == std::string::npos ? nFirst : strVersion.find('.', nFirst + 1);
        const std::string strBuild = nSecond == std::string::npos ? std::string() : strVersion.substr(nSecond + 1);
        return IsBuild(strBuild) ? strBuild : std::string();
    }
    return std::string();
}

} // namespace installedfiles
