// A face written as Type 3 fonts (see PdfType3Font_p.h).
#include "win/PdfType3Font_p.h"

#include "win/PdfFile_p.h"
#include "win/PdfNumber_p.h"

#include <QPainterPath>
#include <QString>

#include <cmath>
#include <cstdio>

namespace kelwin
{
namespace
{
// The size the glyphs' procedures are drawn at: their units are
// thousandths of the em, as the font matrix says.
constexpr int kUnits = 1000;
constexpr size_t kCodes = 256;

// A coordinate of a procedure, to a tenth of its unit.
void PutTenth(std::string& s, double f)
{
    PutPdfNumber(s, static_cast<double>(RoundedHalfAway(f * 10.0)) / 10.0);
}

void PutHexByte(std::string& s, int n)
{
    static const char s_achHex[] = "0123456789ABCDEF";
    s += s_achHex[(n >> 4) & 0xF];
    s += s_achHex[n & 0xF];
}
} // namespace

CPdfType3Font::CPdfType3Font(const QRawFont& face) : m_face(face)
{
    m_face.setPixelSize(kUnits);
}

void CPdfType3Font::MakeCharacters()
{
    m_bHaveCharacters = true;
    // The characters a face without a character map of its own (a Type 1
    // face's encoding) may have: each glyph reads as the first that shows
    // it.
    static const char32_t s_aRanges[][2] = {{0x20, 0x7E},     {0xA0, 0x24F},    {0x370, 0x52F},
                                            {0x2000, 0x22FF}, {0x2500, 0x25FF}, {0x3000, 0x30FF},
                                            {0x4E00, 0x9FFF}, {0xFB00, 0xFB06}};
    for (const auto& range : s_aRanges)
    {
        QString str;
        for (char32_t c = range[0]; c <= range[1]; ++c)
            str += QChar(static_cast<char16_t>(c));
        const QList<quint32> listGlyphs = m_face.glyphIndexesForString(str);
        for (qsizetype i = 0; i < listGlyphs.size() && i < str.size(); ++i)
            if (listGlyphs[i] != 0)
                m_mapCharOf.emplace(listGlyphs[i], static_cast<char32_t>(str[i].unicode()));
    }
}

const CPdfType3Font::CGlyph& CPdfType3Font::GlyphOf(quint32 nGlyph, CPdfFile& file)
{
    auto it = m_mapGlyphs.find(nGlyph);
    if (it != m_mapGlyphs.end())
        return it->second;
    if (!m_bHaveCharacters)
        MakeCharacters();
    CGlyph glyph;
    const size_t nSlot = m_mapGlyphs.size();
    glyph.nFont = static_cast<int>(nSlot / kCodes);
    glyph.nCode = static_cast<int>(nSlot % kCodes);
    if (static_cast<size_t>(glyph.nFont) == m_vecFonts.size())
    {
        m_vecFonts.push_back(file.Reserve());
        m_vecCodes.emplace_back();
    }
    m_vecCodes[static_cast<size_t>(glyph.nFont)].push_back(nGlyph);
    const double fAdvance = m_face.advancesForGlyphIndexes({nGlyph}).value(0).x();
    glyph.fWidth = std::isfinite(fAdvance) ? static_cast<double>(RoundedHalfAway(fAdvance * 10.0)) / 10.0 : 0.0;
    auto itChar = m_mapCharOf.find(nGlyph);
    glyph.c = itChar != m_mapCharOf.end() ? itChar->second : 0;

    // The outline, y up, filled as the face fills it (non-zero winding).
    const QPainterPath path = m_face.pathForGlyph(nGlyph);
    std::string& s = glyph.strProc;
    PutTenth(s, glyph.fWidth);
    s += " 0 ";
    if (path.isEmpty())
        s += "0 0 0 0 d1\n";
    else
    {
        const QRectF rc = path.boundingRect();
        PutTenth(s, std::floor(rc.left()));
        s += ' ';
        PutTenth(s, std::floor(-rc.bottom()));
        s += ' ';
        PutTenth(s, std::ceil(rc.right()));
        s += ' ';
        PutTenth(s, std::ceil(-rc.top()));
        s += " d1\n";
        for (int k = 0; k < path.elementCount(); ++k)
        {
            const QPainterPath::Element e = path.elementAt(k);
            if (e.type == QPainterPath::CurveToElement && k + 2 < path.elementCount())
            {
                const QPainterPath::Element e2 = path.elementAt(k + 1), e3 = path.elementAt(k + 2);
                for (const QPainterPath::Element* p : {&e, &e2, &e3})
                {
                    PutTenth(s, p->x);
                    s += ' ';
                    PutTenth(s, -p->y);
                    s += ' ';
                }
                s += "c\n";
                k += 2;
                continue;
            }
            PutTenth(s, e.x);
            s += ' ';
            PutTenth(s, -e.y);
            s += e.type == QPainterPath::MoveToElement ? " m\n" : " l\n";
        }
        s += "f\n";
    }
    return m_mapGlyphs.emplace(nGlyph, std::move(glyph)).first->second;
}

void CPdfType3Font::PutRun(std::string& s, CPdfFile& file, double fSize, double fScale, const QPointF& origin,
                           const QList<quint32>& listGlyphs, const QList<QPointF>& listPositions, qsizetype nGlyphs)
{
    if (nGlyphs <= 0 || !(fSize > 0))
        return;
    s += "BT";
    int nFont = -1;
    bool bArray = false, bString = false;
    double fPen = 0, fLineX = 0, fLineY = 0;
    auto CloseString = [&] {
        if (bString)
            s += '>';
        bString = false;
    };
    auto CloseArray = [&] {
        CloseString();
        if (bArray)
            s += "]TJ";
        bArray = false;
    };
    for (qsizetype i = 0; i < nGlyphs; ++i)
    {
        const CGlyph& glyph = GlyphOf(listGlyphs[i], file);
        const double x = origin.x() + listPositions[i].x(), y = origin.y() + listPositions[i].y();
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        if (glyph.nFont != nFont)
        {
            CloseArray();
            nFont = glyph.nFont;
            s += "/F" + std::to_string(m_vecFonts[static_cast<size_t>(nFont)]) + ' ';
            PutPdfNumber(s, fSize);
            s += " Tf";
        }
        if (i == 0 || y != fLineY)
        {
            // A line of its own: the text matrix from its first glyph.
            CloseArray();
            s += ' ';
            PutPdfFactor(s, fScale);
            s += " 0 0 -1 ";
            PutPdfNumber(s, x * fScale);
            s += ' ';
            PutPdfNumber(s, y);
            s += " Tm";
            fPen = 0;
            fLineX = x;
            fLineY = y;
        }
        if (!bArray)
        {
            s += '[';
            bArray = true;
        }
        // The pen moved from where it stands to the glyph's place, to a
        // tenth of a thousandth of the em.
        const double fPlace = (x - fLineX) * 1000.0 / fSize;
        const int64_t nTenths = std::fabs(fPen - fPlace) < 1e12 ? RoundedHalfAway((fPen - fPlace) * 10.0) : 0;
        if (nTenths != 0)
        {
            CloseString();
            PutPdfNumber(s, static_cast<double>(nTenths) / 10.0);
            fPen -= static_cast<double>(nTenths) / 10.0;
        }
        if (!bString)
        {
            s += '<';
            bString = true;
        }
        PutHexByte(s, glyph.nCode);
        fPen += glyph.fWidth;
    }
    CloseArray();
    s += " ET\n";
}

std::string CPdfType3Font::ResourceEntries() const
{
    std::string str;
    for (int nObject : m_vecFonts)
        str += "/F" + std::to_string(nObject) + " " + std::to_string(nObject) + " 0 R";
    return str;
}

void CPdfType3Font::Write(CPdfFile& file) const
{
    for (size_t nFont = 0; nFont < m_vecFonts.size(); ++nFont)
    {
        const std::vector<quint32>& vecCodes = m_vecCodes[nFont];
        std::string strProcs = "/CharProcs<<", strDifferences = "/Encoding<</Type/Encoding/Differences[0",
                    strWidths = "/Widths[";
        std::string strMap =
            "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
            "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
            "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
            "1 begincodespacerange\n<00><FF>\nendcodespacerange\n";
        std::string strEntries;
        size_t nEntries = 0;
        auto Out = [&] {
            strMap += std::to_string(nEntries) + " beginbfchar\n" + strEntries + "endbfchar\n";
            strEntries.clear();
            nEntries = 0;
        };
        for (size_t nCode = 0; nCode < vecCodes.size(); ++nCode)
        {
            const quint32 g = vecCodes[nCode];
            const CGlyph& glyph = m_mapGlyphs.at(g);
            const int nProc = file.Reserve();
            file.PutStream(nProc, "", glyph.strProc, 6);
            const std::string strName = "/g" + std::to_string(g);
            strProcs += strName + " " + std::to_string(nProc) + " 0 R";
            strDifferences += strName;
            PutTenth(strWidths, glyph.fWidth);
            strWidths += ' ';
            if (glyph.c != 0)
            {
                char sz[24];
                std::snprintf(sz, sizeof(sz), "<%02X><%04X>\n", static_cast<unsigned>(nCode),
                              static_cast<unsigned>(glyph.c));
                strEntries += sz;
                if (++nEntries == 100)
                    Out();
            }
        }
        if (nEntries)
            Out();
        strMap += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
        const int nToUnicode = file.Reserve();
        file.PutStream(nToUnicode, "", strMap, 6);
        strWidths.back() = ']';
        std::string str = "<</Type/Font/Subtype/Type3/FontBBox[0 0 0 0]/FontMatrix[0.001 0 0 0.001 0 0]" + strProcs +
                          ">>" + strDifferences + "]>>/FirstChar 0/LastChar " + std::to_string(vecCodes.size() - 1) +
                          strWidths + "/ToUnicode " + std::to_string(nToUnicode) + " 0 R>>";
        file.BeginObject(m_vecFonts[nFont]);
        file.Put(str);
        file.EndObject();
    }
}
} // namespace kelwin
