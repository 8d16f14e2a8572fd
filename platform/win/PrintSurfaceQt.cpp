// The page surface on Qt's painter: a system printer (QPrinter, through
// CUPS) or a PDF file (QPdfWriter). Device pixels are the device's own at
// its resolution; fonts are pixel-sized Qt fonts, with a horizontal scale
// where a description asks for a character width, so that a font fitted to
// the line width prints as narrow as it measured.
#include "win/PrintService.h"

#include "QORDB32/QorImage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QImageReader>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace
{
QColor ColourOf(COLORREF cr)
{
    return QColor(cr & 0xFF, (cr >> 8) & 0xFF, (cr >> 16) & 0xFF);
}

class CQtFont : public CPrintFont
{
public:
    CQtFont(const CLogFont& logFont, const QFont& font, double fScaleX)
        : CPrintFont(logFont), m_font(font), m_fScaleX(fScaleX), m_metrics(font), m_nSerial(++s_nSerials)
    {
    }
    QFont m_font;
    double m_fScaleX;  // horizontal stretch of every glyph
    QFontMetricsF m_metrics;
    // Tells fonts apart for the painter's state (an address may be reused).
    const unsigned long long m_nSerial;
    // Texts shaped in this font, with the drop from the text's top to the
    // glyphs' origin; none where the text takes more than one run (a
    // fallback face), which is drawn as text each time.
    struct CShaped
    {
        std::optional<QGlyphRun> run;
        double fBaseline = 0;
        bool bDecorated = false;  // underlined, struck out or overlined: drawn by itself
    };
    mutable std::unordered_map<std::string, CShaped> m_mapShaped;

private:
    static std::atomic<unsigned long long> s_nSerials;
};
std::atomic<unsigned long long> CQtFont::s_nSerials{0};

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

class CQtPageSurface : public CPageSurface
{
public:
    // A PDF file (pszFile, or a new one in pszFolder).
    CQtPageSurface(const char* pszFile, const char* pszFolder, int nResolution, double fMarginMm)
        : m_strFile(QString::fromUtf8(pszFile ? pszFile : "")), m_strFolder(QString::fromUtf8(pszFolder ? pszFolder : "")),
          m_nResolution(nResolution),
          m_layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(fMarginMm, fMarginMm, fMarginMm, fMarginMm),
                   QPageLayout::Millimeter)
    {
    }
    // A system printer.
    explicit CQtPageSurface(std::unique_ptr<QPrinter> pPrinter)
        : m_pPrinter(std::move(pPrinter)), m_nResolution(m_pPrinter->resolution()), m_layout(m_pPrinter->pageLayout())
    {
    }
    ~CQtPageSurface() override
    {
        m_pending.Clear();
        if (m_painter.isActive())
            m_painter.end();
    }

    int StartDoc(const char* pszDocName) override
    {
        if (m_painter.isActive())
            return 0;
        QPagedPaintDevice* pDevice = nullptr;
        if (m_pPrinter)
        {
            m_pPrinter->setDocName(QString::fromUtf8(pszDocName ? pszDocName : ""));
            pDevice = m_pPrinter.get();
        }
        else
        {
            QString strFile = m_strFile;
            if (strFile.isEmpty())
            {
                QDir dir(m_strFolder);
                if (!dir.exists() && !QDir().mkpath(m_strFolder))
                    return 0;
                QString strBase = FileNameOf(pszDocName) + "-" +
                                  QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
                strFile = dir.filePath(strBase + ".pdf");
                for (int n = 2; QFileInfo::exists(strFile); ++n)
                    strFile = dir.filePath(QString("%1-%2.pdf").arg(strBase).arg(n));
            }
            m_pPdf = std::make_unique<QPdfWriter>(strFile);
            m_pPdf->setResolution(m_nResolution);
            m_pPdf->setPageLayout(m_layout);
            m_pPdf->setTitle(QString::fromUtf8(pszDocName ? pszDocName : ""));
            m_pPdf->setCreator("Kel");
            m_strWritten = strFile;
            pDevice = m_pPdf.get();
        }
        if (!m_painter.begin(pDevice))
        {
            m_pPdf.reset();
            return 0;
        }
        m_pDevice = pDevice;
        m_nPages = 0;
        ResetState();
        return 1;
    }

    int EndDoc() override
    {
        if (!m_painter.isActive())
            return 0;
        Flush();
        // An empty job on a printer would cost a blank sheet.
        if (m_pPrinter && m_nPages == 0)
            m_pPrinter->abort();
        m_painter.end();
        m_pPdf.reset();
        m_pDevice = nullptr;
        return 1;
    }

    int AbortDoc() override
    {
        if (!m_painter.isActive())
            return 0;
        m_pending.Clear();
        if (m_pPrinter)
            m_pPrinter->abort();
        m_painter.end();
        if (m_pPdf)
        {
            m_pPdf.reset();
            QFile::remove(m_strWritten);
        }
        m_pDevice = nullptr;
        return 1;
    }

    int StartPage() override
    {
        if (!m_painter.isActive())
            return 0;
        Flush();
        if (m_nPages > 0 && !m_pDevice->newPage())
            return 0;
        ++m_nPages;
        return 1;
    }

    int EndPage() override
    {
        if (!m_painter.isActive())
            return 0;
        Flush();
        return 1;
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
            return (m_pPrinter && m_pPrinter->colorMode() == QPrinter::GrayScale) ? 2 : 256;
        default:
            return 0;
        }
    }

