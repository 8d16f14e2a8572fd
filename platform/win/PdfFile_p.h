// A PDF file written front to back: numbered objects, each written once
// (an object may be numbered before it is written, so that pages can name
// the fonts and the page tree that are written at the end), streams
// compressed in the zlib format (by libdeflate: a page's stream in well
// under the time zlib's own deflate takes, and no longer), and the
// cross-reference table and trailer at the end. What stays in memory is the
// place of each object, not the objects.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct libdeflate_compressor;

class QString;

namespace kelwin
{
// Compresses streams in the zlib format as a PDF file's are, a compressor
// for each level used, made on first use (a document compresses its pages
// at one level and its fonts and pictures at another, in any order). One
// thread's: the page writer's workers each have their own.
class CPdfDeflate
{
public:
    static constexpr int kMaxLevel = 12;

    CPdfDeflate() = default;
    ~CPdfDeflate();
    CPdfDeflate(const CPdfDeflate&) = delete;
    CPdfDeflate& operator=(const CPdfDeflate&) = delete;

    // svData at nLevel (1 to kMaxLevel, 1 the quickest) into strOut; false
    // when no compressor could be made.
    bool Compress(std::string_view svData, int nLevel, std::string& strOut);

private:
    std::array<libdeflate_compressor*, kMaxLevel + 1> m_aCompressors{};
    std::string m_strRoom;  // where a stream is compressed to
};

class CPdfFile
{
public:
    CPdfFile();
    ~CPdfFile();
    CPdfFile(const CPdfFile&) = delete;
    CPdfFile& operator=(const CPdfFile&) = delete;

    // Creates the file and writes the header; false when it cannot be made.
    bool Open(const QString& strPath);
    // Whether a write has failed (the file is then not whole).
    bool Failed() const { return m_bFailed; }

    // A number for an object written later.
    int Reserve();
    // Starts object nObject ("n 0 obj"); ended by EndObject.
    void BeginObject(int nObject);
    void EndObject();
    void Put(std::string_view sv);
    // Object nObject as a stream: the dictionary's entries (without the
    // brackets, the length and the filter), the data compressed at nLevel
    // (0: not compressed; 1 to 12, 1 the quickest).
    void PutStream(int nObject, std::string_view svEntries, std::string_view svData, int nLevel);
    // Object nObject as a stream whose data another thread compressed
    // (CPdfDeflate::Compress): written as PutStream would write it.
    void PutDeflatedStream(int nObject, std::string_view svEntries, std::string_view svDeflated);
    // A stream's compression that failed elsewhere: the file is not whole.
    void SetFailed() { m_bFailed = true; }

    // Writes the cross-reference table and the trailer and closes the
    // file; false when any write failed.
    bool Close(int nRoot, int nInfo);
    // Closes the file as it is (a document abandoned).
    void Abandon();

private:
    void Flush();
    void PutStreamBytes(int nObject, std::string_view svEntries, std::string_view svBytes, bool bDeflated);

    std::FILE* m_pFile = nullptr;
    bool m_bFailed = false;
    uint64_t m_nWritten = 0;           // bytes handed to the file
    std::string m_strBuffer;           // bytes not yet handed to it
    std::vector<uint64_t> m_vecPlace;  // by object number (0 unused): its offset, or ~0 while unwritten
    CPdfDeflate m_deflate;
    std::string m_strZ;  // a stream's compressed bytes
};

// A font's ToUnicode map: each code of nCodeBytes bytes (1 or 2) read as the
// character paired with it, in the order given.
std::string PdfToUnicodeMap(unsigned nCodeBytes, const std::vector<std::pair<unsigned, unsigned>>& vecCodes);
} // namespace kelwin
