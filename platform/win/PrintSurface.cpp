// The device-independent half of CPageSurface: mapping, fonts in logical
// units, and the text layout of DrawText (see PrintSurface.h).
#include "win/PrintSurface.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>

namespace
{
std::atomic<unsigned long long> s_nFontSerials{0};
// The stock font's cell height: twelve points.
constexpr LONG kStockHeight = 423;
const char* const kStockFace = "DejaVu Sans";
const char* const kEllipsis = "...";

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Start of the code point before byte nEnd.
size_t PreviousCharStart(const std::string& str, size_t nEnd)
{
    if (nEnd == 0)
        return 0;
    size_t n = nEnd - 1;
    while (n > 0 && IsContinuationByte(str[n]))
        --n;
    return n;
}

// Whether the text holds a line break: two byte scans, much quicker than a
// search for either byte at each position.
bool HasLineBreak(std::string_view sv)
{
    return std::memchr(sv.data(), '\n', sv.size()) != nullptr || std::memchr(sv.data(), '\r', sv.size()) != nullptr;
}

std::string TrimRight(std::string str)
{
    while (!str.empty() && str.back() == ' ')
        str.pop_back();
    return str;
}

std::string_view TrimmedRight(std::string_view sv)
{
    while (!sv.empty() && sv.back() == ' ')
        sv.remove_suffix(1);
    return sv;
}
} // namespace

void CLogFont::SetFaceName(const char* pszFace)
{
    std::memset(lfFaceName, 0, sizeof(lfFaceName));
    if (pszFace)
        std::strncpy(lfFaceName, pszFace, LF_FACESIZE - 1);
}

CTextWidthStore::SEntry* CTextWidthStore::Find(std::string_view svText, uint64_t nHash) const
{
    if (m_vecHashes.empty())
        return nullptr;
    const size_t nMask = m_vecHashes.size() - 1;
    const uint64_t* const pHashes = m_vecHashes.data();
    for (size_t i = SlotOf(nHash);; i = (i + 1) & nMask)
    {
        const uint64_t nSlotHash = pHashes[i];
        if (nSlotHash == 0)
            return nullptr;
        if (nSlotHash == nHash && m_vecSlots[i].strText == svText)
            return &m_vecSlots[i];
    }
}

CTextWidthStore::SEntry& CTextWidthStore::Add(std::string&& strText, uint64_t nHash, CTextWidth&& width)
{
    if (2 * (m_nUsed + 1) > m_vecSlots.size())
        Grow();
    const size_t nMask = m_vecHashes.size() - 1;
    size_t i = SlotOf(nHash);
    while (m_vecHashes[i] != 0)
        i = (i + 1) & nMask;
    m_vecHashes[i] = nHash;
    SEntry& entry = m_vecSlots[i];
    entry.nHash = nHash;
    entry.strText = std::move(strText);
    entry.width = std::move(width);
    ++m_nUsed;
    return entry;
}

void CTextWidthStore::Grow()
{
    constexpr size_t kFirstSlots = 64;
    const size_t nSlots = m_vecSlots.empty() ? kFirstSlots : 2 * m_vecSlots.size();
    std::vector<SEntry> vecOld(nSlots);
    vecOld.swap(m_vecSlots);
    m_vecHashes.assign(nSlots, 0);
    ++m_nGeneration;
    const size_t nMask = nSlots - 1;
    for (SEntry& old : vecOld)
    {
        if (old.nHash == 0)
            continue;
        size_t i = SlotOf(old.nHash);
        while (m_vecHashes[i] != 0)
            i = (i + 1) & nMask;
        m_vecHashes[i] = old.nHash;
        m_vecSlots[i] = std::move(old);
    }
}

