#include "testing/PdfReport.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Permission.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/Tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

namespace
{
// The resolution the pages are rendered at to look for ink: a character of
// the narrowest report font is still several pixels wide.
constexpr int kRenderDpi = 150;
// A pixel this dark or darker is ink (0 black, 255 white).
constexpr int kInk = 160;
// Qt keeps a page's margins in whole points, and a glyph's box may reach a
// little past where it was placed: the tolerance of "inside", in points.
constexpr double kEdgeTolerance = 1.0;

std::string Quoted(const std::string& str)
{
    std::string strOut = "'";
    for (char c : str)
        strOut += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return strOut + "'";
}

// The text of an XML element's content: the entities pdftotext writes read
// as their characters, and ligatures as their letters.
std::string Unescaped(const std::string& str)
{
    std::string strOut;
    for (size_t i = 0; i < str.size(); ++i)
    {
        if (str[i] != '&')
        {
            strOut += str[i];
            continue;
        }
        const size_t nEnd = str.find(';', i);
        if (nEnd == std::string::npos)
        {
            strOut += str.substr(i);
            break;
        }
        const std::string strName = str.substr(i + 1, nEnd - i - 1);
        if (strName == "amp")
            strOut += '&';
        else if (strName == "lt")
            strOut += '<';
        else if (strName == "gt")
            strOut += '>';
        else if (strName == "quot")
            strOut += '"';
        else if (strName == "apos")
            strOut += '\'';
        else
            strOut += "&" + strName + ";";
        i = nEnd;
    }
    const std::vector<std::string> vecFolded = FoldedLines(strOut);
    return vecFolded.empty() ? std::string() : vecFolded.front();
}

double Attribute(const std::string& strTag, const char* pszName)
{
    const std::string strKey = std::string(" ") + pszName + "=\"";
    const size_t n = strTag.find(strKey);
    return n == std::string::npos ? 0.0 : std::atof(strTag.c_str() + n + strKey.size());
}

// A page rendered in grey (a binary PGM as pdftoppm writes it).
class CGreyPage
{
public:
    CGreyPage(const std::string& strPdf, int nPage)
    {
        const std::string strNumber = std::to_string(nPage);
        m_strData = RunTool("pdftoppm -gray -r " + std::to_string(kRenderDpi) + " -f " + strNumber + " -l " + strNumber +
                            " " + Quoted(strPdf) + " 2>/dev/null");
        std::istringstream in(m_strData);
        std::string strMagic;
        int nMax = 0;
        in >> strMagic >> m_nWidth >> m_nHeight >> nMax;
        if (strMagic != "P5" || nMax != 255 || !in)
        {
            m_nWidth = m_nHeight = 0;
            return;
        }
        m_nOffset = static_cast<size_t>(in.tellg()) + 1;  // one white space after the maximum
        if (m_strData.size() < m_nOffset + static_cast<size_t>(m_nWidth) * m_nHeight)
            m_nWidth = m_nHeight = 0;
    }

