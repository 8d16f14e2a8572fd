// CQorFile: whole-file operations on library paths. Every path is a path as
// the code writes it (".\LZEMAR\LLoan.d") and goes through the path mapper
// (win/Path.h) first, so case and separators never matter here. Each call
// returns whether it did what it says; GetLastError gives the errno of this
// thread's last failure. Stateless apart from that; any thread may call.
#pragma once

#include "QORDB32/Text.h"

#include <vector>

class CQorFile
{
public:
    [[nodiscard]] static bool Exists(const char* pszPath);
    [[nodiscard]] static bool IsDirectory(const char* pszPath);
    // Deletes a file (not a directory).
    [[nodiscard]] static bool Delete(const char* pszPath);
    // Renames or moves a file or directory. Refuses to replace an existing
    // target, so a rename never destroys a file it was not asked to touch.
    [[nodiscard]] static bool Rename(const char* pszFrom, const char* pszTo);
    // Puts pszFrom in the place of pszTo, replacing it, in one step that a
    // crash cannot cut: pszFrom's data is made durable first, so a reader
    // of pszTo sees the old file or the whole new one, never a part.
    [[nodiscard]] static bool Replace(const char* pszFrom, const char* pszTo);
    // The files of one folder whose names match a mask ("<folder>\B*.DAT";
    // '*' and '?' in the name part only, ASCII case ignored), as paths in
    // the folder, sorted. Empty when none match or the folder is missing.
    [[nodiscard]] static std::vector<CText> FindFiles(const char* pszMask);
    // Renames an engine table that is a database file of its own (in a
    // directory other than the library's data directory), closed by every
    // view: the file is made whole and durable on its own first, so that
    // whoever finds it under the new name finds every record written.
    // pszPath is the directory as CDBView::SetPath takes it; pszFrom and
    // pszTo file names in it. Never replaces a file. Nonzero on success.
    static int MoveTable(const char* pszPath, const char* pszFrom, const char* pszTo);
    // Copies a file; an existing target is replaced only when bOverwrite.
    [[nodiscard]] static bool Copy(const char* pszFrom, const char* pszTo, bool bOverwrite = true);
    // Creates the directory and any missing parents; true when it exists
    // as a directory afterwards (also when it already did).
    [[nodiscard]] static bool CreateDirectory(const char* pszPath);
    // Removes an empty directory.
    [[nodiscard]] static bool RemoveDirectory(const char* pszPath);

    // errno of this thread's last failed call (0 after a success).
    [[nodiscard]] static int GetLastError();
};
