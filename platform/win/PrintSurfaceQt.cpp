// The page surface on Qt's painter: a system printer (QPrinter, through
// CUPS) or a PDF file (QPdfWriter). Device pixels are the device's own at
// its resolution; fonts are pixel-sized Qt fonts, with a horizontal scale
// where a description asks for a character width, so that a font fitted to
// the line width prints as narrow as it measured.
//
// A character width is taken as the mean advance of the digits and the
// Latin letters (CFontFacts::fSharedWidth), which the metric-compatible
// faces share (Liberation, URW's Type 1 and OpenType faces, and the faces
// they stand for), not as a face's own average width, which each file
// gives its own way (579.6 per 1000 em for Liberation Sans, 500 for URW's
// Type 1 Nimbus Sans, 639 for its OpenType file): so a layout is set as
// wide, and breaks its lines at the same words, whichever of them the
// machine has. (The mean comes within a percent of Liberation's own
// averages, so pages printed with Liberation stay much as they were.)
#include "win/PrintService.h"

#include "QORDB32/QorImage.h"
#include "win/PageDrawPool_p.h"
#include "win/PageWriterQt_p.h"
#include "win/PdfPageWriter_p.h"
#include "win/TextShaperQt_p.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace
{
using kelwin::CPageOp;
using kelwin::CPageOps;
using kelwin::CQtFontSpec;

QColor ColourOf(COLORREF cr)
{
    return QColor(cr & 0xFF, (cr >> 8) & 0xFF, (cr >> 16) & 0xFF);
}

// The measures of a font the surface asks for, as Qt's metrics give them.
struct CFontFacts
{
    double fAscent = 0, fDescent = 0, fAverageWidth = 0, fMaxWidth = 0;
    // The mean advance of the characters metric-compatible faces agree on
    // (see the file's header); the face's own average where it has none.
    double fSharedWidth = 0;
};

// The characters whose advances metric-compatible faces share.
constexpr char kSharedCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// A font's measures, found once for the process: Qt keeps the faces it
// found for a thread only while the thread lives, and every report prints
// on a thread of its own, so asking Qt again would look for the face again
// on each run.
CFontFacts FactsOf(const QFont& font)
{
    static std::mutex s_mutex;
    static std::unordered_map<QString, CFontFacts> s_mapFacts;
    const QString strKey = font.key() + QLatin1Char('/') + QString::number(font.hintingPreference());
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        auto it = s_mapFacts.find(strKey);
        if (it != s_mapFacts.end())
            return it->second;
    }
    const QFontMetricsF fm(font);
    CFontFacts facts;
    facts.fAscent = fm.ascent();
    facts.fDescent = fm.descent();
    facts.fAverageWidth = fm.averageCharWidth();
    facts.fMaxWidth = fm.maxWidth();
    double fSum = 0;
    int nCount = 0;
    for (const char* p = kSharedCharacters; *p; ++p, ++nCount)
        fSum += fm.horizontalAdvance(QLatin1Char(*p));
    facts.fSharedWidth = fSum > 0 ? fSum / nCount : facts.fAverageWidth;
    // A process meets a few dozen sizes; one that meets many more starts
    // afresh rather than keep them all.
    constexpr size_t kMaxFonts = 4096;
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_mapFacts.size() >= kMaxFonts)
        s_mapFacts.clear();
    s_mapFacts.emplace(strKey, facts);
    return facts;
}

class CQtFont : public CPrintFont
{
public:
    CQtFont(const CLogFont& logFont, std::shared_ptr<const CQtFontSpec> pSpec, double fScaleX)
        : CPrintFont(logFont), m_pSpec(std::move(pSpec)), m_font(m_pSpec->MakeFont()), m_fScaleX(fScaleX),
          m_metrics(m_font), m_facts(FactsOf(m_font)), m_nSerial(++s_nSerials)
    {
    }
    // The description the page writer makes its own font from.
    const std::shared_ptr<const CQtFontSpec> m_pSpec;
    QFont m_font;
    double m_fScaleX;  // horizontal stretch of every glyph
    QFontMetricsF m_metrics;
    const CFontFacts m_facts;
    // Tells fonts apart (an address may be reused).
    const unsigned long long m_nSerial;
    // Texts shaped in this font, each with the drop from the text's top to
    // its glyphs' origin; a text that takes more than one run, or another
    // face than the font's main one (a fallback face), is drawn as text
    // each time.
    using CShaped = kelwin::CShapedText;
    // The texts shaped lately, in two generations: when the newer holds
    // kMaxWidths texts it becomes the older and the oldest are let go; a
    // text found in the older moves to the newer. What a report prints on
    // every line (dates, names, the codes of a column) stays shaped while
    // texts met once (titles, barcodes) pass through.
    mutable std::unordered_map<std::string, CShaped> m_mapShaped;
    mutable std::unordered_map<std::string, CShaped> m_mapShapedBefore;
    // Shapes the plain texts of the font without a text layout; made when
    // the font first shapes or measures a text. What it learns of the font
    // is kept for the process: the next report in the font finds it.
    kelwin::CQtTextShaper& Shaper() const
    {
        if (!m_pShaper)
            m_pShaper = kelwin::CQtTextShaper::Shared(m_font);
        return *m_pShaper;
    }

private:
    mutable std::unique_ptr<kelwin::CQtTextShaper> m_pShaper;
    static std::atomic<unsigned long long> s_nSerials;
};
std::atomic<unsigned long long> CQtFont::s_nSerials{0};

// A text shaped when it was measured for drawing, kept with its width.
struct CQtDrawnText final : CDrawnText
{
    kelwin::CShapedText shaped;
};

