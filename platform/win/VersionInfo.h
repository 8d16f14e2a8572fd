// The version block of a program: its product version ("5.50a.009") and
// special build ("Kel"). The build writes them into a small text file beside
// the program, named as the program with ".version" ("kel.version"), lines
// "ProductVersion=..." and "SpecialBuild=...". A program is named as the
// system's code names it: without a folder it is looked up in the folder of
// the running program, a ".exe" ending is dropped, and the name is matched
// without regard to case ("KEL.exe" is kel).
// Any thread.
#pragma once

#include <string>

namespace versioninfo
{

// False when the program has no version file. A value the file lacks
// leaves its output unchanged.
bool Read(const char* pszProgram, std::string& strProductVersion, std::string& strSpecialBuild);

// The folder a program named without one is looked up in: the running
// program's folder unless one was set (tests set a temporary one; empty
// returns to the running program's).
std::string GetProgramFolder();
void SetProgramFolder(const std::string& strFolder);

} // namespace versioninfo
