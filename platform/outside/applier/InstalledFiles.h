// The record of the files the applier put into the program folder, each
// with the build number of the plug-in that brought it: "PLUGINS.LST" in
// the program folder, a line "<build> TAB <path>" (the path inside the
// program folder, "/" between folders) per file. The applier writes it; the
// applier and the plug-in update read it, so that a plug-in never replaces
// a file that a newer plug-in installed. A file the record does not name
// came with the program or was never installed by a plug-in.
// Header only: the applier stands alone. Any thread.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace installedfiles
{

inline constexpr const char* RecordName = "PLUGINS.LST";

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

// Path inside the program folder -> build of the plug-in that installed it.
// A missing or unreadable record names nothing; a line that does not parse
// is passed over.
inline std::map<std::string, std::string> Read(const std::string& strProgramFolder)
{
    std::map<std::string, std::string> mapFiles;
    std::ifstream in(std::filesystem::path(strProgramFolder) / RecordName, std::ios::binary);
    std::string strLine;
    while (std::getline(in, strLine))
    {
        const size_t nTab = strLine.find('\t');
        if (nTab == std::string::npos || nTab + 1 >= strLine.size())
            continue;
        const std::string strBuild = strLine.substr(0, nTab);
        if (IsBuild(strBuild))
            mapFiles[strLine.substr(nTab + 1)] = strBuild;
    }
    return mapFiles;
}

// Writes the whole record: beside it first, then renamed over it, so that a
// reader sees the old record or the new one. False when it could not.
inline bool Write(const std::string& strProgramFolder, const std::map<std::string, std::string>& mapFiles)
{
    const std::filesystem::path record = std::filesystem::path(strProgramFolder) / RecordName;
    const std::filesystem::path temp = std::filesystem::path(strProgramFolder) / (std::string(".") + RecordName + ".new");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const auto& [strPath, strBuild] : mapFiles)
            out << strBuild << '\t' << strPath << '\n';
        out.flush();
        if (!out)
        {
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, record, ec);
    if (!ec)
        return true;
    std::filesystem::remove(temp, ec);
    return false;
}

} // namespace installedfiles
