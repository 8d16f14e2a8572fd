// C406Component: page size and label grid, fonts fitted to the line width,
// label cells and sheets, and the units read from the queue (see
// 406Component.h for coordinates).
//
// The geometry and the template font come from the first unit and hold for
// the whole report; later heading units change the heading lines and the
// grid numbers read at each new cell, not the cell size.
#include "406Component.h"

#include "Kel406Texts.h"

#include "QORDB32/QorException.h"
#include "win/ProgramLog.h"

#include <algorithm>
#include <cmath>

namespace
{
// A gap of 0 or less between label cells counts as 10 mm.
constexpr int kDefaultGap = 1000;
// Template font: 4.24 mm (twelve points), weight 500; the line step.
constexpr LONG kTemplateHeight = 424;
constexpr int kLineHeight = 423;
constexpr int kNormalSize = 4;

// Asks for the texts of the unit's columns ahead of their use. The layout
// thread wrote them on another processor a while ago, and the columns are
// measured before they are drawn: fetched now, the texts have arrived by
// the time the drawing reads them, all at once rather than one column
// after the other. A hint only: nothing here changes what is drawn.
void PrefetchTexts(const CReportUnit& unit)
{
    for (int i = 0; i < unit.NumLines(); ++i)
    {
        const CLLineCommand* pLine = unit.GetLLine(i);
        if (!pLine)
            continue;
        for (int j = 0; j < pLine->NumColumns(); ++j)
        {
            const CLColumnCommand* pColumn = pLine->GetColumn(j);
            for (int k = 0; k < pColumn->NumFields(); ++k)
                __builtin_prefetch(pColumn->GetField(k)->GetText().c_str());
        }
    }
}

// Asks for the memory of an object of nBytes at p, a cache line at a time.
void PrefetchBytes(const void* p, size_t nBytes)
{
    constexpr size_t kCacheLine = 64;
    const char* pc = static_cast<const char*>(p);
    for (size_t n = 0; n < nBytes; n += kCacheLine)
        __builtin_prefetch(pc + n);
}

int Gap(int nGap)
{
    return nGap > 0 ? nGap : kDefaultGap;
}

// The size of one cell along one axis (see DeterminePaperSize).
int CellSize(int nCount, int nSize, int nOffset, int nPhysicalOffset, int nGap, int nPrintable)
{
    int nAvailable = nOffset > 0 ? nPrintable + nPhysicalOffset - nOffset : nPrintable;
    if (nCount < 2 || nSize != 0)
        return nSize > 0 ? nSize : nAvailable;
    return (nAvailable - Gap(nGap) * (nCount - 1)) / nCount;
}
} // namespace

void C406Component::PrefetchUnitsAhead()
{
    // The layout thread wrote the units on another processor, and a unit
    // is read a pointer after another: the unit, the list of its lines,
    // each line, its columns. Read one after the other as it is printed,
    // each would wait for the one before it to arrive. The units queued
    // after the one about to be printed are asked for a step each instead,
    // the unit furthest ahead its first step, the next its second, and so
    // on: each step reads only what the step before asked for a unit ago,
    // and by the time a unit is printed its lines and columns are here. A
    // hint only: nothing here changes what is drawn.
    void* const* ppItems = nullptr;
    const size_t nAhead = m_pReadBuffer->ItemsAhead(m_posRead, ppItems);
    auto unit = [&](size_t nUnit) { return static_cast<const CReportUnit*>(ppItems[nUnit - 1]); };
    if (nAhead >= 4)
        PrefetchBytes(unit(4), sizeof(CReportUnit));
    if (nAhead >= 3)
        unit(3)->PrefetchLineList();
    if (nAhead >= 2)
        for (int i = 0; i < unit(2)->NumLines(); ++i)
            PrefetchBytes(unit(2)->GetLine(i), sizeof(CLLineCommand));
    if (nAhead >= 1)
        for (int i = 0; i < unit(1)->NumLines(); ++i)
            if (const CLLineCommand* pLine = unit(1)->GetLLine(i); pLine && pLine->NumColumns() > 0)
                PrefetchBytes(pLine->GetColumn(0), sizeof(CLColumnCommand) * static_cast<size_t>(pLine->NumColumns()));
}