// A file name made from a document name: letters, digits and a few marks.
QString FileNameOf(const char* pszDocName)
{
    QString str;
    for (QChar c : QString::fromUtf8(pszDocName ? pszDocName : ""))
    {
        if (c.isLetterOrNumber() || c == '-' || c == '_')
            str += c;
        else if (!str.isEmpty() && !str.endsWith('-'))
            str += '-';
    }
    while (str.endsWith('-'))
        str.chop(1);
    if (str.isEmpty())
        str = "Report";
    return str;
}

// Draws a surface's calls as page operations (PageOp_p.h), glyphs shaped
// and placed: the page surface below on its own thread, or the surfaces of
// the threads that draw its pages (CQtCallSurface), each in its fonts.
class CQtDrawSurface : public CPageSurface
{
public:
    CQtDrawSurface(int nResolution, const QPageLayout& layout, bool bGrayScale)
        : m_nResolution(nResolution), m_layout(layout), m_bGrayScale(bGrayScale)
    {
        SetFixedResolution(nResolution);
    }

    int GetDeviceCaps(int nIndex) const override
    {
        // Asked at every step of the mapping: answered before the page's
        // measures are worked out.
        if (nIndex == LOGPIXELSX || nIndex == LOGPIXELSY)
            return m_nResolution;
        QRect rcPaint = m_layout.paintRectPixels(m_nResolution);
        QRect rcFull = m_layout.fullRectPixels(m_nResolution);
        switch (nIndex)
        {
        case HORZRES:
            return rcPaint.width();
        case VERTRES:
            return rcPaint.height();
        case LOGPIXELSX:
        case LOGPIXELSY:
            return m_nResolution;
        case PHYSICALWIDTH:
            return rcFull.width();
        case PHYSICALHEIGHT:
            return rcFull.height();
        case PHYSICALOFFSETX:
            return rcPaint.left() - rcFull.left();
        case PHYSICALOFFSETY:
            return rcPaint.top() - rcFull.top();
        case NUMCOLORS:
            return m_bGrayScale ? 2 : 256;
        default:
            return 0;
        }
    }

protected:
    // Whether drawing calls are recorded now (a document is open).
    virtual bool Drawing() const = 0;
    // Where the emptied glyph lists of pages written are taken from (null:
    // nowhere).
    virtual kelwin::CPageWriter* GlyphLists() const = 0;

    std::unique_ptr<CPrintFont> MakeDeviceFont(const CLogFont& devFont, const CLogFont& logFont) override
    {
        constexpr int kMaxPixels = 100000;
        if (std::abs(devFont.lfHeight) > kMaxPixels || devFont.lfWidth > kMaxPixels)
            return nullptr;
        auto pSpec = std::make_shared<CQtFontSpec>();
        pSpec->strFace = QString::fromUtf8(devFont.lfFaceName);
        pSpec->nWeight = devFont.lfWeight ? devFont.lfWeight : FW_NORMAL;
        pSpec->bItalic = devFont.lfItalic != 0;
        pSpec->bUnderline = devFont.lfUnderline != 0;
        pSpec->bStrikeOut = devFont.lfStrikeOut != 0;
        int nPixels = 0;
        if (devFont.lfHeight < 0)
            nPixels = -devFont.lfHeight;
        else
        {
            // A cell height: the em that gives that ascent plus descent.
            LONG nCell = devFont.lfHeight ? devFont.lfHeight : std::lround(m_nResolution / 6.0);
            CQtFontSpec ref(*pSpec);
            ref.nPixels = 1000;
            const CFontFacts fm = FactsOf(ref.MakeFont());
            double fRatio = (fm.fAscent + fm.fDescent) / 1000.0;
            nPixels = static_cast<int>(std::lround(nCell / (fRatio > 0 ? fRatio : 1.0)));
        }
        pSpec->nPixels = std::max(1, nPixels);
        double fScaleX = 1.0;
        if (devFont.lfWidth > 0)
        {
            double fNatural = FactsOf(pSpec->MakeFont()).fSharedWidth;
            if (fNatural > 0)
                fScaleX = devFont.lfWidth / fNatural;
        }
        return std::make_unique<CQtFont>(logFont, std::move(pSpec), fScaleX);
    }

    CDevMetrics DeviceMetrics(const CPrintFont& font) const override
    {
        const auto& f = static_cast<const CQtFont&>(font);
        CDevMetrics m;
        m.ascent = f.m_facts.fAscent;
        m.descent = f.m_facts.fDescent;
        // As wide as a description asked for (where it asked).
        m.avgWidth = f.m_facts.fSharedWidth * f.m_fScaleX;
        m.maxWidth = f.m_facts.fMaxWidth * f.m_fScaleX;
        return m;
    }

    double DeviceTextWidth(const CPrintFont& font, const std::string& strText) const override
    {
        const auto& f = static_cast<const CQtFont&>(font);
        double fWidth = 0;
        if (f.Shaper().Width(strText, fWidth))
            return fWidth * f.m_fScaleX;
        return f.m_metrics.horizontalAdvance(QString::fromUtf8(strText)) * f.m_fScaleX;
    }

    double DeviceDrawnTextWidth(const CPrintFont& font, const std::string& strText,
                                std::unique_ptr<CDrawnText>& pDrawn) const override
    {
        // The text is shaped once, for its width and its glyphs: the line
        // of the layout that draws it advances by the sum of the same
        // glyphs' advances that the font's metrics add up (the natural
        // width would leave out blanks at the end). The glyphs stay with
        // the width, so that drawing the text finds them without a search;
        // they are not kept among the font's shaped texts as well (a
        // report's texts met once would only pass through there). What
        // this surface made of an earlier text is filled again, its lists'
        // room kept.
        const auto& f = static_cast<const CQtFont&>(font);
        if (!pDrawn)
            pDrawn = std::make_unique<CQtDrawnText>();
        kelwin::CShapedText& shaped = static_cast<CQtDrawnText&>(*pDrawn).shaped;
        Shape(f, strText, shaped);
        const bool bGlyphs = shaped.bGlyphs;
        const double fAdvance = shaped.fAdvance;
        if (bGlyphs)
            return fAdvance * f.m_fScaleX;
        return DeviceTextWidth(font, strText);
    }