protected:
    std::unique_ptr<CPrintFont> MakeDeviceFont(const CLogFont& devFont, const CLogFont& logFont) override
    {
        constexpr int kMaxPixels = 100000;
        if (std::abs(devFont.lfHeight) > kMaxPixels || devFont.lfWidth > kMaxPixels)
            return nullptr;
        QFont font(QString::fromUtf8(devFont.lfFaceName));
        // Advances of whole device pixels: measured and printed alike, and
        // a page's glyph positions are short numbers in the PDF.
        font.setHintingPreference(QFont::PreferFullHinting);
        font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(devFont.lfWeight ? devFont.lfWeight : FW_NORMAL, 100, 900)));
        font.setItalic(devFont.lfItalic != 0);
        font.setUnderline(devFont.lfUnderline != 0);
        font.setStrikeOut(devFont.lfStrikeOut != 0);
        // No ligatures: a report's text reads in the PDF as typed ("fill",
        // not a single "fi" glyph and "ll"), and prints as wide as it
        // measured letter by letter. A letter spacing of 100 per cent
        // changes no advance, but makes the shaper keep letters apart.
        font.setLetterSpacing(QFont::PercentageSpacing, 100);
        int nPixels = 0;
        if (devFont.lfHeight < 0)
            nPixels = -devFont.lfHeight;
        else
        {
            // A cell height: the em that gives that ascent plus descent.
            LONG nCell = devFont.lfHeight ? devFont.lfHeight : std::lround(m_nResolution / 6.0);
            QFont ref(font);
            ref.setPixelSize(1000);
            QFontMetricsF fm(ref);
            double fRatio = (fm.ascent() + fm.descent()) / 1000.0;
            nPixels = static_cast<int>(std::lround(nCell / (fRatio > 0 ? fRatio : 1.0)));
        }
        font.setPixelSize(std::max(1, nPixels));
        double fScaleX = 1.0;
        if (devFont.lfWidth > 0)
        {
            double fNatural = QFontMetricsF(font).averageCharWidth();
            if (fNatural > 0)
                fScaleX = devFont.lfWidth / fNatural;
        }
        return std::make_unique<CQtFont>(logFont, font, fScaleX);
    }

    CDevMetrics DeviceMetrics(const CPrintFont& font) const override
    {
        const auto& f = static_cast<const CQtFont&>(font);
        CDevMetrics m;
        m.ascent = f.m_metrics.ascent();
        m.descent = f.m_metrics.descent();
        m.avgWidth = f.m_metrics.averageCharWidth() * f.m_fScaleX;
        m.maxWidth = f.m_metrics.maxWidth() * f.m_fScaleX;
        return m;
    }

    double DeviceTextWidth(const CPrintFont& font, const std::string& strText) const override
    {
        const auto& f = static_cast<const CQtFont&>(font);
        return f.m_metrics.horizontalAdvance(QString::fromUtf8(strText)) * f.m_fScaleX;
    }

    void DeviceText(const CPrintFont& font, double x, double y, int nEscapement, const std::string& strText,
                    const CDevRect* pClip, COLORREF cr, bool bRightToLeft) override
    {
        if (!m_painter.isActive() || strText.empty())
            return;
        const auto& f = static_cast<const CQtFont&>(font);
        const CDevMetrics m = MetricsOf(font);
        if (nEscapement == 0 && !bRightToLeft && (!pClip || Inside(*pClip, x, y, TextWidthOf(font, strText), m)))
        {
            // The common case: level text inside its box, in the painter's
            // current state, which changes only where the text needs
            // another font, colour or stretch (every change costs the page
            // a restated graphics state). A text is shaped once in a font
            // and its glyphs placed again wherever it recurs; the glyphs of
            // texts that follow each other in one font and colour go out
            // together (one text object of the page, not one each).
            const CQtFont::CShaped& shaped = Shaped(f, strText);
            const QPointF origin(x / f.m_fScaleX, y + m.ascent - shaped.fBaseline);
            if (shaped.run && !shaped.bDecorated)
            {
                if (!m_pending.Takes(f, cr))
                {
                    Flush();
                    m_pending.Start(f, cr, shaped.run->rawFont());
                }
                m_pending.Add(origin, *shaped.run);
                return;
            }
            Flush();
            UseFont(f);
            UsePen(CPen{true, cr, 0, 0});
            UseScale(f.m_fScaleX);
            if (shaped.run)
                m_painter.drawGlyphRun(origin, *shaped.run);
            else
                m_painter.drawText(QPointF(x / f.m_fScaleX, y + m.ascent), QString::fromUtf8(strText));
            return;
        }
        // Turned, right-to-left or overflowing its box: a state of its own,
        // and the current one back afterwards.
        Flush();
        m_painter.save();
        if (pClip)
            m_painter.setClipRect(QRectF(pClip->x, pClip->y, pClip->w, pClip->h));
        m_painter.setLayoutDirection(bRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        m_painter.setPen(ColourOf(cr));
        m_painter.setFont(f.m_font);
        m_painter.resetTransform();
        m_painter.translate(x, y);
        m_painter.rotate(nEscapement / 10.0);
        m_painter.scale(f.m_fScaleX, 1.0);
        m_painter.drawText(QPointF(0, m.ascent), QString::fromUtf8(strText));
        m_painter.restore();
    }

    void DeviceLine(double x1, double y1, double x2, double y2, int nStyle, double fWidth, COLORREF cr) override
    {
        if (!m_painter.isActive())
            return;
        Flush();
        UseScale(1.0);
        UsePen(CPen{false, cr, nStyle, fWidth});
        m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }

    void DeviceFill(const CDevRect& rc, COLORREF cr) override
    {
        if (!m_painter.isActive())
            return;
        Flush();
        UseScale(1.0);
        m_painter.fillRect(QRectF(rc.x, rc.y, rc.w, rc.h), ColourOf(cr));
    }

    void DevicePicture(const CQorImage& image, int nSrcLeft, int nSrcTop, int nSrcWidth, int nSrcHeight,
                       const CDevRect& rc) override
    {
        if (!m_painter.isActive() || !image.IsLoaded())
            return;
        // The picture's pixels as the image class read them.
        QImageReader reader(QString::fromUtf8(image.GetFileName().c_str()));
        reader.setAutoTransform(true);
        QImage picture = reader.read();
        if (picture.isNull())
            return;
        Flush();
        UseScale(1.0);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_painter.drawImage(QRectF(rc.x, rc.y, rc.w, rc.h), picture, QRectF(nSrcLeft, nSrcTop, nSrcWidth, nSrcHeight));
    }

private:
    // The pen a text or a line wants.
    struct CPen
    {
        bool bText = true;
        COLORREF cr = 0;
        int nStyle = PS_SOLID;  // lines
        double fWidth = 0;      // lines
        bool operator==(const CPen& other) const
        {
            return bText == other.bText && cr == other.cr && nStyle == other.nStyle && fWidth == other.fWidth;
        }
    };

    static const CQtFont::CShaped& Shaped(const CQtFont& font, const std::string& strText)
    {
        auto it = font.m_mapShaped.find(strText);
        if (it != font.m_mapShaped.end())
            return it->second;
        if (font.m_mapShaped.size() >= kMaxWidths)
            font.m_mapShaped.clear();
        CQtFont::CShaped shaped;
        const QString str = QString::fromUtf8(strText);
        QTextLayout layout(str, font.m_font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (line.isValid() && line.textLength() == str.size())
        {
            const QList<QGlyphRun> runs = layout.glyphRuns();
            if (runs.size() == 1)
            {
                shaped.run = runs.front();
                shaped.fBaseline = line.ascent();
                shaped.bDecorated = shaped.run->underline() || shaped.run->strikeOut() || shaped.run->overline();
            }
        }
        return font.m_mapShaped.emplace(strText, std::move(shaped)).first->second;
    }

    // Whether the text's cell (advance across, ascent and descent down)
    // lies inside the clip box, so that clipping it would cut nothing.
    static bool Inside(const CDevRect& rcClip, double x, double y, double fWidth, const CDevMetrics& m)
    {
        constexpr double kSlack = 1e-6;
        return x >= rcClip.x - kSlack && x + fWidth <= rcClip.x + rcClip.w + kSlack && y >= rcClip.y - kSlack &&
               y + m.ascent + m.descent <= rcClip.y + rcClip.h + kSlack;
    }

    void UseFont(const CQtFont& font)
    {
        if (m_nFontSerial != font.m_nSerial)
        {
            m_painter.setFont(font.m_font);
            m_nFontSerial = font.m_nSerial;
        }
    }

    void UsePen(const CPen& pen)
    {
        if (m_bHavePen && m_pen == pen)
            return;
        if (pen.bText)
            m_painter.setPen(ColourOf(pen.cr));
        else
            m_painter.setPen(QPen(ColourOf(pen.cr), pen.fWidth, pen.nStyle == PS_DASH ? Qt::DashLine : Qt::SolidLine,
                                  Qt::FlatCap));
        m_pen = pen;
        m_bHavePen = true;
    }

    // A horizontal stretch of the painter (1: none), for texts of a font
    // fitted narrower or wider than its face.
    void UseScale(double fScale)
    {
        if (m_fScale == fScale)
            return;
        m_painter.setTransform(fScale == 1.0 ? QTransform() : QTransform::fromScale(fScale, 1.0));
        m_fScale = fScale;
    }

    // Glyphs of texts drawn in one font and colour, not yet given to the
    // painter. It keeps what it needs of the font: the font itself may be
    // deleted before the glyphs go out.
    struct CPendingGlyphs
    {
        QFont font;
        double fScale = 1.0;
        unsigned long long nFontSerial = 0;
        COLORREF cr = 0;
        QRawFont rawFont;
        QList<quint32> listGlyphs;
        QList<QPointF> listPositions;

        bool IsEmpty() const { return listGlyphs.isEmpty(); }
        bool Takes(const CQtFont& font, COLORREF crText) const
        {
            return !IsEmpty() && nFontSerial == font.m_nSerial && cr == crText;
        }
        void Start(const CQtFont& font, COLORREF crText, const QRawFont& raw)
        {
            this->font = font.m_font;
            fScale = font.m_fScaleX;
            nFontSerial = font.m_nSerial;
            cr = crText;
            rawFont = raw;
        }
        void Add(const QPointF& origin, const QGlyphRun& run)
        {
            listGlyphs.append(run.glyphIndexes());
            for (const QPointF& pt : run.positions())
                listPositions.append(origin + pt);
        }
        void Clear()
        {
            listGlyphs.clear();
            listPositions.clear();
            nFontSerial = 0;
            rawFont = QRawFont();
        }
    };

    // Draws the glyphs gathered, in their font, colour and stretch.
    void Flush()
    {
        if (m_pending.IsEmpty())
            return;
        if (m_nFontSerial != m_pending.nFontSerial)
        {
            m_painter.setFont(m_pending.font);
            m_nFontSerial = m_pending.nFontSerial;
        }
        UsePen(CPen{true, m_pending.cr, 0, 0});
        UseScale(m_pending.fScale);
        QGlyphRun run;
        run.setRawFont(m_pending.rawFont);
        run.setGlyphIndexes(m_pending.listGlyphs);
        run.setPositions(m_pending.listPositions);
        m_painter.drawGlyphRun(QPointF(0, 0), run);
        m_pending.Clear();
    }

    // Forgets the painter's state (a new painter).
    void ResetState()
    {
        m_nFontSerial = 0;
        m_bHavePen = false;
        m_fScale = 1.0;
    }

    std::unique_ptr<QPrinter> m_pPrinter;  // a system printer, or null
    std::unique_ptr<QPdfWriter> m_pPdf;    // the PDF being written, between StartDoc and EndDoc
    QString m_strFile;                     // PDF: the fixed file, or empty
    QString m_strFolder;                   // PDF: the folder for a new file
    QString m_strWritten;                  // PDF: the file of this document
    int m_nResolution;                     // dots per inch
    QPageLayout m_layout;
    QPainter m_painter;
    QPagedPaintDevice* m_pDevice = nullptr;  // between StartDoc and EndDoc
    int m_nPages = 0;                        // sheets begun in this document
    // The painter's state as set last (see UseFont, UsePen, UseScale).
    unsigned long long m_nFontSerial = 0;    // 0: none set
    CPen m_pen;
    bool m_bHavePen = false;
    double m_fScale = 1.0;
    CPendingGlyphs m_pending;
};
} // namespace

std::unique_ptr<CPageSurface> CreatePdfSurface(const char* pszFile, const char* pszFolder, int nResolution,
                                               int nMargin)
{
    // No margin may take more than a third of the sheet's narrow side.
    const double fMarginMm = std::clamp(nMargin, 0, 7000) / 100.0;
    return std::make_unique<CQtPageSurface>(pszFile, pszFolder, nResolution > 0 ? nResolution : 600, fMarginMm);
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
