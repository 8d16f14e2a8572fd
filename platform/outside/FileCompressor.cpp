/*
 * Packs one library table into a compressed file and turns such a file back into a table. The
 * caller sets the operation, file name and directories before Do; Run then picks Pack or Unpack,
 * and each failed step throws through Fail. Both work in ".part" files in the target directory,
 * and a result gets its final name by a rename after the writing has succeeded. Unpack must read
 * the header fields in the order and widths in which Pack writes them, and it checks length and
 * CRC before the table is applied or renamed.
 */
#include "outside/FileCompressor.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DBView.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/TableCatalogue.h"
#include "win/Path.h"

#include <strings.h>
#include <zlib.h>

#include <algorithm>
#include <iterator>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace
{

constexpr const char* kCaption = "File compressor";
constexpr std::size_t kBlock = 64 * 1024;
constexpr std::size_t kMarkLength = 8;
constexpr std::uint16_t kMaxName = 255;

[[noreturn]] void Fail(const std::string& strMessage)
{
    // Throwing runs the destructors on the way out, which removes the scratch files. A zlib stream
    // has no destructor, so it must be ended by hand before a call of Fail.
    throw CQorException(4, strMessage.c_str(), kCaption);
}

struct CFileCompressorRegistration
{
    CFileCompressorRegistration() { CFileCompressor350::Register(); }
};
const CFileCompressorRegistration g_registrationFileCompressor;

// The stem of a table's file name ("LLoan.d" gives "LLoan").
std::string Stem(const std::string& strFile)
{
    std::string s = strFile;
    // The directory goes first, so that a dot in a folder name is not taken for the extension:
    // "a.b/LLoan" gives "LLoan". Only the last dot counts, and ".d" gives an empty stem, which
    // both operations refuse.
    const size_t nSlash = s.find_last_of("/\\");
    if (nSlash != std::string::npos)
        s.erase(0, nSlash + 1);
    const size_t nDot = s.rfind('.');
    if (nDot != std::string::npos)
        s.resize(nDot);
    return s;
}

// A directory as the caller gave it (Windows or native form), mapped.
std::filesystem::path Directory(const CText& strDirectory)
{
    std::string s = strDirectory.str();
    // Trailing separators are cut, but a lone "/" stays, as it would otherwise become an empty
    // path.
    while (s.size() > 1 && (s.back() == '\\' || s.back() == '/'))
        s.pop_back();
    return CPath::MapPath(s.c_str());
}

bool SameDirectory(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    // Compares the directories themselves, so two spellings of one directory match. With the error
    // argument a missing directory gives false instead of an exception.
    return std::filesystem::equivalent(a, b, error);
}

template <class T>
void Put(std::ofstream& out, T value)
{
    // Writes the lowest byte first whatever the machine's own order: a 16-bit 300 (0x012C) goes
    // out as 2C 01.
    unsigned char a[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        a[i] = static_cast<unsigned char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
    out.write(reinterpret_cast<const char*>(a), sizeof(T));
}

template <class T>
bool Get(std::ifstream& in, T& value)
{
    unsigned char a[sizeof(T)];
    // The reverse of Put: 2C 01 gives 44 + 1 * 256 = 300. When too few bytes are left, value stays
    // untouched.
    if (!in.read(reinterpret_cast<char*>(a), sizeof(T)))
        return false;
    std::uint64_t n = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        n |= static_cast<std::uint64_t>(a[i]) << (8 * i);
    value = static_cast<T>(n);
    return true;
}

// Removes a file when it goes out of scope, unless kept.
struct CScratchFile
{
    explicit CScratchFile(std::filesystem::path p) : path(std::move(p)) {}
    ~CScratchFile()
    {
        if (!bKeep)
        {
            // The error argument keeps the destructor from throwing while another exception is
            // under way. After a successful rename the path no longer exists, and the removal does
            // nothing.
            std::error_code error;
            std::filesystem::remove(path, error);
        }
    }
    std::filesystem::path path;
    bool bKeep = false;
};

} // namespace

void CFileCompressor350::Register()
{
    CMenuComponents::RegisterFactory("350", [] { return new CFileCompressor350; });
}

CFileCompressor350::CFileCompressor350() : CQorComponent("350", 1, false) {}

CFileCompressor350::~CFileCompressor350() = default;

void* CFileCompressor350::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IFileCompressor") == 0)
        return static_cast<IFileCompressor*>(this);
    return CQorComponent::ConvertTo(pszName);
}

