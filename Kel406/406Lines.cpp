// C406Component: one line of a unit (blank, rule or text), its columns of
// text, barcodes and pictures, and the border lines around them. Called by
// DrawUnit with the position at the left edge of the cell (its right edge
// with right-to-left reading, where every step across is mirrored).
//
// Borders: a line collects the x of its vertical borders from its columns
// and draws them from its first top line to its last bottom line; a line
// without top or bottom border lines leaves its box open, and the vertical
// borders continue down to the footer (ContinueBorderTo).
#include "406Component.h"

#include "Code39.h"
#include "Kel406Texts.h"

#include "QORDB32/QorException.h"
#include "KelRept/PrintedWidth.h"
#include "QORDB32/QorImage.h"
#include "win/Path.h"
#include "win/ProgramLog.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// Line border bits.
constexpr int LB_TS = 0x01, LB_TD = 0x02, LB_TT = 0x04, LB_TN = 0x08;
constexpr int LB_BS = 0x10, LB_BD = 0x20, LB_BT = 0x40, LB_BN = 0x80;
constexpr int LB_LS = 0x100, LB_LD = 0x200, LB_LT = 0x400;
constexpr int LB_RS = 0x1000, LB_RD = 0x2000, LB_RT = 0x4000;
constexpr int LB_LEFT = LB_LS | LB_LD | LB_LT;
constexpr int LB_RIGHT = LB_RS | LB_RD | LB_RT;
constexpr int LB_LINES = LB_TS | LB_TD | LB_TT | LB_BS | LB_BD | LB_BT;

// Column style bits.
constexpr int CS_B = 0x01, CS_U = 0x02, CS_I = 0x04, CS_E = 0x08;
constexpr int CS_LS = 0x10, CS_LD = 0x20, CS_LT = 0x40, CS_LN = 0x80;
constexpr int CS_RS = 0x100, CS_RD = 0x200, CS_RT = 0x400, CS_RN = 0x800;
constexpr int CS_TOPDOWN = 0x1000, CS_BOTTOMUP = 0x2000, CS_TRANSPARENT = 0x4000;
constexpr int CS_EDGES = CS_LS | CS_LD | CS_LT | CS_RS | CS_RD | CS_RT;

// Column kinds.
constexpr int KIND_TEXT = 1, KIND_BARCODE = 2, KIND_GRAPHIC = 3;
// Alignments.
constexpr int ALIGN_LEFT = 1, ALIGN_RIGHT = 2, ALIGN_CENTRE = 3;

constexpr COLORREF kBlack406Lines = 0;
const char* const kPageMark = "xPAGEx";

// Whether the text holds a byte that begins the page mark ('x') or breaks
// a line: many bytes at a time, no call per text. A report's texts hold
// none of them nearly always, and then neither is looked for.
bool IsMarkOrBreak(char c)
{
    return c == 'x' || c == '\n' || c == '\r';
}

bool MayHoldMarkOrBreak(const char* psz, size_t nLength)
{
#if defined(__SSE2__)
    // Sixteen bytes at a time. The last sixteen, or for a shorter text its
    // first and last eight or four, overlap what was looked at already:
    // every byte is looked at without a byte-by-byte end, and none is read
    // outside the text.
    const __m128i vMark = _mm_set1_epi8('x'), vFeed = _mm_set1_epi8('\n'), vReturn = _mm_set1_epi8('\r');
    auto anyOf = [&](__m128i v) {
        const __m128i vHits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, vMark), _mm_cmpeq_epi8(v, vFeed)),
                                           _mm_cmpeq_epi8(v, vReturn));
        return _mm_movemask_epi8(vHits) != 0;
    };
    if (nLength >= 16)
    {
        for (size_t i = 0; i + 16 < nLength; i += 16)
            if (anyOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(psz + i))))
                return true;
        return anyOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(psz + nLength - 16)));
    }
    if (nLength >= 8)
        return anyOf(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(psz)),
                                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(psz + nLength - 8))));
    if (nLength >= 4)
    {
        // The rest of the register is zero bytes, which are neither.
        int32_t nFirst, nLast;
        std::memcpy(&nFirst, psz, 4);
        std::memcpy(&nLast, psz + nLength - 4, 4);
        return anyOf(_mm_unpacklo_epi32(_mm_cvtsi32_si128(nFirst), _mm_cvtsi32_si128(nLast)));
    }
    // Up to three bytes: the first, the middle and the last are all of them.
    return nLength > 0 && (IsMarkOrBreak(psz[0]) || IsMarkOrBreak(psz[nLength / 2]) || IsMarkOrBreak(psz[nLength - 1]));
