// Texts shaped for the Qt page surface (see TextShaperQt_p.h).
#include "win/TextShaperQt_p.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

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

CQtTextShaper::CQtTextShaper(const QFont& font) : CQtTextShaper(font, std::make_shared<CTables>())
{
}

CQtTextShaper::CQtTextShaper(const QFont& font, std::shared_ptr<CTables> pTables)
    : m_font(font), m_bUsable(!font.underline() && !font.strikeOut() && !font.overline()),
      m_pTables(std::move(pTables))
{
}

const QRawFont& CQtTextShaper::MainFace() const
{
    if (!m_bHaveFace)
    {
        m_mainFace = QRawFont::fromFont(m_font);
        m_bHaveFace = true;
    }
    return m_mainFace;
}

std::unique_ptr<CQtTextShaper> CQtTextShaper::Shared(const QFont& font)
{
    // The process's fonts are fixed once Qt has listed them: a description
    // finds the same face on every thread.
    const QString strKey = font.key() + QLatin1Char('/') + QString::number(font.hintingPreference());
    static std::mutex s_mutex;
    static std::unordered_map<QString, std::shared_ptr<CTables>> s_mapTables;
    // A process meets a few dozen fonts; one that meets many more starts
    // the tables afresh rather than keep them all.
    constexpr size_t kMaxFonts = 256;
    std::shared_ptr<CTables> pTables;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        auto it = s_mapTables.find(strKey);
        if (it == s_mapTables.end())
        {
            if (s_mapTables.size() >= kMaxFonts)
                s_mapTables.clear();
            it = s_mapTables.emplace(strKey, std::make_shared<CTables>()).first;
        }
        pTables = it->second;
    }
    return std::unique_ptr<CQtTextShaper>(new CQtTextShaper(font, std::move(pTables)));
}

bool CQtTextShaper::Slots(std::string_view svText)
{
    if (!m_bUsable || svText.empty() || svText.size() > kPiece)
        return false;
    // The text at hand again, or a text that goes on from it where the
    // shaper took it (a text it refused may have been cut in a character).
    size_t nFrom = 0;
    if (m_nSlotted > 0 && svText.size() >= m_nSlotted &&
        std::memcmp(svText.data(), m_pSlotted.get(), m_nSlotted) == 0)
    {
        if (svText.size() == m_nSlotted)
            return m_bSlottedTaken;
        if (m_bSlottedTaken)
            nFrom = m_nSlotted;
    }
    if (nFrom == 0)
    {
        m_nCount = 0;
        m_nWidth64 = 0;
    }
    std::memcpy(m_pSlotted.get() + nFrom, svText.data() + nFrom, svText.size() - nFrom);
    m_nSlotted = svText.size();
    m_bSlottedTaken = false;
    // Each character's advance without kerning, and the kerning of the pair
    // it ends added to the one before. (A text refused on the way is not
    // gone on from: what it leaves here is never read.)
    int* const pSlots = m_pSlots.get();
    quint32* const pGlyphs = m_pGlyphs.get();
    int32_t* const pAdvances = m_pAdvances.get();
    size_t nCount = m_nCount;
    int64_t nWidth = m_nWidth64;
    // The copy's tables, found again when a character new to it brings
    // the copy up to date.
    const int32_t* pAdvanceOf = m_local.vecAdvances.data();
    const quint32* pGlyphOf = m_local.vecGlyphs.data();
    bool bNeedsLetter = false;  // a pair from nFrom on is one of setLetterPairs
    for (size_t i = nFrom; i < svText.size();)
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
        int16_t nSlot = m_local.aSlotOf[c];
        if (nSlot == kUntried) [[unlikely]]
        {
            nSlot = Learn(c);
            pAdvanceOf = m_local.vecAdvances.data();
            pGlyphOf = m_local.vecGlyphs.data();
        }
        if (nSlot < 0)
            return false;
        if (nCount > 0)
        {
            // Most characters begin no kerned pair: their row is skipped.
            const int16_t nRow = m_local.vecKernRowOf[static_cast<size_t>(pSlots[nCount - 1])];
            if (nRow >= 0)
            {
                int32_t nKerning =
                    m_local.vecKernRows[static_cast<size_t>(nRow) * m_local.nKernWidth + static_cast<size_t>(nSlot)];
                if (nKerning == kLetterPair) [[unlikely]]
                {
                    nKerning = LetterKerning(m_local, pSlots[nCount - 1], nSlot);
                    bNeedsLetter = true;
                }
                pAdvances[nCount - 1] += nKerning;
                nWidth += nKerning;
            }
        }
        const int32_t nAdvance = pAdvanceOf[nSlot];
        pSlots[nCount] = nSlot;
        pGlyphs[nCount] = pGlyphOf[nSlot];
        pAdvances[nCount] = nAdvance;
        nWidth += nAdvance;
        ++nCount;
    }
    // A pair kerned as the tables say only beside a letter makes a text
    // without one the layout's (the text gone on from, taken, had its
    // letter if it needed one, and is looked through again with the rest).
    if (bNeedsLetter && std::none_of(pSlots, pSlots + nCount,
                                     [&](int n) { return m_local.vecLetters[static_cast<size_t>(n)] != 0; }))
        return false;
    m_nCount = nCount;
    m_nWidth64 = nWidth;
    m_bSlottedTaken = true;
    return true;
}