    bool DeviceExactTextWidth(const CPrintFont& font, std::string_view svText, bool bDrawn, double& fWidth,
                              const CDrawnText** ppDrawn) const override
    {
        // What the shaper takes it measures alike every time, glyph by
        // glyph, for measuring and for drawing alike; the rest goes to the
        // layout, which may not.
        const auto& f = static_cast<const CQtFont&>(font);
        if (!bDrawn)
        {
            if (!f.Shaper().Width(svText, fWidth))
                return false;
            fWidth *= f.m_fScaleX;
            return true;
        }
        // Measured only: the shaper keeps the text's glyphs and advances,
        // and DeviceText, told so by m_exactDrawn, places them straight
        // among the page's glyphs.
        if (!f.Shaper().Width(svText, fWidth))
            return false;
        fWidth *= f.m_fScaleX;
        if (ppDrawn)
            *ppDrawn = &m_exactDrawn;
        return true;
    }

    void DeviceText(const CPrintFont& font, double x, double y, int nEscapement, const std::string& strText,
                    const CDevRect* pClip, COLORREF cr, bool bRightToLeft) override
    {
        if (!Drawing() || strText.empty())
            return;
        const auto& f = static_cast<const CQtFont&>(font);
        const CDevMetrics m = MetricsOf(font);
        if (nEscapement == 0 && !bRightToLeft &&
            (!pClip || Inside(*pClip, x, y, TextWidthOf(font, strText), LineHeight(m))))
        {
            // The common case: level text inside its box, in the painter's
            // current state. A text is shaped once in a font and its glyphs
            // placed again wherever it recurs; the glyphs of texts that
            // follow each other in one font and colour go out together (one
            // text object of the page, not one each).
            const CDrawnText* pKnown = KnownDrawnText(font, strText);
            if (m_bExactWidths && (!pKnown || pKnown == &m_exactDrawn))
            {
                // The shaper's glyphs go straight among the page's, placed
                // as Add would place them (the shaper takes no font that
                // underlines or strikes out). A text just measured is
                // found as the shaper left it.
                kelwin::CQtTextShaper& shaper = f.Shaper();
                const double fLeft = x / f.m_fScaleX, fTop = y + m.ascent;
                if (m_pending.Takes(f, cr))
                {
                    if (shaper.AppendShaped(strText, fLeft, fTop, m_pending.op.listGlyphs, m_pending.op.listPositions))
                        return;
                }
                else if (double fWidth = 0; shaper.Width(strText, fWidth))
                {
                    Flush();
                    m_pending.Start(f, cr, m_mapGlyphRoom[f.m_nSerial], GlyphLists());
                    (void)shaper.AppendShaped(strText, fLeft, fTop, m_pending.op.listGlyphs,
                                              m_pending.op.listPositions);
                    return;
                }
                pKnown = nullptr;
            }
            const CQtFont::CShaped& shaped =
                pKnown ? static_cast<const CQtDrawnText*>(pKnown)->shaped : Shaped(f, strText);
            const QPointF origin(x / f.m_fScaleX, y + m.ascent - shaped.fBaseline);
            if (shaped.bGlyphs && !shaped.bUnderline && !shaped.bOverline && !shaped.bStrikeOut)
            {
                if (!m_pending.Takes(f, cr))
                {
                    Flush();
                    m_pending.Start(f, cr, m_mapGlyphRoom[f.m_nSerial], GlyphLists());
                }
                m_pending.Add(origin, shaped);
                return;
            }
            Flush();
            CPageOp op;
            op.pFont = f.m_pSpec;
            op.fScale = f.m_fScaleX;
            op.colour = ColourOf(cr);
            if (shaped.bGlyphs)
            {
                op.eKind = CPageOp::kGlyphs;
                op.origin = origin;
                op.listGlyphs = shaped.listGlyphs;
                op.listPositions = shaped.listPositions;
                op.bUnderline = shaped.bUnderline;
                op.bOverline = shaped.bOverline;
                op.bStrikeOut = shaped.bStrikeOut;
            }
            else
            {
                op.eKind = CPageOp::kText;
                op.origin = QPointF(x / f.m_fScaleX, y + m.ascent);
                op.strText = QString::fromUtf8(strText);
            }
            m_ops.push_back(std::move(op));
            return;
        }
        // Turned, right-to-left or overflowing its box.
        Flush();
        CPageOp op;
        op.eKind = CPageOp::kFreeText;
        op.pFont = f.m_pSpec;
        op.fScale = f.m_fScaleX;
        op.colour = ColourOf(cr);
        op.origin = QPointF(x, y);
        op.fAscent = m.ascent;
        op.nEscapement = nEscapement;
        op.bRightToLeft = bRightToLeft;
        op.bClip = pClip != nullptr;
        if (pClip)
            op.rcClip = QRectF(pClip->x, pClip->y, pClip->w, pClip->h);
        op.strText = QString::fromUtf8(strText);
        m_ops.push_back(std::move(op));
    }

    void DeviceLine(double x1, double y1, double x2, double y2, int nStyle, double fWidth, COLORREF cr) override
    {
        if (!Drawing())
            return;
        Flush();
        CPageOp op;
        op.eKind = CPageOp::kLine;
        op.origin = QPointF(x1, y1);
        op.end = QPointF(x2, y2);
        op.nStyle = nStyle;
        op.fWidth = fWidth;
        op.colour = ColourOf(cr);
        m_ops.push_back(std::move(op));
    }