#else
    // Eight bytes at a time.
    constexpr uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    auto anyOf = [](uint64_t v) {
        auto hasZero = [](uint64_t w) { return ((w - kOnes) & ~w & kHighs) != 0; };
        return hasZero(v ^ (kOnes * 'x')) || hasZero(v ^ (kOnes * '\n')) || hasZero(v ^ (kOnes * '\r'));
    };
    size_t i = 0;
    for (; i + 8 <= nLength; i += 8)
    {
        uint64_t v;
        std::memcpy(&v, psz + i, 8);
        if (anyOf(v))
            return true;
    }
    for (; i < nLength; ++i)
        if (IsMarkOrBreak(psz[i]))
            return true;
    return false;
#endif
}

// The file a graphic column's text names, or false when it names none that
// may be printed. The text is a path as the code writes it, from the library
// home (".\CREST.", ".\IMAGE\CREST.BMP"), and may come from the data: it is
// joined a component at a time through the path mapper's checked join, so
// an absolute path, a drive or a ".." never leaves the home. A last name
// ending in dots also finds the file without them, as the system the
// layouts were written on reads such a name.
bool PictureFile(const std::string& strText, std::string& strFile)
{
    std::vector<std::string> vecParts;
    size_t nStart = 0;
    for (;;)
    {
        const size_t nEnd = strText.find_first_of("\\/", nStart);
        vecParts.push_back(strText.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart));
        if (nEnd == std::string::npos)
            break;
        nStart = nEnd + 1;
    }
    // A leading separator makes the path absolute; a "." stands for the
    // folder it is in.
    if (vecParts.front().empty())
        return false;
    std::string strFolder = CPath::GetHome();
    for (size_t i = 0; i < vecParts.size(); ++i)
    {
        const std::string& strPart = vecParts[i];
        if (strPart == "." || (strPart.empty() && i + 1 < vecParts.size()))
            continue;
        std::string strJoined;
        if (!CPath::JoinInside(strFolder.c_str(), strPart.c_str(), strJoined))
            return false;
        if (i + 1 == vecParts.size())
        {
            std::error_code ec;
            const size_t nKeep = strPart.find_last_not_of('.');
            if (!std::filesystem::exists(strJoined, ec) && nKeep != std::string::npos && nKeep + 1 < strPart.size())
            {
                std::string strPlain;
                if (CPath::JoinInside(strFolder.c_str(), strPart.substr(0, nKeep + 1).c_str(), strPlain))
                    strJoined = strPlain;
            }
        }
        strFolder = strJoined;
    }
    strFile = strFolder;
    return true;
}
} // namespace

const CQorImage* C406Component::Picture(const std::string& strText)
{
    // A card run names the same crest on every card: the name is resolved
    // and the picture read once for the run, not once a card.
    auto it = m_mapPictures.find(strText);
    if (it != m_mapPictures.end())
        return it->second.get();
    if (m_mapPictures.size() >= kMaxPictures)
        m_mapPictures.clear();
    std::unique_ptr<CQorImage> pImage;
    std::string strFile;
    if (PictureFile(strText, strFile))
    {
        pImage = std::make_unique<CQorImage>();
        try
        {
            pImage->Open(strFile.c_str());
        }
        catch (CException* pException)
        {
            pException->Delete();
        }
        catch (CException&)
        {
        }
        if (!pImage->IsLoaded())
            pImage.reset();
    }
    return m_mapPictures.emplace(strText, std::move(pImage)).first->second.get();
}

