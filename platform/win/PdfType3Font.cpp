// A face written as Type 3 fonts (see PdfType3Font_p.h).
#include "win/PdfType3Font_p.h"

#include "win/PdfFile_p.h"
#include "win/PdfNumber_p.h"

#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace kelwin
{
namespace
{
// The size the glyphs' procedures are drawn at: their units are
// thousandths of the em, as the font matrix says.
constexpr int kUnits = 1000;
// Codes a font gives glyphs: its first is its reference glyph, which no
// page shows.
constexpr size_t kCodes = 255;

// A coordinate of a procedure, to a tenth of its unit.
void PutTenth(std::string& s, double f)
{
    PutPdfNumber(s, static_cast<double>(RoundedHalfAway(f * 10.0)) / 10.0);
}

// A code's two hexadecimal digits at p; returns their end.
inline char* HexByteChars(char* p, uint32_t n)
{
    static constexpr char s_achHex[] = "0123456789ABCDEF";
    p[0] = s_achHex[(n >> 4) & 0xF];
    p[1] = s_achHex[n & 0xF];
    return p + 2;
}
} // namespace

CPdfType3Font::CPdfType3Font(const QRawFont& face) : m_face(face)
{
    m_face.setPixelSize(kUnits);
    // The face's names as a PDF name ("NimbusMonoPS-Regular"): the font's
    // name a reader lists. (Qt names a family with its foundry where two
    // foundries have it: "Nimbus Sans [UKWN]".)
    QString strFamily = face.familyName();
    if (const qsizetype n = strFamily.indexOf(QLatin1String(" [")); n > 0 && strFamily.endsWith(QLatin1Char(']')))
        strFamily.truncate(n);
    for (QChar c : strFamily + QLatin1Char('-') + face.styleName())
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
            m_strName += static_cast<char>(c.unicode());
    if (m_strName.empty() || m_strName == "-")
        m_strName = "Type3";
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
    // (A glyph id past what a face numbers is its unknown glyph.)
    constexpr quint32 kMostGlyphs = 0x10000;
    if (nGlyph >= kMostGlyphs)
        nGlyph = 0;
    if (nGlyph < m_vecSlotOf.size() && m_vecSlotOf[nGlyph] >= 0) [[likely]]
        return m_vecGlyphs[static_cast<size_t>(m_vecSlotOf[nGlyph])];
    if (nGlyph >= m_vecSlotOf.size())
        m_vecSlotOf.resize(nGlyph + 1, -1);
    if (!m_bHaveCharacters)
        MakeCharacters();
    CGlyph glyph;
    glyph.nGlyph = nGlyph;
    glyph.nSlot = m_vecGlyphs.size();
    glyph.nProc = file.Reserve();
    m_vecSlotOf[nGlyph] = static_cast<int32_t>(glyph.nSlot);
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
        glyph.afBox[0] = std::floor(rc.left());
        glyph.afBox[1] = std::floor(-rc.bottom());
        glyph.afBox[2] = std::ceil(rc.right());
        glyph.afBox[3] = std::ceil(-rc.top());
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
    m_vecGlyphs.push_back(std::move(glyph));
    return m_vecGlyphs.back();
}

CPdfType3Font::CSize& CPdfType3Font::SizeOf(double fSize)
{
    if (m_nSizeLast < m_vecSizes.size() && m_vecSizes[m_nSizeLast].fSize == fSize)
        return m_vecSizes[m_nSizeLast];
    for (size_t n = 0; n < m_vecSizes.size(); ++n)
        if (m_vecSizes[n].fSize == fSize)
            return m_vecSizes[m_nSizeLast = n];
    m_vecSizes.emplace_back();
    m_vecSizes.back().fSize = fSize;
    m_nSizeLast = m_vecSizes.size() - 1;
    return m_vecSizes.back();
}

bool CPdfType3Font::Resolve(std::vector<CCode>& vecCodes, CPdfFile& file, const QRawFont& face,
                            const QPointF& origin, const QList<quint32>& listGlyphs,
                            const QList<QPointF>& listPositions, qsizetype nGlyphs)
{
    const double fSize = face.pixelSize();
    if (nGlyphs <= 0 || !(fSize > 0))
        return false;
    CSize& size = SizeOf(fSize);
    // (Room as a page's runs come, not a run at a time.)
    if (vecCodes.capacity() < vecCodes.size() + static_cast<size_t>(nGlyphs))
        vecCodes.reserve(std::max(2 * vecCodes.capacity(), vecCodes.size() + static_cast<size_t>(nGlyphs)));
    const quint32* pGlyphs = listGlyphs.constData();
    const QPointF* pPositions = listPositions.constData();
    for (qsizetype i = 0; i < nGlyphs; ++i)
    {
        const quint32 nGlyph = pGlyphs[i];
        // A glyph shown at the size before: its code, its font and its
        // width there, as they were. (Its place is not read here: a glyph
        // placed nowhere is left out as its run is written.)
        if (nGlyph < size.vecByGlyph.size() && size.vecByGlyph[nGlyph].nFont != 0) [[likely]]
        {
            vecCodes.push_back(size.vecByGlyph[nGlyph]);
            continue;
        }
        const double x = origin.x() + pPositions[i].x(), y = origin.y() + pPositions[i].y();
        const CGlyph& glyph = GlyphOf(nGlyph, file);
        if (!std::isfinite(x) || !std::isfinite(y))
        {
            vecCodes.emplace_back();
            continue;
        }
        // The glyph's width at the size: its advance as the text was laid
        // out, unless far from its design width (a small size's hinting),
        // which the pen's moves then make up.
        if (size.vecWidths.size() <= glyph.nSlot)
            size.vecWidths.resize(glyph.nSlot + 1, -1.0);
        double& fWidth = size.vecWidths[glyph.nSlot];
        if (fWidth < 0)
        {
            constexpr double kNearDesign = 50;
            const double fAdvance = face.advancesForGlyphIndexes({glyph.nGlyph}).value(0).x() * 1000.0 / fSize;
            const double fTenths = std::isfinite(fAdvance) && std::fabs(fAdvance - glyph.fWidth) <= kNearDesign
                                       ? static_cast<double>(RoundedHalfAway(fAdvance * 10.0)) / 10.0
                                       : glyph.fWidth;
            fWidth = fTenths >= 0 ? fTenths : glyph.fWidth;
        }
        const size_t nFont = glyph.nSlot / kCodes;
        if (size.vecFonts.size() <= nFont)
            size.vecFonts.resize(nFont + 1, 0);
        int& nObject = size.vecFonts[nFont];
        if (nObject == 0)
            nObject = file.Reserve();
        CCode code;
        code.fWidth = fWidth;
        code.nFont = nObject;
        code.nCode = static_cast<uint32_t>(1 + glyph.nSlot % kCodes);
        vecCodes.push_back(code);
        // (A glyph past what a face numbers is shown as its unknown glyph.)
        if (nGlyph == glyph.nGlyph)
        {
            if (size.vecByGlyph.size() <= nGlyph)
                size.vecByGlyph.resize(nGlyph + 1);
            size.vecByGlyph[nGlyph] = code;
        }
    }
    return true;
}

void CPdfType3Font::PutResolved(std::string& s, double fSize, double fScale, const QPointF& origin,
                                const QPointF* pPositions, const CCode* pCodes, qsizetype nGlyphs)
{
    // The run's bytes are put together here and added a few thousand at a
    // time. (Room for what one glyph may bring: its font, its line's
    // matrix, its adjustment and its code.)
    constexpr size_t kBuffer = 4096, kGlyphMost = 6 * kMaxPdfNumber + 64;
    char aBuffer[kBuffer];
    char* p = aBuffer;
    auto Put = [&p](std::string_view sv) {
        std::memcpy(p, sv.data(), sv.size());
        p += sv.size();
    };
    // The stretch, the same for every line of the run.
    std::string strScale;
    Put("BT");
    int nFont = 0;
    bool bLine = false, bArray = false, bString = false;
    double fPen = 0, fLineX = 0, fLineY = 0;
    auto CloseString = [&] {
        if (bString)
            *p++ = '>';
        bString = false;
    };
    auto CloseArray = [&] {
        CloseString();
        if (bArray)
            Put("]TJ");
        bArray = false;
    };
    for (qsizetype i = 0; i < nGlyphs; ++i)
    {
        const CCode& code = pCodes[i];
        if (code.nFont == 0)
            continue;
        if (p + kGlyphMost > aBuffer + kBuffer)
        {
            s.append(aBuffer, static_cast<size_t>(p - aBuffer));
            p = aBuffer;
        }
        const double x = origin.x() + pPositions[i].x(), y = origin.y() + pPositions[i].y();
        if (!std::isfinite(x) || !std::isfinite(y)) [[unlikely]]
            continue;
        if (code.nFont != nFont)
        {
            CloseArray();
            nFont = code.nFont;
            Put("/F");
            p = std::to_chars(p, p + kMaxPdfNumber, nFont).ptr;
            *p++ = ' ';
            p = PdfNumberChars(p, fSize);
            Put(" Tf");
        }
        if (!bLine || y != fLineY)
        {
            // A line of its own: the text matrix from its first glyph.
            CloseArray();
            if (strScale.empty())
                PutPdfFactor(strScale, fScale);
            *p++ = ' ';
            Put(strScale);
            Put(" 0 0 -1 ");
            p = PdfNumberChars(p, x * fScale);
            *p++ = ' ';
            p = PdfNumberChars(p, y);
            Put(" Tm");
            fPen = 0;
            fLineX = x;
            fLineY = y;
            bLine = true;
        }
        if (!bArray)
        {
            *p++ = '[';
            bArray = true;
        }
        // The pen moved from where it stands to the glyph's place, to a
        // tenth of a thousandth of the em, where it stands more than a
        // tenth away (the widths and the places are each up to half a
        // tenth off: a glyph lands within a seventh of a thousandth of the
        // em of its place, far below what a printer or a reader tells
        // apart, and nearly every glyph goes where the pen is).
        const double fPlace = (x - fLineX) * 1000.0 / fSize;
        const int64_t nTenths = std::fabs(fPen - fPlace) < 1e12 ? RoundedHalfAway((fPen - fPlace) * 10.0) : 0;
        if (nTenths > 1 || nTenths < -1) [[unlikely]]
        {
            CloseString();
            p = nTenths < kMaxPdfTenths && nTenths > -kMaxPdfTenths
                    ? PdfTenthsChars(p, nTenths)
                    : PdfNumberChars(p, static_cast<double>(nTenths) / 10.0);
            fPen -= static_cast<double>(nTenths) / 10.0;
        }
        if (!bString)
        {
            *p++ = '<';
            bString = true;
        }
        p = HexByteChars(p, code.nCode);
        fPen += code.fWidth;
    }
    if (p + kGlyphMost > aBuffer + kBuffer)
    {
        s.append(aBuffer, static_cast<size_t>(p - aBuffer));
        p = aBuffer;
    }
    CloseArray();
    Put(" ET\n");
    s.append(aBuffer, static_cast<size_t>(p - aBuffer));
}

void CPdfType3Font::PutRun(std::string& s, CPdfFile& file, const QRawFont& face, double fScale, const QPointF& origin,
                           const QList<quint32>& listGlyphs, const QList<QPointF>& listPositions, qsizetype nGlyphs)
{
    m_vecCodes.clear();
    if (Resolve(m_vecCodes, file, face, origin, listGlyphs, listPositions, nGlyphs))
        PutResolved(s, face.pixelSize(), fScale, origin, listPositions.constData(), m_vecCodes.data(), nGlyphs);
}

std::string CPdfType3Font::ResourceEntries() const
{
    std::string str;
    for (const CSize& size : m_vecSizes)
        for (int nObject : size.vecFonts)
            if (nObject)
                str += "/F" + std::to_string(nObject) + " " + std::to_string(nObject) + " 0 R";
    return str;
}

void CPdfType3Font::Write(CPdfFile& file) const
{
    // (A face no page showed a glyph of has no font.)
    if (m_vecGlyphs.empty())
        return;
    // The procedures, in the order of their objects.
    for (const CGlyph& glyph : m_vecGlyphs)
    {
        file.PutStream(glyph.nProc, "", glyph.strProc, 6);
    }
    // A reader that cannot tell a Type 3 font's em from its glyphs (a
    // text extractor sizes a word's box by the font's first named glyph,
    // as if half an em wide) finds the reference glyph, half an em wide,
    // first: each font's words then measure by the face's own ascent and
    // descent, which the descriptor gives.
    const int nReference = file.Reserve();
    file.PutStream(nReference, "", "500 0 0 0 0 0 d1\n", 0);
    double afBox[4] = {0, 0, 0, 0};
    for (const CGlyph& glyph : m_vecGlyphs)
    {
        for (int k = 0; k < 2; ++k)
        {
            afBox[k] = std::min(afBox[k], glyph.afBox[k]);
            afBox[k + 2] = std::max(afBox[k + 2], glyph.afBox[k + 2]);
        }
    }
    std::string strBox = "[";
    for (double f : afBox)
    {
        PutTenth(strBox, f);
        strBox += ' ';
    }
    strBox.back() = ']';
    const int nDescriptor = file.Reserve();
    {
        std::string str = "<</Type/FontDescriptor/FontName/" + m_strName + "/Flags 32/FontBBox" + strBox +
                          "/ItalicAngle 0/Ascent ";
        PutTenth(str, m_face.ascent());
        str += "/Descent ";
        PutTenth(str, -m_face.descent());
        str += "/CapHeight ";
        PutTenth(str, m_face.capHeight());
        str += "/StemV 80>>";
        file.BeginObject(nDescriptor);
        file.Put(str);
        file.EndObject();
    }
    const size_t nFonts = (m_vecGlyphs.size() + kCodes - 1) / kCodes;
    for (size_t nFont = 0; nFont < nFonts; ++nFont)
    {
        const size_t nFirst = nFont * kCodes, nEnd = std::min(m_vecGlyphs.size(), nFirst + kCodes);
        // What every size's dictionary of the font shares.
        std::string strProcs = "/CharProcs<</ref " + std::to_string(nReference) + " 0 R",
                    strDifferences = "/Encoding<</Type/Encoding/Differences[0/ref";
        std::vector<std::pair<unsigned, unsigned>> vecMap;
        for (size_t nSlot = nFirst; nSlot < nEnd; ++nSlot)
        {
            const CGlyph& glyph = m_vecGlyphs[nSlot];
            const std::string strName = "/g" + std::to_string(glyph.nGlyph);
            strProcs += strName + " " + std::to_string(glyph.nProc) + " 0 R";
            strDifferences += strName;
            if (glyph.c != 0)
                vecMap.emplace_back(static_cast<unsigned>(1 + nSlot - nFirst), static_cast<unsigned>(glyph.c));
        }
        const int nToUnicode = file.Reserve();
        file.PutStream(nToUnicode, "", PdfToUnicodeMap(1, vecMap), 6);
        const std::string strShared = "<</Type/Font/Subtype/Type3/BaseFont/" + m_strName + "/FontBBox" + strBox +
                                      "/FontMatrix[0.001 0 0 0.001 0 0]" + strProcs + ">>" + strDifferences +
                                      "]>>/FirstChar 0/LastChar " + std::to_string(nEnd - nFirst) + "/FontDescriptor " +
                                      std::to_string(nDescriptor) + " 0 R/ToUnicode " + std::to_string(nToUnicode) +
                                      " 0 R/Widths[500 ";
        for (const CSize& size : m_vecSizes)
        {
            if (size.vecFonts.size() <= nFont || size.vecFonts[nFont] == 0)
                continue;
            std::string str = strShared;
            for (size_t nSlot = nFirst; nSlot < nEnd; ++nSlot)
            {
                const double fWidth = nSlot < size.vecWidths.size() && size.vecWidths[nSlot] >= 0
                                          ? size.vecWidths[nSlot]
                                          : m_vecGlyphs[nSlot].fWidth;
                PutTenth(str, fWidth);
                str += ' ';
            }
            str.back() = ']';
            str += ">>";
            file.BeginObject(size.vecFonts[nFont]);
            file.Put(str);
            file.EndObject();
        }
    }
}
} // namespace kelwin
