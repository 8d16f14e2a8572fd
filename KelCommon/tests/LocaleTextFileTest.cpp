// The locale text file: UTF-16 with its byte-order mark, byte-for-byte
// files, line ends across block boundaries and multi-byte lines.
#include "LocaleTextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

class LocaleTextFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("kel_ltf_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        fs::remove_all(m_dir);
        CLocaleTextFile::SetAnsiCodePage(CLocaleTextFile::CP_UTF8);
    }

    std::string Path(const char* pszName) const { return (m_dir / pszName).string(); }

    void WriteRaw(const char* pszName, const std::string& strBytes) const
    {
        std::ofstream(Path(pszName), std::ios::binary) << strBytes;
    }
    std::string ReadRaw(const char* pszName) const
    {
        std::ifstream in(Path(pszName), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Every line of the file until the end, as ReadLine gives them.
    static std::vector<std::string> ReadAll(CLocaleTextFile& file)
    {
        std::vector<std::string> lines;
        CText strLine;
        for (int i = 0; i < 1000; ++i)
        {
            int nLength = file.ReadLine(strLine);
            if (file.IsEndOfFile())
                break;
            EXPECT_EQ(nLength, strLine.GetLength());
            lines.push_back(strLine.str());
        }
        return lines;
    }

    static std::string Utf16(const std::u16string& str)
    {
        std::string out;
        for (char16_t c : str)
        {
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>(c >> 8);
        }
        return out;
    }

    fs::path m_dir;
};

constexpr unsigned kWrite = CLocaleTextFile::modeCreate | CLocaleTextFile::modeWrite;
constexpr unsigned kRead = CLocaleTextFile::modeRead | CLocaleTextFile::shareDenyWrite;

TEST_F(LocaleTextFileTest, Utf16RoundTripStartsWithMarkAndSkipsItOnRead)
{
    {
        CLocaleTextFile file(Path("u.dat").c_str(), kWrite, CLocaleTextFile::LOCALE_UTF16);
        file.WriteLine("abc");
        file.WriteLine("LOAN 1234 B99");
        file.Close();
    }
    std::string raw = ReadRaw("u.dat");
    // The mark, then "abc" CR LF as UTF-16LE: ten bytes for the first line.
    ASSERT_GE(raw.size(), 12u);
    EXPECT_EQ(raw.substr(0, 2), std::string("\xFF\xFE"));
    EXPECT_EQ(raw.substr(2, 10), Utf16(u"abc\r\n"));

    CLocaleTextFile file(Path("u.dat").c_str(), kRead, CLocaleTextFile::LOCALE_UTF16);
    EXPECT_EQ(ReadAll(file), (std::vector<std::string>{"abc", "LOAN 1234 B99"}));
}

TEST_F(LocaleTextFileTest, Utf16FileReadWithOtherLocaleComesByteForByte)
{
    WriteRaw("u.dat", "\xFF\xFE" + Utf16(u"ab\n"));
    CLocaleTextFile file(Path("u.dat").c_str(), kRead, 0);
    CText strLine;
    // Mark and zero bytes included; the LF byte ends the line, its zero
    // byte starts the next.
    EXPECT_EQ(file.ReadLine(strLine), 6);
    EXPECT_EQ(strLine.str(), std::string("\xFF\xFE" "a\0b\0", 6));
}

TEST_F(LocaleTextFileTest, Utf16FileWithoutMarkIsReadFromFirstByte)
{
    WriteRaw("u.dat", Utf16(u"xy\r\nz"));
    CLocaleTextFile file(Path("u.dat").c_str(), kRead, CLocaleTextFile::LOCALE_UTF16);
    EXPECT_EQ(ReadAll(file), (std::vector<std::string>{"xy", "z"}));
}

TEST_F(LocaleTextFileTest, ByteForByteRoundTrip)
{
    // Bytes that are not UTF-8 (a Latin-1 e acute) must come back untouched.
    const std::string strOdd = "caf\xE9 \x01\x7F";
    {
        CLocaleTextFile file(Path("b.dat").c_str(), kWrite, 0);
        file.WriteLine(strOdd.c_str());
        file.WriteString("tail");
        file.Close();
    }
    EXPECT_EQ(ReadRaw("b.dat"), strOdd + "\r\ntail");
    CLocaleTextFile file(Path("b.dat").c_str(), kRead, 0x0409);
    EXPECT_EQ(ReadAll(file), (std::vector<std::string>{strOdd, "tail"}));
}

TEST_F(LocaleTextFileTest, LineEndsAndBlockBoundaries)
{
    // Each row: the file's text and the lines it holds. 126 characters fill
    // one block exactly, so the CR LF of the third row falls across it.
    const std::string strLong(126, 'x');
    const std::string strVeryLong(400, 'y');
    struct Row
    {
        const char* pszWhy;
        std::string strText;
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"CR LF across the block", std::string(125, 'x') + "\r\nnext", {std::string(125, 'x'), "next"}},
        {"CR at the block's end, no LF", strLong + "\rnext", {strLong, "next"}},
        {"line longer than a block", strVeryLong + "\nz", {strVeryLong, "z"}},
        {"lone CR", "a\rb", {"a", "b"}},
        {"empty lines", "\n\r\n\nlast", {"", "", "", "last"}},
        {"last line without end", "only", {"only"}},
    };
    for (bool bUtf16 : {false, true})
    {
        for (const Row& row : rows)
        {
            SCOPED_TRACE(std::string(row.pszWhy) + (bUtf16 ? " (UTF-16)" : " (bytes)"));
            std::u16string wide(row.strText.begin(), row.strText.end());
            WriteRaw("l.dat", bUtf16 ? "\xFF\xFE" + Utf16(wide) : row.strText);
            CLocaleTextFile file(Path("l.dat").c_str(), kRead, bUtf16 ? CLocaleTextFile::LOCALE_UTF16 : 0);
            EXPECT_EQ(ReadAll(file), row.lines);
            CText strLine;
            EXPECT_EQ(file.ReadLine(strLine), 0);
            EXPECT_TRUE(file.IsEndOfFile());
        }
    }
}

