// The painter's half of the Qt page surface. The surface records each
// page's drawing (glyphs already shaped, positions in device pixels) and
// hands the page to a writer that draws it on a thread of its own, where
// Qt's paint engine composes the page and compresses it into the PDF (or
// the print job), while the report lays out the pages that follow. Pages
// are drawn in the order handed over, exactly as the surface would have
// drawn them itself.
//
// Fonts cross as descriptions: each thread makes its own Qt font from one
// (Qt's font engines and a font's cached engine belong to the thread that
// loaded them), and the same description gives the same face and glyphs.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QPagedPaintDevice;

namespace kelwin
{
// What a print font is made from.
struct CQtFontSpec
{
    QString strFace;
    int nPixels = 1;
    int nWeight = 400;
    bool bItalic = false;
    bool bUnderline = false;
    bool bStrikeOut = false;

    // The Qt font, for the calling thread.
    QFont MakeFont() const;
    bool operator==(const CQtFontSpec&) const = default;
};

// One drawing call of a page, in device pixels.
struct CPageOp
{
    enum EKind
    {
        kGlyphs,    // shaped glyphs in the font's main face at origin + positions
        kText,      // text at a baseline point, level, in the painter's state
        kFreeText,  // text turned, right to left or clipped: a state of its own
        kLine,
        kFill,
        kPicture,
        kNewPage,   // the next sheet (before the page's drawing)
    };
    EKind eKind = kGlyphs;
    std::shared_ptr<const CQtFontSpec> pFont;  // glyphs and texts
    double fScale = 1.0;                       // horizontal stretch of the glyphs
    QColor colour;
    QPointF origin;  // glyphs: what the positions are from; text: the baseline's start; free text: the
                     // cell's top-left; line: its start
    QList<quint32> listGlyphs;
    QList<QPointF> listPositions;
    bool bUnderline = false, bOverline = false, bStrikeOut = false;  // glyphs with their decoration
    QString strText;
    // Free text.
    double fAscent = 0;
    int nEscapement = 0;
    bool bRightToLeft = false;
    bool bClip = false;
    QRectF rcClip;
    // Line.
    QPointF end;
    int nStyle = 0;  // PS_SOLID, PS_DASH
    double fWidth = 0;
    // Fill and picture (its target).
    QRectF rc;
    QImage image;
    QRectF rcSource;
};
using CPageOps = std::vector<CPageOp>;

class CQtPageWriter
{
public:
    CQtPageWriter() = default;
    ~CQtPageWriter();
    CQtPageWriter(const CQtPageWriter&) = delete;
    CQtPageWriter& operator=(const CQtPageWriter&) = delete;

    // Begins painting on the device and starts the writer's thread; false
    // when the painter cannot begin (the file or the job cannot be opened).
    bool Begin(QPagedPaintDevice* pDevice);
    bool IsActive() const { return m_thread.joinable(); }
    // Hands over drawing to be done in order; waits while the writer is
    // kMaxQueued hand-overs behind.
    void Draw(CPageOps&& ops);
    // Whether the device refused a new sheet.
    bool Failed() const { return m_bFailed.load(std::memory_order_relaxed); }
    // Waits until everything handed over is drawn (bDrop: drops what the
    // writer has not begun), then calls fnBeforeEnd (if any) and ends the
    // painter on the writer's thread, and stops the thread. The end is
    // the writer's: the device writes the fonts of the document then,
    // which the writer's thread loaded and which go with it.
    void Finish(bool bDrop, std::function<void()> fnBeforeEnd = {});

    static constexpr size_t kMaxQueued = 8;

private:
    // A font as the writer's thread made it.
    struct CFont
    {
        CQtFontSpec spec;
        QFont font;
        QRawFont raw;  // its main face
    };
    // The painter's pen as set last: for text, or a line's.
    struct CPen
    {
        bool bText = true;
        QRgb rgb = 0;
        int nStyle = 0;
        double fWidth = 0;
        bool operator==(const CPen&) const = default;
    };

    void Loop();
    void Replay(const CPageOps& ops);
    const CFont& FontOf(const CQtFontSpec& spec);
    // The painter's font, pen and stretch, each set only when it changes
    // (every change costs the page a restated graphics state).
    void UseFont(const CFont& font);
    void UsePen(const CPen& pen);
    void UseScale(double fScale);

    QPainter m_painter;
    QPagedPaintDevice* m_pDevice = nullptr;
    std::thread m_thread;
    std::mutex m_mutex;  // guards the queue and m_bClosing
    std::condition_variable m_cvWork;
    std::condition_variable m_cvRoom;
    std::deque<CPageOps> m_queue;
    bool m_bClosing = false;
    std::function<void()> m_fnBeforeEnd;
    std::atomic<bool> m_bFailed{false};
    // The writer's thread only.
    std::vector<std::unique_ptr<CFont>> m_fonts;
    const CFont* m_pFontSet = nullptr;  // null: none set
    CPen m_pen;
    bool m_bHavePen = false;
    double m_fScale = 1.0;
};
} // namespace kelwin
