// The locale text file: the file itself on the C library's streams, and the
// conversion between UTF-16LE and the program's multi-byte text (UTF-8).
//
// Why ReadLine of a UTF-16 file works on wide characters: the multi-byte
// form of a character may take several bytes (three for most CJK text), so
// neither the number of wide characters read nor a fixed byte buffer says
// where a line ends in the file. The line end is found among the wide
// characters, the file is re-positioned by their count, and the length
// returned is the number of bytes the conversion produced.
#include "LocaleTextFile.h"

#include "win/CodePage.h"
#include "win/Path.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <vector>

namespace {

// The thread's locale where the class library would ask the system: the
// user default. Only LOCALE_UTF16 changes what the file does.
constexpr std::uint32_t kThreadLocale = 0x0400;

// Shared by the whole process and atomic, so one thread may set it while others read lines. It is
// looked up at each use, so a change also reaches files already open with CP_ACP.
std::atomic<unsigned> g_nAnsiCodePage{CLocaleTextFile::CP_UTF8};

// Cuts after the last separator of either kind: "a\b/c.txt" gives "c.txt", and a path that ends in
// a separator gives an empty name.
std::string BaseName(const std::string& strPath)
{
    size_t n = strPath.find_last_of("\\/");
    return n == std::string::npos ? strPath : strPath.substr(n + 1);
}

} // namespace

// ---- code pages ---------------------------------------------------------------

void CLocaleTextFile::SetAnsiCodePage(unsigned nCodePage) { g_nAnsiCodePage.store(nCodePage); }
unsigned CLocaleTextFile::GetAnsiCodePage() { return g_nAnsiCodePage.load(); }

bool CLocaleTextFile::IsLeadByte(unsigned nCodePage, unsigned char c)
{
    if (nCodePage == CP_ACP)
        nCodePage = GetAnsiCodePage();
    return CCodePage::IsDBCSLeadByteEx(nCodePage, c);
}

// ---- construction ---------------------------------------------------------------

CLocaleTextFile::CLocaleTextFile(std::uint32_t nLocale) : m_nLocale(nLocale)
{
    WorkOutCodePage();
}

CLocaleTextFile::CLocaleTextFile(const char* pszPath, unsigned nOpenFlags, std::uint32_t nLocale)
    : m_nLocale(nLocale)
{
    WorkOutCodePage();
    CFileException error;
    // Thrown as a pointer to a heap object, as MFC does it: whoever catches it has to delete it.
    if (!Open(pszPath, nOpenFlags, &error))
        throw new CFileException(error);
}

CLocaleTextFile::~CLocaleTextFile()
{
    // Abort ignores a failing fclose. A caller that must know whether the last buffered bytes
    // reached the file calls Close first.
    Abort();
}

void CLocaleTextFile::WorkOutCodePage()
{
    m_nCodePage = CP_ACP;
    if (m_nLocale == 0)
        m_nLocale = kThreadLocale;
    // The default ANSI code page of the thread's locale is, in this program,
    // its multi-byte text: UTF-8.
    if (m_nLocale == LOCALE_UTF16)
        m_nCodePage = CP_UTF8;
}

bool CLocaleTextFile::Open(const char* pszPath, unsigned nOpenFlags, CFileException* pError)
{
    // Opening again on the same object first drops the stream it held; this also happens when the
    // new open then fails.
    Abort();
    m_strPath = pszPath ? pszPath : "";
    std::string strReal = CPath::MapPath(m_strPath.c_str());
    const bool bCreate = (nOpenFlags & modeCreate) != 0;
    const bool bWrite = (nOpenFlags & (modeWrite | modeReadWrite)) != 0;
    const char* pszMode = "rb";
    if (bCreate && !(nOpenFlags & modeNoTruncate))
        pszMode = "w+b";
    else if (bWrite)
        pszMode = "r+b";
    // Cleared so that the ENOENT test below cannot see a value left by an earlier call.
    errno = 0;
    m_pFile = std::fopen(strReal.c_str(), pszMode);
    // "w+b" would empty an existing file, so it is tried only when the file is missing; a refusal
    // for another reason, such as access rights, stays a failure.
    if (!m_pFile && bCreate && errno == ENOENT)
        m_pFile = std::fopen(strReal.c_str(), "w+b"); // modeNoTruncate on a file not there yet
    if (!m_pFile)
    {
        // Saved at once, since later calls may change errno.
        int nErr = errno;
        if (pError)
            *pError = CFileException(CFileException::CauseFromErrno(nErr), nErr, m_strPath.c_str());
        return false;
    }
    m_nOpenFlags = nOpenFlags;
    m_bLastWrite = false;
    m_bEndOfFile = false;
    // Last, because it already reads or writes through the stream and relies on m_bLastWrite being
    // reset.
    AfterOpen(nOpenFlags);
    return true;
}

