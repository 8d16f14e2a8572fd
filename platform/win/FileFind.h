// CFileFind: the entries of a folder whose names match a mask, as the
// system's code lists them (a folder of archives, the receipt layouts of
// the layout folder), and the last-write time of a file.
//
// The mask is a path as the code writes it (".\RZEMAR\RECPTN*.ZMT"): its
// folder goes through the path mapper, its last part may hold '*' (any
// run of characters) and '?' (one character), matched without regard to
// ASCII case; "*.*" matches every name. Entries come in the order the file system lists them, which
// is no particular order; "." and ".." are never listed. Stateless; any
// thread may call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SFoundFile
{
    std::string strName;  // the entry's name in its folder
    bool bDirectory = false;
};

class CFileFind
{
public:
    // The matching entries; empty when the folder does not exist.
    [[nodiscard]] static std::vector<SFoundFile> Find(const char* pszMask);
    // The time the file was last written, as a file time: 100-nanosecond
    // steps since 1 January 1601 (UTC). False when it cannot be read.
    [[nodiscard]] static bool GetLastWriteTime(const char* pszPath, std::uint64_t& nFileTime);
    // Tests only: sets the file's last-write time (a file time as above).
    static bool SetLastWriteTime(const char* pszPath, std::uint64_t nFileTime);
    // True when pszName matches the pattern pszPattern ('*', '?', case
    // ignored).
    [[nodiscard]] static bool Matches(const char* pszPattern, const char* pszName);
};
