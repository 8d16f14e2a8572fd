// CShippedFiles: the files the system ships for every library (report
// layouts in RZEMAR, the desk's sounds in LangEnglish) and their copy into
// a library home. A library gets each shipped file it does not have yet;
// a file the library has under that name (in any case of letters) is the
// library's own and is never overwritten. Main thread.
#pragma once

#include <ostream>
#include <string>
#include <vector>

class CShippedFiles
{
public:
    // The shipped folders, as they are named in the source tree and in a
    // library home.
    static const std::vector<std::string>& Folders();

    // Where the shipped folders are: beside the program (an installed
    // program), else the source tree the program was built from. Empty when
    // neither holds any of them.
    static std::string FindRoot(const std::string& strProgramFolder);

    // Copies into strHome each shipped file of strRoot the library lacks,
    // making the folders it needs. Failures are written to err, one line
    // each; returns the number of files copied.
    static int CopyInto(const std::string& strRoot, const std::string& strHome, std::ostream& err);
};
