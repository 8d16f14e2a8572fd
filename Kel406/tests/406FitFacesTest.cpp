// The fonts the output fits to a report's line, over the face sets a
// machine may have for the faces reports name (Arial, Times New Roman,
// Courier New): Liberation, URW's Type 1 files alone, URW's OpenType files
// alone, and DejaVu alone. Each set is a fontconfig file that takes the
// system's configuration and hides the other faces' files; the test
// program runs itself again under each (C406FitProbe) and reads back what
// the probe fitted and how it broke a line.
//
// No fitted font ends under half the height its size asks for, over
// sizes, styles, line widths and cell widths, in any set; and a line of
// text measures alike and breaks at the same words whichever of the
// metric-compatible sets prints it. (DejaVu is not metric-compatible: its
// letters stand wider beside its figures than Arial's or Times's, and a
// line of it breaks a word or so earlier.)
#include "406Component.h"

#include "KelRept/ReportUnit.h"
#include "testing/ChildProcess.h"
#include "testing/Tool.h"
#include "win/PrintService.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The faces reports print in, and the line a column of them breaks.
const char* const s_apszFaces[] = {"Arial", "Times New Roman", "Courier New"};
constexpr char kColumnText[] = "Overdue since 12/03/2024: the reserved copy waits at the desk of the junior library "
                         "for its borrower, Pat Adams of class 5B, until the end of the week";
// The columns the line is broken in, in half characters of the report (a
// line of a fixed-pitch face then never ends at an edge).
constexpr int kFirstColumn = 50, kLastColumn = 72;

// A face set: what its fontconfig file selects, and the family Arial
// comes out in where the machine has the set.
struct SFaceSet
{
    const char* pszName;
    const char* pszSelect;  // the <selectfont> rules
    const char* pszArial;
    bool bCompatible;       // measures as the faces reports name: its breaks are compared
};
const SFaceSet s_aFaceSets[] = {
    {"Liberation", "", "Liberation Sans", true},
    {"UrwType1", "<rejectfont><glob>*/Liberation*</glob><glob>*.otf</glob></rejectfont>", "Nimbus Sans", true},
    {"UrwOpenType",
     "<rejectfont><glob>*/Liberation*</glob><glob>*.t1</glob><glob>*.pfb</glob><glob>*.pfa</glob></rejectfont>",
     "Nimbus Sans", true},
    {"DejaVu",
     "<rejectfont><glob>*.ttf</glob><glob>*.ttc</glob><glob>*.otf</glob><glob>*.otc</glob><glob>*.t1</glob>"
     "<glob>*.pfb</glob><glob>*.pfa</glob><glob>*.pcf*</glob></rejectfont>"
     "<acceptfont><glob>*/dejavu/*</glob></acceptfont>",
     "DejaVu Sans", false},
};

// The output with its fitting at hand, on a PDF printer's surface at 600
// dots per inch, for a report of nLineWidth characters across nColumns
// label cells of the sheet.
class CFitProbeOutput : public C406Component
{
public:
    CFitProbeOutput(const std::string& strFace, int nLineWidth, int nColumns, const std::string& strPdf = "")
        : m_strFace(strFace)
    {
        m_pDC = CreatePdfSurface(strPdf.c_str(), "/tmp", 600);
        m_pHeading = new CReportUnit;
        m_pHeading->m_nLineWidth = nLineWidth;
        m_pHeading->m_nColumns = nColumns;
        m_pHeading->m_nRows = 1;
        InitialiseDC();
        DeterminePaperSize();
        CreateFontTemplate();
    }
    CText GetFontFace() override { return m_strFace.c_str(); }

    // Prints a line in the normal font and one in bold to the surface's
    // PDF file.
    bool PrintPlainAndBold()
    {
        if (m_pDC->StartDoc("Faces") <= 0 || m_pDC->StartPage() <= 0)
            return false;
        m_pDC->SelectFont(GetFont(4, false, false, false, 0));
        m_pDC->ExtTextOut(0, 0, 0, nullptr, "Plain");
        m_pDC->SelectFont(GetFont(4, true, false, false, 0));
        m_pDC->ExtTextOut(0, -1000, 0, nullptr, "Bold");
        m_pDC->SelectFont(nullptr);
        return m_pDC->EndPage() > 0 && m_pDC->EndDoc() > 0;
    }

    // The height asked for at the size and the height fitted (0: no font).
    std::pair<LONG, LONG> Fit(int nSize, bool bBold)
    {
        const double fScale = nSize < 4 ? nSize * 0.25 : nSize > 4 ? nSize * 0.5 - 1 : 1.0;
        const LONG nAsked = static_cast<LONG>(m_logFont.lfHeight * fScale);
        CPrintFont* pFont = GetFont(nSize, bBold, false, false, 0);
        return {nAsked, pFont ? pFont->GetLogFont().lfHeight : 0};
    }