void C406Component::SelectBlackPen(int nStyle)
{
    m_pDC->SelectPen(nStyle, 1, kBlack406Lines);
}

void C406Component::DrawSegment(int x1, int y1, int x2, int y2)
{
    m_pDC->MoveTo(x1, y1);
    m_pDC->LineTo(x2, y2);
}

void C406Component::DrawLine(CLLineCommand* pLine, CReportUnit* pUnit, bool bMeasure)
{
    if (!pLine->m_bVisible)
        return;
    if (!bMeasure)
    {
        m_bOpenBox = (pLine->m_nBorders & LB_LINES) == 0;
        m_aBorderX.clear();
    }
    switch (pLine->m_nType)
    {
    case 0:
        DrawBlankLine(pLine, pUnit, bMeasure);
        break;
    case 1:
        DrawTextLine(pLine, pUnit, bMeasure);
        break;
    case 2:
        DrawHorizontalLine(pLine, pUnit, false, bMeasure);
        break;
    case 3:
        DrawHorizontalLine(pLine, pUnit, true, bMeasure);
        break;
    default:
        break;
    }
}

void C406Component::DrawHorizontalLine(CLLineCommand*, CReportUnit* pUnit, bool bDashed, bool bMeasure)
{
    const int nHalf = (m_nLineHeight - 1) / 2;
    if (pUnit->m_bThisPage && m_nY - 2 * nHalf < CellBottom() + m_nFooterHeight)
        return;
    m_nY -= nHalf;
    if (!bMeasure)
    {
        SelectBlackPen(bDashed ? PS_DASH : PS_SOLID);
        DrawSegment(m_nX, m_nY, m_nCellLeft + Dir() * (m_nCellWidth + 1), m_nY);
    }
    m_nY -= nHalf;
}

void C406Component::DrawBlankLine(CLLineCommand* pLine, CReportUnit* pUnit, bool bMeasure)
{
    const int b = pLine->m_nBorders;
    if (bMeasure || (b & (LB_LEFT | LB_RIGHT)) == 0)
    {
        m_nY -= m_nLineHeight;
        return;
    }
    if (pUnit->m_bThisPage && m_nY - m_nLineHeight < CellBottom() + m_nFooterHeight)
        return;

    const int s = Dir();
    const int px = m_nPixelX;
    const int L = m_nCellLeft;
    std::vector<int> vecX;
    if (b & (LB_LD | LB_LT))
    {
        vecX.push_back(L + s * px);
        vecX.push_back(L + s * 5 * px);
    }
    if (b & (LB_LS | LB_LT))
        vecX.push_back(L + s * 3 * px);
    if (b & LB_RIGHT)
    {
        int R;
        if (m_nLastBorderX == -1)
            R = L + s * (m_nCharWidth * LineWidth() - 6 * px);
        else
            R = m_nLastBorderX - s * ((b & (LB_RD | LB_RT)) ? 5 * px : 3 * px);
        if (b & (LB_RD | LB_RT))
        {
            vecX.push_back(R + s * px);
            vecX.push_back(R + s * 5 * px);
        }
        if (b & (LB_RS | LB_RT))
            vecX.push_back(R + s * 3 * px);
    }
    SelectBlackPen(PS_SOLID);
    for (int x : vecX)
    {
        DrawSegment(x, m_nY, x, m_nY - m_nLineHeight);
        m_aBorderX.push_back(x);
    }
    m_nY -= m_nLineHeight;
}