// Only modeWrite puts a mark at the start. A file opened with modeReadWrite goes the other way and
// has an existing mark skipped; Duplicate relies on this.
void CLocaleTextFile::AfterOpen(unsigned nOpenFlags)
{
    if (!(nOpenFlags & modeWrite))
    {
        SkipByteOrderMark();
    }
    else if (IsUtf16())
    {
        static const unsigned char kMark[2] = {0xFF, 0xFE};
        WriteBytes(kMark, 2);
    }
}

void CLocaleTextFile::SkipByteOrderMark()
{
    if (!IsUtf16())
        return;
    std::uint64_t nPos = Seek(0, current);
    unsigned char mark[2] = {0, 0};
    if (ReadBytes(mark, 2) == 2 && mark[0] == 0xFF && mark[1] == 0xFE)
        return;
    // No mark: the bytes read were text, or the file was too short, so go back and lose nothing.
    Seek(static_cast<std::int64_t>(nPos), begin);
}

// The caller owns the copy. It has a stream of its own, so after the common starting position,
// moving one file does not move the other.
CLocaleTextFile* CLocaleTextFile::Duplicate() const
{
    ThrowIfClosed();
    auto* pCopy = new CLocaleTextFile(m_nLocale);
    CFileException error;
    // The same file again, never truncated and without a second mark.
    unsigned nFlags = m_nOpenFlags & ~static_cast<unsigned>(modeCreate | modeWrite);
    // modeWrite becomes modeReadWrite: the copy can still write, but "r+b" keeps the content and
    // AfterOpen writes no mark.
    if (m_nOpenFlags & (modeWrite | modeReadWrite))
        nFlags |= modeReadWrite;
    if (!pCopy->Open(m_strPath.c_str(), nFlags, &error))
    {
        delete pCopy;
        throw new CFileException(error);
    }
    pCopy->Seek(static_cast<std::int64_t>(const_cast<CLocaleTextFile*>(this)->Seek(0, current)), begin);
    return pCopy;
}

// ---- the file ----------------------------------------------------------------------

void CLocaleTextFile::ThrowIfClosed() const
{
    if (!m_pFile)
        throw new CFileException(CFileException::invalidFile, -1, m_strPath.c_str());
}

void CLocaleTextFile::ThrowFileError(int nErrno) const
{
    throw new CFileException(CFileException::CauseFromErrno(nErrno), nErrno, m_strPath.c_str());
}

// C requires a repositioning between reading and writing on one update stream. The fseek by 0 does
// that without moving, and only when the direction changes.
void CLocaleTextFile::PrepareFor(bool bWrite)
{
    if (bWrite != m_bLastWrite)
    {
        std::fseek(m_pFile, 0, SEEK_CUR);
        m_bLastWrite = bWrite;
    }
}

// Counts in units of Width() bytes, whereas Seek returns bytes: with a width of 2, byte 10 is
// position 5.
std::uint64_t CLocaleTextFile::GetPosition() const
{
    ThrowIfClosed();
    long n = std::ftell(m_pFile);
    if (n < 0)
        ThrowFileError(errno);
    return static_cast<std::uint64_t>(n) / Width();
}

CText CLocaleTextFile::GetFileName() const { return CText(BaseName(m_strPath)); }

// Only the last extension goes: "a.b.txt" gives "a.b", and a name without a dot stays whole.
CText CLocaleTextFile::GetFileTitle() const
{
    std::string str = BaseName(m_strPath);
    size_t n = str.rfind('.');
    return CText(n == std::string::npos ? str : str.substr(0, n));
}