    // The words (counted from 0) that start the lines of strText broken as
    // a column of nHalfChars half characters breaks it in the normal font, after
    // the width of the text as one line and the least room between a line
    // tried and the column's edge, either way (thousandths of the
    // column's width).
    std::string Breaks(const std::string& strText, int nHalfChars, bool bBold)
    {
        m_pDC->SelectFont(GetFont(4, bBold, false, false, 0));
        const LONG nWidth = static_cast<LONG>(nHalfChars) * m_nCharWidth / 2;
        std::istringstream in(strText);
        std::vector<std::string> vecWords;
        for (std::string str; in >> str;)
            vecWords.push_back(str);
        std::string strBreaks, strLine;
        LONG nLeast = nWidth;
        for (size_t i = 0; i < vecWords.size(); ++i)
        {
            const std::string strWith = strLine.empty() ? vecWords[i] : strLine + " " + vecWords[i];
            const LONG nWith = m_pDC->GetTextExtent(strWith.c_str()).cx;
            nLeast = std::min(nLeast, std::abs(nWith - nWidth));
            if (!strLine.empty() && nWith > nWidth)
            {
                strBreaks += std::to_string(i) + " ";
                strLine = vecWords[i];
            }
            else
                strLine = strWith;
        }
        const LONG nWhole = m_pDC->GetTextExtent(strText.c_str()).cx;
        m_pDC->SelectFont(nullptr);
        return std::to_string(nWhole * 1000 / nWidth) + " " + std::to_string(nLeast * 1000 / nWidth) + " " + strBreaks;
    }

private:
    std::string m_strFace;
};

std::string FontConfig(const SFaceSet& set)
{
    return std::string("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                       "<fontconfig>\n<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                       "<selectfont>") +
           set.pszSelect + "</selectfont>\n</fontconfig>\n";
}

// What a probe wrote: its lines by their first word.
std::multimap<std::string, std::string> ReadProbe(const std::string& strFile)
{
    std::multimap<std::string, std::string> map;
    std::ifstream in(strFile);
    for (std::string strLine; std::getline(in, strLine);)
    {
        const size_t n = strLine.find(' ');
        if (n != std::string::npos)
            map.emplace(strLine.substr(0, n), strLine.substr(n + 1));
    }
    return map;
}
} // namespace

// Run by C406FitAcrossFacesTest under one face set, with KEL_FIT_PROBE
// naming the file to write: the family Arial comes out in, every fit
// ("fit <case> <asked> <fitted>") and the breaks of the line in each face
// ("breaks <face>[ bold] in <column>: <width> <room> <words>") and the
// fonts a PDF of its plain and bold text lists ("fonts <face>: <names>").
TEST(C406FitProbe, WritesTheFitsOfThisMachinesFaces)
{
    const char* pszOut = std::getenv("KEL_FIT_PROBE");
    if (!pszOut || !*pszOut)
        GTEST_SKIP() << "run by C406FitAcrossFacesTest";
    std::ofstream out(pszOut);
    out << "family " << QFontInfo(QFont("Arial")).family().toStdString() << "\n";
    for (const char* pszFace : s_apszFaces)
    {
        for (int nLineWidth : {20, 40, 60, 80, 100, 132, 160, 200})
            for (int nColumns : {1, 2, 3})
            {
                CFitProbeOutput output(pszFace, nLineWidth, nColumns);
                for (int nSize = 1; nSize <= 8; ++nSize)
                    for (bool bBold : {false, true})
                    {
                        const auto [nAsked, nFitted] = output.Fit(nSize, bBold);
                        out << "fit " << pszFace << "/" << nLineWidth << "x" << nColumns << "/" << nSize
                            << (bBold ? "b" : "") << " " << nAsked << " " << nFitted << "\n";
                    }
            }
        // The faces a report's plain and bold text print in, as a reader
        // lists them.
        const std::string strPdf = std::string(pszOut) + ".pdf";
        {
            CFitProbeOutput printing(pszFace, 80, 1, strPdf);
            ASSERT_TRUE(printing.PrintPlainAndBold());
        }
        std::istringstream fonts(RunTool("pdffonts '" + strPdf + "' 2>&1"));
        std::string strFonts;
        for (std::string strLine; std::getline(fonts, strLine);)
            if (strLine.find("yes") != std::string::npos)
                strFonts += strLine.substr(0, strLine.find(' ')) + " ";
        out << "fonts " << pszFace << ": " << strFonts << "\n";
        CFitProbeOutput output(pszFace, 80, 1);
        for (bool bBold : {false, true})
            for (int nColumn = kFirstColumn; nColumn <= kLastColumn; ++nColumn)
                out << "breaks " << pszFace << (bBold ? " bold" : "") << " in " << nColumn << ": "
                    << output.Breaks(kColumnText, nColumn, bBold) << "\n";
    }
    ASSERT_TRUE(out.good());
}

