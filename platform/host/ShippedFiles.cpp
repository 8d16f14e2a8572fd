/*
 * Picks the root that holds the shipped folders and copies from it into a library home what is
 * missing there. FindRoot's result serves as CopyInto's strRoot. Both folder and file names are
 * matched through FindNoCase, so that a library with its own spelling of a name does not get a
 * second entry beside it.
 */
#include "host/ShippedFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifndef KEL_SOURCE_DIR
#define KEL_SOURCE_DIR ""
#endif

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string str)
{
    // Only A to Z change, whatever the locale; the other bytes of a UTF-8 name compare as they
    // are.
    std::transform(str.begin(), str.end(), str.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return str;
}

// The entry of folder whose name matches strName without regard to ASCII
// case (an exact match first); empty when there is none.
fs::path FindNoCase(const fs::path& folder, const std::string& strName)
{
    std::error_code ec;
    if (fs::exists(folder / strName, ec))
        return folder / strName;
    const std::string strWanted = Lower(strName);
    std::vector<fs::path> vecFound;
    // A folder that cannot be opened sets ec and gives no entries, so the result is empty.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (Lower(entry.path().filename().string()) == strWanted)
            vecFound.push_back(entry.path());
    if (vecFound.empty())
        return {};
    // Directory order is unspecified; sorting makes the choice repeatable. Of "Rzemar" and
    // "rzemar" the first is taken, as capitals sort lower.
    std::sort(vecFound.begin(), vecFound.end());
    return vecFound.front();
}

bool HoldsShippedFolder(const fs::path& root)
{
    std::error_code ec;
    // One folder is enough; CopyInto passes over a folder the root lacks.
    for (const std::string& strFolder : CShippedFiles::Folders())
        if (fs::is_directory(root / strFolder, ec))
            return true;
    return false;
}

} // namespace

const std::vector<std::string>& CShippedFiles::Folders()
{
    static const std::vector<std::string> vec{"RZEMAR", "LangEnglish"};
    return vec;
}

std::string CShippedFiles::FindRoot(const std::string& strProgramFolder)
{
    // The first root that qualifies is used alone; the two are not merged.
    for (const std::string& strRoot : {strProgramFolder, std::string(KEL_SOURCE_DIR)})
        if (!strRoot.empty() && HoldsShippedFolder(strRoot))
            return strRoot;
    return {};
}

int CShippedFiles::CopyInto(const std::string& strRoot, const std::string& strHome, std::ostream& err)
{
    int nCopied = 0;
    for (const std::string& strFolder : Folders())
    {
        std::error_code ec;
        const fs::path from = fs::path(strRoot) / strFolder;
        // An empty root would turn the path into one relative to the working directory.
        if (strRoot.empty() || !fs::is_directory(from, ec))
            continue;
        std::vector<fs::path> vecFiles;
        for (const auto& entry : fs::directory_iterator(from, ec))
            if (std::error_code ecEntry; entry.is_regular_file(ecEntry))
                vecFiles.push_back(entry.path());
        // Checked before the target is looked up, so an empty shipped folder creates none in the
        // library.
        if (vecFiles.empty())
            continue;
        fs::path to = FindNoCase(strHome, strFolder);
        if (to.empty())
        {
            to = fs::path(strHome) / strFolder;
            // A false result without an error means the folder already exists, which is no
            // failure.
            if (!fs::create_directories(to, ec) && ec)
            {
                err << "kel: cannot make the folder " << to.string() << ": " << ec.message() << '\n';
                continue;
            }
        }
        // Of two shipped names differing only in case, the first in this order is copied and the
        // second then counts as present.
        std::sort(vecFiles.begin(), vecFiles.end());
        for (const fs::path& file : vecFiles)
        {
            const std::string strName = file.filename().string();
            if (!FindNoCase(to, strName).empty())
                continue; // the library's own
            std::error_code ecCopy;
            // A file that appears after the check above is kept: the call returns false without an
            // error, so it is neither counted nor reported.
            if (fs::copy_file(file, to / strName, fs::copy_options::skip_existing, ecCopy))
                ++nCopied;
            else if (ecCopy)
                err << "kel: cannot copy " << file.string() << " into the library: " << ecCopy.message() << '\n';
        }
    }
    return nCopied;
}