void CTextWidthStore::Clear(std::vector<std::unique_ptr<CDrawnText>>* pSpare, size_t nMaxSpare)
{
    // The slots stay for the texts that follow.
    for (size_t i = 0; i < m_vecSlots.size(); ++i)
    {
        if (m_vecHashes[i] == 0)
            continue;
        std::unique_ptr<const CDrawnText>& pDrawn = m_vecSlots[i].width.pDrawn;
        // Made by the device for the store to hold, not to change: handed
        // back whole to be filled again.
        if (pSpare && pDrawn && pSpare->size() < nMaxSpare)
            pSpare->emplace_back(const_cast<CDrawnText*>(pDrawn.release()));
        m_vecSlots[i] = SEntry();
    }
    std::fill(m_vecHashes.begin(), m_vecHashes.end(), 0);
    m_nUsed = 0;
    ++m_nGeneration;
}

CPrintFont::CPrintFont(const CLogFont& logFont) : m_logFont(logFont), m_nSerial(++s_nFontSerials)
{
}

CPageSurface::~CPageSurface() = default;

double CPageSurface::ToDevX(double x) const
{
    return x * PixelsPerUnit();
}

double CPageSurface::ToDevY(double y) const
{
    return m_nMapMode == MM_HIMETRIC ? -y * DotsPerInch(LOGPIXELSY) / kUnitsPerInch : y;
}

double CPageSurface::ToDevLength(double n) const
{
    return n * PixelsPerUnit();
}

double CPageSurface::ToLogLength(double n) const
{
    return n / PixelsPerUnit();
}

CPageSurface::CDevRect CPageSurface::ToDevRect(const CLogRect& rc) const
{
    double x1 = ToDevX(rc.left), x2 = ToDevX(rc.right);
    double y1 = ToDevY(rc.top), y2 = ToDevY(rc.bottom);
    CDevRect r;
    r.x = std::min(x1, x2);
    r.y = std::min(y1, y2);
    r.w = std::fabs(x2 - x1);
    r.h = std::fabs(y2 - y1);
    return r;
}

void CPageSurface::DPtoLP(CLogSize& size) const
{
    size.cx = std::lround(ToLogLength(size.cx));
    size.cy = std::lround(ToLogLength(size.cy));
}

void CPageSurface::LPtoDP(CLogSize& size) const
{
    size.cx = std::lround(ToDevLength(size.cx));
    size.cy = std::lround(ToDevLength(size.cy));
}

CLogFont CPageSurface::GetSystemFont() const
{
    CLogFont lf;
    lf.lfHeight = m_nMapMode == MM_HIMETRIC ? kStockHeight : std::lround(kStockHeight * GetDeviceCaps(LOGPIXELSY) / kUnitsPerInch);
    lf.lfWeight = FW_BOLD;
    lf.SetFaceName(kStockFace);
    return lf;
}

CPrintFont* CPageSurface::CreateFontIndirect(const CLogFont& logFont)
{
    CLogFont dev = logFont;
    dev.lfHeight = std::lround(ToDevLength(logFont.lfHeight));
    dev.lfWidth = std::lround(ToDevLength(logFont.lfWidth));
    if (logFont.lfHeight != 0 && dev.lfHeight == 0)
        dev.lfHeight = logFont.lfHeight > 0 ? 1 : -1;
    if (logFont.lfWidth > 0 && dev.lfWidth == 0)
        dev.lfWidth = 1;
    if (logFont.lfWidth < 0)
        return nullptr;
    return MakeDeviceFont(dev, logFont).release();
}

const CPrintFont& CPageSurface::FontInUse() const
{
    if (m_pFont)
        return *m_pFont;
    if (!m_pStockFont)
    {
        CLogFont lf = GetSystemFont();
        CLogFont dev = lf;
        dev.lfHeight = std::lround(ToDevLength(lf.lfHeight));
        m_pStockFont = const_cast<CPageSurface*>(this)->MakeDeviceFont(dev, lf);
    }
    return *m_pStockFont;
}

