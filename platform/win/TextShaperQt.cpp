// Texts shaped for the Qt page surface (see TextShaperQt_p.h).
#include "win/TextShaperQt_p.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kelwin
{
namespace
{
// A measure in whole 1/64 device pixels, as Qt's shaping keeps it; false
// where it is not one.
bool To64(double f, int64_t& n)
{
    const double f64 = f * 64.0;
    if (!std::isfinite(f64) || std::fabs(f64) > 1e15)
        return false;
    n = std::llround(f64);
    return static_cast<double>(n) == f64;
}

// The pieces the layout shapes a character's test text in, and the
// longest text the shaper takes: no text is taken longer than a text the
// layout was seen to shape as one run.
constexpr size_t kPiece = 1024;
} // namespace

CShapedText ShapeWithLayout(const QFont& font, const QRawFont& mainFace, const QString& strText)
{
    CShapedText shaped;
    QTextLayout layout(strText, font);
    // Kept after the line is laid out, so that its glyph runs come from
    // the shaping the layout did, not from shaping the text again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid() || line.textLength() != strText.size())
        return shaped;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // The page writer draws glyphs in the main face of its own font.
    if (runs.size() != 1 || runs.front().rawFont() != mainFace)
        return shaped;
    const QGlyphRun& run = runs.front();
    shaped.bGlyphs = true;
    shaped.listGlyphs = run.glyphIndexes();
    shaped.listPositions = run.positions();
    shaped.fBaseline = line.ascent();
    // The line's advance, blanks at its end included (its natural width
    // would leave them out).
    shaped.fAdvance = line.horizontalAdvance();
    shaped.bUnderline = run.underline();
    shaped.bOverline = run.overline();
    shaped.bStrikeOut = run.strikeOut();
    return shaped;
}

CQtTextShaper::CQtTextShaper(const QFont& font)
    : m_font(font), m_mainFace(QRawFont::fromFont(font)),
      m_bUsable(m_mainFace.isValid() && !font.underline() && !font.strikeOut() && !font.overline())
{
    m_aSlotOf.fill(kUntried);
}

bool CQtTextShaper::Slots(std::string_view svText)
{
    m_vecSlots.clear();
    if (!m_bUsable || svText.empty() || svText.size() > kPiece)
        return false;
    for (size_t i = 0; i < svText.size();)
    {
        const auto b = static_cast<unsigned char>(svText[i]);
        char32_t c = 0;
        if (b < 0x80)
        {
            c = b;
            ++i;
        }
        else if (b >= 0xC2 && b <= 0xDF && i + 1 < svText.size() &&
                 (static_cast<unsigned char>(svText[i + 1]) & 0xC0) == 0x80)
        {
            c = static_cast<char32_t>(b & 0x1F) << 6 | (static_cast<unsigned char>(svText[i + 1]) & 0x3F);
            i += 2;
        }
        else
            return false;
        if (c > kLastChar)
            return false;
        int16_t nSlot = m_aSlotOf[c];
        if (nSlot == kUntried)
            nSlot = Admit(c) ? m_aSlotOf[c] : kRefused;
        if (nSlot < 0)
            return false;
        m_vecSlots.push_back(nSlot);
    }
    return true;
}

int32_t CQtTextShaper::Advance64(int nSlot, int nNext) const
{
    int32_t n = m_vecAdvances[nSlot];
    if (nNext >= 0 && m_vecKernsFirst[nSlot])
    {
        const auto it = m_mapKerning.find(PairKey(nSlot, nNext));
        if (it != m_mapKerning.end())
            n += it->second;
    }
    return n;
}

bool CQtTextShaper::Admit(char32_t c)
{
    m_aSlotOf[c] = kRefused;
    // Controls (a tab goes to the layout's tab stops), the soft hyphen
    // (shown only where a line breaks) and what lies beyond the Latin
    // letters are the layout's.
    if (!m_bUsable || c < 0x20 || (c > 0x7E && c < 0xA0) || c == 0xAD || c > kLastChar)
        return false;
    const QList<quint32> listGlyph = m_mainFace.glyphIndexesForString(QString(QChar(static_cast<char16_t>(c))));
    if (listGlyph.size() != 1 || listGlyph.front() == 0)
        return false;
    int64_t nAdvance = 0;
    if (!To64(m_mainFace.advancesForGlyphIndexes(listGlyph).value(0).x(), nAdvance) || nAdvance < 0 ||
        nAdvance > INT32_MAX / 4)
        return false;
    const int nSlot = static_cast<int>(m_vecChars.size());
    m_vecChars.push_back(c);
    m_vecGlyphs.push_back(listGlyph.front());
    m_vecAdvances.push_back(static_cast<int32_t>(nAdvance));
    m_vecKernsFirst.push_back(0);
    std::vector<uint32_t> vecNewPairs;  // kerning learnt here, dropped if the character is refused
    const std::vector<uint8_t> vecKernsFirstBefore = m_vecKernsFirst;

    // The test text: the character before and after every one taken, and
    // after itself: c v0 c v1 c ... c vk c c.
    std::vector<int> vecTest;
    vecTest.reserve(2 * static_cast<size_t>(nSlot) + 2);
    vecTest.push_back(nSlot);
    for (int n = 0; n < nSlot; ++n)
    {
        vecTest.push_back(n);
        vecTest.push_back(nSlot);
    }
    vecTest.push_back(nSlot);

    bool bTaken = true;
    // Pieces overlap by a character, so that every pair lies in one.
    for (size_t nStart = 0; bTaken && nStart + 1 < vecTest.size(); nStart += kPiece - 1)
    {
        const size_t nEnd = std::min(vecTest.size(), nStart + kPiece);
        QString str;
        QList<quint32> listGlyphs;
        str.reserve(static_cast<qsizetype>(nEnd - nStart));
        listGlyphs.reserve(static_cast<qsizetype>(nEnd - nStart));
        for (size_t i = nStart; i < nEnd; ++i)
        {
            str += QChar(static_cast<char16_t>(m_vecChars[vecTest[i]]));
            listGlyphs.push_back(m_vecGlyphs[vecTest[i]]);
        }
        // The face's kerning of the new pairs.
        const QList<QPointF> listKerned = m_mainFace.advancesForGlyphIndexes(listGlyphs, QRawFont::KernedAdvances);
        for (size_t i = nStart; bTaken && i + 1 < nEnd; ++i)
        {
            const int nFirst = vecTest[i], nSecond = vecTest[i + 1];
            if (nFirst != nSlot && nSecond != nSlot)
                continue;
            int64_t nKerned = 0;
            if (!To64(listKerned.value(static_cast<qsizetype>(i - nStart)).x(), nKerned))
            {
                bTaken = false;
                break;
            }
            const int64_t nKerning = nKerned - m_vecAdvances[nFirst];
            if (nKerning == 0 || std::llabs(nKerning) > INT32_MAX / 4)
            {
                bTaken = nKerning == 0;
                continue;
            }
            const auto [it, bNew] = m_mapKerning.emplace(PairKey(nFirst, nSecond), static_cast<int32_t>(nKerning));
            if (bNew)
                vecNewPairs.push_back(it->first);
            else if (it->second != nKerning)
                bTaken = false;
            m_vecKernsFirst[nFirst] = 1;
        }
        if (!bTaken)
            break;
        // What the layout makes of the piece must be what the tables say,
        // glyph by glyph, and the width the font's metrics measure.
        const CShapedText full = ShapeWithLayout(m_font, m_mainFace, str);
        if (!full.bGlyphs || full.bUnderline || full.bOverline || full.bStrikeOut || full.listGlyphs != listGlyphs ||
            full.listPositions.size() != listGlyphs.size() || (m_bHaveBaseline && full.fBaseline != m_fBaseline))
        {
            bTaken = false;
            break;
        }
        int64_t nX = 0;
        for (size_t i = nStart; i < nEnd; ++i)
        {
            const QPointF& pt = full.listPositions[static_cast<qsizetype>(i - nStart)];
            if (pt.x() != static_cast<double>(nX) / 64.0 || pt.y() != full.fBaseline)
            {
                bTaken = false;
                break;
            }
            nX += Advance64(vecTest[i], i + 1 < nEnd ? vecTest[i + 1] : -1);
        }
        const double fWidth = static_cast<double>(nX) / 64.0;
        if (!bTaken || full.fAdvance != fWidth || QFontMetricsF(m_font).horizontalAdvance(str) != fWidth)
        {
            bTaken = false;
            break;
        }
        m_fBaseline = full.fBaseline;
        m_bHaveBaseline = true;
    }
    if (!bTaken)
    {
        for (uint32_t nKey : vecNewPairs)
            m_mapKerning.erase(nKey);
        m_vecKernsFirst = vecKernsFirstBefore;
        m_vecKernsFirst.pop_back();
        m_vecChars.pop_back();
        m_vecGlyphs.pop_back();
        m_vecAdvances.pop_back();
        return false;
    }
    m_aSlotOf[c] = static_cast<int16_t>(nSlot);
    return true;
}

bool CQtTextShaper::Shape(std::string_view svText, CShapedText& shaped)
{
    if (!Slots(svText))
        return false;
    // Written over what shaped held, in its lists' room where they have it.
    const auto nCount = static_cast<qsizetype>(m_vecSlots.size());
    shaped.bGlyphs = true;
    shaped.fBaseline = m_fBaseline;
    shaped.bUnderline = shaped.bOverline = shaped.bStrikeOut = false;
    shaped.listGlyphs.resize(nCount);
    shaped.listPositions.resize(nCount);
    quint32* pGlyph = shaped.listGlyphs.data();
    QPointF* pPosition = shaped.listPositions.data();
    int64_t nX = 0;
    for (qsizetype i = 0; i < nCount; ++i)
    {
        const int nSlot = m_vecSlots[i];
        pGlyph[i] = m_vecGlyphs[nSlot];
        pPosition[i] = QPointF(static_cast<double>(nX) / 64.0, m_fBaseline);
        nX += Advance64(nSlot, i + 1 < nCount ? m_vecSlots[i + 1] : -1);
    }
    shaped.fAdvance = static_cast<double>(nX) / 64.0;
    return true;
}

bool CQtTextShaper::Width(std::string_view svText, double& fWidth)
{
    if (!Slots(svText))
        return false;
    int64_t nX = 0;
    for (size_t i = 0; i < m_vecSlots.size(); ++i)
        nX += Advance64(m_vecSlots[i], i + 1 < m_vecSlots.size() ? m_vecSlots[i + 1] : -1);
    fWidth = static_cast<double>(nX) / 64.0;
    return true;
}
} // namespace kelwin