TEST_F(LocaleTextFileTest, Utf16LineReturnsBytesOfItsMultiByteText)
{
    // Three CJK characters are six bytes in UTF-16 and nine in the program's
    // text. Using the count of wide characters as the byte count cut the
    // line and put the next read in the wrong place.
    const std::u16string wide = u"\u56FE\u4E66\u9986 " + std::u16string(130, u'k') + u"\r\nnext";
    WriteRaw("cjk.dat", "\xFF\xFE" + Utf16(wide));
    CLocaleTextFile file(Path("cjk.dat").c_str(), kRead, CLocaleTextFile::LOCALE_UTF16);
    CText strLine;
    const std::string strFirst = "\xE5\x9B\xBE\xE4\xB9\xA6\xE9\xA6\x86 " + std::string(130, 'k');
    EXPECT_EQ(file.ReadLine(strLine), static_cast<int>(strFirst.size()));
    EXPECT_EQ(strLine.str(), strFirst);
    EXPECT_EQ(file.ReadLine(strLine), 4);
    EXPECT_EQ(strLine.str(), "next");
}

TEST_F(LocaleTextFileTest, DoubleByteCharacterWithLineEndByteStaysInTheLine)
{
    CLocaleTextFile::SetAnsiCodePage(936);
    // 0x81 0x0A is one character; then 0x81 0x81 is one character and the
    // LF after it (whose preceding byte is in the lead range) ends the line.
    WriteRaw("d.dat", std::string("A\x81\x0A" "B\x81\x81\nC"));
    CLocaleTextFile file(Path("d.dat").c_str(), kRead, 0);
    EXPECT_EQ(ReadAll(file), (std::vector<std::string>{"A\x81\x0A" "B\x81\x81", "C"}));
}

TEST_F(LocaleTextFileTest, Utf16LengthInBytesPositionsInCharacters)
{
    {
        CLocaleTextFile file(Path("p.dat").c_str(), kWrite, CLocaleTextFile::LOCALE_UTF16);
        file.WriteString("abcd");
    }
    CLocaleTextFile file(Path("p.dat").c_str(), kRead, CLocaleTextFile::LOCALE_UTF16);
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.GetPosition(), 1u); // after the mark
    EXPECT_EQ(file.SeekChars(3, CLocaleTextFile::begin), 3);
    char buf[8] = {};
    EXPECT_EQ(file.ReadChars(buf, 8), 2u);
    EXPECT_EQ(std::string(buf, 2), "cd");
}

TEST_F(LocaleTextFileTest, ReadCharsKeepsWhatDoesNotFitForTheNextRead)
{
    WriteRaw("r.dat", Utf16(u"\u00E9\u00E9z"));
    CLocaleTextFile file(Path("r.dat").c_str(), kRead, CLocaleTextFile::LOCALE_UTF16);
    char buf[3] = {};
    // Whole characters only: a second e acute would not fit in three bytes.
    EXPECT_EQ(file.ReadChars(buf, 3), 2u);
    EXPECT_EQ(std::string(buf, 2), "\xC3\xA9");
    EXPECT_EQ(file.ReadChars(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "\xC3\xA9z");
}

TEST_F(LocaleTextFileTest, MissingFileThrowsFileException)
{
    try
    {
        CLocaleTextFile file(Path("none.dat").c_str(), kRead, 0);
        FAIL() << "opened a file that is not there";
    }
    catch (CFileException* pEx)
    {
        EXPECT_EQ(pEx->GetCause(), CFileException::fileNotFound);
        pEx->Delete();
    }
    CLocaleTextFile closed;
    CFileException error;
    EXPECT_FALSE(closed.Open(Path("none.dat").c_str(), kRead, &error));
    EXPECT_EQ(error.GetCause(), CFileException::fileNotFound);
}

} // namespace
