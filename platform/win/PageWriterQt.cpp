// The page writer for Qt's painter (see PageWriterQt_p.h).
#include "win/PageWriterQt_p.h"

#include "win/PrintSurface.h"

#include <QGlyphRun>
#include <QPagedPaintDevice>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <malloc.h>
#include <mutex>

namespace kelwin
{
namespace
{
// Qt's PDF engine takes two buffers of ten megabytes for every page it
// compresses (what it reads of the page and what it deflates into) and
// frees them again. With the allocator's own limits the top of the writer's
// heap is handed back to the system after each page and taken again for the
// next, page faults and all: more than half of a long report's printing.
// The limits set here are the highest the allocator reaches by itself
// (a chunk of 32 MB mapped apart, twice that kept before trimming), fixed
// from the first document on, so that the buffers stay in the heap.
void KeepPageBuffers()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        constexpr int kMapAbove = 32 * 1024 * 1024;
        (void)mallopt(M_MMAP_THRESHOLD, kMapAbove);
        (void)mallopt(M_TRIM_THRESHOLD, 2 * kMapAbove);
    });
}
} // namespace

CQtPageWriter::~CQtPageWriter()
{
    Finish(true);
}

bool CQtPageWriter::Begin(QPagedPaintDevice* pDevice)
{
    if (IsActive())
        return false;
    KeepPageBuffers();
    if (!m_painter.begin(pDevice))
        return false;
    m_pDevice = pDevice;
    m_pFontSet = nullptr;
    m_bHavePen = false;
    m_fScale = 1.0;
    StartThread();
    return true;
}

void CQtPageWriter::End()
{
    m_painter.end();
    m_fonts.clear();
    m_pFontSet = nullptr;
}

void CQtPageWriter::Replay(CPageOps& ops)
{
    for (const CPageOp& op : ops)
    {
        switch (op.eKind)
        {
        case CPageOp::kGlyphs:
        {
            const CFont& font = FontOf(*op.pFont);
            UseFont(font);
            UsePen(CPen{true, op.colour.rgb(), 0, 0});
            UseScale(op.fScale);
            QGlyphRun run;
            run.setRawFont(font.raw);
            run.setGlyphIndexes(op.listGlyphs);
            run.setPositions(op.listPositions);
            run.setUnderline(op.bUnderline);
            run.setOverline(op.bOverline);
            run.setStrikeOut(op.bStrikeOut);
            m_painter.drawGlyphRun(op.origin, run);
            break;
        }
        case CPageOp::kText:
            UseFont(FontOf(*op.pFont));
            UsePen(CPen{true, op.colour.rgb(), 0, 0});
            UseScale(op.fScale);
            m_painter.drawText(op.origin, op.strText);
            break;
        case CPageOp::kFreeText:
            // The current state back afterwards.
            m_painter.save();
            // The clip is in device pixels, not in the stretch of the
            // glyphs drawn last.
            m_painter.resetTransform();
            if (op.bClip)
                m_painter.setClipRect(op.rcClip);
            m_painter.setLayoutDirection(op.bRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            m_painter.setPen(op.colour);
            m_painter.setFont(FontOf(*op.pFont).font);
            m_painter.resetTransform();
            m_painter.translate(op.origin);
            m_painter.rotate(op.nEscapement / 10.0);
            m_painter.scale(op.fScale, 1.0);
            m_painter.drawText(QPointF(0, op.fAscent), op.strText);
            m_painter.restore();
            break;
        case CPageOp::kLine:
            UseScale(1.0);
            UsePen(CPen{false, op.colour.rgb(), op.nStyle, op.fWidth});
            m_painter.drawLine(op.origin, op.end);
            break;
        case CPageOp::kFill:
            UseScale(1.0);
            m_painter.fillRect(op.rc, op.colour);
            break;
        case CPageOp::kPicture:
            UseScale(1.0);
            m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
            m_painter.drawImage(op.rc, op.image, op.rcSource);
            break;
        case CPageOp::kNewPage:
            if (!m_pDevice->newPage())
                SetFailed();
            break;
        }
    }
}

const CQtPageWriter::CFont& CQtPageWriter::FontOf(const CQtFontSpec& spec)
{
    if (m_pFontSet && m_pFontSet->spec == spec)
        return *m_pFontSet;
    for (const auto& p : m_fonts)
        if (p->spec == spec)
            return *p;
    // A report uses a handful of fonts; a run that keeps making new ones
    // starts the store again.
    constexpr size_t kMaxFonts = 64;
    if (m_fonts.size() >= kMaxFonts)
    {
        m_fonts.clear();
        m_pFontSet = nullptr;
    }
    auto p = std::make_unique<CFont>();
    p->spec = spec;
    p->font = spec.MakeFont();
    p->raw = QRawFont::fromFont(p->font);
    m_fonts.push_back(std::move(p));
    return *m_fonts.back();
}

void CQtPageWriter::UseFont(const CFont& font)
{
    if (m_pFontSet == &font)
        return;
    m_painter.setFont(font.font);
    m_pFontSet = &font;
}

void CQtPageWriter::UsePen(const CPen& pen)
{
    if (m_bHavePen && m_pen == pen)
        return;
    if (pen.bText)
        m_painter.setPen(QColor(pen.rgb));
    else
        m_painter.setPen(QPen(QColor(pen.rgb), pen.fWidth, pen.nStyle == PS_DASH ? Qt::DashLine : Qt::SolidLine,
                              Qt::FlatCap));
    m_pen = pen;
    m_bHavePen = true;
}

void CQtPageWriter::UseScale(double fScale)
{
    if (m_fScale == fScale)
        return;
    m_painter.setTransform(fScale == 1.0 ? QTransform() : QTransform::fromScale(fScale, 1.0));
    m_fScale = fScale;
}
} // namespace kelwin