int C406Component::LineWidth() const
{
    return std::max(1, m_pHeading ? m_pHeading->m_nLineWidth : 1);
}

void C406Component::DeterminePaperSize()
{
    m_nBarWidth = static_cast<int>(std::ceil(m_pDC->GetDeviceCaps(LOGPIXELSX) * 0.01));
    m_nColours = m_pDC->GetDeviceCaps(NUMCOLORS);

    CLogSize area{m_pDC->GetDeviceCaps(HORZRES), m_pDC->GetDeviceCaps(VERTRES)};
    m_pDC->DPtoLP(area);
    m_nPrintWidth = area.cx;
    m_nPrintHeight = area.cy;
    CLogSize offset{m_pDC->GetDeviceCaps(PHYSICALOFFSETX), m_pDC->GetDeviceCaps(PHYSICALOFFSETY)};
    m_pDC->DPtoLP(offset);
    m_nOffsetX = offset.cx;
    m_nOffsetY = offset.cy;
    CLogSize pixel{1, 1};
    m_pDC->DPtoLP(pixel);
    m_nPixelX = std::max<LONG>(1, pixel.cx);
    m_nPixelY = std::max<LONG>(1, pixel.cy);

    const CReportUnit& g = *m_pHeading;
    m_nCellWidth = CellSize(g.m_nColumns, g.m_nWidth, g.m_nXOffset, m_nOffsetX, g.m_nXGap, m_nPrintWidth);
    m_nCellHeight = CellSize(g.m_nRows, g.m_nHeight, g.m_nYOffset, m_nOffsetY, g.m_nYGap, m_nPrintHeight);
}

void C406Component::CreateFontTemplate()
{
    m_logFont = m_pDC->GetSystemFont();
    CText strFace = GetFontFace();
    if (strFace.GetLength() > 0)
    {
        m_logFont.lfCharSet = DEFAULT_CHARSET;
        m_logFont.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
        m_logFont.SetFaceName(strFace);
    }
    m_logFont.lfHeight = kTemplateHeight;
    m_logFont.lfEscapement = 0;
    m_logFont.lfOrientation = 0;
    m_logFont.lfWeight = FW_MEDIUM;
    m_logFont.lfItalic = 0;
    m_logFont.lfUnderline = 0;
    m_logFont.lfStrikeOut = 0;
    m_logFont.lfOutPrecision = 0;
    m_logFont.lfClipPrecision = 0;
    m_logFont.lfQuality = 0;
    // A report line of width 0 would divide by zero; it counts as one
    // character.
    m_logFont.lfWidth = m_nCellWidth / LineWidth();
    m_nCharWidth = m_logFont.lfWidth;
    m_nLineHeight = kLineHeight;

    m_pDC->SelectFont(GetFontOrTemplate(kNormalSize, false, false, false, 0));
    m_pDC->GetTextMetrics(m_textMetric);
}