    // Whether any pixel of the rectangle (points, from the top left) is ink.
    bool HasInk(double fLeft, double fTop, double fRight, double fBottom) const
    {
        const double f = kRenderDpi / 72.0;
        const int x0 = std::max(0, static_cast<int>(std::floor(fLeft * f)));
        const int x1 = std::min(m_nWidth - 1, static_cast<int>(std::ceil(fRight * f)));
        const int y0 = std::max(0, static_cast<int>(std::floor(fTop * f)));
        const int y1 = std::min(m_nHeight - 1, static_cast<int>(std::ceil(fBottom * f)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (static_cast<unsigned char>(m_strData[m_nOffset + static_cast<size_t>(y) * m_nWidth + x]) <= kInk)
                    return true;
        return false;
    }

private:
    std::string m_strData;
    size_t m_nOffset = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// The characters of a UTF-8 text (its bytes but those that continue a
// character).
size_t CharacterCount(const std::string& str)
{
    size_t n = 0;
    for (unsigned char c : str)
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Whether the page shows the word whole across: its first and its last
// glyph each leave ink in their part of the word's box (the box shared
// evenly among its characters). A word cut by its column's clip or at the
// sheet's edge loses its last glyphs (or its first) and their ink with
// them; a narrow glyph keeps its ink inside its part, wherever it stands
// there (a "1" of a condensed face inks half its advance, at one side).
// (A cut through the last glyph that leaves some of its ink in its part
// is not told from a narrow glyph: the ink alone cannot say which.)
bool IsInked(const CGreyPage& page, const SPdfWord& word)
{
    const size_t nChars = std::max<size_t>(1, CharacterCount(word.strText));
    const double fPart = std::max(0.5, (word.fRight - word.fLeft) / static_cast<double>(nChars));
    return page.HasInk(word.fLeft, word.fTop, word.fLeft + fPart, word.fBottom) &&
           page.HasInk(word.fRight - fPart, word.fTop, word.fRight, word.fBottom);
}

void KeepCopy(const std::string& strPdf)
{
    const char* pszFolder = std::getenv("KEL_KEEP_PDF");
    if (!pszFolder || !*pszFolder)
        return;
    std::error_code ec;
    const std::filesystem::path file(strPdf);
    std::filesystem::copy_file(file, std::filesystem::path(pszFolder) / file.filename(),
                               std::filesystem::copy_options::overwrite_existing, ec);
}
} // namespace

CPrintedPdf::CPrintedPdf(const std::string& strPdf, int nMargin)
{
    KeepCopy(strPdf);
    const double fMargin = nMargin / 100.0 * 72.0 / 25.4;
    const std::string strBoxes = RunTool("pdftotext -bbox " + Quoted(strPdf) + " - 2>/dev/null");
    double fPageWidth = 0, fPageHeight = 0;
    std::unique_ptr<CGreyPage> pPage;
    size_t nPos = 0;
    for (;;)
    {
        const size_t nPageTag = strBoxes.find("<page ", nPos);
        const size_t nWordTag = strBoxes.find("<word ", nPos);
        if (nPageTag == std::string::npos && nWordTag == std::string::npos)
            break;
        if (nPageTag < nWordTag)
        {
            const size_t nEnd = strBoxes.find('>', nPageTag);
            const std::string strTag = strBoxes.substr(nPageTag, nEnd - nPageTag);
            fPageWidth = Attribute(strTag, "width");
            fPageHeight = Attribute(strTag, "height");
            ++m_nPages;
            pPage = std::make_unique<CGreyPage>(strPdf, m_nPages);
            nPos = nEnd;
            continue;
        }
        const size_t nTagEnd = strBoxes.find('>', nWordTag);
        const size_t nClose = strBoxes.find("</word>", nTagEnd);
        if (nTagEnd == std::string::npos || nClose == std::string::npos)
            break;
        const std::string strTag = strBoxes.substr(nWordTag, nTagEnd - nWordTag);
        SPdfWord word;
        word.strText = Unescaped(strBoxes.substr(nTagEnd + 1, nClose - nTagEnd - 1));
        word.nPage = m_nPages;
        word.fLeft = Attribute(strTag, "xMin");
        word.fTop = Attribute(strTag, "yMin");
        word.fRight = Attribute(strTag, "xMax");
        word.fBottom = Attribute(strTag, "yMax");
        word.bInside = word.fLeft >= fMargin - kEdgeTolerance && word.fTop >= fMargin - kEdgeTolerance &&
                       word.fRight <= fPageWidth - fMargin + kEdgeTolerance &&
                       word.fBottom <= fPageHeight - fMargin + kEdgeTolerance;
        word.bInked = pPage && IsInked(*pPage, word);
        m_vecWords.push_back(std::move(word));
        nPos = nClose;
    }
}

std::vector<std::string> CPrintedPdf::Lines(int nPage) const
{
    // Words of one line have boxes that overlap by more than half the
    // lower one's height (a line of a larger or smaller size included); a
    // line's words read left to right.
    std::vector<const SPdfWord*> vecWords;
    for (const SPdfWord& word : m_vecWords)
        if (word.IsPrinted() && (nPage == 0 || word.nPage == nPage))
            vecWords.push_back(&word);
    std::stable_sort(vecWords.begin(), vecWords.end(), [](const SPdfWord* a, const SPdfWord* b) {
        return a->nPage != b->nPage ? a->nPage < b->nPage : a->fTop < b->fTop;
    });
    std::vector<std::string> vecLines;
    size_t i = 0;
    while (i < vecWords.size())
    {
        std::vector<const SPdfWord*> vecLine{vecWords[i]};
        double fTop = vecWords[i]->fTop, fBottom = vecWords[i]->fBottom;
        size_t j = i + 1;
        for (; j < vecWords.size() && vecWords[j]->nPage == vecWords[i]->nPage; ++j)
        {
            const SPdfWord& w = *vecWords[j];
            const double fOverlap = std::min(fBottom, w.fBottom) - std::max(fTop, w.fTop);
            if (fOverlap <= std::min(fBottom - fTop, w.fBottom - w.fTop) / 2)
                break;
            vecLine.push_back(&w);
        }
        std::stable_sort(vecLine.begin(), vecLine.end(),
                         [](const SPdfWord* a, const SPdfWord* b) { return a->fLeft < b->fLeft; });
        std::string strLine;
        for (const SPdfWord* pWord : vecLine)
            strLine += (strLine.empty() ? "" : " ") + pWord->strText;
        vecLines.push_back(strLine);
        i = j;
    }
    return vecLines;
}

std::string CPrintedPdf::Text() const
{
    std::string strText;
    for (const std::string& strLine : Lines())
        strText += strLine + "\n";
    return strText;
}

std::string CPrintedPdf::Unprinted() const
{
    std::ostringstream out;
    for (const SPdfWord& word : m_vecWords)
        if (!word.IsPrinted())
            out << "page " << word.nPage << ": \"" << word.strText << "\" at " << word.fLeft << ".." << word.fRight
                << " x " << word.fTop << ".." << word.fBottom
                << (word.bInside ? " (cut)" : " (outside the printable area)") << "\n";
    return out.str();
}

std::vector<std::string> PrintedLines(const std::string& strPdf, int nMargin)
{
    return CPrintedPdf(strPdf, nMargin).Lines();
}

std::string PrintedText(const std::string& strPdf, int nMargin)
{
    return CPrintedPdf(strPdf, nMargin).Text();
}

CPdfReport::CPdfReport(const std::string& strModuleFolder, const CTestLibrary& library, const char* pszFile)
    : m_processor(strModuleFolder, "Kel402"),
      m_outputs(strModuleFolder, "Kel406"),
      m_strPdf((std::filesystem::path(library.GetHome()) / pszFile).string())
{
    m_printer.PrintToPdf(m_strPdf).AcceptSetup();
}

std::string CPdfReport::GetError() const
{
    return m_processor.GetError() + (m_processor.GetError().empty() ? "" : "; ") + m_outputs.GetError();
}

CPrintedPdf CPdfReport::Printed() const
{
    const std::vector<CPrinterSettings> vecDCs = m_printer.CreatedDCs();
    return CPrintedPdf(m_strPdf, vecDCs.empty() ? CPrinterSettings().nPdfMargin : vecDCs.back().nPdfMargin);
}

std::vector<std::string> CPdfReport::Lines() const
{
    return Printed().Lines();
}

std::string CPdfReport::PrintedText() const
{
    return Printed().Text();
}

std::string CPdfReport::Text(const char* pszMode) const
{
    const std::string strText = RunTool(std::string("pdftotext ") + pszMode + " " + Quoted(m_strPdf) + " - 2>&1");
    const std::string strUnprinted = Printed().Unprinted();
    return strUnprinted.empty() ? strText : strText + "\nnot on the page:\n" + strUnprinted;
}

std::vector<std::string> ComboEntries(const CComboBox& combo)
{
    std::vector<std::string> vecLayouts;
    for (int i = 0; i < combo.GetCount(); ++i)
    {
        CText str;
        combo.GetLBText(i, str);
        vecLayouts.push_back(str.str());
    }
    return vecLayouts;
}

void ExpectNoMessageBoxes(const CScriptedUser& user)
{
    for (const auto& box : user.MessageBoxes())
        ADD_FAILURE() << "unexpected message: " << box.strText;
}

void RunReportComponent(const char* pszModule, GetMenuComponentFn pfnEntry, const char* pszNumber)
{
    CMenuComponents::RegisterModule(pszModule, pfnEntry);
    std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent(pszNumber));
    EXPECT_NE(pComponent, nullptr) << pszNumber;
    if (pComponent)
    {
        pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
        EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
        pComponent.reset();
    }
    CMenuComponents::UnregisterModule(pfnEntry);
}
