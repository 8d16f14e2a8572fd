// The PDF writer's fonts: every face a page draws in is in the file with
// its text, whatever kind of face fontconfig finds for it.
#include "win/PrintService.h"
#include "win/PageDrawPool_p.h"

#include "testing/PdfReport.h"
#include "testing/Tool.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
struct SFaceCase
{
    const char* pszName;      // the case's name
    const char* pszFace;      // the face asked for ("family [foundry]")
    const char* pszNeeds;     // the family that draws the text: the case is skipped without it
    const char* pszText;      // words, in UTF-8
    const char* pszPostScript;  // what the embedded font's name holds (a Type 3 font's: the face's)
    const char* pszType;      // its type as pdffonts lists it
};

std::ostream& operator<<(std::ostream& os, const SFaceCase& c)
{
    return os << c.pszName;
}

class CPdfFontSubsetTest : public testing::TestWithParam<SFaceCase>
{
};

// A font of pdffonts' list: its name, its type, whether embedded and
// whether it has a ToUnicode map.
struct SListedFont
{
    std::string strName, strType;
    bool bEmbedded = false, bUnicode = false;
};

std::vector<SListedFont> ListedFonts(const std::string& strPdf)
{
    std::vector<SListedFont> vecFonts;
    std::istringstream lines(RunTool("pdffonts '" + strPdf + "' 2>&1"));
    std::string strLine;
    // name, type (words), encoding, emb, sub, uni, object, generation.
    static const std::regex row(R"(^(\S+)\s+(.+?)\s+(\S+)\s+(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)");
    std::smatch m;
    while (std::getline(lines, strLine))
        if (std::regex_match(strLine, m, row))
            vecFonts.push_back({m[1], m[2], m[4] == "yes", m[6] == "yes"});
    return vecFonts;
}

// The case's text with its words turned round by nTurn (the first
// nTurn words go to the end).
std::string Turned(const char* pszText, int nTurn)
{
    std::istringstream in(pszText);
    std::vector<std::string> vecWords;
    for (std::string str; in >> str;)
        vecWords.push_back(str);
    std::string strText;
    for (size_t i = 0; i < vecWords.size(); ++i)
        strText += (i ? " " : "") + vecWords[(i + static_cast<size_t>(nTurn)) % vecWords.size()];
    return strText;
}

// Prints the case's text on each of nPages pages: shaped by the surface
// and laid out by the page writer in the face at one size, and at another.
// Each page meets the characters in an order of its own (its words turned
// round, its sizes one way round or the other), so that where the pages
// are drawn on several threads, each thread meets them in another order
// than the surface alone would.
void PrintFace(const std::string& strPdf, const SFaceCase& c, int nPages)
{
    auto pSurface = CreatePdfSurface(strPdf.c_str(), "", 300);
    ASSERT_NE(pSurface, nullptr);
    ASSERT_GT(pSurface->StartDoc("Faces"), 0);
    pSurface->SetMapMode(MM_HIMETRIC);
    CLogFont lf;
    lf.SetFaceName(c.pszFace);
    lf.lfHeight = 600;
    std::unique_ptr<CPrintFont> pFont(pSurface->CreateFontIndirect(lf));
    lf.lfHeight = 400;
    std::unique_ptr<CPrintFont> pSmall(pSurface->CreateFontIndirect(lf));
    ASSERT_TRUE(pFont && pSmall);
    for (int nPage = 0; nPage < nPages; ++nPage)
    {
        const std::string strText = Turned(c.pszText, nPage);
        ASSERT_GT(pSurface->StartPage(), 0);
        const bool bSmallFirst = nPage % 2 != 0;
        pSurface->SelectFont(bSmallFirst ? pSmall.get() : pFont.get());
        pSurface->ExtTextOut(0, -500, 0, nullptr, strText.c_str());
        pSurface->SelectFont(pFont.get());
        CLogRect rc{0, -1500, 18000, -3000};
        pSurface->DrawText(strText.c_str(), -1, rc, DT_LEFT);
        pSurface->SelectFont(bSmallFirst ? pFont.get() : pSmall.get());
        pSurface->ExtTextOut(0, -3500, 0, nullptr, strText.c_str());
        pSurface->SelectFont(nullptr);
        ASSERT_GT(pSurface->EndPage(), 0);
    }
    ASSERT_GT(pSurface->EndDoc(), 0);
}

