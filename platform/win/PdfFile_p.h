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
#include <vector>

struct libdeflate_compressor;

class QString;

namespace kelwin
{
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

    // Writes the cross-reference table and the trailer and closes the
    // file; false when any write failed.
    bool Close(int nRoot, int nInfo);
    // Closes the file as it is (a document abandoned).
    void Abandon();

private:
    void Flush();

    std::FILE* m_pFile = nullptr;
    bool m_bFailed = false;
    uint64_t m_nWritten = 0;           // bytes handed to the file
    std::string m_strBuffer;           // bytes not yet handed to it
    std::vector<uint64_t> m_vecPlace;  // by object number (0 unused): its offset, or ~0 while unwritten
    // A compressor for each level used, made on first use: a document
    // compresses its pages at one level and its fonts and pictures at
    // another, in any order.
    static constexpr int kMaxLevel = 12;
    std::array<libdeflate_compressor*, kMaxLevel + 1> m_aCompressors{};
    std::string m_strZ;  // a stream's compressed bytes
};
} // namespace kelwin