bool CFileCompressor350::Do(bool bWait)
{
    const bool bRan = CQorComponent::Do(bWait);
    // Without waiting the outcome may not be known yet, so the base's answer is passed on as it
    // is.
    return bWait ? bRan && m_bSucceeded == 1 : bRan;
}

void CFileCompressor350::Run()
{
    CQorComponent::Run();
    (void)RunCatching([this] {
        // The initial 0 is refused too, so a caller who forgets SetOperation gets a reason.
        if (m_nOperation == 1)
            Pack();
        else if (m_nOperation == 2)
            Unpack();
        else
            Fail("Unknown compressor operation " + std::to_string(m_nOperation));
    });
}

void CFileCompressor350::Pack()
{
    const std::string strName = m_strFile.str();
    const std::string strStem = Stem(strName);
    // The length limit also makes sure that the name's size fits the 16-bit field of the header.
    if (strStem.empty() || strName.size() > kMaxName || !CPath::IsSafeName(strName.c_str()))
        Fail("Invalid table file name: " + strName);
    const std::filesystem::path target = Directory(m_strTarget);
    const std::filesystem::path pack = target / (strStem + ".zd");
    // Holds the uncompressed export, so the target directory needs room for the whole table beside
    // the pack.
    CScratchFile body(target / (strStem + ".d.part"));
    CScratchFile packPart(target / (strStem + ".zd.part"));

    // A table the library has not used yet is made, empty, so that the
    // pack says so rather than failing.
    if (std::unique_ptr<CDBViewOuter> pTable{NewLibraryTable(strStem.c_str())})
    {
        if (pTable->Use(1, 1))
            pTable->Close();
    }
    CDBViewOuter::ExportTables({CText(strStem)}, body.path.string().c_str());

    std::ifstream in(body.path, std::ios::binary);
    if (!in)
        Fail("Unable to read the table " + strStem);
    // The whole body is read before anything is written, because its length and CRC stand in the
    // header ahead of the compressed data. The extra parentheses keep the line from being parsed
    // as a function declaration.
    std::vector<unsigned char> aBody((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::uint32_t nCrc = static_cast<std::uint32_t>(crc32(0L, aBody.data(), static_cast<uInt>(aBody.size())));

    std::ofstream out(packPart.path, std::ios::binary | std::ios::trunc);
    if (!out)
        Fail("Unable to create " + pack.string());
    out.write(kMark, kMarkLength);
    Put<std::uint16_t>(out, static_cast<std::uint16_t>(strName.size()));
    out.write(strName.data(), static_cast<std::streamsize>(strName.size()));
    Put<std::uint64_t>(out, aBody.size());
    Put<std::uint32_t>(out, nCrc);

    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK)
        Fail("The compressor could not start");
    std::vector<unsigned char> aOut(kBlock);
    size_t nDone = 0;
    int rc = Z_OK;
    do
    {
        if (IsAborting())
        {
            deflateEnd(&z);
            Fail("The packing of " + strName + " was stopped");
        }
        const size_t nChunk = std::min(kBlock, aBody.size() - nDone);
        z.next_in = aBody.data() + nDone;
        z.avail_in = static_cast<uInt>(nChunk);
        nDone += nChunk;
        // The last block asks zlib to finish. A body of 150000 bytes goes in as 65536, 65536 and
        // 18928, the third with Z_FINISH; an empty body finishes in the first pass and still gives
        // a complete stream.
        const int nFlush = nDone == aBody.size() ? Z_FINISH : Z_NO_FLUSH;
        do
        {
            // Repeated while the output buffer comes back full. Space left over means that deflate
            // has taken the whole block, so the input may move on.
            z.next_out = aOut.data();
            z.avail_out = static_cast<uInt>(aOut.size());
            rc = deflate(&z, nFlush);
            out.write(reinterpret_cast<const char*>(aOut.data()),
                      static_cast<std::streamsize>(aOut.size() - z.avail_out));
        } while (z.avail_out == 0);
    } while (rc != Z_STREAM_END && rc != Z_STREAM_ERROR);
    deflateEnd(&z);
    // Closed before the check, since buffered bytes may fail to reach the disk only at this point.
    out.close();
    if (rc != Z_STREAM_END || !out)
        Fail("Unable to write " + pack.string());
    std::error_code error;
    // An earlier pack of the same name stays in place until this step replaces it.
    std::filesystem::rename(packPart.path, pack, error);
    if (error)
        Fail("Unable to write " + pack.string() + ": " + error.message());
}

void CFileCompressor350::Unpack()
{
    const std::string strName = m_strFile.str();
    const std::string strStem = Stem(strName);
    if (strStem.empty() || !CPath::IsSafeName(strName.c_str()))
        Fail("Invalid pack name: " + strName);
    std::string strSource = m_strSource.str();
    while (!strSource.empty() && (strSource.back() == '\\' || strSource.back() == '/'))
        strSource.pop_back();
    // Found without regard to case, as the library's table names are.
    const std::filesystem::path pack = CPath::MapPath((strSource + "\\" + strName).c_str());
    std::ifstream in(pack, std::ios::binary);
    if (!in)
        Fail("Unable to open the pack " + pack.string());
    char aMark[kMarkLength];
    std::uint16_t nNameLength = 0;
    std::uint64_t nLength = 0;
    std::uint32_t nCrc = 0;
    std::string strTableFile;
    // Each read depends on the one before, so a file with another mark is refused before its
    // length bytes are used.
    bool bHeader = in.read(aMark, kMarkLength) && std::memcmp(aMark, kMark, kMarkLength) == 0 &&
                   Get(in, nNameLength) && nNameLength > 0;
    if (bHeader)
    {
        strTableFile.resize(nNameLength);
        bHeader = in.read(strTableFile.data(), nNameLength) && Get(in, nLength) && Get(in, nCrc);
    }
    if (!bHeader)
        Fail(pack.string() + " is not a table pack");
    // A pack that was renamed must not be applied to another table: "lloan.zd" holding "LLoan.d"
    // passes, but not when it holds "LBorrow.d".
    if (strcasecmp(Stem(strTableFile).c_str(), strStem.c_str()) != 0)
        Fail(pack.string() + " holds " + strTableFile + ", not " + strStem);

    const std::filesystem::path target = Directory(m_strTarget);
    const bool bIntoLibrary = SameDirectory(target, CPath::GetDataDirectory());
    CScratchFile body(target / (strStem + ".d.part"));
    std::ofstream out(body.path, std::ios::binary | std::ios::trunc);
    if (!out)
        Fail("Unable to create " + body.path.string());

    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        Fail("The compressor could not start");
    std::vector<unsigned char> aIn(kBlock), aOut(kBlock);
    std::uint64_t nWritten = 0;
    uLong nBodyCrc = crc32(0L, Z_NULL, 0);
    int rc = Z_OK;
    while (rc != Z_STREAM_END)
    {
        if (IsAborting())
        {
            inflateEnd(&z);
            Fail("The unpacking of " + strName + " was stopped");
        }
        in.read(reinterpret_cast<char*>(aIn.data()), static_cast<std::streamsize>(aIn.size()));
        // A short last block sets the stream's fail state, so the byte count decides and not the
        // state. When the file ends before the zlib stream does, the loop stops with rc short of
        // Z_STREAM_END and is reported below.
        const std::streamsize nRead = in.gcount();
        if (nRead <= 0)
            break;
        z.next_in = aIn.data();
        z.avail_in = static_cast<uInt>(nRead);
        do
        {
            z.next_out = aOut.data();
            z.avail_out = static_cast<uInt>(aOut.size());
            rc = inflate(&z, Z_NO_FLUSH);
            // Z_BUF_ERROR is no failure here: it comes when the output was filled exactly as the
            // input ran out, and the extra call finds nothing to do.
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
                break;
            const size_t nOut = aOut.size() - z.avail_out;
            out.write(reinterpret_cast<const char*>(aOut.data()), static_cast<std::streamsize>(nOut));
            nBodyCrc = crc32(nBodyCrc, aOut.data(), static_cast<uInt>(nOut));
            nWritten += nOut;
        } while (z.avail_out == 0 && rc != Z_STREAM_END);
        // The break above leaves just the inner loop, so the same test is needed again to stop
        // reading.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
            break;
    }
    inflateEnd(&z);
    out.close();
    if (rc != Z_STREAM_END || !out)
        Fail(pack.string() + " is damaged: it ends too soon");
    if (nWritten != nLength)
        Fail(pack.string() + " is damaged: its length does not match");
    if (static_cast<std::uint32_t>(nBodyCrc) != nCrc)
        Fail(pack.string() + " is damaged: its CRC does not match");

    // Reached with stream end, length and CRC confirmed. Here the scratch file is the source of
    // the import and is removed on return; for any other directory it becomes the "<stem>.d" file.
    if (bIntoLibrary)
    {
        CDBViewOuter::ImportTables(body.path.string().c_str(), {CText(strStem)});
        return;
    }
    std::error_code error;
    std::filesystem::rename(body.path, target / (strStem + ".d"), error);
    if (error)
        Fail("Unable to write " + (target / (strStem + ".d")).string() + ": " + error.message());
}