    void DeviceFill(const CDevRect& rc, COLORREF cr) override
    {
        if (!Drawing())
            return;
        Flush();
        CPageOp op;
        op.eKind = CPageOp::kFill;
        op.rc = QRectF(rc.x, rc.y, rc.w, rc.h);
        op.colour = ColourOf(cr);
        m_ops.push_back(std::move(op));
    }

    void DevicePicture(const CQorImage& image, int nSrcLeft, int nSrcTop, int nSrcWidth, int nSrcHeight,
                       const CDevRect& rc) override
    {
        if (!Drawing() || !image.IsLoaded())
            return;
        // The picture's pixels as the image class read them. A document
        // that prints one picture on every sheet (a crest on each card)
        // reads it once, and the shared copy is written to the file once.
        const std::string strFile = image.GetFileName().str();
        if (!m_bHavePicture || strFile != m_strPictureFile)
        {
            QImageReader reader(QString::fromUtf8(strFile.c_str()));
            reader.setAutoTransform(true);
            m_picture = reader.read();
            m_strPictureFile = strFile;
            m_bHavePicture = true;
        }
        const QImage& picture = m_picture;
        if (picture.isNull())
            return;
        Flush();
        CPageOp op;
        op.eKind = CPageOp::kPicture;
        op.rc = QRectF(rc.x, rc.y, rc.w, rc.h);
        op.image = picture;
        op.rcSource = QRectF(nSrcLeft, nSrcTop, nSrcWidth, nSrcHeight);
        m_ops.push_back(std::move(op));
    }

    static const CQtFont::CShaped& Shaped(const CQtFont& font, const std::string& strText)
    {
        auto it = font.m_mapShaped.find(strText);
        if (it != font.m_mapShaped.end())
            return it->second;
        auto node = font.m_mapShapedBefore.extract(strText);
        if (font.m_mapShaped.size() >= kMaxWidths)
        {
            font.m_mapShapedBefore.swap(font.m_mapShaped);
            font.m_mapShaped.clear();
        }
        if (!node.empty())
            return font.m_mapShaped.insert(std::move(node)).position->second;
        CQtFont::CShaped shaped;
        Shape(font, strText, shaped);
        return font.m_mapShaped.emplace(strText, std::move(shaped)).first->second;
    }

    static void Shape(const CQtFont& font, const std::string& strText, CQtFont::CShaped& shaped)
    {
        kelwin::CQtTextShaper& shaper = font.Shaper();
        if (!shaper.Shape(strText, shaped))
            shaped = kelwin::ShapeWithLayout(font.m_font, shaper.MainFace(), QString::fromUtf8(strText));
    }

    // Whether the text's cell (advance across, its line down) lies inside
    // the clip box, so that clipping it would cut nothing.
    static bool Inside(const CDevRect& rcClip, double x, double y, double fWidth, double fLineHeight)
    {
        constexpr double kSlack = 1e-6;
        return x >= rcClip.x - kSlack && x + fWidth <= rcClip.x + rcClip.w + kSlack && y >= rcClip.y - kSlack &&
               y + fLineHeight <= rcClip.y + rcClip.h + kSlack;
    }
    // A line of the font, device pixels: its ascent and descent as whole
    // logical units, as the text metrics give them and a box of lines is
    // sized. Rounded apart, they may come to a fraction of a pixel less
    // than the face's own (79 and 22 pixels at 600 dpi: 334 and 93
    // hundredths of a millimetre, 100.87 pixels); a text one line tall in
    // its box of one line is not cut for that, nor drawn apart from its
    // neighbours. A line never counts taller than the face.
    double LineHeight(const CDevMetrics& m) const
    {
        const double fUnits = std::round(ToLogLength(m.ascent)) + std::round(ToLogLength(m.descent));
        return std::min(m.ascent + m.descent, ToDevLength(fUnits));
    }

    // Glyphs of texts drawn in one font and colour, not yet recorded as
    // one drawing call.
    struct CPending
    {
        CPageOp op;
        unsigned long long nFontSerial = 0;  // 0: none gathered
        COLORREF cr = 0;

        bool Takes(const CQtFont& font, COLORREF crText) const
        {
            return nFontSerial != 0 && nFontSerial == font.m_nSerial && cr == crText;
        }
        void Start(const CQtFont& font, COLORREF crText, qsizetype nRoom, kelwin::CPageWriter* pWriter)
        {
            op = CPageOp();
            // In the lists of a page written already, where there are any.
            if (pWriter)
                (void)pWriter->TakeGlyphLists(op.listGlyphs, op.listPositions);
            op.eKind = CPageOp::kGlyphs;
            op.pFont = font.m_pSpec;
            op.fScale = font.m_fScaleX;
            op.colour = ColourOf(crText);
            op.listGlyphs.reserve(nRoom);
            op.listPositions.reserve(nRoom);
            nFontSerial = font.m_nSerial;
            cr = crText;
        }
        void Add(const QPointF& origin, const CQtFont::CShaped& shaped)
        {
            // A page's glyphs gather here text by text: room is made
            // for many at a time, not grown glyph by glyph.
            const QList<QPointF>& listRun = shaped.listPositions;
            const qsizetype nNeeded = op.listPositions.size() + listRun.size();
            if (nNeeded > op.listPositions.capacity())
            {
                const qsizetype nRoom = std::max<qsizetype>(nNeeded, 2 * op.listPositions.capacity());
                op.listPositions.reserve(nRoom);
                op.listGlyphs.reserve(nRoom);
            }
            op.listGlyphs.append(shaped.listGlyphs);
            // The positions are written in place, not appended one by one.
            const qsizetype nFrom = op.listPositions.size();
            op.listPositions.resize(nNeeded);
            QPointF* pTo = op.listPositions.data() + nFrom;
            for (const QPointF& pt : listRun)
                *pTo++ = origin + pt;
        }
    };