void CPageSurface::MeasureTextMetrics(CTextMetric& tm) const
{
    const CPrintFont& font = FontInUse();
    const double fPixels = PixelsPerUnit();
    if (font.m_fTmPixelsPerUnit != fPixels)
    {
        CDevMetrics m = MetricsOf(font);
        CTextMetric& t = font.m_tmLogical;
        t = CTextMetric();
        t.tmAscent = std::lround(ToLogLength(m.ascent));
        t.tmDescent = std::lround(ToLogLength(m.descent));
        t.tmHeight = t.tmAscent + t.tmDescent;
        t.tmAveCharWidth = std::lround(ToLogLength(m.avgWidth));
        t.tmMaxCharWidth = std::lround(ToLogLength(m.maxWidth));
        t.tmWeight = font.GetLogFont().lfWeight;
        font.m_fTmPixelsPerUnit = fPixels;
    }
    tm = font.m_tmLogical;
}

CPageSurface::CDevMetrics CPageSurface::MetricsOf(const CPrintFont& font) const
{
    if (!font.m_bHaveMetrics)
    {
        CDevMetrics m = DeviceMetrics(font);
        font.m_aMetrics[0] = m.ascent;
        font.m_aMetrics[1] = m.descent;
        font.m_aMetrics[2] = m.avgWidth;
        font.m_aMetrics[3] = m.maxWidth;
        font.m_bHaveMetrics = true;
    }
    CDevMetrics m;
    m.ascent = font.m_aMetrics[0];
    m.descent = font.m_aMetrics[1];
    m.avgWidth = font.m_aMetrics[2];
    m.maxWidth = font.m_aMetrics[3];
    return m;
}

double CPageSurface::TextWidthOf(const CPrintFont& font, std::string_view svText, bool bDrawn,
                                 const CDrawnText** ppDrawn) const
{
    if (ppDrawn)
        *ppDrawn = nullptr;
    if (svText.empty())
        return 0;
    if (&font == m_pKnownFont && svText.data() == m_pKnownText && svText.size() == m_nKnownLength)
    {
        if (ppDrawn)
            *ppDrawn = m_pKnownDrawn;
        return m_fKnownWidth;
    }
    double fExact = 0;
    if (m_bExactWidths && DeviceExactTextWidth(font, svText, bDrawn, fExact, bDrawn ? ppDrawn : nullptr))
        return fExact;
    CTextWidthStore& store = font.m_widths;
    SRecentWidth& recent = m_aRecentWidths[(reinterpret_cast<uintptr_t>(svText.data()) >> 3) % kRecentWidths];
    const CTextWidthStore::SEntry* pEntry = nullptr;
    if (recent.pText == svText.data() && recent.nFontSerial == font.m_nSerial &&
        recent.nGeneration == store.Generation() && recent.pEntry->strText == svText)
        pEntry = recent.pEntry;
    else
    {
        // One hash of the text finds it in the store and in the texts met
        // lately.
        const uint64_t nHash = CTextWidthStore::HashOf(svText);
        pEntry = store.Find(svText, nHash);
        if (!pEntry)
        {
            if (m_vecOnce.empty())
                m_vecOnce.resize(kOnceSlots);
            const uint64_t nKey = (nHash ^ static_cast<uint64_t>(font.m_nSerial) * 0x9E3779B97F4A7C15ULL) | 1;
            SOnceWidth& once = m_vecOnce[(nKey >> 1) % kOnceSlots];
            if (once.nKey != nKey || once.nFontSerial != font.m_nSerial || once.strText != svText)
            {
                // Met for the first time (or no longer remembered).
                once.nKey = nKey;
                once.nFontSerial = font.m_nSerial;
                once.nMet = 0;
                once.strText.assign(svText);
                once.bDrawn = false;
                if (bDrawn)
                {
                    // Most texts drawn are met once: what the device makes
                    // of one to draw it is made in the same place each
                    // time, still in the cache when it is drawn, and made
                    // again for the text's slot only if the text is met
                    // again.
                    once.fWidth = DeviceDrawnTextWidth(font, once.strText, m_pFirstDrawn);
                    if (ppDrawn)
                        *ppDrawn = m_pFirstDrawn.get();
                    ++once.nMet;
                    return once.fWidth;
                }
                once.fWidth = DeviceTextWidth(font, once.strText);
            }
            else if (bDrawn && !once.bDrawn)
            {
                // Met again and drawn: the width is the one found first.
                if (!once.pDrawn && !m_vecSpareDrawn.empty())
                {
                    once.pDrawn = std::move(m_vecSpareDrawn.back());
                    m_vecSpareDrawn.pop_back();
                }
                (void)DeviceDrawnTextWidth(font, once.strText, once.pDrawn);
                once.bDrawn = once.pDrawn != nullptr;
            }
            if (++once.nMet < kStoreAfter)
            {
                if (ppDrawn && bDrawn && once.bDrawn)
                    *ppDrawn = once.pDrawn.get();
                return once.fWidth;
            }
            // Met often enough to be kept, with what it was measured as.
            if (store.Size() >= kMaxWidths)
                store.Clear(&m_vecSpareDrawn, kMaxWidths);
            CTextWidth width;
            width.fWidth = once.fWidth;
            if (once.bDrawn)
                width.pDrawn = std::move(once.pDrawn);
            pEntry = &store.Add(std::move(once.strText), nHash, std::move(width));
            once.nKey = 0;
            once.strText.clear();
        }
        recent.nFontSerial = font.m_nSerial;
        recent.nGeneration = store.Generation();
        recent.pText = svText.data();
        recent.pEntry = pEntry;
    }
    if (ppDrawn && bDrawn)
        *ppDrawn = pEntry->width.pDrawn.get();
    return pEntry->width.fWidth;
}

