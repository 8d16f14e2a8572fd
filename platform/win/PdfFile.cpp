// A PDF file written front to back (see PdfFile_p.h).
#include "win/PdfFile_p.h"

#include <QFile>
#include <QString>

#include <libdeflate.h>

#include <algorithm>
#include <charconv>

namespace kelwin
{
namespace
{
// Writes a PDF strictly forwards, without seeking back. Reserve hands out object numbers,
// BeginObject notes where each object starts, and Close turns those places into the
// cross-reference table and the trailer. Output gathers in m_strBuffer, so the position of the
// next byte is m_nWritten plus the buffer's length. Open must come first, and a number must come
// from Reserve before an object is begun with it. A failed write sets m_bFailed, which Close
// reports at the end.
constexpr uint64_t kUnwritten = ~uint64_t(0);
constexpr size_t kBufferBytes = 1 << 18;

void PutNumber(std::string& str, uint64_t n)
{
    // The largest 64-bit number has 20 digits, so this fits; to_chars writes no terminator, hence
    // the append up to r.ptr.
    char sz[24];
    auto r = std::to_chars(sz, sz + sizeof(sz), n);
    str.append(sz, r.ptr);
}
} // namespace

CPdfDeflate::~CPdfDeflate()
{
    for (libdeflate_compressor* p : m_aCompressors)
        if (p)
            libdeflate_free_compressor(p);
}

bool CPdfDeflate::Compress(std::string_view svData, int nLevel, std::string& strOut)
{
    // The level is also the index into the array, where one compressor per level is made on first
    // use and kept for later streams.
    nLevel = std::clamp(nLevel, 1, kMaxLevel);
    libdeflate_compressor*& pCompressor = m_aCompressors[static_cast<size_t>(nLevel)];
    if (!pCompressor)
        pCompressor = libdeflate_alloc_compressor(nLevel);
    if (!pCompressor)
        return false;
    // Compressed into room kept from stream to stream, and copied out:
    // the bound is some times what a page compresses to, and a string
    // made that long is cleared to its end first.
    const size_t nBound = libdeflate_zlib_compress_bound(pCompressor, svData.size());
    // The room only grows here, so just the added bytes are cleared, not the whole bound for each
    // stream.
    if (m_strRoom.size() < nBound)
        m_strRoom.resize(nBound);
    const size_t nOut = libdeflate_zlib_compress(pCompressor, svData.data(), svData.size(), m_strRoom.data(),
                                                 nBound);
    // Within the bound it never fails; a stream written empty would.
    strOut.assign(m_strRoom.data(), nOut);
    // A large stream leaves room for the next, not more.
    constexpr size_t kKeep = 4 << 20;
    // Swapped with an empty string because clear() would keep the memory.
    if (m_strRoom.size() > kKeep)
        std::string().swap(m_strRoom);
    return nOut != 0;
}

CPdfFile::CPdfFile()
{
    // Entry 0 is the head of the free list in a PDF's table, so an object's number is its index
    // here and the first Reserve returns 1.
    m_vecPlace.push_back(0);
}

CPdfFile::~CPdfFile()
{
    Abandon();
}

bool CPdfFile::Open(const QString& strPath)
{
    Abandon();
    m_pFile = std::fopen(QFile::encodeName(strPath).constData(), "wb");
    if (!m_pFile)
        return false;
    m_bFailed = false;
    m_nWritten = 0;
    m_strBuffer.clear();
    // The buffer is flushed only after it reaches kBufferBytes; the extra room lets short pieces
    // run past that mark without a new allocation.
    m_strBuffer.reserve(kBufferBytes + 4096);
    m_vecPlace.assign(1, 0);
    // The second line's bytes above 127 tell transfer programs the file
    // is binary.
    Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    return true;
}

int CPdfFile::Reserve()
{
    // Stays so marked until BeginObject puts the place in. Objects can thus refer to a number
    // before its object is written, and be written in any order.
    m_vecPlace.push_back(kUnwritten);
    return static_cast<int>(m_vecPlace.size() - 1);
}

void CPdfFile::BeginObject(int nObject)
{
    // Taken before the header is added, as the table must point at the object number itself: with
    // 262200 bytes written and 100 in the buffer, the place is 262300.
    m_vecPlace[static_cast<size_t>(nObject)] = m_nWritten + m_strBuffer.size();
    PutNumber(m_strBuffer, static_cast<uint64_t>(nObject));
    m_strBuffer += " 0 obj\n";
}

void CPdfFile::EndObject()
{
    m_strBuffer += "\nendobj\n";
    if (m_strBuffer.size() >= kBufferBytes)
        Flush();
}

void CPdfFile::Put(std::string_view sv)
{
    if (sv.size() >= kBufferBytes)
    {
        // What is buffered comes earlier in the file, so it must go out before the large piece
        // that bypasses the buffer.
        Flush();
        if (m_pFile && !m_bFailed && std::fwrite(sv.data(), 1, sv.size(), m_pFile) != sv.size())
            m_bFailed = true;
        // Counted even after a failure; the places stay consistent with each other and Close
        // returns false anyway.
        m_nWritten += sv.size();
        return;
    }
    m_strBuffer.append(sv);
    if (m_strBuffer.size() >= kBufferBytes)
        Flush();
}

void CPdfFile::PutStream(int nObject, std::string_view svEntries, std::string_view svData, int nLevel)
{
    // Level 0 or below stores the data as it is, without a filter entry.
    if (nLevel <= 0)
    {
        PutStreamBytes(nObject, svEntries, svData, false);
        return;
    }
    if (!m_deflate.Compress(svData, nLevel, m_strZ))
    {
        // Nothing of the object has been written yet, so its number stays unwritten and the
        // failure shows when the file is closed.
        m_bFailed = true;
        return;
    }
    PutStreamBytes(nObject, svEntries, m_strZ, true);
}

void CPdfFile::PutDeflatedStream(int nObject, std::string_view svEntries, std::string_view svDeflated)
{
    PutStreamBytes(nObject, svEntries, svDeflated, true);
}

// svEntries is the inside of the dictionary, without its brackets. The length is that of the bytes
// as stored, deflated or not, and leaves out the line break put before "endstream".
void CPdfFile::PutStreamBytes(int nObject, std::string_view svEntries, std::string_view svBytes, bool bDeflated)
{
    BeginObject(nObject);
    m_strBuffer += "<<";
    m_strBuffer.append(svEntries);
    m_strBuffer += "/Length ";
    PutNumber(m_strBuffer, svBytes.size());
    if (bDeflated)
        m_strBuffer += "/Filter/FlateDecode";
    m_strBuffer += ">>\nstream\n";
    Put(svBytes);
    m_strBuffer += "\nendstream";
    EndObject();
}

bool CPdfFile::Close(int nRoot, int nInfo)
{
    if (!m_pFile)
        return false;
    // The trailer must name the place of the word "xref", so it is taken before any of the table
    // is added; flushes during the loop move bytes from the buffer to m_nWritten and do not change
    // it.
    const uint64_t nXref = m_nWritten + m_strBuffer.size();
    m_strBuffer += "xref\n0 ";
    PutNumber(m_strBuffer, m_vecPlace.size());
    m_strBuffer += "\n0000000000 65535 f \n";
    // An entry an object: its offset in ten digits (a long document has
    // tens of thousands, written as the document waits for its end).
    for (size_t n = 1; n < m_vecPlace.size(); ++n)
    {
        // An object numbered but never written is free.
        if (m_vecPlace[n] == kUnwritten)
            m_strBuffer += "0000000000 00001 f \n";
        else if (uint64_t nPlace = m_vecPlace[n]; nPlace < 10000000000)
        {
            // Each entry must be exactly 20 bytes, the space before the line break included, since
            // readers find entry n by multiplying. Digits are filled in from the right: 1234 puts
            // '4' at index 9 and '1' at index 6, over the zeros.
            char sz[24] = "0000000000 00000 n \n";
            for (int nDigit = 9; nPlace; --nDigit, nPlace /= 10)
                sz[nDigit] = static_cast<char>('0' + nPlace % 10);
            m_strBuffer.append(sz, 20);
        }
        else
        {
            // Past ten digits (a file of 10 GB): as many as it takes.
            PutNumber(m_strBuffer, nPlace);
            m_strBuffer += " 00000 n \n";
        }
        if (m_strBuffer.size() >= kBufferBytes)
            Flush();
    }
    m_strBuffer += "trailer\n<</Size ";
    // The count includes entry 0, so it is the highest object number plus one.
    PutNumber(m_strBuffer, m_vecPlace.size());
    m_strBuffer += "/Root ";
    PutNumber(m_strBuffer, static_cast<uint64_t>(nRoot));
    m_strBuffer += " 0 R/Info ";
    PutNumber(m_strBuffer, static_cast<uint64_t>(nInfo));
    m_strBuffer += " 0 R>>\nstartxref\n";
    PutNumber(m_strBuffer, nXref);
    m_strBuffer += "\n%%EOF\n";
    Flush();
    // The C library may still hold bytes that are only written now, so a full disk can first show
    // here.
    if (std::fclose(m_pFile) != 0)
        m_bFailed = true;
    m_pFile = nullptr;
    return !m_bFailed;
}

// Does nothing to a file already closed, so the destructor and Open can call it at any time.
// Buffered bytes are dropped, and what was written stays on disk without its table.
void CPdfFile::Abandon()
{
    if (m_pFile)
        std::fclose(m_pFile);
    m_pFile = nullptr;
    m_strBuffer.clear();
}

void CPdfFile::Flush()
{
    if (m_strBuffer.empty())
        return;
    if (m_pFile && !m_bFailed && std::fwrite(m_strBuffer.data(), 1, m_strBuffer.size(), m_pFile) != m_strBuffer.size())
        m_bFailed = true;
    // The buffer is counted and emptied after a failure too, so it does not grow while the rest of
    // the document is produced.
    m_nWritten += m_strBuffer.size();
    m_strBuffer.clear();
}
// Builds the map from character codes to Unicode that lets a reader copy and search text. Each
// pair is a code and its Unicode value; nCodeBytes must match how the font's codes are written in
// the page, as it sets the code range and the digits per code.
std::string PdfToUnicodeMap(unsigned nCodeBytes, const std::vector<std::pair<unsigned, unsigned>>& vecCodes)
{
    const bool bOneByte = nCodeBytes == 1;
    std::string strMap = std::string("/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                                     "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                                     "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                                     "1 begincodespacerange\n") +
                         (bOneByte ? "<00><FF>" : "<0000><FFFF>") + "\nendcodespacerange\n";
    // At most 100 entries a block, as the map's format allows.
    for (size_t nFirst = 0; nFirst < vecCodes.size(); nFirst += 100)
    {
        // 250 codes make blocks of 100, 100 and 50, each headed by its own count; with no codes
        // there is no block, but the map is still complete.
        const size_t nEnd = std::min(vecCodes.size(), nFirst + 100);
        strMap += std::to_string(nEnd - nFirst) + " beginbfchar\n";
        for (size_t n = nFirst; n < nEnd; ++n)
        {
            char sz[24];
            // Code 0x41 for 'A' gives "<41><0041>" with one-byte codes and "<0041><0041>" with
            // two.
            std::snprintf(sz, sizeof(sz), bOneByte ? "<%02X><%04X>\n" : "<%04X><%04X>\n", vecCodes[n].first,
                          vecCodes[n].second);
            strMap += sz;
        }
        strMap += "endbfchar\n";
    }
    strMap += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    return strMap;
}
} // namespace kelwin