    // Records the glyphs gathered as one drawing call.
    void Flush()
    {
        if (m_pending.nFontSerial == 0)
            return;
        qsizetype& nRoom = m_mapGlyphRoom[m_pending.nFontSerial];
        nRoom = std::max(nRoom, m_pending.op.listGlyphs.size());
        m_ops.push_back(std::move(m_pending.op));
        m_pending = CPending();
    }

    // Measures and shapes the texts its shaper takes each time, keeping
    // none (see SetExactWidths).
    void UseExactWidths()
    {
        m_bExactWidths = true;
        SetExactWidths(true);
    }

    const int m_nResolution;               // dots per inch
    QPageLayout m_layout;
    bool m_bGrayScale = false;             // a printer set to print in black and white
    CPageOps m_ops;                        // the drawing not yet handed over
    CPending m_pending;
    // Room made for the glyphs of a drawing call as it starts, by font
    // (CQtFont::m_nSerial): the most one call in that font has gathered so
    // far, so that a page's glyphs are not copied again and again as their
    // lists grow, while a call in a font used for a few words at a time (a
    // heading between runs of body text) does not take the room of a page.
    std::unordered_map<unsigned long long, qsizetype> m_mapGlyphRoom;
    bool m_bExactWidths = false;
    // Stands for a text measured for drawing by the shaper, without the
    // font's stores (DeviceExactTextWidth): its glyphs are the shaper's.
    // Nothing of it is filled.
    mutable CQtDrawnText m_exactDrawn;
    // The picture read last, by its file, for this surface's document.
    std::string m_strPictureFile;
    QImage m_picture;
    bool m_bHavePicture = false;
};

// What the page surface recorded of a page's drawing for a drawing thread:
// the texts drawn, with the state each was drawn in, and the page's other
// drawing calls (lines, fills, pictures, a new sheet), made already, in
// their places among the texts.
struct CQtPageScript final : kelwin::CPageWork
{
    // A font of the page surface, as its drawing thread makes its own.
    struct CFontSource
    {
        unsigned long long nSerial = 0;  // the page surface's font (CQtFont::m_nSerial)
        CLogFont logFont;
        std::shared_ptr<const CQtFontSpec> pSpec;
        double fScaleX = 1.0;
    };
    // A text call (CPageSurface::CTextCall), its font and text apart, in
    // less than half the bytes: a page records hundreds, each written by
    // the page surface's thread and read by a drawing thread.
    struct CText
    {
        // The call's box or clip (CTextCall::Box), each side within kMaxSide.
        int32_t nLeft = 0;
        int32_t nTop = 0;
        int32_t nRight = 0;
        int32_t nBottom = 0;
        int x = 0;
        int y = 0;
        UINT nFormat = 0;
        COLORREF crText = 0;
        uint32_t nStart = 0;      // in strTexts
        uint32_t nLength = 0;
        uint32_t nOpsBefore = 0;  // the calls of ops drawn before it
        int16_t nFont = -1;       // in vecFonts; -1: the stock font
        int8_t nMapMode = MM_TEXT;
        bool bAt = false;
        bool bClip = false;
    };
    // The most of texts' bytes and of calls a page records (CText's
    // numbers); a page that would hold more draws the rest itself.
    static constexpr size_t kMaxRecorded = UINT32_MAX;
    // The most a side of a box recorded may be from 0, either way.
    static constexpr LONG kMaxSide = INT32_MAX;
    // The sides of the box as a text records them (left, top, right,
    // bottom); false when one is beyond kMaxSide.
    static bool SidesOf(const CLogRect& rc, int32_t (&aSides)[4])
    {
        auto put = [](LONG n, int32_t& nSide) {
            nSide = static_cast<int32_t>(n);
            return n >= -kMaxSide && n <= kMaxSide;
        };
        return put(rc.left, aSides[0]) && put(rc.top, aSides[1]) && put(rc.right, aSides[2]) &&
               put(rc.bottom, aSides[3]);
    }
    CPageOps ops;
    std::vector<CText> vecTexts;
    std::string strTexts;
    std::vector<CFontSource> vecFonts;

    void Clear() noexcept override
    {
        ops.clear();
        vecTexts.clear();
        strTexts.clear();
        vecFonts.clear();
    }
};

// The surface a drawing thread draws recorded pages on, in fonts of its
// own made from the page surface's descriptions.
class CQtCallSurface final : public CQtDrawSurface
{
public:
    CQtCallSurface(int nResolution, const QPageLayout& layout, bool bGrayScale, kelwin::CPageWriter* pLists)
        : CQtDrawSurface(nResolution, layout, bGrayScale), m_pLists(pLists)
    {
        UseExactWidths();
    }
    ~CQtCallSurface() override { SelectFont(nullptr); }

    // Not a document of its own.
    int StartDoc(const char*) override { return 0; }
    int EndDoc() override { return 0; }
    int AbortDoc() override { return 0; }
    int StartPage() override { return 0; }
    int EndPage() override { return 0; }