CPrintFont* C406Component::GetFont(int nSize, bool bBold, bool bUnderline, bool bItalic, int nEscapement)
{
    // The scale below has no sound meaning under 1: such sizes print as 1.
    nSize = std::max(1, nSize);
    const int nKey = FontKey(nSize, bBold, bUnderline, bItalic, nEscapement);
    if (CPrintFont* pRecent = RecentFont(nKey))
        return pRecent;
    auto it = m_mapFonts.find(nKey);
    if (it != m_mapFonts.end())
        return RememberFont(nKey, it->second.get());

    double fScale = nSize < kNormalSize ? nSize * 0.25 : nSize > kNormalSize ? nSize * 0.5 - 1 : 1.0;
    CLogFont lf = m_logFont;
    lf.lfHeight = static_cast<LONG>(lf.lfHeight * fScale);
    lf.lfWidth = static_cast<LONG>(lf.lfWidth * fScale);
    int nChars = static_cast<int>(LineWidth() / fScale);
    if (bBold)
        lf.lfWeight = FW_BOLD;
    lf.lfUnderline = bUnderline ? 1 : 0;
    lf.lfItalic = bItalic ? 1 : 0;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nEscapement;
    const CText strEights(nChars, '8');
    // The lowest height the fit may take: a font any lower is no longer
    // read as the size asked for.
    const LONG nMinHeight = std::max<LONG>(1, (lf.lfHeight + 1) / 2);

    // The width is cut first, by the overflow shared among the eights; a
    // cut that stops helping cuts the height instead, and the width starts
    // again from the template's.
    bool bHavePrevious = false;
    int nPreviousOverflow = 0;
    for (;;)
    {
        std::unique_ptr<CPrintFont> pFont(m_pDC->CreateFontIndirect(lf));
        if (!pFont)
        {
            DestroyFonts();
            pFont.reset(m_pDC->CreateFontIndirect(lf));
            if (!pFont)
                return nullptr;
        }
        CPrintFont* pOld = m_pDC->SelectFont(pFont.get());
        CLogSize extent = m_pDC->GetTextExtent(strEights, strEights.GetLength());
        m_pDC->SelectFont(pOld);
        int nOverflow = extent.cx - m_nCellWidth;
        const bool bStuck = bHavePrevious && nOverflow >= nPreviousOverflow && lf.lfHeight <= nMinHeight;
        if (nOverflow < 1 || lf.lfWidth < 2 || lf.lfHeight < 2 || bStuck)
        {
            if (nOverflow >= 1)
                NoteUnfitFont(nSize, bBold, nChars);
            CPrintFont* p = pFont.get();
            m_mapFonts[nKey] = std::move(pFont);
            return RememberFont(nKey, p);
        }
        if (bHavePrevious && nOverflow >= nPreviousOverflow)
        {
            lf.lfHeight = std::max(nMinHeight, static_cast<LONG>(lf.lfHeight * 0.9));
            lf.lfWidth = m_logFont.lfWidth;
            // The widths are tried again at this height, from the start.
            bHavePrevious = false;
            continue;
        }
        LONG nCut = (nOverflow + nChars - 1) / std::max(1, nChars);
        // The device makes a font's width whole pixels: a cut smaller than
        // the rounding would make the same font again. It takes a pixel at
        // least.
        CLogSize before{lf.lfWidth, 0};
        m_pDC->LPtoDP(before);
        for (;; ++nCut)
        {
            CLogSize after{lf.lfWidth - nCut, 0};
            m_pDC->LPtoDP(after);
            if (after.cx < before.cx || nCut >= lf.lfWidth)
                break;
        }
        lf.lfWidth -= nCut;
        if (lf.lfWidth < 1)
            lf.lfWidth = 90;
        nPreviousOverflow = nOverflow;
        bHavePrevious = true;
    }
}

void C406Component::NoteUnfitFont(int nSize, bool bBold, int nChars)
{
    if (!m_setUnfitFonts.emplace(nSize, bBold).second)
        return;
    CText strText;
    strText.Format(CText(IDS_406_UNFIT_FONT, true).c_str(), m_sPrefix.c_str(), nSize, bBold ? " bold" : "",
                   nChars);
    CProgramLog::Write(strText);
}