double CPageSurface::LogTextWidth(std::string_view strText) const
{
    if (strText.empty())
        return 0;
    return ToLogLength(TextWidthOf(FontInUse(), strText));
}

CLogSize CPageSurface::GetTextExtent(const char* pszText, int nCount) const
{
    std::string str(CallText(pszText, nCount));
    CTextMetric tm;
    GetTextMetrics(tm);
    CLogSize size;
    size.cx = std::lround(LogTextWidth(str));
    size.cy = tm.tmHeight;
    return size;
}

std::string CPageSurface::WithEllipsis(const std::string& strLine, double fWidth, bool bAlways) const
{
    if (!bAlways && LogTextWidth(strLine) <= fWidth)
        return strLine;
    // Cut a character at a time: a long title in a narrow column is
    // measured many times over, each in the same two strings.
    std::string str = TrimRight(strLine);
    std::string strTry;
    for (;;)
    {
        strTry.assign(str).append(kEllipsis);
        if (str.empty() || LogTextWidth(strTry) <= fWidth)
            return strTry;
        str.resize(PreviousCharStart(str, str.size()));
        while (!str.empty() && str.back() == ' ')
            str.pop_back();
    }
}

std::vector<std::string> CPageSurface::BreakLines(std::string_view strText, double fWidth, UINT nFormat,
                                                  size_t nMaxLines) const
{
    // The paragraphs as parts of the text (or of strJoined): a text is
    // not copied to be broken.
    std::vector<std::string_view> vecParagraphs;
    std::string strJoined;
    if (strText.find_first_of("\r\n") == std::string_view::npos)
    {
        // Most texts of a report: one paragraph as it stands, and one line.
        if ((nFormat & DT_WORDBREAK) && !(nFormat & DT_SINGLELINE))
        {
            const std::string_view svWhole = TrimmedRight(strText);
            if (LogTextWidth(svWhole) <= fWidth)
                return {std::string(svWhole)};
        }
        vecParagraphs.push_back(strText);
    }
    else if (nFormat & DT_SINGLELINE)
    {
        strJoined.assign(strText);
        for (char& c : strJoined)
            if (c == '\r' || c == '\n')
                c = ' ';
        vecParagraphs.push_back(strJoined);
    }
    else
    {
        const std::string_view svText = strText;
        size_t nStart = 0;
        for (size_t i = 0; i < svText.size(); ++i)
        {
            const char c = svText[i];
            if (c == '\r' || c == '\n')
            {
                vecParagraphs.push_back(svText.substr(nStart, i - nStart));
                if (c == '\r' && i + 1 < svText.size() && svText[i + 1] == '\n')
                    ++i;
                nStart = i + 1;
            }
        }
        vecParagraphs.push_back(svText.substr(nStart));
    }

    if (!(nFormat & DT_WORDBREAK) || (nFormat & DT_SINGLELINE))
        return std::vector<std::string>(vecParagraphs.begin(), vecParagraphs.end());

    std::vector<std::string> vecLines;
    for (const std::string_view svPara : vecParagraphs)
    {
        if (vecLines.size() >= nMaxLines)
            break;
        // A paragraph that fits is its own line, without the spaces at its
        // end (as the breaking below would leave it): most texts of a
        // report are measured once.
        const std::string_view svWhole = TrimmedRight(svPara);
        if (LogTextWidth(svWhole) <= fWidth)
        {
            vecLines.emplace_back(svWhole);
            continue;
        }
        // Words with the spaces before them; a line never starts with the
        // spaces that broke it. A line is the paragraph's bytes from its
        // start to the end of its last word, measured where they stand.
        size_t nLineStart = 0, nLineEnd = 0;
        size_t i = 0;
        bool bAny = false;
        while (i < svPara.size())
        {
            const size_t nSpaceEnd = svPara.find_first_not_of(' ', i);
            if (nSpaceEnd == std::string_view::npos)
                break;
            size_t nWordEnd = svPara.find(' ', nSpaceEnd);
            if (nWordEnd == std::string_view::npos)
                nWordEnd = svPara.size();
            if (!bAny)
            {
                nLineStart = i;
                nLineEnd = nWordEnd;
                bAny = true;
            }
            else if (LogTextWidth(svPara.substr(nLineStart, nWordEnd - nLineStart)) <= fWidth)
                nLineEnd = nWordEnd;
            else
            {
                vecLines.emplace_back(svPara.substr(nLineStart, nLineEnd - nLineStart));
                if (vecLines.size() >= nMaxLines)
                    return vecLines;
                nLineStart = nSpaceEnd;
                nLineEnd = nWordEnd;
            }
            i = nWordEnd;
        }
        vecLines.emplace_back(svPara.substr(nLineStart, nLineEnd - nLineStart));
    }
    return vecLines;
}