    // The page's drawing calls, as the page surface would have made them.
    CPageOps Draw(CQtPageScript& page)
    {
        // A process meets a few dozen fonts: a surface that meets many more
        // starts afresh between pages.
        constexpr size_t kMaxFonts = 256;
        if (m_mapFonts.size() > kMaxFonts)
        {
            SelectFont(nullptr);
            m_mapFonts.clear();
        }
        // Room for as many calls as the page before made: pages are much
        // alike, and a page's calls are not moved again and again as they
        // grow.
        m_ops.clear();
        m_ops.reserve(m_nOpsBefore);
        m_pending = CPending();
        size_t nOp = 0;
        auto drawOpsTo = [&](size_t nEnd) {
            for (; nOp < nEnd; ++nOp)
            {
                Flush();
                m_ops.push_back(std::move(page.ops[nOp]));
            }
        };
        std::vector<CPrintFont*> vecFonts(page.vecFonts.size(), nullptr);
        const std::string_view svTexts = page.strTexts;
        for (CQtPageScript::CText& text : page.vecTexts)
        {
            drawOpsTo(text.nOpsBefore);
            CPrintFont* pFont = nullptr;
            if (text.nFont >= 0)
            {
                CPrintFont*& pMine = vecFonts[static_cast<size_t>(text.nFont)];
                if (!pMine)
                    pMine = FontOf(page.vecFonts[static_cast<size_t>(text.nFont)]);
                pFont = pMine;
            }
            CTextCall call;
            call.bAt = text.bAt;
            call.nMapMode = text.nMapMode;
            call.crText = text.crText;
            call.rc.left = text.nLeft;
            call.rc.top = text.nTop;
            call.rc.right = text.nRight;
            call.rc.bottom = text.nBottom;
            call.nFormat = text.nFormat;
            call.x = text.x;
            call.y = text.y;
            call.bClip = text.bClip;
            call.svText = svTexts.substr(text.nStart, text.nLength);
            DrawCall(call, pFont);
        }
        drawOpsTo(page.ops.size());
        Flush();
        SelectFont(nullptr);
        m_nOpsBefore = m_ops.size();
        CPageOps ops;
        ops.swap(m_ops);
        return ops;
    }

protected:
    bool Drawing() const override { return true; }
    kelwin::CPageWriter* GlyphLists() const override { return m_pLists; }

private:
    CPrintFont* FontOf(const CQtPageScript::CFontSource& source)
    {
        std::unique_ptr<CQtFont>& pFont = m_mapFonts[source.nSerial];
        if (!pFont)
            pFont = std::make_unique<CQtFont>(source.logFont, source.pSpec, source.fScaleX);
        return pFont.get();
    }

    kelwin::CPageWriter* const m_pLists;
    size_t m_nOpsBefore = 0;  // the calls of the page drawn before
    // This thread's fonts, by the page surface's font they stand for.
    std::unordered_map<unsigned long long, std::unique_ptr<CQtFont>> m_mapFonts;
};

class CQtPageDrawer final : public kelwin::CPageDrawer
{
public:
    CQtPageDrawer(int nResolution, const QPageLayout& layout, bool bGrayScale, kelwin::CPageWriter* pLists)
        : m_surface(nResolution, layout, bGrayScale, pLists)
    {
    }
    CPageOps Draw(kelwin::CPageWork& work) override { return m_surface.Draw(static_cast<CQtPageScript&>(work)); }

private:
    CQtCallSurface m_surface;
};

// The surface records a page's drawing as it goes and hands each finished
// page to a page writer (PageWriter_p.h), which writes it on a thread of
// its own while the report lays out the next: a PDF file's writer of our
// own (PdfPageWriter_p.h), or Qt's painter for a system printer
// (PageWriterQt_p.h).
//
// Where the processors allow (kelwin::PageDrawThreads), the texts are
// laid out, shaped and placed on a few threads of their own as well: the
// surface records each text with the state it is drawn in, a page's worth
// at a time, and works out here only what the report asks back (the
// height a text takes); the threads draw the pages each whole, and the
// pages go to the writer in their order, each exactly as this surface
// would have drawn it.
class CQtPageSurface : public CQtDrawSurface
{
public:
    // A PDF file (pszFile, or a new one in pszFolder).
    CQtPageSurface(const char* pszFile, const char* pszFolder, int nResolution, double fMarginMm, int nCopies)
        : CQtDrawSurface(nResolution,
                         QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(fMarginMm, fMarginMm, fMarginMm, fMarginMm), QPageLayout::Millimeter),
                         false),
          m_strFile(QString::fromUtf8(pszFile ? pszFile : "")), m_strFolder(QString::fromUtf8(pszFolder ? pszFolder : "")),
          m_nCopies(std::max(1, nCopies)), m_writer(m_pdfWriter)
    {
        UseDrawThreads();
    }
    // A system printer.
    explicit CQtPageSurface(std::unique_ptr<QPrinter> pPrinter)
        : CQtDrawSurface(pPrinter->resolution(), pPrinter->pageLayout(), pPrinter->colorMode() == QPrinter::GrayScale),
          m_pPrinter(std::move(pPrinter)), m_writer(m_qtWriter)
    {
        UseDrawThreads();
    }
    ~CQtPageSurface() override
    {
        // A document not ended keeps the pages handed over.
        if (m_pDrawPool && m_writer.IsActive())
            HandDrawn(true, true);
        m_pDrawPool.reset();
        m_writer.Finish(false);
    }

    int StartDoc(const char* pszDocName) override
    {
        if (m_writer.IsActive())
            return 0;
        if (m_pPrinter)
        {
            m_pPrinter->setDocName(QString::fromUtf8(pszDocName ? pszDocName : ""));
            if (!m_qtWriter.Begin(m_pPrinter.get()))
                return 0;
        }
        else
        {
            QString strFile = m_strFile;
            if (strFile.isEmpty())
            {
                strFile = QString::fromStdString(NewPdfFilePath(m_strFolder.toStdString(), pszDocName));
                if (strFile.isEmpty())
                    return 0;
            }
            if (!m_pdfWriter.Begin(strFile, m_layout, m_nResolution, QString::fromUtf8(pszDocName ? pszDocName : ""),
                                   QStringLiteral("Kel")))
                return 0;
            m_strWritten = strFile;
        }
        m_nPages = 0;
        m_ops.clear();
        m_docOps.clear();
        m_pending = CPending();
        m_page.Clear();
        m_nScriptFont = -1;
        m_bDrawFailed = false;
        if (m_nDrawThreads > 0 && !m_pDrawPool)
        {
            const int nResolution = m_nResolution;
            const QPageLayout layout = m_layout;
            const bool bGrayScale = m_bGrayScale;
            kelwin::CPageWriter* pLists = &m_writer;
            m_pDrawPool = std::make_unique<kelwin::CPageDrawPool>(m_nDrawThreads, [=] {
                return std::make_unique<CQtPageDrawer>(nResolution, layout, bGrayScale, pLists);
            });
        }
        return 1;
    }

    std::string GetDocumentFile() const override { return m_strWritten.toStdString(); }

    int EndDoc() override
    {
        if (!m_writer.IsActive())
            return 0;
        HandOver();
        if (m_pDrawPool)
            HandDrawn(true, true);
        // A PDF file has no copy count of its own: the further copies follow
        // the first in the same file, each from a new sheet.
        for (int nCopy = 1; m_nPages > 0 && nCopy < m_nCopies; ++nCopy)
        {
            CPageOps ops;
            ops.reserve(m_docOps.size() + 1);
            CPageOp op;
            op.eKind = CPageOp::kNewPage;
            ops.push_back(std::move(op));
            ops.insert(ops.end(), m_docOps.begin(), m_docOps.end());
            m_writer.Draw(std::move(ops));
        }
        m_docOps.clear();
        // An empty job on a printer would cost a blank sheet.
        QPrinter* pPrinter = m_nPages == 0 ? m_pPrinter.get() : nullptr;
        m_writer.Finish(false, [pPrinter] {
            if (pPrinter)
                pPrinter->abort();
        });
        // A sheet the device refused after the last StartPage asked.
        return m_writer.Failed() || m_bDrawFailed ? 0 : 1;
    }

    int AbortDoc() override
    {
        if (!m_writer.IsActive())
            return 0;
        m_ops.clear();
        m_pending = CPending();
        m_page.Clear();
        m_nScriptFont = -1;
        if (m_pDrawPool)
            m_pDrawPool->Drop();
        QPrinter* pPrinter = m_pPrinter.get();
        m_writer.Finish(true, [pPrinter] {
            if (pPrinter)
                pPrinter->abort();
        });
        if (!m_pPrinter && !m_strWritten.isEmpty())
        {
            QFile::remove(m_strWritten);
            m_strWritten.clear();
        }
        return 1;
    }

    int StartPage() override
    {
        if (!m_writer.IsActive() || m_writer.Failed() || m_bDrawFailed)
            return 0;
        Flush();
        if (m_nPages > 0)
        {
            CPageOp op;
            op.eKind = CPageOp::kNewPage;
            m_ops.push_back(std::move(op));
        }
        ++m_nPages;
        return 1;
    }

    int EndPage() override
    {
        if (!m_writer.IsActive())
            return 0;
        HandOver();
        return 1;
    }