int32_t CQtTextShaper::LetterKerning(const CTableData& t, int nFirst, int nSecond)
{
    const auto it = t.mapKerning.find(PairKey(nFirst, nSecond));
    return it == t.mapKerning.end() ? 0 : it->second;
}

int16_t CQtTextShaper::Learn(char32_t c)
{
    CTables& t = *m_pTables;
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.aSlotOf[c] == kUntried)
        (void)Admit(c, t);
    // The slots taken before stay where they were: those of the text at
    // hand still hold.
    m_local = static_cast<const CTableData&>(t);
    return m_local.aSlotOf[c] == kUntried ? kRefused : m_local.aSlotOf[c];
}

void CQtTextShaper::MakeKernTable(CTables& t)
{
    const size_t nSlots = t.vecChars.size();
    t.nKernWidth = nSlots;
    t.vecKernRowOf.assign(nSlots, -1);
    int16_t nRows = 0;
    for (size_t n = 0; n < nSlots; ++n)
        if (t.vecKernsFirst[n])
            t.vecKernRowOf[n] = nRows++;
    t.vecKernRows.assign(static_cast<size_t>(nRows) * nSlots, 0);
    auto Put = [&](uint32_t nKey, int32_t nKerning) {
        const size_t nFirst = nKey >> 16, nSecond = nKey & 0xFFFF;
        if (nFirst < nSlots && nSecond < nSlots && t.vecKernRowOf[nFirst] >= 0)
            t.vecKernRows[static_cast<size_t>(t.vecKernRowOf[nFirst]) * nSlots + nSecond] = nKerning;
    };
    for (const auto& [nKey, nKerning] : t.mapKerning)
        Put(nKey, nKerning);
    for (const uint32_t nKey : t.setLetterPairs)
        Put(nKey, kLetterPair);
}

void CQtTextShaper::FindLetter(CTables& t)
{
    if (t.bHaveLetter)
        return;
    t.bHaveLetter = true;
    // Any Latin letter the face has; a plain one first.
    for (char32_t c = U'A'; c <= kLastChar; ++c)
    {
        const QChar ch(static_cast<char16_t>(c));
        if (ch.script() != QChar::Script_Latin || !ch.isLetter())
            continue;
        const QList<quint32> listGlyph = m_mainFace.glyphIndexesForString(QString(ch));
        if (listGlyph.size() == 1 && listGlyph.front() != 0)
        {
            t.cLetter = c;
            t.nLetterGlyph = listGlyph.front();
            return;
        }
    }
}