CPrintFont* C406Component::FontOrTemplate(int nSize, bool bBold, bool bUnderline, bool bItalic, int nEscapement)
{
    if (CPrintFont* pFont = GetFont(nSize, bBold, bUnderline, bItalic, nEscapement))
        return pFont;
    // The template itself, cached under a key no fitted font has.
    constexpr int kTemplateKey = -1;
    auto it = m_mapFonts.find(kTemplateKey);
    if (it != m_mapFonts.end())
        return it->second.get();
    std::unique_ptr<CPrintFont> pTemplate(m_pDC->CreateFontIndirect(m_logFont));
    if (!pTemplate)
        throw CQorException(4, (CText(IDS_406_NO_FONT, true) + " \"" + m_logFont.lfFaceName + "\"").c_str());
    CPrintFont* p = pTemplate.get();
    m_mapFonts[kTemplateKey] = std::move(pTemplate);
    return p;
}

void C406Component::DestroyFonts()
{
    if (m_pDC)
        for (const auto& [nKey, pFont] : m_mapFonts)
            if (m_pDC->GetCurrentFont() == pFont.get())
                m_pDC->SelectFont(nullptr);
    m_mapFonts.clear();
    for (SRecentFont& recent : m_aRecentFonts)
        recent = SRecentFont();
    m_nNextRecentFont = 0;
    m_pHeightFont = nullptr;
}

CPrintFont* C406Component::RememberFont(int nKey, CPrintFont* pFont)
{
    m_aRecentFonts[m_nNextRecentFont] = {nKey, pFont};
    m_nNextRecentFont = (m_nNextRecentFont + 1) % kRecentFonts;
    return pFont;
}

void C406Component::BeginPhysicalPage()
{
    m_pDC->StartPage();
    InitialiseDC();
    m_nPhysicalPage = m_nPhysicalPages;
    ++m_nPhysicalPages;
}

void C406Component::EndPhysicalPage()
{
    m_pDC->EndPage();
}

void C406Component::EndLogicalPage() {}

void C406Component::BeginLogicalPage(bool bForce)
{
    if (!bForce && m_nPhysicalPage >= 0 && m_nX == m_nCellLeft && m_nY == m_nCellTop)
        return;
    ++m_nLogicalPages;

    const CReportUnit& g = *m_pHeading;
    auto firstLeft = [&]() { return g.m_nXOffset > 0 ? std::max(0, g.m_nXOffset - m_nOffsetX) : 0; };
    auto firstTop = [&]() { return g.m_nYOffset > 0 ? std::min(0, m_nOffsetY - g.m_nYOffset) : 0; };

    if (m_nPhysicalPage == -1)
    {
        m_nCellColumn = 0;
        m_nCellRow = 0;
        m_nCellLeft = firstLeft();
        m_nCellTop = firstTop();
        BeginPhysicalPage();
    }
    else if (++m_nCellColumn, !bForce && m_nCellColumn < g.m_nColumns)
    {
        m_nCellLeft = m_nCellColumn * (m_nCellWidth + Gap(g.m_nXGap));
        if (g.m_nXOffset > 0)
            m_nCellLeft = std::max(0, m_nCellLeft + g.m_nXOffset - m_nOffsetX);
    }
    else
    {
        m_nCellColumn = 0;
        m_nCellLeft = firstLeft();
        ++m_nCellRow;
        if (!bForce && m_nCellRow < g.m_nRows)
        {
            int nStep = m_nCellRow * (m_nCellHeight + Gap(g.m_nYGap));
            m_nCellTop = g.m_nYOffset > 0 ? std::min(0, m_nOffsetY - nStep - g.m_nYOffset) : -nStep;
        }
        else
        {
            m_nCellRow = 0;
            m_nCellTop = firstTop();
            EndPhysicalPage();
            BeginPhysicalPage();
        }
    }
    if (m_bRTL)
        m_nCellLeft += m_nCellWidth;
    m_nX = m_nCellLeft;
    m_nY = m_nCellTop;
}