protected:
    bool Drawing() const override { return m_writer.IsActive(); }
    kelwin::CPageWriter* GlyphLists() const override { return &m_writer; }

    bool DeferText(const CTextCall& call) override
    {
        // The box's sides are read once, here, before anything is
        // written (see CTextCall::pBox). A side beyond what a recording
        // holds, which no page has, is drawn here.
        int32_t aSides[4];
        if (!m_writer.IsActive() || !CQtPageScript::SidesOf(call.Box(), aSides))
            return false;
        CQtPageScript& page = m_page;
        if (page.strTexts.size() + call.svText.size() > CQtPageScript::kMaxRecorded ||
            m_ops.size() > CQtPageScript::kMaxRecorded)
            return false;
        int nFont = -1;
        if (call.pFont)
        {
            // Mostly the font of the text before.
            const auto& f = static_cast<const CQtFont&>(*call.pFont);
            if (m_nScriptFont < 0 || page.vecFonts[static_cast<size_t>(m_nScriptFont)].nSerial != f.m_nSerial)
            {
                m_nScriptFont = -1;
                for (size_t i = 0; i < page.vecFonts.size(); ++i)
                    if (page.vecFonts[i].nSerial == f.m_nSerial)
                        m_nScriptFont = static_cast<int>(i);
                if (m_nScriptFont < 0)
                {
                    if (page.vecFonts.size() >= INT16_MAX)
                        return false;
                    CQtPageScript::CFontSource& source = page.vecFonts.emplace_back();
                    source.nSerial = f.m_nSerial;
                    source.logFont = f.GetLogFont();
                    source.pSpec = f.m_pSpec;
                    source.fScaleX = f.m_fScaleX;
                    m_nScriptFont = static_cast<int>(page.vecFonts.size() - 1);
                }
            }
            nFont = m_nScriptFont;
        }
        CQtPageScript::CText& text = page.vecTexts.emplace_back();
        text.nLeft = aSides[0];
        text.nTop = aSides[1];
        text.nRight = aSides[2];
        text.nBottom = aSides[3];
        text.x = call.x;
        text.y = call.y;
        text.nFormat = call.nFormat;
        text.crText = call.crText;
        text.nStart = static_cast<uint32_t>(page.strTexts.size());
        text.nLength = static_cast<uint32_t>(call.svText.size());
        text.nOpsBefore = static_cast<uint32_t>(m_ops.size());
        text.nFont = static_cast<int16_t>(nFont);
        text.nMapMode = static_cast<int8_t>(call.nMapMode);
        text.bAt = call.bAt;
        text.bClip = call.bClip;
        page.strTexts.append(call.svText);
        return true;
    }