CText CLocaleTextFile::GetFilePath() const { return CText(m_strPath); }
// The open stream stays on its file, but GetLength, SetLength and Duplicate go by this path from
// now on.
void CLocaleTextFile::SetFilePath(const char* pszPath) { m_strPath = pszPath ? pszPath : ""; }

// Offset and result are in bytes. An nFrom other than current or end counts from the start.
std::uint64_t CLocaleTextFile::Seek(std::int64_t nOffset, unsigned nFrom)
{
    ThrowIfClosed();
    int nWhence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    if (std::fseek(m_pFile, static_cast<long>(nOffset), nWhence) != 0)
        throw new CFileException(CFileException::badSeek, errno, m_strPath.c_str());
    // The fseek already allows either direction next; a following Write merely repositions once
    // more.
    m_bLastWrite = false;
    long n = std::ftell(m_pFile);
    if (n < 0)
        ThrowFileError(errno);
    return static_cast<std::uint64_t>(n);
}

void CLocaleTextFile::SetLength(std::uint64_t nLength)
{
    ThrowIfClosed();
    // The resize works on the path, past the stream's buffer, so pending bytes must be in the file
    // first.
    Flush();
    std::error_code ec;
    std::filesystem::resize_file(CPath::MapPath(m_strPath.c_str()), nLength * Width(), ec);
    if (ec)
        ThrowFileError(ec.value());
}

std::uint64_t CLocaleTextFile::GetLength() const
{
    ThrowIfClosed();
    // Bytes still in the buffer would be missing from the size the file system reports.
    std::fflush(m_pFile);
    std::error_code ec;
    auto n = std::filesystem::file_size(CPath::MapPath(m_strPath.c_str()), ec);
    if (ec)
        ThrowFileError(ec.value());
    return n;
}

unsigned CLocaleTextFile::Read(void* pBuffer, unsigned nCount)
{
    ThrowIfClosed();
    PrepareFor(false);
    size_t n = std::fread(pBuffer, 1, nCount, m_pFile);
    // A short count alone is just the end of the file and is returned; only a stream error throws.
    // The error state is cleared so that the stream can be used again.
    if (n < nCount && std::ferror(m_pFile))
    {
        std::clearerr(m_pFile);
        throw new CFileException(CFileException::hardIO, errno, m_strPath.c_str());
    }
    return static_cast<unsigned>(n);
}

void CLocaleTextFile::Write(const void* pBuffer, unsigned nCount)
{
    ThrowIfClosed();
    if (nCount == 0)
        return;
    PrepareFor(true);
    if (std::fwrite(pBuffer, 1, nCount, m_pFile) != nCount)
    {
        int nErr = errno;
        std::clearerr(m_pFile);
        if (nErr == ENOSPC)
            throw new CFileException(CFileException::diskFull, nErr, m_strPath.c_str());
        ThrowFileError(nErr);
    }
}

void CLocaleTextFile::LockRange(std::uint64_t, std::uint64_t) { ThrowIfClosed(); }
void CLocaleTextFile::UnlockRange(std::uint64_t, std::uint64_t) { ThrowIfClosed(); }

void CLocaleTextFile::Abort()
{
    if (m_pFile)
        std::fclose(m_pFile);
    m_pFile = nullptr;
}

void CLocaleTextFile::Flush()
{
    if (m_pFile && std::fflush(m_pFile) != 0)
        ThrowFileError(errno);
}

void CLocaleTextFile::Close()
{
    if (!m_pFile)
        return;
    std::FILE* pFile = m_pFile;
    // Forgotten before fclose: the stream is gone even when fclose fails, and the destructor must
    // not close it a second time.
    m_pFile = nullptr;
    if (std::fclose(pFile) != 0)
        ThrowFileError(errno);
}

unsigned CLocaleTextFile::ReadBytes(void* pBuffer, unsigned nCount) { return Read(pBuffer, nCount); }
void CLocaleTextFile::WriteBytes(const void* pBuffer, unsigned nCount) { Write(pBuffer, nCount); }