TEST(C406FitAcrossFacesTest, NoFittedFontCollapsesAndALineBreaksAlikeInEveryFaceSet)
{
    char szFolder[] = "/tmp/kel-fit-faces-XXXXXX";
    ASSERT_NE(::mkdtemp(szFolder), nullptr);
    std::map<std::string, std::string> mapBreaks;  // by face and column, the first face set's
    std::map<std::string, int> mapCompared;         // columns compared, by set, face and style
    std::string strFirstSet;
    int nSets = 0;
    for (const SFaceSet& set : s_aFaceSets)
    {
        SCOPED_TRACE(set.pszName);
        const std::string strConf = std::string(szFolder) + "/" + set.pszName + ".conf";
        const std::string strOut = std::string(szFolder) + "/" + set.pszName + ".txt";
        std::ofstream(strConf) << FontConfig(set);
        CChildProcess child;
        ASSERT_TRUE(child.Start(CChildProcess::Self(),
                                {CChildProcess::Self(), "--gtest_filter=C406FitProbe.*"},
                                {{"FONTCONFIG_FILE", strConf}, {"KEL_FIT_PROBE", strOut}, {"QT_QPA_PLATFORM", "offscreen"}}));
        // (Bounded: a probe takes a few seconds, many times that under the
        // sanitizers.)
        const std::optional<int> status = child.Wait(300000);
        ASSERT_TRUE(status.has_value()) << "the probe did not finish";
        ASSERT_EQ(*status, 0) << "the probe failed";
        const std::multimap<std::string, std::string> probe = ReadProbe(strOut);
        ASSERT_EQ(probe.count("family"), 1u);
        const std::string strFamily = probe.find("family")->second;
        // A machine without the set's files prints in another family: the
        // set is not there to compare.
        if (strFamily.rfind(set.pszArial, 0) != 0)
        {
            std::cout << "[ NOTE     ] " << set.pszName << ": Arial comes out in " << strFamily << ", not "
                      << set.pszArial << "; the set is left out\n";
            continue;
        }
        ++nSets;
        size_t nFits = 0;
        auto range = probe.equal_range("fit");
        for (auto it = range.first; it != range.second; ++it, ++nFits)
        {
            std::istringstream fit(it->second);
            std::string strCase;
            long nAsked = 0, nFitted = 0;
            fit >> strCase >> nAsked >> nFitted;
            EXPECT_GE(2 * nFitted, nAsked) << strCase << " fitted " << nFitted << " of " << nAsked;
        }
        EXPECT_EQ(nFits, std::size(s_apszFaces) * 8u * 3u * 8u * 2u);
        // A medium weight prints from the regular face, never an italic one
        // (with only URW's OpenType files, Qt took NimbusSans-Italic.otf).
        auto fonts = probe.equal_range("fonts");
        EXPECT_EQ(std::distance(fonts.first, fonts.second), static_cast<long>(std::size(s_apszFaces)));
        for (auto it = fonts.first; it != fonts.second; ++it)
        {
            EXPECT_EQ(it->second.find("Italic"), std::string::npos) << it->second;
            EXPECT_EQ(it->second.find("Oblique"), std::string::npos) << it->second;
            EXPECT_EQ(it->second.find("[none]"), std::string::npos) << it->second;
        }
        auto breaks = probe.equal_range("breaks");
        for (auto it = breaks.first; it != breaks.second; ++it)
        {
            const size_t n = it->second.find(": ");
            ASSERT_NE(n, std::string::npos) << it->second;
            const std::string strFace = it->second.substr(0, n), strWords = it->second.substr(n + 2);
            EXPECT_FALSE(strWords.empty()) << strFace << ": the line does not break at all";
            auto [itFirst, bNew] = mapBreaks.emplace(strFace, strWords);
            if (bNew)
                strFirstSet = set.pszName;
            // The text's width as one line, the least room at an edge, and
            // the words its lines start at.
            std::istringstream got(strWords), first(itFirst->second);
            long nGotWidth = 0, nFirstWidth = 0, nGotRoom = 0, nFirstRoom = 0;
            got >> nGotWidth >> nGotRoom;
            first >> nFirstWidth >> nFirstRoom;
            std::string strGotBreaks, strFirstBreaks;
            std::getline(got, strGotBreaks);
            std::getline(first, strFirstBreaks);
            // Hinting rounds each glyph's advance to the pixel, at an em
            // that differs from face to face: widths agree to a few
            // thousandths, and the breaks are compared where no line comes
            // within a hundredth of its column's edge.
            if (set.bCompatible)
                EXPECT_NEAR(nGotWidth, nFirstWidth, nFirstWidth / 100)
                    << strFace << " measures otherwise than with " << strFirstSet;
            if (nFirstRoom < 10 || !set.bCompatible)
                continue;
            ++mapCompared[set.pszName + strFace.substr(0, strFace.find(" in "))];
            EXPECT_EQ(strGotBreaks, strFirstBreaks) << strFace << " breaks at other words than with " << strFirstSet;
        }
    }
    // Every face and style compared in several columns.
    for (const auto& [strCase, nCompared] : mapCompared)
        EXPECT_GE(nCompared, 5) << strCase;
    EXPECT_GE(nSets, 2) << "fewer than two face sets to compare on this machine";
    std::filesystem::remove_all(szFolder);
}