private:
    // A recording for a new page: one drawn already, where the drawing
    // threads handed one back (see CPageDrawPool::Give).
    std::unique_ptr<CQtPageScript> NewScript()
    {
        if (m_pSpareScript)
            return std::move(m_pSpareScript);
        return std::make_unique<CQtPageScript>();
    }

    void UseDrawThreads()
    {
        m_nDrawThreads = kelwin::PageDrawThreads();
        SetDeferTexts(m_nDrawThreads > 0);
    }

    // Gives the page's drawing so far to the writer (through the drawing
    // threads where they draw the texts).
    void HandOver()
    {
        Flush();
        if (m_pDrawPool)
        {
            if (!m_page.vecTexts.empty() || !m_ops.empty())
            {
                // The page's texts are copied whole into the recording
                // that goes, and their lists here kept for the next page
                // (see m_page). The page's calls go as they are; the next
                // page's are recorded in the room the recording's calls
                // had.
                std::unique_ptr<CQtPageScript> pScript = NewScript();
                pScript->vecTexts.assign(m_page.vecTexts.begin(), m_page.vecTexts.end());
                pScript->strTexts.assign(m_page.strTexts);
                pScript->vecFonts.swap(m_page.vecFonts);
                pScript->ops.swap(m_ops);
                m_page.Clear();
                m_ops.clear();
                m_nScriptFont = -1;
                // As many pages wait as keep the threads busy, no more.
                while (m_pDrawPool->InFlight() >= m_pDrawPool->MaxInFlight())
                    HandDrawn(true, false);
                std::unique_ptr<kelwin::CPageWork> pSpent = m_pDrawPool->Give(std::move(pScript));
                if (pSpent && !m_pSpareScript)
                    m_pSpareScript.reset(static_cast<CQtPageScript*>(pSpent.release()));
            }
            HandDrawn(false, true);
            return;
        }
        Write(std::move(m_ops));
        m_ops = CPageOps();
    }

    // Pages drawn, in order, to the writer: those drawn already, or
    // (bWait) the next, or (bWait and bAll) every one given.
    void HandDrawn(bool bWait, bool bAll)
    {
        CPageOps ops;
        bool bFailed = false;
        while (m_pDrawPool->Take(ops, bFailed, bWait))
        {
            if (bFailed)
                m_bDrawFailed = true;
            else
                Write(std::move(ops));
            ops = CPageOps();
            if (bWait && !bAll)
                break;
        }
    }

    void Write(CPageOps&& ops)
    {
        if (ops.empty())
            return;
        if (m_nCopies > 1)
            m_docOps.insert(m_docOps.end(), ops.begin(), ops.end());
        m_writer.Draw(std::move(ops));
    }

    std::unique_ptr<QPrinter> m_pPrinter;  // a system printer, or null
    QString m_strFile;                     // PDF: the fixed file, or empty
    QString m_strFolder;                   // PDF: the folder for a new file
    QString m_strWritten;                  // PDF: the file of this document
    int m_nCopies = 1;                     // PDF: copies of the document written into the file
    CPageOps m_docOps;                     // PDF with copies: the document's drawing, for the further copies
    int m_nPages = 0;                      // sheets begun in this document
    int m_nDrawThreads = 0;                // threads that draw the texts; 0: this surface draws them
    // The texts of the page not yet handed over (its calls are m_ops),
    // and the font in its fonts the last of them was drawn in (-1: none).
    // Recorded here, in lists that keep their room from page to page and
    // that no other thread reads: a text recorded is written to memory
    // this thread holds already. Written straight into the recording a
    // drawing thread reads, every text would be written to memory the
    // drawing threads had read pages before, and each write would wait
    // for that memory to be taken back from them, one after the other.
    // The page's lists are copied there at once instead (HandOver).
    CQtPageScript m_page;
    int m_nScriptFont = -1;
    // A page's recording drawn already and emptied, for the next page.
    std::unique_ptr<CQtPageScript> m_pSpareScript;
    bool m_bDrawFailed = false;            // a drawing thread failed a page of this document
    // Declared last: stop their threads before the devices they paint on go.
    kelwin::CQtPageWriter m_qtWriter;    // a system printer's
    kelwin::CPdfPageWriter m_pdfWriter;  // a PDF file's
    kelwin::CPageWriter& m_writer;       // the surface's
    // Draws with the writer's glyph lists: goes first.
    std::unique_ptr<kelwin::CPageDrawPool> m_pDrawPool;
};

} // namespace

std::string NewPdfFilePath(const std::string& strFolder, const char* pszDocName)
{
    const QString strDir = QString::fromStdString(strFolder);
    QDir dir(strDir);
    if (!dir.exists() && !QDir().mkpath(strDir))
        return {};
    const QString strBase = FileNameOf(pszDocName) + "-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    QString strFile = dir.filePath(strBase + ".pdf");
    for (int n = 2; QFileInfo::exists(strFile); ++n)
        strFile = dir.filePath(QString("%1-%2.pdf").arg(strBase).arg(n));
    return strFile.toStdString();
}

std::unique_ptr<CPageSurface> CreatePdfSurface(const char* pszFile, const char* pszFolder, int nResolution,
                                               int nMargin, int nCopies)
{
    // No margin may take more than a third of the sheet's narrow side.
    const double fMarginMm = std::clamp(nMargin, 0, 7000) / 100.0;
    return std::make_unique<CQtPageSurface>(pszFile, pszFolder, nResolution > 0 ? nResolution : 600, fMarginMm,
                                            nCopies);
}

int QtPaperSource(int nBin)
{
    // The device mode's bins 1 to 11 are Qt's sources 0 to 10 in the same
    // order; 14 and 15 follow after two bins Qt does not name.
    if (nBin >= 1 && nBin <= 11)
        return nBin - 1;
    if (nBin == 14)
        return QPrinter::Cassette;
    if (nBin == 15)
        return QPrinter::FormSource;
    return -1;
}

std::unique_ptr<CPageSurface> CreatePrinterSurface(const CPrinterSettings& settings)
{
    QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(settings.strPrinter));
    if (info.isNull())
        return nullptr;
    auto pPrinter = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    pPrinter->setCopyCount(std::max(1, settings.nCopies));
    const int nSource = QtPaperSource(settings.nPaperSource);
    if (nSource >= 0)
        pPrinter->setPaperSource(static_cast<QPrinter::PaperSource>(nSource));
    return std::make_unique<CQtPageSurface>(std::move(pPrinter));
}