bool CQtTextShaper::LearnPairs(CTables& t, int nSlot, const std::vector<int>& vecTest, char32_t cLead,
                               std::vector<uint32_t>& vecNewPairs)
{
    // The layout's glyphs and positions from the test text's first
    // character on, after the lead.
    const qsizetype nLead = cLead != 0 ? 1 : 0;
    // Pieces overlap by a character, so that every pair lies in one.
    for (size_t nStart = 0; nStart + 1 < vecTest.size(); nStart += kPiece - 1)
    {
        const size_t nEnd = std::min(vecTest.size(), nStart + kPiece);
        QString str;
        QList<quint32> listGlyphs;
        str.reserve(static_cast<qsizetype>(nEnd - nStart) + nLead);
        listGlyphs.reserve(static_cast<qsizetype>(nEnd - nStart) + nLead);
        if (nLead)
        {
            str += QChar(static_cast<char16_t>(cLead));
            listGlyphs.push_back(t.nLetterGlyph);
        }
        for (size_t i = nStart; i < nEnd; ++i)
        {
            str += QChar(static_cast<char16_t>(t.vecChars[vecTest[i]]));
            listGlyphs.push_back(t.vecGlyphs[vecTest[i]]);
        }
        // What the layout makes of the piece: the glyphs the tables say,
        // the new pairs kerned as it places them (a face kerned in its
        // positioning table, not in a kerning table, is kerned only by the
        // layout), and every other pair as the tables say (below), to the
        // width the font's metrics measure.
        const CShapedText full = ShapeWithLayout(m_font, m_mainFace, str);
        if (!full.bGlyphs || full.bUnderline || full.bOverline || full.bStrikeOut || full.listGlyphs != listGlyphs ||
            full.listPositions.size() != listGlyphs.size() || (t.bHaveBaseline && full.fBaseline != t.fBaseline))
            return false;
        const double fFrom = full.listPositions[nLead].x();
        auto XOf = [&](size_t i) { return full.listPositions[static_cast<qsizetype>(i - nStart) + nLead].x() - fFrom; };
        for (size_t i = nStart; i + 1 < nEnd; ++i)
        {
            const int nFirst = vecTest[i], nSecond = vecTest[i + 1];
            if (nFirst != nSlot && nSecond != nSlot)
                continue;
            int64_t nKerned = 0;
            if (!To64(XOf(i + 1) - XOf(i), nKerned))
                return false;
            const int64_t nKerning = nKerned - t.vecAdvances[nFirst];
            if (nKerning == 0)
                continue;
            if (std::llabs(nKerning) > INT32_MAX / 4)
                return false;
            const auto [it, bNew] = t.mapKerning.emplace(PairKey(nFirst, nSecond), static_cast<int32_t>(nKerning));
            if (bNew)
                vecNewPairs.push_back(it->first);
            else if (it->second != nKerning)
                return false;
            t.vecKernsFirst[nFirst] = 1;
        }
        // The rows hold no pair of setLetterPairs here: every pair of the
        // text is the new character's.
        MakeKernTable(t);
        int64_t nX = 0;
        for (size_t i = nStart; i < nEnd; ++i)
        {
            if (XOf(i) != static_cast<double>(nX) / 64.0 ||
                full.listPositions[static_cast<qsizetype>(i - nStart) + nLead].y() != full.fBaseline)
                return false;
            nX += Advance64(t, vecTest[i], i + 1 < nEnd ? vecTest[i + 1] : -1);
        }
        const double fWidth = static_cast<double>(nX) / 64.0;
        if (full.fAdvance - fFrom != fWidth || QFontMetricsF(m_font).horizontalAdvance(str) != full.fAdvance)
            return false;
        t.fBaseline = full.fBaseline;
        t.bHaveBaseline = true;
    }
    return true;
}