void C406Component::NoteCutLine(const CLLineCommand& line)
{
    const int nColumn = FirstColumnPast(line, LineWidth());
    if (nColumn < 0)
        return;
    const SLineSource* pSource = line.m_pSource.get();
    const std::string strLayout = pSource ? pSource->strLayout.str() : m_sPrefix.str();
    if (!m_setCutLines.emplace(strLayout, pSource ? pSource->nLine : 0).second)
        return;
    const std::vector<int> vecEnds = PrintedColumnEnds(line);
    CText strColumn;
    strColumn.FromInt(nColumn + 1);
    if (pSource && nColumn < static_cast<int>(pSource->vecFields.size()))
        strColumn += " (" + pSource->vecFields[static_cast<size_t>(nColumn)] + ")";
    CText strText;
    strText.Format(CText(IDS_406_CUT_LINE, true).c_str(), strLayout.c_str(), pSource ? pSource->nLine : 0,
                   (vecEnds.back() + 1) / 2, LineWidth(), strColumn.c_str());
    CProgramLog::Write(strText);
}

bool C406Component::MeasureTextColumn(const CLColumnCommand& column, LONG nLimit)
{
    if (column.m_nKind != KIND_TEXT)
        return false;
    const int st = column.m_nStyle;
    const int nTop = m_nY;
    const int nTextHeight = FontTextHeight(GetFontOrTemplate(column.m_nSize, st & CS_B, st & CS_U, st & CS_I, 0));
    const int nBoxHeight = nTop - TextBoxBottom(column, nTop, nLimit, std::max<int>(nTextHeight, m_nLineHeight));
    // A column whose text decides its height is measured by DrawColumn.
    if (!(st & (CS_BOTTOMUP | CS_TOPDOWN)) && !(column.m_nWrap == 0 && nTextHeight >= nBoxHeight))
        return false;

    m_nY = ColumnBottom(st, nTop, nBoxHeight);
    // Across the box and the room on either side, as DrawColumn moves.
    m_nX += Dir() * (RoomBeforeColumn(st) + column.m_nWidth * m_nCharWidth + GapAfterColumn(st));
    return true;
}

void C406Component::MeasureTextLine(const CLLineCommand& line, CReportUnit* pUnit)
{
    const int b = line.m_nBorders;
    const int nStartX = m_nX;
    m_nX += Dir() * line.m_nIndent * m_nCharWidth;
    const int nContentTop = (b & (LB_TS | LB_TD | LB_TT | LB_TN)) ? m_nY - 6 * m_nPixelY : m_nY;
    const LONG nLimit = CellBottom() + (IsFooter(pUnit) ? 0 : m_nFooterHeight);
    int nBottom = nContentTop;
    const int nColumns = line.NumColumns();
    for (int i = 0; i < nColumns; ++i)
    {
        m_nY = nContentTop;
        CLColumnCommand* pColumn = line.GetColumn(i);
        if (!MeasureTextColumn(*pColumn, nLimit))
        {
            m_vecMeasureBorderX.clear();
            DrawColumn(pColumn, m_vecMeasureBorderX, line.GetColumn(i + 1), pUnit, true);
        }
        nBottom = std::min(nBottom, m_nY);
    }
    m_nX = nStartX;
    m_nY = nBottom;
}