// The file's bytes but for its date.
std::string PdfWithoutDate(const std::string& strPdf)
{
    std::ifstream in(strPdf, std::ios::binary);
    std::string str((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::regex date(R"(/CreationDate\([^)]*\))");
    return std::regex_replace(str, date, "");
}

// Each text's words are in the text layer, inked and on the page, in a
// font pdffonts lists as embedded with its characters: TrueType outlines
// (the font program cut down), CFF outlines (the same), a Type 1 face (a
// Type 3 font of its glyphs), and a character only a fallback face has.
// The document drawn on drawing threads is the one the surface draws
// alone, byte for byte, though its threads meet the characters in other
// orders than the surface alone: a font's glyphs and their codes go by the
// document's order, not by which thread met a glyph first.
TEST_P(CPdfFontSubsetTest, EveryFaceIsEmbeddedWithItsText)
{
    const SFaceCase& c = GetParam();
    // (Qt names a family by its foundry too where two foundries have it.)
    if (!QFontDatabase::families().contains(QString::fromUtf8(c.pszNeeds)))
        GTEST_SKIP() << c.pszNeeds << " is not on this machine";
    char szFolder[] = "/tmp/kel-pdf-fonts-XXXXXX";
    ASSERT_NE(::mkdtemp(szFolder), nullptr);
    const std::string strPdf = std::string(szFolder) + "/face.pdf";
    const std::string strOwn = std::string(szFolder) + "/own.pdf";
    // More pages than threads, so that the threads take turns among them.
    constexpr int kPages = 8;
    kelwin::SetPageDrawThreads(0);
    PrintFace(strOwn, c, kPages);
    kelwin::SetPageDrawThreads(3);
    PrintFace(strPdf, c, kPages);
    kelwin::SetPageDrawThreads(-1);
    EXPECT_TRUE(PdfWithoutDate(strPdf) == PdfWithoutDate(strOwn));

    const CPrintedPdf printed(strPdf);
    std::istringstream words(c.pszText);
    for (std::string strWord; words >> strWord;)
    {
        int nPrinted = 0;
        for (const SPdfWord& word : printed.Words())
            nPrinted += word.strText == strWord && word.IsPrinted() ? 1 : 0;
        EXPECT_EQ(nPrinted, 3 * kPages) << strWord << "\n" << printed.Unprinted();
    }
    const std::vector<SListedFont> vecFonts = ListedFonts(strPdf);
    std::string strListed;
    bool bFound = false;
    for (const SListedFont& font : vecFonts)
    {
        strListed += font.strName + " " + font.strType + "\n";
        EXPECT_TRUE(font.bEmbedded && font.bUnicode) << font.strName;
        bFound = bFound || (font.strType == c.pszType && font.strName.find(c.pszPostScript) != std::string::npos);
    }
    EXPECT_TRUE(bFound) << strListed;
    if (std::string(c.pszType) == "Type 3")
    {
        // Each glyph's procedure is in the file once, whatever the pages
        // and sizes that show it: the text's characters, and the fonts'
        // reference glyph.
        const std::string strFile = PdfWithoutDate(strPdf);
        static const std::regex procs(R"(/CharProcs<<([^>]*)>>)"), reference(R"((\d+) 0 R)");
        std::set<std::string> setProcs;
        for (auto it = std::sregex_iterator(strFile.begin(), strFile.end(), procs); it != std::sregex_iterator(); ++it)
        {
            const std::string strProcs = (*it)[1];
            for (auto itRef = std::sregex_iterator(strProcs.begin(), strProcs.end(), reference);
                 itRef != std::sregex_iterator(); ++itRef)
                setProcs.insert((*itRef)[1]);
        }
        const std::string strText = c.pszText;
        EXPECT_EQ(setProcs.size(), std::set<char>(strText.begin(), strText.end()).size() + 1);
    }
    std::filesystem::remove_all(szFolder);
}

const SFaceCase s_aFaceCases[] = {
    {"TrueType", "DejaVu Sans", "DejaVu Sans", "Overdue 12/03/2024", "DejaVuSans", "CID TrueType"},
    {"OpenTypeCff", "Nimbus Sans [UKWN]", "Nimbus Sans [UKWN]", "Overdue 12/03/2024", "NimbusSans-Regular", "CID Type 0C"},
    {"Type1", "Nimbus Sans [urw]", "Nimbus Sans [urw]", "Overdue 12/03/2024", "NimbusSans-Regular", "Type 3"},
    {"FallbackFace", "DejaVu Sans", "Droid Sans Fallback", "Book \xe6\xbc\xa2\xe5\xad\x97", "DroidSansFallback", "CID TrueType"},
};
INSTANTIATE_TEST_SUITE_P(Faces, CPdfFontSubsetTest, testing::ValuesIn(s_aFaceCases),
                         [](const testing::TestParamInfo<SFaceCase>& info) { return info.param.pszName; });
} // namespace