int CPageSurface::DrawnTextHeight(std::string_view svText, const CLogRect& rc, UINT nFormat) const
{
    // As DrawText below counts its lines.
    CTextMetric tm;
    GetTextMetrics(tm);
    const LONG nLine = tm.tmHeight;
    const double fWidth = std::abs(rc.right - rc.left);
    const LONG nBoxHeight = std::abs(rc.top - rc.bottom);
    const size_t nMaxFit = nLine > 0 ? std::max<size_t>(1, static_cast<size_t>(nBoxHeight / nLine)) : SIZE_MAX;
    // A box of one line prints one line, whatever the text (the first line
    // always prints).
    if (nMaxFit == 1)
        return nLine;
    if ((nFormat & DT_WORDBREAK) && !(nFormat & DT_SINGLELINE) && !HasLineBreak(svText))
    {
        // Measured as DrawText measures it, for its drawing: a text the
        // device lays out itself may measure a hair apart as a text that is
        // only measured.
        const std::string_view svWhole = TrimmedRight(svText);
        if (svWhole.empty() || ToLogLength(TextWidthOf(FontInUse(), svWhole, true)) <= fWidth)
            return nLine;
    }
    const bool bEllipsis = (nFormat & DT_END_ELLIPSIS) != 0;
    const size_t nMaxLines = nMaxFit == SIZE_MAX || !bEllipsis ? nMaxFit : nMaxFit + 1;
    const size_t nLines = BreakLines(svText, fWidth, nFormat, nMaxLines).size();
    return nLine * static_cast<int>(std::min(nMaxFit, nLines));
}

void CPageSurface::DrawCall(const CTextCall& call, CPrintFont* pFont)
{
    SetMapMode(call.nMapMode);
    SelectFont(pFont);
    SetTextColor(call.crText);
    const int nCount = static_cast<int>(call.svText.size());
    if (call.bAt)
        ExtTextOut(call.x, call.y, call.nFormat, call.bClip ? &call.rc : nullptr, call.svText.data(), nCount);
    else
    {
        CLogRect rc = call.Box();
        DrawText(call.svText.data(), nCount, rc, call.nFormat);
    }
}

