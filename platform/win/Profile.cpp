// Profile files; see Profile.h.
#include "win/Profile.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <strings.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace profile
{
namespace
{

// Reads and edits INI text by loading the whole file as lines, finding a section's range of
// indexes and working on that range. Reading calls go from ReadLines through FindSection to
// KeyLine. Writing calls start at LinesToChange, alter the line list in memory and hand it to
// ReplaceFile, which swaps in a complete new file. Nothing is kept between calls, so each one
// reads the file afresh.
const char* const Blanks = " \t";

std::string Trim(const std::string& str)
{
    const size_t nFirst = str.find_first_not_of(Blanks);
    if (nFirst == std::string::npos)
        return std::string();
    return str.substr(nFirst, str.find_last_not_of(Blanks) - nFirst + 1);
}

// The sizes are compared first, so "Key" does not match "Keys" although the first three letters
// agree.
bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// The file's lines without their ends; false when it cannot be read.
bool ReadLines(const std::string& strPath, std::vector<std::string>& vecLines)
{
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        return false;
    const std::string strText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "a\r\nb\n" gives "a" and "b": the step past the last line end reaches the text's size, so no
    // empty line is added after it. ReplaceFile relies on this, or the file would grow by a line
    // with each write.
    size_t nPos = 0;
    while (nPos < strText.size())
    {
        size_t nEnd = strText.find('\n', nPos);
        if (nEnd == std::string::npos)
            nEnd = strText.size();
        std::string strLine = strText.substr(nPos, nEnd - nPos);
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        vecLines.push_back(std::move(strLine));
        nPos = nEnd + 1;
    }
    return true;
}

// The name of a "[section]" line; false for any other line.
bool SectionName(const std::string& strLine, std::string& strName)
{
    const std::string str = Trim(strLine);
    if (str.size() < 2 || str.front() != '[')
        return false;
    // What follows the bracket is ignored, so "[ Main ] x" names "Main". A line without a closing
    // bracket is no header and stays in the body of the section above it.
    const size_t nClose = str.find(']');
    if (nClose == std::string::npos)
        return false;
    strName = Trim(str.substr(1, nClose - 1));
    return true;
}

// The key and value of a "key=value" line; false for any other line.
bool KeyLine(const std::string& strLine, std::string& strKey, std::string& strValue)
{
    // Only the first "=" splits, so "a = b=c" gives the key "a" and the value "b=c".
    const size_t nEq = strLine.find('=');
    if (nEq == std::string::npos)
        return false;
    strKey = Trim(strLine.substr(0, nEq));
    strValue = Trim(strLine.substr(nEq + 1));
    return true;
}

// The lines [nBody, nEnd) of section's body and nHeader its header line;
// false when the file has no such section.
bool FindSection(const std::vector<std::string>& vecLines, const std::string& strSection, size_t& nHeader,
                 size_t& nEnd)
{
    std::string strName;
    for (size_t i = 0; i < vecLines.size(); ++i)
    {
        if (!SectionName(vecLines[i], strName) || !SameName(strName, strSection))
            continue;
        nHeader = i;
        nEnd = i + 1;
        while (nEnd < vecLines.size() && !SectionName(vecLines[nEnd], strName))
            ++nEnd;
        return true;
    }
    return false;
}

// The body of a section ends with its last non-empty line: what follows
// belongs to the gap before the next section.
size_t LastBodyLine(const std::vector<std::string>& vecLines, size_t nHeader, size_t nEnd)
{
    // With the header at 0, keys at 1 and 2, a blank line at 3 and nEnd 4, the result is 3, the
    // place for a new key. A body that is empty or all blank gives nHeader + 1.
    size_t nLast = nHeader + 1;
    for (size_t i = nHeader + 1; i < nEnd; ++i)
        if (!Trim(vecLines[i]).empty())
            nLast = i + 1;
    return nLast;
}

// Judges by the mode bits alone, not by what this user may do. A missing file is not read-only, so
// it can still be made.
bool IsReadOnly(const std::string& strPath)
{
    struct stat st = {};
    return ::stat(strPath.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Writes the lines to a file beside strPath and renames it over strPath.
bool ReplaceFile(const std::string& strPath, const std::vector<std::string>& vecLines)
{
    if (IsReadOnly(strPath))
        return false;
    std::string strText;
    // ReadLines dropped the line ends, so every line gets "\r\n" here, also in a file that had
    // plain "\n".
    for (const std::string& strLine : vecLines)
        strText += strLine + "\r\n";
    // The same directory keeps both names on one file system, which rename needs to replace the
    // file in one step. mkstemp writes the final name into strTemp itself.
    std::string strTemp = strPath + ".XXXXXX";
    const int fd = ::mkstemp(strTemp.data());
    if (fd < 0)
        return false;
    struct stat st = {};
    // mkstemp makes a file only its owner can use, so the old file's mode is carried over; a new
    // file gets 0644.
    const mode_t mode = ::stat(strPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    bool bOk = ::fchmod(fd, mode) == 0;
    size_t nDone = 0;
    while (bOk && nDone < strText.size())
    {
        // A write may take only part of the text, so the loop goes on from nDone.
        const ssize_t n = ::write(fd, strText.data() + nDone, strText.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        bOk = n > 0;
        if (bOk)
            nDone += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    bOk = bOk && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released after a failure too.
    bOk = ::close(fd) == 0 && bOk;
    bOk = bOk && std::rename(strTemp.c_str(), strPath.c_str()) == 0;
    if (!bOk)
        (void)::unlink(strTemp.c_str());
    return bOk;
}

// The file's lines for a write: none when it does not exist yet.
bool LinesToChange(const std::string& strPath, std::vector<std::string>& vecLines)
{
    if (ReadLines(strPath, vecLines))
        return true;
    struct stat st = {};
    // Only a file that does not exist counts as empty. One that exists but cannot be read must
    // fail here, or the write would replace its contents with just the new lines.
    return ::stat(strPath.c_str(), &st) != 0 && errno == ENOENT;
}

} // namespace

std::string ReadString(const std::string& strPath, const std::string& strSection, const std::string& strKey,
                       const std::string& strDefault)
{
    // Among lines with the same key the first one counts, the same one WriteString changes.
    for (const auto& [strName, strValue] : ReadSection(strPath, strSection))
        if (SameName(strName, strKey))
            return strValue;
    return strDefault;
}

KeyValues ReadSection(const std::string& strPath, const std::string& strSection)
{
    KeyValues vecKeys;
    std::vector<std::string> vecLines;
    size_t nHeader = 0, nEnd = 0;
    if (!ReadLines(strPath, vecLines) || !FindSection(vecLines, strSection, nHeader, nEnd))
        return vecKeys;
    std::string strKey, strValue;
    for (size_t i = nHeader + 1; i < nEnd; ++i)
        if (KeyLine(vecLines[i], strKey, strValue))
            vecKeys.emplace_back(strKey, strValue);
    return vecKeys;
}

bool WriteString(const std::string& strPath, const std::string& strSection, const std::string& strKey,
                 const std::string& strValue)
{
    std::vector<std::string> vecLines;
    if (!LinesToChange(strPath, vecLines))
        return false;
    const std::string strLine = strKey + "=" + strValue;
    size_t nHeader = 0, nEnd = 0;
    if (!FindSection(vecLines, strSection, nHeader, nEnd))
    {
        vecLines.push_back("[" + strSection + "]");
        vecLines.push_back(strLine);
        return ReplaceFile(strPath, vecLines);
    }
    std::string strName, strValueWas;
    for (size_t i = nHeader + 1; i < nEnd; ++i)
        if (KeyLine(vecLines[i], strName, strValueWas) && SameName(strName, strKey))
        {
            // The whole line is replaced, so the key takes the caller's spelling and blanks around
            // the old "=" go.
            vecLines[i] = strLine;
            return ReplaceFile(strPath, vecLines);
        }
    // Inserting before the trailing blank lines keeps the gap to the next section.
    vecLines.insert(vecLines.begin() + static_cast<std::ptrdiff_t>(LastBodyLine(vecLines, nHeader, nEnd)), strLine);
    return ReplaceFile(strPath, vecLines);
}

bool DeleteKey(const std::string& strPath, const std::string& strSection, const std::string& strKey)
{
    std::vector<std::string> vecLines;
    if (!LinesToChange(strPath, vecLines))
        return false;
    size_t nHeader = 0, nEnd = 0;
    // Nothing to remove means no write, so this succeeds on a read-only file as well.
    if (!FindSection(vecLines, strSection, nHeader, nEnd))
        return true;
    std::string strName, strValue;
    for (size_t i = nHeader + 1; i < nEnd; ++i)
        if (KeyLine(vecLines[i], strName, strValue) && SameName(strName, strKey))
        {
            vecLines.erase(vecLines.begin() + static_cast<std::ptrdiff_t>(i));
            return ReplaceFile(strPath, vecLines);
        }
    return true;
}

bool WriteSection(const std::string& strPath, const std::string& strSection, const KeyValues& vecKeys)
{
    std::vector<std::string> vecLines;
    if (!LinesToChange(strPath, vecLines))
        return false;
    std::vector<std::string> vecBody;
    for (const auto& [strKey, strValue] : vecKeys)
        vecBody.push_back(strKey + "=" + strValue);
    size_t nHeader = 0, nEnd = 0;
    if (!FindSection(vecLines, strSection, nHeader, nEnd))
    {
        vecLines.push_back("[" + strSection + "]");
        vecLines.insert(vecLines.end(), vecBody.begin(), vecBody.end());
        return ReplaceFile(strPath, vecLines);
    }
    const size_t nLast = LastBodyLine(vecLines, nHeader, nEnd);
    vecLines.erase(vecLines.begin() + static_cast<std::ptrdiff_t>(nHeader + 1),
                   vecLines.begin() + static_cast<std::ptrdiff_t>(nLast));
    vecLines.insert(vecLines.begin() + static_cast<std::ptrdiff_t>(nHeader + 1), vecBody.begin(), vecBody.end());
    return ReplaceFile(strPath, vecLines);
}

} // namespace profile