// Converts units to bytes and the result back: with a width of 2, an offset of -3 moves 6 bytes
// back.
std::int64_t CLocaleTextFile::SeekChars(std::int64_t nOffset, unsigned nFrom)
{
    return static_cast<std::int64_t>(Seek(nOffset * Width(), nFrom) / Width());
}

// ---- text --------------------------------------------------------------------------

unsigned CLocaleTextFile::ReadChars(char* pBuffer, unsigned nCount)
{
    if (!IsUtf16())
        return Read(pBuffer, nCount);
    // nCount limits the bytes given out. Each UTF-16 unit yields at least one byte, so reading
    // more than nCount units could never be of use.
    std::vector<char16_t> wide(nCount);
    const unsigned nRead = Read(wide.data(), nCount * 2) / 2;
    unsigned nPlaced = 0; // UTF-16 units converted into the buffer
    std::string strOut;
    while (nPlaced < nRead)
    {
        bool bPair = wide[nPlaced] >= 0xD800 && wide[nPlaced] <= 0xDBFF;
        if (bPair && nPlaced + 1 >= nRead)
            break; // the pair's second half comes with the next read
        unsigned nUnits = bPair ? 2 : 1;
        std::string strChar;
        strChar += CCodePage::Utf16ToUtf8(wide.data() + nPlaced, nUnits);
        // A character is placed whole or not at all. With nCount 4 and an "a" followed by two
        // three-byte characters, "a" and the first fill 1 + 3 bytes; the second is left and the
        // file goes back 2 bytes.
        if (strOut.size() + strChar.size() > nCount)
            break;
        strOut += strChar;
        nPlaced += nUnits;
    }
    // No terminating null is added; the caller goes by the returned count.
    std::copy(strOut.begin(), strOut.end(), pBuffer);
    // Characters that did not fit are read again by the next call.
    if (nPlaced < nRead)
        Seek(-static_cast<std::int64_t>(nRead - nPlaced) * 2, current);
    return static_cast<unsigned>(strOut.size());
}

void CLocaleTextFile::WriteString(const char* pszText)
{
    WriteChars(pszText, pszText ? static_cast<unsigned>(std::char_traits<char>::length(pszText)) : 0);
}

void CLocaleTextFile::WriteChars(const char* pszText, unsigned nLength)
{
    // Returns before Write's check for an open file, so empty or null text does nothing even on a
    // closed one.
    if (!pszText || !*pszText || nLength == 0)
        return;
    if (!IsUtf16())
    {
        Write(pszText, nLength);
        return;
    }
    // Each call converts its bytes on their own, so a caller writing in pieces must not split a
    // UTF-8 character between two calls.
    std::u16string wide = CCodePage::Utf8ToUtf16(std::string(pszText, nLength));
    std::vector<unsigned char> bytes;
    bytes.reserve(wide.size() * 2);
    for (char16_t c : wide)
    {
        // Low byte first, matching the FF FE mark whatever the machine's own byte order: "A"
        // becomes 41 00.
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
    }
    Write(bytes.data(), static_cast<unsigned>(bytes.size()));
}

void CLocaleTextFile::WriteLine(const char* pszText)
{
    std::string str = pszText ? pszText : "";
    // The streams are opened in binary mode, so nothing turns a lone LF into CR LF; both are
    // written here. Null text gives an empty line.
    str += "\r\n";
    WriteString(str.c_str());
}

int CLocaleTextFile::ReadLine(CText& strLine)
{
    strLine.Empty();
    // Set again only when a call finds nothing left to read. An empty line also returns 0, so this
    // flag is what tells it from the end of the file.
    m_bEndOfFile = false;
    return IsUtf16() ? ReadLineWide(strLine) : ReadLineBytes(strLine);
}