bool CQtTextShaper::CheckWithoutLetters(CTables& t, int nSlot, std::vector<uint32_t>& vecNewLetterPairs)
{
    // c w0 c w1 ... c wk c c, the w the characters of no script taken.
    std::vector<int> vecTest;
    vecTest.push_back(nSlot);
    for (int n = 0; n < nSlot; ++n)
        if (QChar(static_cast<char16_t>(t.vecChars[static_cast<size_t>(n)])).script() == QChar::Script_Common)
        {
            vecTest.push_back(n);
            vecTest.push_back(nSlot);
        }
    vecTest.push_back(nSlot);
    auto LetterOnly = [&](int nFirst, int nSecond) {
        if (t.setLetterPairs.insert(PairKey(nFirst, nSecond)).second)
            vecNewLetterPairs.push_back(PairKey(nFirst, nSecond));
        t.vecKernsFirst[static_cast<size_t>(nFirst)] = 1;
    };
    for (size_t nStart = 0; nStart + 1 < vecTest.size(); nStart += kPiece - 1)
    {
        const size_t nEnd = std::min(vecTest.size(), nStart + kPiece);
        QString str;
        QList<quint32> listGlyphs;
        for (size_t i = nStart; i < nEnd; ++i)
        {
            str += QChar(static_cast<char16_t>(t.vecChars[vecTest[i]]));
            listGlyphs.push_back(t.vecGlyphs[vecTest[i]]);
        }
        const CShapedText full = ShapeWithLayout(m_font, m_mainFace, str);
        if (!full.bGlyphs || full.bUnderline || full.bOverline || full.bStrikeOut || full.listGlyphs != listGlyphs ||
            full.listPositions.size() != listGlyphs.size() || full.fBaseline != t.fBaseline ||
            QFontMetricsF(m_font).horizontalAdvance(str) != full.fAdvance)
            return false;
        auto XOf = [&](size_t i) { return full.listPositions[static_cast<qsizetype>(i - nStart)].x(); };
        for (size_t i = nStart; i < nEnd; ++i)
            if (full.listPositions[static_cast<qsizetype>(i - nStart)].y() != full.fBaseline)
                return false;
        // A pair kerned otherwise may have moved its second glyph alone
        // (the layout's "11" at some sizes lands between pixels and leaves
        // the next glyph where it was): the pair after it is measured
        // from the moved glyph, and left to texts with a letter with it.
        bool bMoved = false;
        for (size_t i = nStart; i + 1 < nEnd; ++i)
        {
            const int nFirst = vecTest[i], nSecond = vecTest[i + 1];
            int64_t nKerned = 0;
            const auto it = t.mapKerning.find(PairKey(nFirst, nSecond));
            const bool bAlike = To64(XOf(i + 1) - XOf(i), nKerned) &&
                                nKerned - t.vecAdvances[nFirst] == (it == t.mapKerning.end() ? 0 : it->second);
            if (!bAlike || bMoved)
                LetterOnly(nFirst, nSecond);
            bMoved = !bAlike;
        }
        // The piece's last character ends it by its advance, unless the
        // pair before it may have moved it: then it is shaped alone.
        const int nLast = vecTest[nEnd - 1];
        int64_t nEndsAt = 0;
        if (!bMoved)
        {
            if (!To64(full.fAdvance - XOf(nEnd - 1), nEndsAt) || nEndsAt != t.vecAdvances[nLast])
                return false;
        }
        else
        {
            const QString strAlone(QChar(static_cast<char16_t>(t.vecChars[nLast])));
            const CShapedText alone = ShapeWithLayout(m_font, m_mainFace, strAlone);
            if (!alone.bGlyphs || alone.listGlyphs != QList<quint32>{t.vecGlyphs[nLast]} ||
                alone.listPositions.front() != QPointF(0, t.fBaseline) || alone.fBaseline != t.fBaseline ||
                !To64(alone.fAdvance, nEndsAt) || nEndsAt != t.vecAdvances[nLast] ||
                QFontMetricsF(m_font).horizontalAdvance(strAlone) != alone.fAdvance)
                return false;
        }
    }
    MakeKernTable(t);
    return true;
}

bool CQtTextShaper::Admit(char32_t c, CTables& t)
{
    t.aSlotOf[c] = kRefused;
    // Controls (a tab goes to the layout's tab stops), the soft hyphen
    // (shown only where a line breaks) and what lies beyond the Latin
    // letters are the layout's.
    if (!m_bUsable || c < 0x20 || (c > 0x7E && c < 0xA0) || c == 0xAD || c > kLastChar || !MainFace().isValid())
        return false;
    const QList<quint32> listGlyph = m_mainFace.glyphIndexesForString(QString(QChar(static_cast<char16_t>(c))));
    if (listGlyph.size() != 1 || listGlyph.front() == 0)
        return false;
    int64_t nAdvance = 0;
    if (!To64(m_mainFace.advancesForGlyphIndexes(listGlyph).value(0).x(), nAdvance) || nAdvance < 0 ||
        nAdvance > INT32_MAX / 4)
        return false;
    // A character of no script is learnt beside a letter, which makes the
    // test text Latin whatever was taken before, then checked alone; a
    // face without letters never shapes it beside one.
    const bool bNoScript = QChar(static_cast<char16_t>(c)).script() == QChar::Script_Common;
    if (bNoScript)
        FindLetter(t);
    const char32_t cLead = bNoScript ? t.cLetter : 0;
    const int nSlot = static_cast<int>(t.vecChars.size());
    t.vecChars.push_back(c);
    t.vecGlyphs.push_back(listGlyph.front());
    t.vecAdvances.push_back(static_cast<int32_t>(nAdvance));
    t.vecKernsFirst.push_back(0);
    t.vecLetters.push_back(QChar(static_cast<char16_t>(c)).script() == QChar::Script_Latin);
    std::vector<uint32_t> vecNewPairs;    // kerning learnt here, dropped if the character is refused
    std::vector<uint32_t> vecNewLetterPairs;  // pairs left to texts with a letter here, likewise
    const std::vector<uint8_t> vecKernsFirstBefore = t.vecKernsFirst;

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

    const bool bTaken = LearnPairs(t, nSlot, vecTest, cLead, vecNewPairs) &&
                        (cLead == 0 || CheckWithoutLetters(t, nSlot, vecNewLetterPairs));
    if (!bTaken)
    {
        for (uint32_t nKey : vecNewPairs)
            t.mapKerning.erase(nKey);
        for (uint32_t nKey : vecNewLetterPairs)
            t.setLetterPairs.erase(nKey);
        t.vecKernsFirst = vecKernsFirstBefore;
        t.vecKernsFirst.pop_back();
        t.vecChars.pop_back();
        t.vecGlyphs.pop_back();
        t.vecAdvances.pop_back();
        t.vecLetters.pop_back();
        MakeKernTable(t);
        return false;
    }
    t.aSlotOf[c] = static_cast<int16_t>(nSlot);
    return true;
}

