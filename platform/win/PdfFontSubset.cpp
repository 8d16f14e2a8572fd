// A font face of a PDF written by the PDF page writer (see PdfFontSubset_p.h).
#include "win/PdfFontSubset_p.h"

#include "win/PdfFile_p.h"
#include "win/PdfNumber_p.h"

#include <hb-subset.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace kelwin
{
namespace
{
// A code no glyph is shown by.
constexpr quint32 kNoGlyph = ~0u;

uint16_t U16(const QByteArray& a, qsizetype n)
{
    if (n < 0 || n + 2 > a.size())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(a.constData()) + n;
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

int16_t S16(const QByteArray& a, qsizetype n)
{
    return static_cast<int16_t>(U16(a, n));
}

uint32_t U32(const QByteArray& a, qsizetype n)
{
    return static_cast<uint32_t>(U16(a, n)) << 16 | U16(a, n + 2);
}

void Put16(std::string& str, uint32_t n)
{
    str += static_cast<char>((n >> 8) & 0xFF);
    str += static_cast<char>(n & 0xFF);
}

// A width in thousandths of the em as Qt's PDF writer rounds it: the
// design advance scaled in 1/64 units cut toward zero, then rounded.
int PdfWidth(int nAdvance, int nUnitsPerEm)
{
    const double fScale = 1000.0 / nUnitsPerEm;
    const int n64 = static_cast<int>(nAdvance * 64.0 * fScale);
    return ((n64 + 32) & ~63) / 64;
}

// The face's PostScript name (the name table's sixth), as a PDF name.
std::string PostScriptName(const QByteArray& name, const QString& strFamily)
{
    std::string str;
    const uint16_t nCount = U16(name, 2);
    const uint16_t nStrings = U16(name, 4);
    for (uint16_t i = 0; i < nCount && str.empty(); ++i)
    {
        const qsizetype nRecord = 6 + 12 * i;
        const uint16_t nPlatform = U16(name, nRecord), nId = U16(name, nRecord + 6);
        const uint16_t nLength = U16(name, nRecord + 8), nOffset = U16(name, nRecord + 10);
        if (nId != 6 || nStrings + nOffset + nLength > name.size())
            continue;
        const bool bWide = nPlatform == 0 || nPlatform == 3;
        for (uint16_t k = bWide ? 1 : 0; k < nLength; k += bWide ? 2 : 1)
            str += name.at(nStrings + nOffset + k);
    }
    if (str.empty())
        str = strFamily.toStdString();
    std::string strName;
    for (char c : str)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            strName += c;
    return strName.empty() ? std::string("Font") : strName;
}

// The first entry of the CFF INDEX at nAt (its data's offset and size),
// and where the INDEX ends; false where it is not whole.
bool CffIndex(const QByteArray& cff, qsizetype nAt, qsizetype& nFirst, qsizetype& nFirstSize, qsizetype& nEnd)
{
    const qsizetype nCount = U16(cff, nAt);
    if (nCount == 0)
    {
        nFirst = nFirstSize = 0;
        nEnd = nAt + 2;
        return nAt + 2 <= cff.size();
    }
    const int nOffSize = nAt + 2 < cff.size() ? static_cast<unsigned char>(cff[nAt + 2]) : 0;
    if (nOffSize < 1 || nOffSize > 4)
        return false;
    auto Offset = [&](qsizetype i) {
        uint32_t n = 0;
        for (int k = 0; k < nOffSize; ++k)
            n = n << 8 | static_cast<unsigned char>(cff.at(nAt + 3 + i * nOffSize + k));
        return static_cast<qsizetype>(n);
    };
    const qsizetype nOffsetsEnd = nAt + 3 + (nCount + 1) * nOffSize;
    if (nOffsetsEnd > cff.size())
        return false;
    const qsizetype nData = nOffsetsEnd - 1;
    nFirst = nData + Offset(0);
    nFirstSize = Offset(1) - Offset(0);
    nEnd = nData + Offset(nCount);
    return nFirstSize >= 0 && nEnd <= cff.size() && nFirst + nFirstSize <= nEnd;
}

// Whether a CFF font is one whose Top DICT makes it CID-keyed (its
// charset maps glyphs to CIDs of their own), or cannot be read: a PDF
// reader would take its glyphs by those CIDs, not by their ids.
bool CffIsCidKeyedOrUnread(const QByteArray& cff)
{
    if (cff.size() < 4)
        return true;
    qsizetype nName = 0, nNameSize = 0, nTop = 0, nTopSize = 0, nAt = 0;
    if (!CffIndex(cff, static_cast<unsigned char>(cff[2]), nName, nNameSize, nAt) ||
        !CffIndex(cff, nAt, nTop, nTopSize, nAt) || nTopSize <= 0)
        return true;
    // The DICT's operators, its operands skipped: ROS (12 30) makes it
    // CID-keyed.
    for (qsizetype n = nTop, nEnd = nTop + nTopSize; n < nEnd;)
    {
        const int b = static_cast<unsigned char>(cff[n]);
        if (b == 12)
        {
            if (n + 1 < nEnd && static_cast<unsigned char>(cff[n + 1]) == 30)
                return true;
            n += 2;
        }
        else if (b <= 21)
            ++n;
        else if (b == 28)
            n += 3;
        else if (b == 29)
            n += 5;
        else if (b == 30)
        {
            // A real: nibbles up to the one that ends it.
            for (++n; n < nEnd; ++n)
                if ((static_cast<unsigned char>(cff[n]) & 0x0F) == 0x0F ||
                    (static_cast<unsigned char>(cff[n]) & 0xF0) == 0xF0)
                {
                    ++n;
                    break;
                }
        }
        else if (b >= 32 && b <= 246)
            ++n;
        else if (b >= 247 && b <= 254)
            n += 2;
        else
            return true;
    }
    return false;
}

// The face's tables as HarfBuzz asks for them, from the copies a face
// keeps (QRawFont hands over tables, not the font's file): its tag and its
// bytes, each.
using CHbTables = std::vector<std::pair<hb_tag_t, const QByteArray*>>;

hb_blob_t* HbTable(hb_face_t*, hb_tag_t tag, void* pUser)
{
    for (const auto& [tagTable, pTable] : *static_cast<const CHbTables*>(pUser))
        if (tagTable == tag && !pTable->isEmpty())
            return hb_blob_create(pTable->constData(), static_cast<unsigned>(pTable->size()), HB_MEMORY_MODE_READONLY,
                                  nullptr, nullptr);
    return nullptr;
}

// The font of the tables cut down by HarfBuzz to the glyphs used (with
// what they are made of), every glyph keeping its id: the whole font, or
// with tagOnly the one table. Empty where it cannot be made.
std::string HbSubset(const CHbTables& tables, const std::vector<uint8_t>& vecUsed, hb_tag_t tagOnly)
{
    using CFaceRef = std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)>;
    CFaceRef pFace(hb_face_create_for_tables(HbTable, const_cast<CHbTables*>(&tables), nullptr), hb_face_destroy);
    std::unique_ptr<hb_subset_input_t, decltype(&hb_subset_input_destroy)> pInput(hb_subset_input_create_or_fail(),
                                                                                  hb_subset_input_destroy);
    if (!pFace || !pInput)
        return {};
    hb_subset_input_set_flags(pInput.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    hb_set_t* pGlyphs = hb_subset_input_glyph_set(pInput.get());
    for (size_t g = 0; g < vecUsed.size(); ++g)
        if (vecUsed[g])
            hb_set_add(pGlyphs, static_cast<hb_codepoint_t>(g));
    CFaceRef pSubset(hb_subset_or_fail(pFace.get(), pInput.get()), hb_face_destroy);
    if (!pSubset)
        return {};
    std::unique_ptr<hb_blob_t, decltype(&hb_blob_destroy)> pBlob(
        tagOnly ? hb_face_reference_table(pSubset.get(), tagOnly) : hb_face_reference_blob(pSubset.get()),
        hb_blob_destroy);
    unsigned nLength = 0;
    const char* pData = hb_blob_get_data(pBlob.get(), &nLength);
    return pData && nLength > 0 ? std::string(pData, nLength) : std::string();
}

// The characters the text shaper takes: what a report's text is written
// in, nearly all of it.
const QString& CommonCharacters()
{
    static const QString s_str = [] {
        QString str;
        for (char16_t c = 0x20; c <= 0x24F; ++c)
            if (c < 0x7F || c >= 0xA0)
                str += QChar(c);
        return str;
    }();
    return s_str;
}

// Whether a reader ends a word at the character (what it takes for white
// space, or a glyph that reads as nothing).
bool BreaksWord(uint16_t c)
{
    return c == 0 || (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}
} // namespace

CPdfFontSubset::CPdfFontSubset(const QRawFont& face, const QString& strFaceKey) : m_pFace(FaceOf(face, strFaceKey))
{
    if (!m_pFace->m_bUsable)
        return;
    const quint32 nGlyphs = m_pFace->m_nGlyphs;
    m_pUsed = std::make_unique<std::atomic<uint8_t>[]>(nGlyphs);
    m_pUsed[0].store(1, std::memory_order_relaxed);
    m_vecClosing.resize(nGlyphs);
    for (quint32 g = 0; g < nGlyphs; ++g)
        m_vecClosing[g] = g;
    // (A CFF font's codes are its glyphs' ids, one each.)
    if (m_pFace->m_bCff)
        return;
    // The common characters' glyphs have a second code each, after the
    // face's glyphs (where the codes' two bytes hold them all).
    for (quint32 g : face.glyphIndexesForString(CommonCharacters()))
        if (g != 0 && g < nGlyphs)
            m_vecSecond.push_back(g);
    std::sort(m_vecSecond.begin(), m_vecSecond.end());
    m_vecSecond.erase(std::unique(m_vecSecond.begin(), m_vecSecond.end()), m_vecSecond.end());
    constexpr size_t kCodes = 0x10000;
    if (nGlyphs + m_vecSecond.size() > kCodes)
        m_vecSecond.clear();
    for (size_t j = 0; j < m_vecSecond.size(); ++j)
        m_vecClosing[m_vecSecond[j]] = nGlyphs + static_cast<quint32>(j);
}

const CPdfFontSubset::CSized* CPdfFontSubset::SizedFor(const QRawFont& face, CPdfFile& file)
{
    const CFace& f = *m_pFace;
    auto p = std::make_unique<CSized>();
    // Every code as wide as its glyph's design width, to begin with.
    p->m_vecWidths.assign(f.m_vecWidths.begin(), f.m_vecWidths.end());
    for (quint32 g : m_vecSecond)
        p->m_vecWidths.push_back(f.m_vecWidths[g]);
    const double fSize = face.pixelSize();
    // (A TrueType face whose glyphs have no second codes keeps its design
    // widths: its words would measure otherwise.)
    if (fSize > 0 && (!m_vecSecond.empty() || f.m_bCff))
    {
        // Asked for at once, a few hundred, once a size.
        const QList<quint32> listGlyphs = face.glyphIndexesForString(CommonCharacters());
        const QList<QPointF> listAdvances = face.advancesForGlyphIndexes(listGlyphs);
        const qsizetype nCount = std::min(listGlyphs.size(), listAdvances.size());
        for (qsizetype i = 0; i < nCount; ++i)
        {
            const quint32 g = listGlyphs[i];
            // (Widths past a hundred ems are no advance a text is laid out
            // by.)
            constexpr double kMost = 1e5;
            const double fWidth = listAdvances[i].x() * 1000.0 / fSize;
            if (g == 0 || g >= f.m_nGlyphs || (!f.m_bCff && m_vecClosing[g] == g) || !(fWidth >= 0 && fWidth < kMost))
                continue;
            // To a tenth, as a page's adjustments are: the reader's pen
            // then moves by whole tenths alone, and a glyph the pen comes
            // to by advances lands where an adjustment of its own would
            // put it, at the tenth nearest its place.
            const double fTenths = static_cast<double>(RoundedHalfAway(fWidth * 10.0)) / 10.0;
            // An advance far from the design width (a small size's
            // hinting) is left to the adjustments: a reader ends a word
            // where a glyph's box leaves a gap of a tenth of the em before
            // the next, and words read as they did only where the two are
            // too near for that either way.
            constexpr double kNearDesign = 50;
            if (std::fabs(fTenths - f.m_vecWidths[g]) > kNearDesign)
                continue;
            p->m_vecWidths[g] = fTenths;
        }
    }
    for (const auto& pKnown : m_vecSized)
        if (pKnown->m_vecWidths == p->m_vecWidths)
            return pKnown.get();
    auto Tenths = [&p](quint32 nCode) { return static_cast<int32_t>(RoundedHalfAway(p->m_vecWidths[nCode] * 10.0)); };
    p->m_vecGlyphs.resize(f.m_nGlyphs);
    for (quint32 g = 0; g < f.m_nGlyphs; ++g)
        p->m_vecGlyphs[g] = {Tenths(g), Tenths(m_vecClosing[g]), static_cast<uint16_t>(m_vecClosing[g]),
                             f.m_vecBreaks[g]};
    p->m_nObject = file.Reserve();
    m_vecSized.push_back(std::move(p));
    return m_vecSized.back().get();
}

void CPdfFontSubset::Write(CPdfFile& file) const
{
    if (m_vecSized.empty())
        return;
    std::vector<uint8_t> vecUsed(m_pFace->m_nGlyphs);
    for (size_t g = 0; g < vecUsed.size(); ++g)
        vecUsed[g] = m_pUsed[g].load(std::memory_order_relaxed);
    m_pFace->Write(file, m_vecSized, vecUsed, m_vecSecond);
}

std::shared_ptr<const CPdfFontSubset::CFace> CPdfFontSubset::FaceOf(const QRawFont& face, const QString& strFaceKey)
{
    static std::mutex s_mutex;
    static std::unordered_map<QString, std::shared_ptr<const CFace>> s_mapFaces;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        auto it = s_mapFaces.find(strFaceKey);
        if (it != s_mapFaces.end())
            return it->second;
    }
    auto pFace = std::make_shared<const CFace>(face);
    // A face holds its outlines: a process that meets many more faces than
    // a report prints in starts afresh rather than keep them all.
    constexpr size_t kMaxFaces = 32;
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_mapFaces.size() >= kMaxFaces)
        s_mapFaces.clear();
    return s_mapFaces.emplace(strFaceKey, std::move(pFace)).first->second;
}

CPdfFontSubset::CFace::CFace(const QRawFont& face)
{
    m_head = face.fontTable("head");
    m_hhea = face.fontTable("hhea");
    m_maxp = face.fontTable("maxp");
    m_hmtx = face.fontTable("hmtx");
    m_loca = face.fontTable("loca");
    m_glyf = face.fontTable("glyf");
    m_nGlyphs = U16(m_maxp, 4);
    m_nUnitsPerEm = U16(m_head, 18);
    m_bLongLoca = S16(m_head, 50) == 1;
    m_nHMetrics = U16(m_hhea, 34);
    const bool bMetrics = m_head.size() >= 54 && m_hhea.size() >= 36 && m_nGlyphs > 0 && m_nUnitsPerEm >= 16 &&
                          m_nHMetrics > 0 && m_hmtx.size() >= 4 * m_nHMetrics;
    const bool bTrueType = !m_glyf.isEmpty() && m_loca.size() >= (m_nGlyphs + 1) * (m_bLongLoca ? 4 : 2);
    if (bMetrics && !bTrueType && m_glyf.isEmpty())
    {
        m_cff = face.fontTable("CFF ");
        m_bCff = !CffIsCidKeyedOrUnread(m_cff);
        if (!m_bCff)
            m_cff.clear();
    }
    m_bUsable = bMetrics && (bTrueType || m_bCff);
    if (!m_bUsable)
        return;
    m_cvt = face.fontTable("cvt ");
    m_fpgm = face.fontTable("fpgm");
    m_prep = face.fontTable("prep");
    // A face HarfBuzz cannot cut down is not embedded (it prints as Type 3
    // fonts): tried once, with its unknown glyph alone.
    std::vector<uint8_t> vecNotdef(1, 1);
    m_bUsable = !FontFile(vecNotdef).empty();
    if (!m_bUsable)
        return;
    m_cmap = face.fontTable("cmap");
    m_vecWidths.resize(m_nGlyphs);
    for (quint32 g = 0; g < m_nGlyphs; ++g)
    {
        const int nMetric = std::min<int>(static_cast<int>(g), m_nHMetrics - 1);
        m_vecWidths[g] = PdfWidth(U16(m_hmtx, 4 * nMetric), m_nUnitsPerEm);
    }
    m_strName = PostScriptName(face.fontTable("name"), face.familyName());
    // The measures Qt's PDF writer gives the face (FreeType's): the head
    // table's box, the horizontal header's ascender and descender, the
    // underline's thickness for the stems.
    const double fScale = 1000.0 / m_nUnitsPerEm;
    m_fBox[0] = S16(m_head, 36) * fScale;
    m_fBox[1] = S16(m_head, 38) * fScale;
    m_fBox[2] = S16(m_head, 40) * fScale;
    m_fBox[3] = S16(m_head, 42) * fScale;
    int nAscender = S16(m_hhea, 4), nDescender = S16(m_hhea, 6);
    if (nAscender == 0 && nDescender == 0)
    {
        const QByteArray os2 = face.fontTable("OS/2");
        nAscender = S16(os2, 68);
        nDescender = S16(os2, 70);
    }
    m_fAscent = nAscender * fScale;
    m_fDescent = nDescender * fScale;
    m_fStem = S16(face.fontTable("post"), 10) * fScale;
    m_vecChar = ReverseMap();
    m_vecBreaks.resize(m_nGlyphs);
    for (quint32 g = 0; g < m_nGlyphs; ++g)
        m_vecBreaks[g] = BreaksWord(m_vecChar[g]) ? 1 : 0;
}

std::string CPdfFontSubset::CFace::FontFile(const std::vector<uint8_t>& vecUsed) const
{
    if (m_bCff)
        return HbSubset({{HB_TAG('C', 'F', 'F', ' '), &m_cff},
                         {HB_TAG('h', 'e', 'a', 'd'), &m_head},
                         {HB_TAG('h', 'h', 'e', 'a'), &m_hhea},
                         {HB_TAG('m', 'a', 'x', 'p'), &m_maxp},
                         {HB_TAG('h', 'm', 't', 'x'), &m_hmtx}},
                        vecUsed, HB_TAG('C', 'F', 'F', ' '));
    // The tables a PDF reader draws a TrueType font's glyphs with.
    return HbSubset({{HB_TAG('c', 'v', 't', ' '), &m_cvt},
                     {HB_TAG('f', 'p', 'g', 'm'), &m_fpgm},
                     {HB_TAG('g', 'l', 'y', 'f'), &m_glyf},
                     {HB_TAG('h', 'e', 'a', 'd'), &m_head},
                     {HB_TAG('h', 'h', 'e', 'a'), &m_hhea},
                     {HB_TAG('h', 'm', 't', 'x'), &m_hmtx},
                     {HB_TAG('l', 'o', 'c', 'a'), &m_loca},
                     {HB_TAG('m', 'a', 'x', 'p'), &m_maxp},
                     {HB_TAG('p', 'r', 'e', 'p'), &m_prep}},
                    vecUsed, 0);
}

std::vector<uint16_t> CPdfFontSubset::CFace::ReverseMap() const
{
    // The first character of the basic plane the face maps to each glyph
    // (Qt's PDF writer asks the face for every such character in order).
    std::vector<uint16_t> vecChar(m_nGlyphs, 0);
    auto Map = [&](uint32_t c, uint32_t g) {
        if (g > 0 && g < m_nGlyphs && c > 0 && c <= 0xFFFF && (vecChar[g] == 0 || c < vecChar[g]))
            vecChar[g] = static_cast<uint16_t>(c);
    };
    // The Unicode subtable FreeType picks: full repertoire first, then the
    // basic plane's.
    qsizetype nBest = -1;
    int nRank = 0;
    const uint16_t nSubtables = U16(m_cmap, 2);
    for (uint16_t i = 0; i < nSubtables; ++i)
    {
        const uint16_t nPlatform = U16(m_cmap, 4 + 8 * i), nEncoding = U16(m_cmap, 6 + 8 * i);
        const uint32_t nAt = U32(m_cmap, 8 + 8 * i);
        const uint16_t nFormat = U16(m_cmap, nAt);
        int n = 0;
        if (nFormat == 12 && (nPlatform == 0 || (nPlatform == 3 && nEncoding == 10)))
            n = 3;
        else if (nFormat == 4 && (nPlatform == 0 || (nPlatform == 3 && nEncoding == 1)))
            n = 2;
        if (n > nRank)
        {
            nRank = n;
            nBest = nAt;
        }
    }
    uint32_t nSpace = 0;
    bool bTab = false, bNbsp = false;
    auto Note = [&](uint32_t c, uint32_t g) {
        if (c == 0x20)
            nSpace = g;
        else if (c == 0x09)
            bTab = g != 0;
        else if (c == 0xA0)
            bNbsp = g != 0;
        Map(c, g);
    };
    if (nRank == 3)
    {
        const uint32_t nGroups = U32(m_cmap, nBest + 12);
        for (uint32_t i = 0; i < nGroups; ++i)
        {
            const qsizetype n = nBest + 16 + 12 * static_cast<qsizetype>(i);
            const uint32_t nFirst = U32(m_cmap, n), nLast = std::min<uint32_t>(U32(m_cmap, n + 4), 0xFFFF);
            const uint32_t nGlyph = U32(m_cmap, n + 8);
            for (uint32_t c = nFirst; c <= nLast; ++c)
                Note(c, nGlyph + (c - nFirst));
        }
    }
    else if (nRank == 2)
    {
        const uint16_t nSegments = U16(m_cmap, nBest + 6) / 2;
        const qsizetype nEnds = nBest + 14, nStarts = nEnds + 2 * nSegments + 2;
        const qsizetype nDeltas = nStarts + 2 * nSegments, nRanges = nDeltas + 2 * nSegments;
        for (uint16_t s = 0; s < nSegments; ++s)
        {
            const uint32_t nEnd = U16(m_cmap, nEnds + 2 * s), nStart = U16(m_cmap, nStarts + 2 * s);
            const uint16_t nDelta = U16(m_cmap, nDeltas + 2 * s), nRange = U16(m_cmap, nRanges + 2 * s);
            for (uint32_t c = nStart; c <= nEnd && c != 0xFFFF; ++c)
            {
                uint32_t g;
                if (nRange == 0)
                    g = (c + nDelta) & 0xFFFF;
                else
                {
                    const qsizetype nAt = nRanges + 2 * s + nRange + 2 * (c - nStart);
                    g = U16(m_cmap, nAt);
                    if (g != 0)
                        g = (g + nDelta) & 0xFFFF;
                }
                Note(c, g);
            }
        }
    }
    // Qt prints a tab and a no-break space the face lacks with its space.
    if (!bTab)
        Map(0x09, nSpace);
    if (!bNbsp)
        Map(0xA0, nSpace);
    return vecChar;
}

std::string CPdfFontSubset::CFace::ToUnicode(const std::vector<quint32>& vecCodes) const
{
    // The unknown glyph reads as nothing, as with Qt.
    std::vector<std::pair<unsigned, unsigned>> vecMap = {{0, 0}};
    for (size_t nCode = 1; nCode < vecCodes.size(); ++nCode)
    {
        const quint32 g = vecCodes[nCode];
        if (g != kNoGlyph && m_vecChar[g])
            vecMap.emplace_back(static_cast<unsigned>(nCode), m_vecChar[g]);
    }
    return PdfToUnicodeMap(2, vecMap);
}

void CPdfFontSubset::CFace::Write(CPdfFile& file, const std::vector<std::unique_ptr<CSized>>& vecSized,
                                  const std::vector<uint8_t>& vecUsed, const std::vector<quint32>& vecSecond) const
{
    // The codes used, by code: the glyph each shows (kNoGlyph: unused).
    std::vector<quint32> vecCodes(m_nGlyphs + vecSecond.size(), kNoGlyph);
    for (quint32 g = 0; g < m_nGlyphs; ++g)
        if (vecUsed[g])
            vecCodes[g] = g;
    for (size_t j = 0; j < vecSecond.size(); ++j)
        if (vecUsed[vecSecond[j]])
            vecCodes[m_nGlyphs + j] = vecSecond[j];
    while (vecCodes.size() > 1 && vecCodes.back() == kNoGlyph)
        vecCodes.pop_back();

    const int nDescriptor = file.Reserve(), nFontFile = file.Reserve(), nToUnicode = file.Reserve();
    // Codes are glyphs' numbers, but for the second codes.
    std::string strMap = "/CIDToGIDMap/Identity";
    int nMap = 0;
    if (vecCodes.size() > m_nGlyphs)
    {
        nMap = file.Reserve();
        strMap = "/CIDToGIDMap " + std::to_string(nMap) + " 0 R";
    }
    // A subset's name starts with a tag of six capitals of its own.
    std::string strTag;
    for (int n = vecSized.front()->Object(), k = 0; k < 6; ++k, n /= 26)
        strTag += static_cast<char>('A' + n % 26);
    std::string str;
    for (const auto& pSized : vecSized)
    {
        const int nCidFont = file.Reserve();
        str = "<</Type/Font/Subtype/Type0/BaseFont/" + strTag + "+" + m_strName +
              "/Encoding/Identity-H/DescendantFonts[" + std::to_string(nCidFont) + " 0 R]/ToUnicode " +
              std::to_string(nToUnicode) + " 0 R>>";
        file.BeginObject(pSized->Object());
        file.Put(str);
        file.EndObject();

        const double* pWidths = pSized->Widths();
        str = std::string("<</Type/Font/Subtype/") + (m_bCff ? "CIDFontType0" : "CIDFontType2") + "/BaseFont/" +
              strTag + "+" + m_strName +
              "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor " +
              std::to_string(nDescriptor) + " 0 R" + (m_bCff ? std::string() : strMap) + "/DW ";
        PutPdfNumber(str, pWidths[0]);
        str += "/W[";
        // Runs of codes, each with its widths.
        for (size_t nCode = 1; nCode < vecCodes.size();)
        {
            if (vecCodes[nCode] == kNoGlyph)
            {
                ++nCode;
                continue;
            }
            str += std::to_string(nCode) + "[";
            for (; nCode < vecCodes.size() && vecCodes[nCode] != kNoGlyph; ++nCode)
            {
                PutPdfNumber(str, pWidths[nCode]);
                str += ' ';
            }
            str.back() = ']';
        }
        str += "]>>";
        file.BeginObject(nCidFont);
        file.Put(str);
        file.EndObject();
    }

    str = "<</Type/FontDescriptor/FontName/" + strTag + "+" + m_strName + "/Flags 4/FontBBox[";
    for (double f : m_fBox)
    {
        PutPdfNumber(str, f);
        str += ' ';
    }
    str.back() = ']';
    str += "/ItalicAngle 0/Ascent ";
    PutPdfNumber(str, m_fAscent);
    str += "/Descent ";
    PutPdfNumber(str, m_fDescent);
    str += "/CapHeight ";
    PutPdfNumber(str, m_fAscent);
    str += "/StemV ";
    PutPdfNumber(str, m_fStem);
    str += (m_bCff ? "/FontFile3 " : "/FontFile2 ") + std::to_string(nFontFile) + " 0 R>>";
    file.BeginObject(nDescriptor);
    file.Put(str);
    file.EndObject();

    const std::string strFont = FontFile(vecUsed);
    if (m_bCff)
        file.PutStream(nFontFile, "/Subtype/CIDFontType0C", strFont, 6);
    else
        file.PutStream(nFontFile, "/Length1 " + std::to_string(strFont.size()), strFont, 6);
    file.PutStream(nToUnicode, "", ToUnicode(vecCodes), 6);
    if (nMap)
    {
        // Each code's glyph in two bytes, high first (0 for codes unused).
        std::string strGlyphs;
        strGlyphs.reserve(2 * vecCodes.size());
        for (quint32 g : vecCodes)
            Put16(strGlyphs, g == kNoGlyph ? 0 : g);
        file.PutStream(nMap, "", strGlyphs, 6);
    }
}
} // namespace kelwin