void C406Component::DrawTextLine(CLLineCommand* pLine, CReportUnit* pUnit, bool bMeasure)
{
    if (bMeasure)
    {
        MeasureTextLine(*pLine, pUnit);
        return;
    }
    NoteCutLine(*pLine);
    const int s = Dir();
    const int py = m_nPixelY;
    const int b = pLine->m_nBorders;
    const int nStartX = m_nX;
    const int nTop = m_nY;
    m_nX += s * pLine->m_nIndent * m_nCharWidth;
    const int nLineStartX = m_nX;

    std::vector<int> vecTopY;
    if (b & (LB_TD | LB_TT))
        vecTopY.push_back(nTop - py);
    if (b & (LB_TS | LB_TT))
        vecTopY.push_back(nTop - 3 * py);
    if (b & (LB_TD | LB_TT))
        vecTopY.push_back(nTop - 5 * py);
    const int nContentTop = (b & (LB_TS | LB_TD | LB_TT | LB_TN)) ? nTop - 6 * py : nTop;

    std::vector<int> vecBorderX;
    int nBottom = nContentTop;
    const int nColumns = pLine->NumColumns();
    CLColumnCommand* pColumn = nColumns > 0 ? pLine->GetColumn(0) : nullptr;
    for (int i = 0; i < nColumns; ++i)
    {
        m_nY = nContentTop;
        CLColumnCommand* pNext = pLine->GetColumn(i + 1);
        DrawColumn(pColumn, vecBorderX, pNext, pUnit, bMeasure);
        pColumn = pNext;
        nBottom = std::min(nBottom, m_nY);
    }

    std::vector<int> vecBottomY;
    if (b & (LB_BD | LB_BT))
        vecBottomY.push_back(nBottom - py);
    if (b & (LB_BS | LB_BT))
        vecBottomY.push_back(nBottom - 3 * py);
    if (b & (LB_BD | LB_BT))
        vecBottomY.push_back(nBottom - 5 * py);

    if (!bMeasure && (!vecBorderX.empty() || !vecTopY.empty() || !vecBottomY.empty()))
    {
        SelectBlackPen(PS_SOLID);
        const int nFrom = vecTopY.empty() ? nTop : vecTopY.front();
        const int nTo = vecBottomY.empty() ? nBottom : vecBottomY.back();
        for (int x : vecBorderX)
            DrawSegment(x, nFrom, x, nTo);
        m_nLastBorderX = vecBorderX.empty() ? -1 : vecBorderX.back();
        int x1 = nLineStartX;
        int x2 = m_nCellLeft + s * m_nCellWidth;
        if (vecBorderX.size() >= 2)
        {
            x1 = vecBorderX.front();
            x2 = vecBorderX.back();
        }
        for (int y : vecTopY)
            DrawSegment(x1, y, x2, y);
        for (int y : vecBottomY)
            DrawSegment(x1, y, x2, y);
    }
    m_nX = nStartX;
    m_nY = nBottom;
}

void C406Component::ContinueBorderTo(int nY)
{
    if (m_bOpenBox && !m_aBorderX.empty())
    {
        SelectBlackPen(PS_SOLID);
        for (int x : m_aBorderX)
            DrawSegment(x, m_nY, x, nY);
    }
    m_nY = nY;
}