bool CQtTextShaper::Shape(std::string_view svText, CShapedText& shaped)
{
    if (!Slots(svText))
        return false;
    const double fBaseline = m_local.fBaseline;
    // Written over what shaped held, in its lists' room where they have it.
    const auto nCount = static_cast<qsizetype>(m_nCount);
    shaped.bGlyphs = true;
    shaped.fBaseline = fBaseline;
    shaped.bUnderline = shaped.bOverline = shaped.bStrikeOut = false;
    shaped.listGlyphs.resize(nCount);
    shaped.listPositions.resize(nCount);
    std::copy(m_pGlyphs.get(), m_pGlyphs.get() + m_nCount, shaped.listGlyphs.data());
    QPointF* pPosition = shaped.listPositions.data();
    int64_t nX = 0;
    for (qsizetype i = 0; i < nCount; ++i)
    {
        pPosition[i] = QPointF(static_cast<double>(nX) / 64.0, fBaseline);
        nX += m_pAdvances[static_cast<size_t>(i)];
    }
    shaped.fAdvance = static_cast<double>(m_nWidth64) / 64.0;
    return true;
}

bool CQtTextShaper::Width(std::string_view svText, double& fWidth)
{
    if (!Slots(svText))
        return false;
    fWidth = static_cast<double>(m_nWidth64) / 64.0;
    return true;
}

bool CQtTextShaper::AppendShaped(std::string_view svText, double fLeft, double fTop, QList<quint32>& listGlyphs,
                                 QList<QPointF>& listPositions)
{
    if (!Slots(svText))
        return false;
    const double fBaseline = m_local.fBaseline;
    // Placed as Shape places them, from the origin a text's top and its
    // baseline give: the same sums, to the bit.
    const QPointF origin(fLeft, fTop - fBaseline);
    const auto nCount = static_cast<qsizetype>(m_nCount);
    const qsizetype nGlyphsFrom = listGlyphs.size(), nFrom = listPositions.size();
    // A page's glyphs gather text by text: room is made for many at a
    // time, not grown glyph by glyph.
    if (nFrom + nCount > listPositions.capacity())
        listPositions.reserve(std::max<qsizetype>(nFrom + nCount, 2 * listPositions.capacity()));
    if (nGlyphsFrom + nCount > listGlyphs.capacity())
        listGlyphs.reserve(std::max<qsizetype>(nGlyphsFrom + nCount, 2 * listGlyphs.capacity()));
    listGlyphs.resize(nGlyphsFrom + nCount);
    std::copy(m_pGlyphs.get(), m_pGlyphs.get() + m_nCount, listGlyphs.data() + nGlyphsFrom);
    listPositions.resize(nFrom + nCount);
    QPointF* pTo = listPositions.data() + nFrom;
    int64_t nX = 0;
    for (qsizetype i = 0; i < nCount; ++i)
    {
        pTo[i] = origin + QPointF(static_cast<double>(nX) / 64.0, fBaseline);
        nX += m_pAdvances[static_cast<size_t>(i)];
    }
    return true;
}
} // namespace kelwin
