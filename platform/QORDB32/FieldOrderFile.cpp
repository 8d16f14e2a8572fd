/*
 * Reads and replaces one small text file, resolving its path from kPath on each call, so nothing
 * is remembered between calls. Read returns the content as one text, FirstLine takes the first
 * line out of such a text, and Write builds a sibling file and renames it over the old one.
 */
#include "QORDB32/FieldOrderFile.h"

#include "QORDB32/QorException.h"
#include "win/Path.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
[[noreturn]] void ThrowFile(int nCause, const std::string& strPath)
{
    throw new CFileException(nCause, errno, strPath.c_str());
}
} // namespace

CText CFieldOrderFile::Read()
{
    const std::string strPath = CPath::MapPath(kPath);
    // With an error_code the test returns false instead of throwing, so a missing file, a folder
    // of that name and a failed query all end as fileNotFound.
    std::error_code error;
    if (!std::filesystem::is_regular_file(strPath, error))
        ThrowFile(CFileException::fileNotFound, strPath);
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        ThrowFile(CFileException::accessDenied, strPath);
    std::string str((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        ThrowFile(CFileException::hardIO, strPath);
    const size_t nZero = str.find('\0');
    if (nZero != std::string::npos)
        str.resize(nZero);
    return CText(str);
}

CText CFieldOrderFile::FirstLine(const CText& strFile)
{
    CText strRest = strFile;
    return strRest.BreakIt();
}

void CFieldOrderFile::Write(const CText& strOrder, const CText& strUnavailable)
{
    const std::string strPath = CPath::MapPath(kPath);
    std::error_code error;
    // The result is not tested here: if the folder is still missing, opening the file below fails
    // and reports accessDenied.
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path(), error);
    // Written beside and put in place whole, so that a reader never meets
    // half a file and a failed write leaves the old one.
    const std::string strTemp = strPath + ".new";
    {
        std::ofstream out(strTemp, std::ios::binary | std::ios::trunc);
        if (!out)
            ThrowFile(CFileException::accessDenied, strPath);
        out << strOrder.str() << "\r\n" << strUnavailable.str();
        // Flushing pushes buffered bytes out now, so that the test below sees a failed write; the
        // destructor would swallow it.
        out.flush();
        if (!out)
        {
            out.close();
            std::filesystem::remove(strTemp, error);
            ThrowFile(CFileException::diskFull, strPath);
        }
    }
    std::filesystem::rename(strTemp, strPath, error);
    if (error)
    {
        std::filesystem::remove(strTemp, error);
        ThrowFile(CFileException::accessDenied, strPath);
    }
}

bool CFieldOrderFile::Exists()
{
    std::error_code error;
    return std::filesystem::is_regular_file(CPath::MapPath(kPath), error);
}
