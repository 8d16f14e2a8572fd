// The PDF file's streams: whatever level each is compressed at, in any
// order, each inflates to the bytes it was given, and the cross-reference
// table finds every object where it starts.
#include "win/PdfFile_p.h"

#include <gtest/gtest.h>

#include <QString>

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Inflates a whole zlib stream into a buffer of 1,048,576 bytes, enough for the largest stream
// here, which stops just past 700,000. Damaged or longer data gives the marker text, so the
// caller's comparison fails and shows it.
std::string Inflated(const std::string& strIn)
{
    std::string strOut(1 << 20, '\0');
    // Goes in as the room in the buffer and comes back as the number of bytes inflated.
    uLongf nOut = static_cast<uLongf>(strOut.size());
    if (uncompress(reinterpret_cast<Bytef*>(strOut.data()), &nOut, reinterpret_cast<const Bytef*>(strIn.data()),
                   static_cast<uLong>(strIn.size())) != Z_OK)
        return "(not inflated)";
    strOut.resize(nOut);
    return strOut;
}
} // namespace

TEST(CPdfFileTest, StreamsInflateToTheirBytesAtEveryLevel)
{
    // A page's content (repetitive), bytes of every value, nothing, and a
    // stream larger than the file's buffer.
    std::string strPage;
    for (int n = 0; n < 400; ++n)
        strPage += "BT/F6 86 Tf[<0025>-5.4<0052>0.9<0055>" + std::to_string(n * 37 % 1000) + "]TJ ET\n";
    std::string strBinary;
    for (int n = 0; n < 5000; ++n)
        strBinary += static_cast<char>((n * 7919) >> 3);
    std::string strLarge;
    // The unsigned product wraps at 32 bits, so the numbers jump about and compress far less well
    // than the page text: n = 2 gives 1013904226.
    for (unsigned n = 1; strLarge.size() < 700000; ++n)
        strLarge += std::to_string(n * 2654435761u) + ' ';
    // Levels go up, down and back again, so a setting carried over from the stream before would
    // show. Level 0 is stored as it is, 12 lies above zlib's highest level of 9, and the null
    // pointer stands for an empty stream.
    const struct
    {
        const std::string* pData;
        int nLevel;
    } aStreams[] = {{&strPage, 1}, {&strBinary, 6}, {&strPage, 1}, {&strPage, 0}, {&strLarge, 1},
                    {&strBinary, 9}, {nullptr, 1},   {&strLarge, 6}, {&strPage, 12}};

    const std::string strFile =
        (std::filesystem::temp_directory_path() / ("kel-pdffile-" + std::to_string(::getpid()) + ".pdf")).string();
    std::vector<int> vecObjects;
    {
        kelwin::CPdfFile file;
        ASSERT_TRUE(file.Open(QString::fromStdString(strFile)));
        for (const auto& s : aStreams)
        {
            // The number is kept because it is the object's index in the cross-reference table
            // read below.
            vecObjects.push_back(file.Reserve());
            file.PutStream(vecObjects.back(), "/Test true", s.pData ? *s.pData : std::string(), s.nLevel);
        }
        const int nRoot = file.Reserve();
        file.BeginObject(nRoot);
        file.Put("<</Type/Catalog>>");
        file.EndObject();
        ASSERT_TRUE(file.Close(nRoot, nRoot));
    }
    std::ifstream in(strFile, std::ios::binary);
    const std::string strPdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The bytes are already in memory, so a check that fails below leaves no file behind.
    std::filesystem::remove(strFile);

    // "startxref" also ends in "xref" and a newline; the "0 " that begins the table's first
    // section line tells the two apart.
    const size_t nXref = strPdf.rfind("xref\n0 ");
    ASSERT_NE(nXref, std::string::npos);
    for (size_t i = 0; i < std::size(aStreams); ++i)
    {
        const int nObject = vecObjects[i];
        // The table's line for the object gives where it starts.
        const size_t nLine = strPdf.find('\n', nXref + 5) + 1 + 20 * static_cast<size_t>(nObject);
        // Entries are 20 bytes each, counted from object 0, so object 3's is 60 bytes after the
        // first. Its first ten characters are the offset, padded with zeros.
        const size_t nAt = std::stoull(strPdf.substr(nLine, 10));
        const std::string strHead = std::to_string(nObject) + " 0 obj\n<</Test true/Length ";
        ASSERT_EQ(strPdf.compare(nAt, strHead.size(), strHead), 0) << "object " << nObject;
        // The conversion stops at the first character that is not a digit, so it works with or
        // without a filter entry after the length.
        const size_t nLength = std::stoull(strPdf.substr(nAt + strHead.size()));
        // Both ">>\nstream\n" and "\nendstream" are 10 characters long. Finding the second exactly
        // nLength bytes on proves the stated length.
        const size_t nData = strPdf.find(">>\nstream\n", nAt) + 10;
        ASSERT_EQ(strPdf.compare(nData + nLength, 10, "\nendstream"), 0) << "object " << nObject;
        const std::string strStored = strPdf.substr(nData, nLength);
        const std::string strExpected = aStreams[i].pData ? *aStreams[i].pData : std::string();
        const bool bCompressed = aStreams[i].nLevel > 0;
        // The filter is expected straight after the length's digits, and only for a level above 0;
        // its text is 19 characters.
        EXPECT_EQ(strPdf.compare(nAt + strHead.size() + std::to_string(nLength).size(), 19, "/Filter/FlateDecode") == 0,
                  bCompressed)
            << "object " << nObject;
        EXPECT_EQ(bCompressed ? Inflated(strStored) : strStored, strExpected) << "object " << nObject;
    }
}
