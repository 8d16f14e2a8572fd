// CLocaleTextFile (also known to the loaders as CTextFile): a line-oriented
// text file in one of two encodings, while its callers always work in the
// program's multi-byte text (UTF-8, what CText holds).
//
//   locale 0xFFFFFFFF (LOCALE_UTF16)  UTF-16 little-endian. Opened for
//                                     writing, the file gets the byte-order
//                                     mark FF FE at the current position;
//                                     opened for reading, a mark at the
//                                     current position is skipped. Text is
//                                     converted to and from the multi-byte
//                                     text on the way.
//   any other locale (0: the thread's) byte for byte, no conversion. Line
//                                     ends are found with the lead bytes of
//                                     the process's ANSI code page, so that a
//                                     double-byte character whose second
//                                     byte looks like CR or LF stays whole.
//
// Positions and lengths "in characters" are the byte values divided by the
// width (2 for UTF-16, 1 otherwise); GetLength, Seek, Read and Write work in
// bytes. Lines end with LF, CR LF or a lone CR; the line never includes them.
//
// One thread uses a file object at a time. Failures throw CFileException*
// (made with new; the catcher calls Delete), as the class library's files do.
#pragma once

#include "QORDB32/QorException.h"
#include "QORDB32/Text.h"

#include <cstdint>
#include <cstdio>
#include <string>

class CLocaleTextFile
{
public:
    // Open flags, with the class library's file values.
    enum OpenFlags : unsigned
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition : unsigned
    {
        begin = 0,
        current = 1,
        end = 2
    };

    static constexpr std::uint32_t LOCALE_UTF16 = 0xFFFFFFFF;
    static constexpr unsigned CP_ACP = 0;
    static constexpr unsigned CP_UTF8 = 65001;
    // Characters per block when ReadLine looks for a line end.
    static constexpr unsigned kLineBlockChars = 126;

    // A closed file; Open gives it one (UTF-16 when nLocale is LOCALE_UTF16).
    explicit CLocaleTextFile(std::uint32_t nLocale = 0);
    // Opens pszPath (a path as the code writes it) with the open flags;
    // throws CFileException* when it cannot. Then the byte-order mark step:
    // see the file header.
    CLocaleTextFile(const char* pszPath, unsigned nOpenFlags, std::uint32_t nLocale);
    virtual ~CLocaleTextFile();
    CLocaleTextFile(const CLocaleTextFile&) = delete;
    CLocaleTextFile& operator=(const CLocaleTextFile&) = delete;

    // ---- the file operations ----

    // Current position in characters.
    virtual std::uint64_t GetPosition() const;
    virtual CText GetFileName() const;   // "x.dat"
    virtual CText GetFileTitle() const;  // "x"
    virtual CText GetFilePath() const;   // the path as given
    virtual void SetFilePath(const char* pszPath);
    // False (and pError filled when given) when the file cannot be opened;
    // on success the byte-order mark step as the constructor does it.
    virtual bool Open(const char* pszPath, unsigned nOpenFlags, CFileException* pError = nullptr);
    // A second file object on the same file at the same position, with the
    // same locale; the caller owns it.
    virtual CLocaleTextFile* Duplicate() const;
    // In bytes; returns the new position in bytes.
    virtual std::uint64_t Seek(std::int64_t nOffset, unsigned nFrom);
    // nLength in characters.
    virtual void SetLength(std::uint64_t nLength);
    // In bytes, whatever the width.
    virtual std::uint64_t GetLength() const;
    virtual unsigned Read(void* pBuffer, unsigned nCount);
    virtual void Write(const void* pBuffer, unsigned nCount);
    // Position and count in characters. Kept for callers written against
    // range locks; nothing else opens these files while they are in use, so
    // they do nothing but check that the file is open.
    virtual void LockRange(std::uint64_t nPosition, std::uint64_t nCount);
    virtual void UnlockRange(std::uint64_t nPosition, std::uint64_t nCount);
    // Closes without reporting failures.
    virtual void Abort();
    virtual void Flush();
    virtual void Close();

    // ---- text ----

    // Reads nCount characters into pBuffer (nCount bytes of room). UTF-16:
    // converts what was read and places as many whole converted characters
    // as fit; the file stays after the last character placed. Returns the
    // number of bytes placed in the buffer.
    virtual unsigned ReadChars(char* pBuffer, unsigned nCount);
    virtual void WriteString(const char* pszText);
    // nLength bytes of multi-byte text; nothing for empty text or length 0.
    virtual void WriteChars(const char* pszText, unsigned nLength);
    // Reads one line into strLine (without its line end) and leaves the file
    // at the start of the next one. Returns the line's length in bytes; 0
    // for an empty line and at the end of the file, which IsEndOfFile tells
    // apart.
    virtual int ReadLine(CText& strLine);
    // pszText followed by CR LF.
    virtual void WriteLine(const char* pszText);
    // Raw bytes, no conversion.
    virtual unsigned ReadBytes(void* pBuffer, unsigned nCount);
    virtual void WriteBytes(const void* pBuffer, unsigned nCount);
    // Offset in characters; returns the new position in characters.
    virtual std::int64_t SeekChars(std::int64_t nOffset, unsigned nFrom);

    // True when the last ReadLine found nothing left to read.
    bool IsEndOfFile() const { return m_bEndOfFile; }
    bool IsUtf16() const { return m_nLocale == LOCALE_UTF16; }
    std::uint32_t GetLocale() const { return m_nLocale; }
    unsigned GetCodePage() const { return m_nCodePage; }
    bool IsOpen() const { return m_pFile != nullptr; }

    // The process's ANSI code page: whose lead bytes keep double-byte
    // characters whole in byte-for-byte files. Default CP_UTF8 (no lead
    // bytes that could hide CR or LF); 932, 936, 949 and 950 are known.
    static void SetAnsiCodePage(unsigned nCodePage);
    static unsigned GetAnsiCodePage();
    // True when byte c starts a two-byte character in nCodePage (CP_ACP: the
    // process's ANSI code page).
    static bool IsLeadByte(unsigned nCodePage, unsigned char c);

private:
    unsigned Width() const { return IsUtf16() ? 2u : 1u; }
    void WorkOutCodePage();
    // Skips a byte-order mark at the current position (UTF-16 only).
    void SkipByteOrderMark();
    void AfterOpen(unsigned nOpenFlags);
    void ThrowIfClosed() const;
    [[noreturn]] void ThrowFileError(int nErrno) const;
    // The stream needs a seek between a read and a write.
    void PrepareFor(bool bWrite);
    int ReadLineBytes(CText& strLine);
    int ReadLineWide(CText& strLine);

    std::FILE* m_pFile = nullptr;
    std::string m_strPath;         // as the caller gave it
    unsigned m_nOpenFlags = 0;
    std::uint32_t m_nLocale;       // 0 replaced by the thread's locale
    unsigned m_nCodePage = CP_ACP; // conversions of a UTF-16 file
    bool m_bLastWrite = false;     // the last stream operation was a write
    bool m_bEndOfFile = false;
};

// The name the loaders and utilities use for the same class.
using CTextFile = CLocaleTextFile;