void C406Component::DrawColumn(CLColumnCommand* pColumn, std::vector<int>& vecBorderX, CLColumnCommand* pNext,
                               CReportUnit* pUnit, bool bMeasure)
{
    const int s = Dir();
    const int px = m_nPixelX;
    const int st = pColumn->m_nStyle;
    auto addBorder = [&](int x) {
        vecBorderX.push_back(x);
        if (!bMeasure)
            m_aBorderX.push_back(x);
    };

    // Left border, and half a character of room for it.
    int x = m_nX;
    if (st & (CS_LD | CS_LT))
    {
        addBorder(x + s * px);
        addBorder(x + s * 5 * px);
    }
    if (st & (CS_LS | CS_LT))
        addBorder(x + s * 3 * px);
    x += s * RoomBeforeColumn(st);

    // The fields' texts one after another (one field, most columns: its
    // text as it stands in the unit, neither joined to an empty one nor
    // copied). pText is the text; strText holds it where it is made here.
    CText strText;
    const CText* pText = &strText;
    const int nFields = pColumn->NumFields();
    if (nFields == 1)
        pText = &pColumn->GetField(0)->GetText();
    else
        for (int i = 0; i < nFields; ++i)
            strText += pColumn->GetField(i)->GetText();
    // The page number where the text asks for it; looked for only where
    // the text is printed or measured (most columns measure as a line of
    // their font whatever they hold).
    auto putPage = [&]() {
        if (pText->Find(kPageMark) >= 0)
        {
            int nPage = m_nLogicalPages > 0 ? m_nLogicalPages : m_nLastPage > 0 ? m_nLastPage : m_nPhysicalPages;
            CText strPage;
            strPage.FromInt(nPage);
            if (pText != &strText)
                strText = *pText;
            strText.MakeStrTran(kPageMark, strPage);
            pText = &strText;
        }
    };

    int nAlign = pColumn->m_nAlign;
    if (m_bRTL && pColumn->m_bLocal)
    {
        if (nAlign == ALIGN_LEFT)
            nAlign = ALIGN_RIGHT;
        else if (nAlign == ALIGN_RIGHT)
            nAlign = ALIGN_LEFT;
    }

    const int nBoxWidth = pColumn->m_nWidth * m_nCharWidth;
    CLogRect& box = m_rcColumn;
    box.left = m_bRTL ? x - nBoxWidth : x;
    box.right = box.left + nBoxWidth;
    box.top = m_nY;
    box.bottom = CellBottom() + (IsFooter(pUnit) ? 0 : m_nFooterHeight);
    const int nTop = m_nY;

    int nHeight = 0;
    int nBottom = 0;
    bool bBottomSet = false;
    switch (pColumn->m_nKind)
    {
    case KIND_TEXT:
    {
        const bool bBold = st & CS_B, bUnderline = st & CS_U, bItalic = st & CS_I;
        CPrintFont* pFont = GetFontOrTemplate(pColumn->m_nSize, bBold, bUnderline, bItalic, 0);
        const int nTextHeight = FontTextHeight(pFont);
        CPrintFont* pOld = m_pDC->SelectFont(pFont);
        const int nFontHeight = std::max<int>(nTextHeight, m_nLineHeight);

        UINT nFormat = DT_WORDBREAK | DT_NOPREFIX;
        if (nAlign == ALIGN_RIGHT)
            nFormat |= DT_RIGHT;
        else if (nAlign == ALIGN_CENTRE)
            nFormat |= DT_CENTER;
        if (st & CS_E)
            nFormat |= DT_END_ELLIPSIS;
        if (m_bRTL)
            nFormat |= DT_RTLREADING;
        box.bottom = TextBoxBottom(*pColumn, nTop, box.bottom, nFontHeight);
        const int nBoxHeight = box.top - box.bottom;
        // Measured by its box alone (below): its text is not looked at.
        const bool bBoxMeasure = bMeasure && ((st & (CS_BOTTOMUP | CS_TOPDOWN)) ||
                                              (pColumn->m_nWrap == 0 && nTextHeight >= nBoxHeight));
        if (!bBoxMeasure && MayHoldMarkOrBreak(*pText, static_cast<size_t>(pText->GetLength())))
        {
            putPage();
            if (pColumn->m_nWrap == 0)
            {
                // One line: the text up to its first line break (a text
                // without one, nearly every text, stays as it is).
                const char* psz = *pText;
                const size_t nLength = static_cast<size_t>(pText->GetLength());
                if (std::memchr(psz, '\n', nLength) || std::memchr(psz, '\r', nLength))
                {
                    if (pText != &strText)
                        strText = *pText;
                    strText = strText.BreakIt(0, 0, 0);
                    pText = &strText;
                }
            }
        }

        if (st & (CS_BOTTOMUP | CS_TOPDOWN))
        {
            if (!bMeasure)
            {
                const bool bUp = (st & CS_BOTTOMUP) != 0;
                m_pDC->SelectFont(GetFontOrTemplate(pColumn->m_nSize, bBold, bUnderline, bItalic, bUp ? -900 : 900));
                CLogSize extent = m_pDC->GetTextExtent(*pText, pText->GetLength());
                const int nMiddle = (box.top + box.bottom) / 2;
                int nRefX = box.left;
                int nRefY;
                if (bUp)
                    nRefY = nAlign == ALIGN_RIGHT ? box.top - extent.cx
                          : nAlign == ALIGN_CENTRE ? nMiddle - extent.cx / 2
                                                   : box.bottom;
                else
                {
                    nRefX = box.left + extent.cy;
                    nRefY = nAlign == ALIGN_RIGHT ? box.bottom + extent.cx
                          : nAlign == ALIGN_CENTRE ? nMiddle + extent.cx / 2
                                                   : box.top;
                }
                if (m_nColours > 2)
                    m_pDC->SetTextColor(static_cast<COLORREF>(pColumn->m_nColour));
                m_pDC->ExtTextOut(nRefX, nRefY, ETO_CLIPPED, &box, *pText, pText->GetLength());
            }
            nHeight = nBoxHeight;
        }
        else if (bMeasure && pColumn->m_nWrap == 0 && nTextHeight >= nBoxHeight)
        {
            // One line in a box no taller than a line of the font: the text
            // measures at least that line, and the box holds no more, so
            // its height is the box's without breaking the text (a long
            // title in a narrow column would be broken whole to learn it).
            nHeight = nBoxHeight;
        }
        else if (bMeasure)
        {
            ClipToPrintable(box);
            nHeight = m_pDC->DrawText(*pText, pText->GetLength(), box, nFormat | DT_CALCRECT);
            // A box of fixed lines never prints more than it holds, so it
            // never measures more either (a single line included).
            if (pColumn->m_nWrap >= 0)
                nHeight = std::min(nHeight, nBoxHeight);
        }
        else if (nBoxHeight > 0)
        {
            if (m_nColours > 2)
                m_pDC->SetTextColor(static_cast<COLORREF>(pColumn->m_nColour));
            ClipToPrintable(box);
            nHeight = m_pDC->DrawText(*pText, pText->GetLength(), box, nFormat);
        }
        m_pDC->SelectFont(pOld);
        break;
    }
    case KIND_BARCODE:
        putPage();
        if (pText->GetLength() > 0)
        {
            if (pText != &strText)
                strText = *pText;
            strText.MakeUpper();
            const int nLines = pColumn->m_nWrap + 1;  // 0 (plain WRAP): two lines
            nHeight = (nLines == 0 ? 2 : nLines) * m_nLineHeight;
            if (!CCode39::IsEncodable(strText))
            {
                if (!bMeasure)
                    m_vecBadBarcodes.push_back(strText);
                break;
            }
            const int nSaveX = m_nX, nSaveY = m_nY;
            int nStart = box.left;
            if (nAlign == ALIGN_RIGHT || nAlign == ALIGN_CENTRE)
            {
                m_nX = 0;
                DrawBarcode(strText, nLines, true);
                const int nSymbolWidth = m_nX;
                nStart = nAlign == ALIGN_RIGHT ? box.right - nSymbolWidth : box.left + (nBoxWidth - nSymbolWidth) / 2;
            }
            m_nX = nStart;
            m_nY = nTop;
            DrawBarcode(strText, nLines, bMeasure);
            m_nX = nSaveX;
            m_nY = nSaveY;
        }
        break;
    case KIND_GRAPHIC:
    {
        putPage();
        // A text naming no file that may be printed prints nothing, as a
        // missing file does: the report goes on.
        const CQorImage* pImage = pText->GetLength() > 0 ? Picture(pText->str()) : nullptr;
        if (!pImage)
            break;
        const CQorImage& image = *pImage;
        // The target: across the column, down (wrap + 1) lines, or without a
        // lower limit for plain WRAP.
        const int nTargetWidth = nBoxWidth;
        int nTargetHeight = pColumn->m_nWrap >= 0 ? (pColumn->m_nWrap + 1) * m_nLineHeight : nTop - box.bottom;
        if (pColumn->m_nWrap < 0)
            nTargetHeight = std::max(nTargetHeight, m_nLineHeight);
        CImageRect rcVisible, rcOutput;
        image.GetRects(nTargetWidth, nTargetHeight, rcVisible, rcOutput);
        if (rcOutput.Width() <= 0 || rcOutput.Height() <= 0)
            break;
        // The image class centres the picture; a narrower picture is placed
        // by the column's alignment.
        int nLeft = box.left + rcOutput.left;
        if (rcOutput.Width() < nTargetWidth)
        {
            if (nAlign == ALIGN_RIGHT)
                nLeft = box.right - rcOutput.Width();
            else if (nAlign == ALIGN_CENTRE)
                nLeft = box.left + (nTargetWidth - rcOutput.Width()) / 2;
            else
                nLeft = box.left;
        }
        CLogRect rcTarget;
        rcTarget.left = nLeft;
        rcTarget.right = nLeft + rcOutput.Width();
        rcTarget.top = nTop - rcOutput.top;
        rcTarget.bottom = rcTarget.top - rcOutput.Height();
        if (!bMeasure)
            m_pDC->DrawPicture(image, rcVisible.left, rcVisible.top, rcVisible.Width(), rcVisible.Height(), rcTarget);
        nBottom = rcTarget.bottom - m_nLineHeight - 1;
        bBottomSet = true;
        break;
    }
    default:
        break;
    }

    // The column's bottom.
    if (!bBottomSet || (st & CS_TRANSPARENT))
        nBottom = ColumnBottom(st, nTop, nHeight);
    m_nY = nBottom;

    // Across the box, then the right border and the gap.
    m_nX = x + s * nBoxWidth;
    const int nHalfUp = (m_nCharWidth + 1) / 2;
    int nBorderX = m_nX + s * nHalfUp;
    if (!pNext || (pNext->m_nStyle & CS_EDGES) == 0)
        nBorderX -= s * 6 * px;
    if (st & (CS_RD | CS_RT))
    {
        addBorder(nBorderX + s * px);
        addBorder(nBorderX + s * 5 * px);
    }
    if (st & (CS_RS | CS_RT))
        addBorder(nBorderX + s * 3 * px);
    m_nX += s * GapAfterColumn(st);
}

