// CPath: turns the paths the system's code writes into real paths. The code
// writes Windows paths relative to the library home (".\LZEMAR\",
// "rzemar\x.zmt", "LZEMAR\LLoan.d", "A:\" for the transfer disk); the data
// folders were made on a file system without case, so names differ in case
// from what the code writes ("LDuedate.d" is "LDueDate.d" on disk).
//
// MapPath: '\' becomes '/', a relative path is taken from the library home,
// a drive letter maps to the directory set for it (the root directory when
// none is set), and every component that exists is found without regard to
// ASCII case (an exact match wins; among several case variants the first in
// byte order). Components that do not exist yet, and names holding
// wildcards, are kept as written. A trailing separator is kept.
//
// Names that come from outside input (a barcode, a typed file name) are
// joined only through JoinInside, which refuses anything that could leave
// the folder. Settings are guarded by a mutex; any thread may call.
#pragma once

#include <string>

class CPath
{
public:
    // The library home; the current directory unless one was set. An empty
    // text returns to the current directory.
    static std::string GetHome();
    static void SetHome(const char* pszHome);
    // The directory that drive cLetter ("A:") stands for; empty clears it.
    static void SetDriveDirectory(char cLetter, const char* pszDirectory);

    // The real path of a path as the code writes it (see the file header).
    [[nodiscard]] static std::string MapPath(const char* pszPath);
    // The data folder (home/LZEMAR) and the layout folder (home/RZEMAR),
    // with case resolved, without a trailing separator.
    [[nodiscard]] static std::string GetDataDirectory();
    [[nodiscard]] static std::string GetLayoutDirectory();
    // The real path of a sound: a bare name ("Multiple.wav") is taken from
    // the active language's folder (home/Lang<language>, see CLanguage), a
    // path as the code writes it (".\LangEnglish\Multiple.wav") is mapped
    // as MapPath does. Empty for an empty name or one JoinInside refuses.
    [[nodiscard]] static std::string GetSoundPath(const char* pszSound);

    // Joins pszName, which may come from outside input, to the folder
    // pszFolder (a path as the code writes it). Refuses (returns false,
    // strOut untouched) an empty name, ".", "..", a name with '/', '\\', a
    // drive (':'), a wildcard ('*', '?') or a control byte. The check is on
    // the name; a link the library placed in its own folder is followed.
    [[nodiscard]] static bool JoinInside(const char* pszFolder, const char* pszName, std::string& strOut);
    // True when pszName passes JoinInside's checks.
    [[nodiscard]] static bool IsSafeName(const char* pszName);
};