int CPageSurface::DrawText(const char* pszText, int nCount, CLogRect& rc, UINT nFormat)
{
    const std::string_view svText = CallText(pszText, nCount);
    if (m_bDeferTexts && !(nFormat & DT_CALCRECT))
    {
        CTextCall call = CallInState(nFormat, svText);
        call.pBox = &rc;
        // Nearly every text of a report goes in a box of one line, which
        // prints one line whatever the text (see DrawnTextHeight).
        int nHeight;
        const CPrintFont* pFont = m_pFont;
        if (pFont && pFont->m_fTmPixelsPerUnit == PixelsPerUnit() && pFont->m_tmLogical.tmHeight > 0 &&
            std::abs(rc.top - rc.bottom) < 2 * pFont->m_tmLogical.tmHeight)
            nHeight = pFont->m_tmLogical.tmHeight;
        else
            nHeight = DrawnTextHeight(svText, rc, nFormat);
        if (DeferText(call))
            return nHeight;
    }
    CTextMetric tm;
    GetTextMetrics(tm);
    const LONG nLine = tm.tmHeight;
    const double fWidth = std::abs(rc.right - rc.left);
    const bool bUp = m_nMapMode == MM_HIMETRIC; // y grows upward

    // Most texts of a report: one paragraph that fits its box as one line,
    // without the spaces at its end. It is measured once, here, and drawn
    // at the top of the box as the general way below would draw it (no
    // ellipsis: nothing is cut).
    if ((nFormat & DT_WORDBREAK) && !(nFormat & DT_SINGLELINE) && !HasLineBreak(svText))
    {
        std::string_view svWhole = svText;
        while (!svWhole.empty() && svWhole.back() == ' ')
            svWhole.remove_suffix(1);
        const CPrintFont& font = FontInUse();
        const CDrawnText* pDrawn = nullptr;
        const double fDevWidth = TextWidthOf(font, svWhole, true, &pDrawn);
        const double fLineWidth = svWhole.empty() ? 0 : ToLogLength(fDevWidth);
        if (fLineWidth <= fWidth)
        {
            if (nFormat & DT_CALCRECT)
            {
                rc.bottom = bUp ? rc.top - nLine : rc.top + nLine;
                return nLine;
            }
            double x = std::min(rc.left, rc.right);
            if (nFormat & DT_RIGHT)
                x += fWidth - fLineWidth;
            else if (nFormat & DT_CENTER)
                x += (fWidth - fLineWidth) / 2;
            const CDevRect rcClip = ToDevRect(rc);
            std::string& strLine = m_strLine;
            strLine.assign(svWhole);
            m_pKnownFont = &font;
            m_pKnownText = strLine.data();
            m_nKnownLength = strLine.size();
            m_fKnownWidth = fDevWidth;
            m_pKnownDrawn = pDrawn;
            DeviceText(font, ToDevX(x), ToDevY(rc.top), 0, strLine, (nFormat & DT_NOCLIP) ? nullptr : &rcClip,
                       m_crText, (nFormat & DT_RTLREADING) != 0);
            m_pKnownFont = nullptr;
            m_pKnownText = nullptr;
            m_pKnownDrawn = nullptr;
            return nLine;
        }
    }

    const std::string_view strText = svText;
    if (nFormat & DT_CALCRECT)
    {
        std::vector<std::string> vecLines = BreakLines(strText, fWidth, nFormat);
        LONG nHeight = nLine * static_cast<LONG>(vecLines.size());
        rc.bottom = bUp ? rc.top - nHeight : rc.top + nHeight;
        if (!(nFormat & DT_WORDBREAK))
        {
            double fMax = 0;
            for (const std::string& str : vecLines)
                fMax = std::max(fMax, LogTextWidth(str));
            rc.right = rc.left + std::lround(fMax);
        }
        return nHeight;
    }

    // The box holds nMaxFit lines (the first always prints): a text much
    // longer than its box (a long title in a one-line column) is broken
    // only that far, and with an ellipsis one line more, which tells
    // whether lines were left out.
    const bool bEllipsis = (nFormat & DT_END_ELLIPSIS) != 0;
    const LONG nBoxHeight = std::abs(rc.top - rc.bottom);
    const size_t nMaxFit = nLine > 0 ? std::max<size_t>(1, static_cast<size_t>(nBoxHeight / nLine)) : SIZE_MAX;
    const size_t nMaxLines = nMaxFit == SIZE_MAX || !bEllipsis ? nMaxFit : nMaxFit + 1;
    std::vector<std::string> vecLines = BreakLines(strText, fWidth, nFormat, nMaxLines);
    const size_t nFit = std::min(nMaxFit, vecLines.size());

    CDevRect rcClip = ToDevRect(rc);
    for (size_t i = 0; i < nFit; ++i)
    {
        std::string& strLine = vecLines[i];
        if (bEllipsis && i + 1 == nFit && nFit < vecLines.size())
            strLine = WithEllipsis(strLine, fWidth, true);
        else if (bEllipsis)
            strLine = WithEllipsis(strLine, fWidth, false);
        double fLineWidth = LogTextWidth(strLine);
        double x = std::min(rc.left, rc.right);
        if (nFormat & DT_RIGHT)
            x += fWidth - fLineWidth;
        else if (nFormat & DT_CENTER)
            x += (fWidth - fLineWidth) / 2;
        double y = bUp ? rc.top - static_cast<double>(nLine) * i : rc.top + static_cast<double>(nLine) * i;
        DeviceText(FontInUse(), ToDevX(x), ToDevY(y), 0, strLine, (nFormat & DT_NOCLIP) ? nullptr : &rcClip, m_crText,
                   (nFormat & DT_RTLREADING) != 0);
    }
    return nLine * static_cast<int>(nFit);
}