int CLocaleTextFile::ReadLineBytes(CText& strLine)
{
    // The line is read in blocks that usually run past its end, so the start is kept to work out
    // where the next line begins.
    const std::uint64_t nStart = Seek(0, current);
    std::string strBuf;
    size_t nScan = 0;          // where the next character starts
    size_t nLineEnd = std::string::npos;
    unsigned nTerminator = 0;  // 0 none (end of file), 1 CR or LF, 2 CR LF
    bool bEof = false;
    while (nLineEnd == std::string::npos && !bEof)
    {
        char block[kLineBlockChars];
        unsigned nRead = Read(block, kLineBlockChars);
        if (nRead == 0)
            bEof = true;
        strBuf.append(block, nRead);
        // Walk characters from the start of the line, so that a byte is
        // taken as a lead byte only where a character really starts.
        while (nScan < strBuf.size())
        {
            auto c = static_cast<unsigned char>(strBuf[nScan]);
            if (c == '\n')
            {
                nLineEnd = nScan;
                nTerminator = 1;
                break;
            }
            if (c == '\r')
            {
                nLineEnd = nScan;
                if (nScan + 1 < strBuf.size())
                {
                    nTerminator = strBuf[nScan + 1] == '\n' ? 2 : 1;
                }
                else
                {
                    // The CR ends the block: one more character decides.
                    char cNext = 0;
                    // This extra read moves the file, which does no harm: the closing Seek counts
                    // from nStart.
                    nTerminator = (Read(&cNext, 1) == 1 && cNext == '\n') ? 2 : 1;
                }
                break;
            }
            if (IsLeadByte(m_nCodePage, c))
            {
                if (nScan + 1 >= strBuf.size())
                    break; // its second byte comes with the next block
                // The second byte is stepped over unseen, so a value equal to CR or LF there does
                // not end the line.
                nScan += 2;
            }
            else
            {
                ++nScan;
            }
        }
        if (nLineEnd == std::string::npos && bEof && nScan < strBuf.size())
            nScan = strBuf.size(); // a lead byte at the very end of the file
    }
    // The last line may lack a terminator. It is still returned as a line, and the end is reported
    // by the next call, which finds nothing.
    if (nLineEnd == std::string::npos)
    {
        nLineEnd = strBuf.size();
        if (strBuf.empty())
            m_bEndOfFile = true;
    }
    strLine = CText(strBuf.substr(0, nLineEnd));
    // For "ab\r\ncd" the line end is 2 and the terminator 2, so the next line starts at nStart + 4
    // and 2 is returned.
    Seek(static_cast<std::int64_t>(nStart + nLineEnd + nTerminator), begin);
    return static_cast<int>(nLineEnd);
}

int CLocaleTextFile::ReadLineWide(CText& strLine)
{
    const std::uint64_t nStart = Seek(0, current);
    std::u16string wide;
    size_t nLineEnd = std::u16string::npos;
    unsigned nTerminator = 0;
    size_t nScan = 0;
    bool bEof = false;
    while (nLineEnd == std::u16string::npos && !bEof)
    {
        char16_t block[kLineBlockChars];
        unsigned nRead = Read(block, kLineBlockChars * 2) / 2;
        if (nRead == 0)
            bEof = true;
        wide.append(block, nRead);
        // Every unit can be tested on its own: the halves of a surrogate pair never have the value
        // of CR or LF. nScan carries on across blocks, so nothing is scanned twice.
        for (; nScan < wide.size(); ++nScan)
        {
            if (wide[nScan] == u'\n')
            {
                nLineEnd = nScan;
                nTerminator = 1;
                break;
            }
            if (wide[nScan] == u'\r')
            {
                nLineEnd = nScan;
                if (nScan + 1 < wide.size())
                {
                    nTerminator = wide[nScan + 1] == u'\n' ? 2 : 1;
                }
                else
                {
                    char16_t cNext = 0;
                    nTerminator = (Read(&cNext, 2) == 2 && cNext == u'\n') ? 2 : 1;
                }
                break;
            }
        }
    }
    if (nLineEnd == std::u16string::npos)
    {
        nLineEnd = wide.size();
        if (wide.empty())
            m_bEndOfFile = true;
    }
    std::string strOut;
    // Converted only now that the line is complete, so a surrogate pair split between two blocks
    // is whole again.
    strOut += CCodePage::Utf16ToUtf8(wide.data(), nLineEnd);
    strLine = CText(strOut);
    // nStart is already in bytes, only the units are doubled. One three-byte character with CR LF
    // gives (1 + 2) * 2, so the file moves 6 bytes on while 3 is returned.
    Seek(static_cast<std::int64_t>(nStart + (nLineEnd + nTerminator) * 2), begin);
    return static_cast<int>(strOut.size());
}