int C406Component::FontTextHeight(CPrintFont* pFont)
{
    if (pFont != m_pHeightFont)
    {
        CPrintFont* pOld = m_pDC->SelectFont(pFont);
        CTextMetric tm;
        m_pDC->GetTextMetrics(tm);
        m_pDC->SelectFont(pOld);
        m_nHeightOfFont = tm.tmHeight;
        m_pHeightFont = pFont;
    }
    return m_nHeightOfFont;
}

LONG C406Component::TextBoxBottom(const CLColumnCommand& column, int nTop, LONG nLimit, int nFontHeight)
{
    if (column.m_nWrap == 0)
        return std::max<LONG>(nLimit, nTop - nFontHeight);
    if (column.m_nWrap > 0)
        return std::max<LONG>(nLimit, nTop - (column.m_nWrap + 1) * nFontHeight);
    return nLimit;
}

int C406Component::ColumnBottom(int nStyle, int nTop, int nHeight) const
{
    if (nStyle & CS_TRANSPARENT)
        return nTop + m_nLineHeight;
    return nHeight >= m_nLineHeight ? nTop - nHeight : nTop - m_nLineHeight;
}

int C406Component::RoomBeforeColumn(int nStyle) const
{
    return (nStyle & (CS_LS | CS_LD | CS_LT | CS_LN)) ? m_nCharWidth / 2 : 0;
}

int C406Component::GapAfterColumn(int nStyle) const
{
    return (nStyle & (CS_RS | CS_RD | CS_RT | CS_RN)) ? (m_nCharWidth + 1) / 2 : m_nCharWidth;
}