bool CPageSurface::ExtTextOut(int x, int y, UINT nOptions, const CLogRect* pClip, const char* pszText, int nCount)
{
    if (m_bDeferTexts)
    {
        CTextCall call = CallInState(nOptions, CallText(pszText, nCount));
        call.bAt = true;
        call.x = x;
        call.y = y;
        call.bClip = (nOptions & ETO_CLIPPED) && pClip;
        if (call.bClip)
            call.rc = *pClip;
        if (DeferText(call))
            return true;
    }
    std::string str(CallText(pszText, nCount));
    CDevRect rcClip;
    if ((nOptions & ETO_CLIPPED) && pClip)
        rcClip = ToDevRect(*pClip);
    const CPrintFont& font = FontInUse();
    DeviceText(font, ToDevX(x), ToDevY(y), font.GetLogFont().lfEscapement, str,
               ((nOptions & ETO_CLIPPED) && pClip) ? &rcClip : nullptr, m_crText, false);
    return true;
}

void CPageSurface::SelectPen(int nStyle, int nWidth, COLORREF cr)
{
    m_nPenStyle = nStyle;
    m_nPenWidth = nWidth;
    m_crPen = cr;
}

void CPageSurface::MoveTo(int x, int y)
{
    m_nPosX = x;
    m_nPosY = y;
}

void CPageSurface::LineTo(int x, int y)
{
    double fWidth = std::max(1.0, ToDevLength(m_nPenWidth));
    DeviceLine(ToDevX(m_nPosX), ToDevY(m_nPosY), ToDevX(x), ToDevY(y), m_nPenStyle, fWidth, m_crPen);
    m_nPosX = x;
    m_nPosY = y;
}

void CPageSurface::FillRect(const CLogRect& rc, COLORREF cr)
{
    DeviceFill(ToDevRect(rc), cr);
}

void CPageSurface::DrawPicture(const CQorImage& image, int nSrcLeft, int nSrcTop, int nSrcWidth, int nSrcHeight,
                               const CLogRect& rcTarget)
{
    DevicePicture(image, nSrcLeft, nSrcTop, nSrcWidth, nSrcHeight, ToDevRect(rcTarget));
}