int C406Component::DrawUnit(CReportUnit* pUnit, bool bDrawAll, bool bMeasure, bool bKeep)
{
    const int nStartX = m_nX;
    const int nStartY = m_nY;
    if (!bMeasure && IsFooter(pUnit))
        ContinueBorderTo(CellBottom() + (pUnit == m_pFooter ? m_nFooterHeight : m_nPreviousFooterHeight));
    const bool bBody = pUnit != m_pHeading && !IsFooter(pUnit);

    for (int i = 0; i < pUnit->NumLines();)
    {
        m_nX = m_nCellLeft;
        CLLineCommand* pLine = pUnit->GetLLine(i);
        if (!pLine)
        {
            ++i;
            continue;
        }
        if (bDrawAll)
        {
            DrawLine(pLine, pUnit, bMeasure);
            if (!bMeasure && bBody && !bKeep)
                pUnit->RemoveLines(i, 1);
            else
                ++i;
            continue;
        }
        const int nLineY = m_nY;
        DrawLine(pLine, pUnit, true);
        if (bMeasure)
        {
            ++i;
            continue;
        }
        const bool bOverflow = m_nY < CellBottom() + m_nFooterHeight;
        m_nX = m_nCellLeft;
        m_nY = nLineY;
        if (bOverflow && !pUnit->m_bThisPage)
            break;
        DrawLine(pLine, pUnit, false);
        pUnit->RemoveLines(i, 1);
        if (bOverflow)
        {
            // A THISPAGE unit ends on this page: what does not fit is lost.
            pUnit->RemoveLines();
            break;
        }
    }

    const int nHeight = nStartY - m_nY;
    if (bMeasure)
    {
        m_nX = nStartX;
        m_nY = nStartY;
    }
    return nHeight;
}

void C406Component::PrintUnit(CReportUnit& queued)
{
    if (queued.m_bHeading)
    {
        delete m_pHeading;
        m_pHeading = new CReportUnit(queued);
        return;
    }
    if (queued.m_bFooter)
    {
        delete m_pPreviousFooter;
        m_pPreviousFooter = m_pFooter;
        m_nPreviousFooterHeight = m_nFooterHeight;
        m_pFooter = new CReportUnit(queued);
        m_nFooterHeight = DrawUnit(m_pFooter, true, true);
        return;
    }
    if (queued.m_nHeadingMode != 0)
        m_nHeadingRule = queued.m_nHeadingMode;
    PrefetchTexts(queued);

    if (m_nPhysicalPage >= 0 && !queued.m_bNewPage && !queued.m_bThisPage)
    {
        // Measuring and printing whole change nothing in the unit.
        int nHeight = DrawUnit(&queued, true, true);
        if (m_nY - nHeight >= CellBottom() + m_nFooterHeight)
        {
            DrawUnit(&queued, true, false, true);
            return;
        }
    }
    // Printed in parts: the copy loses its lines as they print.
    CReportUnit unit(queued);
    if (m_nPhysicalPage >= 0 && !unit.m_bNewPage && unit.m_bThisPage)
    {
        DrawUnit(&unit, false, false);
        return;
    }

    if (unit.m_bFirstPage)
        m_nLogicalPages = 0;
    for (;;)
    {
        if (m_nPhysicalPage >= 0 && m_pPreviousFooter)
            DrawUnit(m_pPreviousFooter, true, false);
        BeginLogicalPage(unit.m_bPhysicalPage != 0);
        bool bHeading = m_nHeadingRule == 1 || (m_nHeadingRule == 3 && m_nLogicalPages == 1) ||
                        (m_nHeadingRule == 4 && m_nLogicalPages != 1);
        if (bHeading)
            DrawUnit(m_pHeading, true, false);
        m_nLastPage = m_nLogicalPages;
        const int nBefore = unit.NumLines();
        DrawUnit(&unit, false, false);
        if (unit.NumLines() == 0)
            break;
        if (unit.NumLines() == nBefore)
        {
            // Not one line fits a fresh page: drop it, so the report moves on.
            unit.RemoveLines(0, 1);
            if (unit.NumLines() == 0)
                break;
        }
        if (m_pFooter)
            DrawUnit(m_pFooter, true, false);
    }
}
