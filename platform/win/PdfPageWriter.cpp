// The page writer for PDF files (see PdfPageWriter_p.h).
#include "win/PdfPageWriter_p.h"

#include "win/PdfFontSubset_p.h"
#include "win/PdfNumber_p.h"
#include "win/PrintSurface.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace kelwin
{
namespace
{
// The level content streams are compressed at: a page is written in a
// fraction of the time the default takes, for a few per cent more bytes.
constexpr int kPageLevel = 1;
constexpr int kResourceLevel = 6;

// A PDF text string: UTF-16 with its byte-order mark, in hexadecimal.
std::string PdfText(const QString& str)
{
    std::string strOut = "<FEFF";
    char sz[8];
    for (QChar c : str)
    {
        std::snprintf(sz, sizeof(sz), "%04X", c.unicode());
        strOut += sz;
    }
    return strOut + ">";
}

// A glyph's code in a literal string at p, its two bytes high first, each
// escaped where the string needs it (a parenthesis, the backslash, and a
// carriage return, which a reader would take for a line's end and read as
// a line feed); returns the end. Half the bytes hexadecimal digits take,
// and half the bytes to compress. (Each byte from a table, its length
// with it: glyphs that need an escape are common letters, and a branch on
// them would guess wrong.)
char* PutGlyph(char* p, quint32 nCode)
{
    struct CByte
    {
        char ach[2];
        uint8_t nLength;
    };
    static constexpr std::array<CByte, 256> s_aBytes = [] {
        std::array<CByte, 256> a{};
        for (size_t n = 0; n < a.size(); ++n)
        {
            const char c = static_cast<char>(n);
            if (c == '(' || c == ')' || c == '\\')
                a[n] = {{'\\', c}, 2};
            else if (c == '\r')
                a[n] = {{'\\', 'r'}, 2};
            else
                a[n] = {{c, 0}, 1};
        }
        return a;
    }();
    const CByte& high = s_aBytes[(nCode >> 8) & 0xFF];
    const CByte& low = s_aBytes[nCode & 0xFF];
    std::memcpy(p, high.ach, 2);
    p += high.nLength;
    std::memcpy(p, low.ach, 2);
    return p + low.nLength;
}

// A glyph's place as Qt's painter keeps it: in whole 1/64 device pixels,
// cut toward zero. Placed alike, the glyphs read alike to the last digit.
double Sixtyfourths(double f)
{
    constexpr double kLimit = 1e12;
    return std::fabs(f) < kLimit ? static_cast<double>(static_cast<int64_t>(f * 64.0)) / 64.0 : f;
}

// A run of glyphs in an embedded face as a page's worker writes it out:
// the text object's matrix, which puts it at the first glyph's place
// stretched across by fScale, and the glyphs of the array it shows.
struct CGlyphRun
{
    size_t nAt = 0;  // where in the page's content the matrix and the glyphs go
    CPdfFontSubset* pSubset = nullptr;
    const CPdfFontSubset::CSized* pSized = nullptr;  // the dictionary the glyphs are shown in
    double fSize = 0;
    double fScale = 1;
    QPointF origin;
    const QList<quint32>* pGlyphs = nullptr;
    const QList<QPointF>* pPositions = nullptr;
    qsizetype nGlyphs = 0;
    // A run in a Type 3 face (pSubset unset): its glyphs as the writer's
    // thread resolved them, from this one of the page's.
    size_t nType3From = 0;
};

// The glyphs of a run as they are written out, line by line (a line: its
// glyphs on one baseline). Each glyph is moved from where the reader's pen
// stands after the one before (in the units the positions are in) to its
// own place, by the array's adjustment (thousandths of the em, to a
// tenth), and a line's pen starts afresh at its first glyph: every glyph
// lands at the tenth nearest its place, counted from the line's first.
// The widths the pen moves by are whole tenths too, so the pen is kept as
// a whole number of tenths, and where it stands after a glyph is the
// tenth nearest the next glyph's place, whatever the glyphs before: the
// glyphs of a line are written out one after another without waiting on
// each other. A glyph's code moves the pen by the advance the text was
// laid out by: the next glyph, where it was laid out, needs no adjustment,
// or one of a tenth. A glyph that ends a word (the next is a space, is
// placed otherwise, or there is none) is shown by its code as wide as its
// design width, and the next moved from there.
class CGlyphWriter
{
public:
    explicit CGlyphWriter(const CGlyphRun& run)
        : m_pGlyphs(run.pGlyphs->constData()), m_pPositions(run.pPositions->constData()),
          m_fOriginX(run.origin.x()), m_user(*run.pSubset, *run.pSized), m_fPerTenth(10.0 / (run.fSize / 1000.0))
    {
    }

    // One glyph's bytes at most.
    static constexpr size_t kGlyphMost = 2 * kMaxPdfNumber + 24;

    // Glyph n of a line from fStartX that ends before nEnd at p, the pen
    // nPen tenths from the line's start at the glyph's place, and the
    // adjustment that moves the pen past it to the next glyph's; returns
    // the bytes' end. (Inlined: the pen and p stay in registers, where the
    // bytes written cannot reach them.)
    [[gnu::always_inline]] inline char* Next(char* p, int64_t& nPen, qsizetype n, qsizetype nEnd,
                                             double fStartX) const
    {
        const quint32 nGlyph = m_user.Known(m_pGlyphs[n]);
        m_user.Use(nGlyph);
        const CPdfFontSubset::CSized::CGlyph& glyph = m_user.Of(nGlyph);
        if (n + 1 < nEnd) [[likely]]
        {
            // The next glyph's place in tenths from the line's start, and
            // the moves from the pen past the glyph by either of its codes
            // to the tenth nearest it.
            const double fPlace = (Sixtyfourths(m_fOriginX + m_pPositions[n + 1].x()) - fStartX) * m_fPerTenth;
            const int64_t nAfter = nPen + glyph.nTenths, nAfterClosing = nPen + glyph.nClosingTenths;
            int64_t nMove = 0, nClosingMove = 0, nNearest = 0;
            if (Nearest(fPlace, nNearest)) [[likely]]
            {
                nMove = nAfter - nNearest;
                nClosingMove = nAfterClosing - nNearest;
            }
            else
            {
                // Half way between two tenths: each move rounded, halves
                // away from nothing. (Placed nowhere, or farther than
                // tenths are written: none.)
                const double fMove = static_cast<double>(nAfter) - fPlace;
                const double fClosingMove = static_cast<double>(nAfterClosing) - fPlace;
                constexpr double kMost = static_cast<double>(kMaxPdfTenths);
                if (std::fabs(fMove) < kMost && std::fabs(fClosingMove) < kMost)
                {
                    nMove = RoundedHalfAway(fMove);
                    nClosingMove = RoundedHalfAway(fClosingMove);
                }
                else
                    nMove = kWithinWord + 1;
            }
            // Nearly every glyph: the next where the pen goes, or a tenth
            // beside it (an advance and the place it comes from are each
            // up to half a tenth off; no reader ends a word at a tenth).
            // Which code a glyph takes varies from glyph to glyph: one is
            // taken without a branch, which would guess wrong every few.
            const bool bAdvance =
                !m_user.Of(m_user.Known(m_pGlyphs[n + 1])).bBreaks && nMove >= -kWithinWord && nMove <= kWithinWord;
            p = PutGlyph(p, bAdvance ? nGlyph : glyph.nClosing);
            p = PdfAdjustmentChars<')', '(', true>(p, bAdvance ? nMove : nClosingMove);
            nPen = bAdvance ? nAfter - nMove : nAfterClosing - nClosingMove;
            return p;
        }
        return PutGlyph(p, glyph.nClosing);
    }

private:
    // The adjustment, in tenths, a glyph's code as wide as its advance
    // may be followed by.
    static constexpr int64_t kWithinWord = 1;

    // The whole number nearest f, unless f is (a hair from) a half, or
    // farther than a page's adjustments go.
    [[gnu::always_inline]] static inline bool Nearest(double f, int64_t& n)
    {
        // Rounded by the sum with kShift, whose last bit is worth one: the
        // whole number read from the sum's bits, the rest left exactly.
        constexpr double kFar = 1e11, kShift = 6755399441055744.0;  // 1.5 * 2^52
        constexpr double kHair = 1e-9;
        if (!(std::fabs(f) < kFar)) [[unlikely]]
            return false;
        const double fShifted = f + kShift;
        n = std::bit_cast<int64_t>(fShifted) - std::bit_cast<int64_t>(kShift);
        const double fRest = f - (fShifted - kShift);
        return 0.5 - std::fabs(fRest) > kHair;
    }

    const quint32* m_pGlyphs;
    const QPointF* m_pPositions;
    double m_fOriginX;
    CPdfFontSubset::CGlyphUser m_user;
    double m_fPerTenth;  // tenths a position unit
};

// Writes the run's matrix and its glyphs out, line by line.
void PutGlyphRun(std::string& s, const CGlyphRun& run)
{
    // The text's matrix: from the first glyph's place. (Here rather than
    // on the writer's thread, which would wait for the glyphs' places
    // to come from the thread that gathered them, run after run.)
    const QPointF* pPositions = run.pPositions->constData();
    const double fFirstX = Sixtyfourths(run.origin.x() + pPositions[0].x());
    double fLineY = Sixtyfourths(run.origin.y() + pPositions[0].y());
    PutPdfFactor(s, run.fScale);
    s += " 0 0 -1 ";
    PutPdfNumber(s, fFirstX * run.fScale);
    s += ' ';
    PutPdfNumber(s, fLineY);
    s += " Tm[(";

    // Where each line begins: its first glyph and its place.
    struct CStart
    {
        qsizetype n;
        double x, y;
    };
    thread_local std::vector<CStart> t_vecStarts;
    std::vector<CStart>& vecStarts = t_vecStarts;
    vecStarts.clear();
    vecStarts.push_back({0, fFirstX, fLineY});
    // A line's glyphs mostly share their place's height to the bit, and
    // those after the first need not be placed again: they are on the
    // line before (unless it is placed nowhere, and each is a line).
    double fHeightBefore = pPositions[0].y();
    for (qsizetype i = 1; i < run.nGlyphs; ++i)
    {
        const double fHeight = pPositions[i].y();
        if (fHeight == fHeightBefore && !std::isnan(fLineY))
            continue;
        fHeightBefore = fHeight;
        const double y = Sixtyfourths(run.origin.y() + fHeight);
        if (y != fLineY)
        {
            vecStarts.push_back({i, Sixtyfourths(run.origin.x() + pPositions[i].x()), y});
            fLineY = y;
        }
    }
    const size_t nLines = vecStarts.size();
    vecStarts.push_back({run.nGlyphs, 0, 0});

    const CGlyphWriter writer(run);
    // The glyphs' bytes are put together here and added a few thousand at
    // a time: a page holds thousands of glyphs.
    constexpr size_t kBuffer = 4096;
    char aBuffer[kBuffer];
    char* p = aBuffer;
    for (size_t nLine = 0; nLine < nLines; ++nLine)
    {
        if (p + CGlyphWriter::kGlyphMost > aBuffer + kBuffer)
        {
            s.append(aBuffer, static_cast<size_t>(p - aBuffer));
            p = aBuffer;
        }
        const CStart& start = vecStarts[nLine];
        // (A first glyph placed nowhere, its baseline not a number, moves
        // to itself as a line of its own.)
        if (nLine > 0 || std::isnan(start.y))
        {
            const CStart& before = vecStarts[nLine > 0 ? nLine - 1 : 0];
            std::memcpy(p, ")]TJ ", 5);
            p = PdfNumberChars(p + 5, start.x - before.x);
            *p++ = ' ';
            p = PdfNumberChars(p, before.y - start.y);
            std::memcpy(p, " Td[(", 5);
            p += 5;
        }
        int64_t nPen = 0;
        const qsizetype nEnd = vecStarts[nLine + 1].n;
        for (qsizetype n = start.n; n < nEnd; ++n)
        {
            if (p + CGlyphWriter::kGlyphMost > aBuffer + kBuffer)
            {
                s.append(aBuffer, static_cast<size_t>(p - aBuffer));
                p = aBuffer;
            }
            p = writer.Next(p, nPen, n, nEnd, start.x);
        }
    }
    s.append(aBuffer, static_cast<size_t>(p - aBuffer));
}

// What tells a face from every other: its names and its header (which
// holds the file's checksum and dates), whatever size it is drawn at.
QString FaceKey(const QRawFont& face)
{
    return face.familyName() + QLatin1Char('\n') + face.styleName() + QLatin1Char('\n') +
           QString::fromLatin1(face.fontTable("head").toHex());
}
} // namespace

// A hand-over's drawing, kept while pages in flight write glyphs of it;
// its glyph lists go back to the surface once they are written.
struct CPdfPageWriter::CHandOver
{
    CHandOver(CPageOps&& opsIn, CPdfPageWriter* pWriterIn) : ops(std::move(opsIn)), pWriter(pWriterIn) {}
    ~CHandOver() { pWriter->Recycle(ops); }
    CHandOver(const CHandOver&) = delete;
    CHandOver& operator=(const CHandOver&) = delete;

    CPageOps ops;
    CPdfPageWriter* pWriter;
};

// A page as its worker finishes it: its content with the glyphs of its
// runs written in, compressed.
struct CPdfPageWriter::CPage : CPdfPageWriterPool::CJob
{
    void Run() override
    {
        // Each thread's own compressor, and room to put a page together.
        thread_local CPdfDeflate t_deflate;
        thread_local std::string t_strPage;
        std::string_view svPage = strContent;
        if (!vecRuns.empty())
        {
            t_strPage.clear();
            size_t nFrom = 0;
            for (const CGlyphRun& run : vecRuns)
            {
                t_strPage.append(strContent, nFrom, run.nAt - nFrom);
                if (run.pSubset)
                    PutGlyphRun(t_strPage, run);
                else
                    CPdfType3Font::PutResolved(t_strPage, run.fSize, run.fScale, run.origin,
                                               run.pPositions->constData(), vecType3Codes.data() + run.nType3From,
                                               run.nGlyphs);
                nFrom = run.nAt;
            }
            t_strPage.append(strContent, nFrom);
            svPage = t_strPage;
            // The drawing is done with, and goes back the sooner.
            vecRuns.clear();
            vecHandOvers.clear();
            std::vector<CPdfType3Font::CCode>().swap(vecType3Codes);
        }
        bDeflated = t_deflate.Compress(svPage, kPageLevel, strDeflated);
        std::string().swap(strContent);
        // A page of many glyphs leaves its room for the next, not more.
        constexpr size_t kKeep = 4 << 20;
        if (t_strPage.capacity() > kKeep)
            std::string().swap(t_strPage);
    }

    int nContent = 0, nPage = 0;
    std::string strContent;
    std::vector<CGlyphRun> vecRuns;  // in the content's order
    std::vector<std::shared_ptr<CHandOver>> vecHandOvers;  // what the runs' lists are of
    std::vector<CPdfType3Font::CCode> vecType3Codes;  // the Type 3 runs' glyphs
    std::string strDeflated;
    bool bDeflated = false;
};

CPdfPageWriter::CPdfPageWriter() = default;

CPdfPageWriter::~CPdfPageWriter()
{
    Finish(true);
}

bool CPdfPageWriter::Begin(const QString& strFile, const QPageLayout& layout, int nResolution,
                           const QString& strTitle, const QString& strCreator)
{
    if (IsActive() || nResolution <= 0 || !m_file.Open(strFile))
        return false;
    m_strTitle = strTitle;
    m_strCreator = strCreator;
    m_created = QDateTime::currentDateTimeUtc();
    // The sheet in points, the paint rectangle's corner in whole device
    // pixels: as Qt's PDF writer places a page.
    const QRectF rcSheet = layout.fullRectPoints();
    m_fWidth = rcSheet.width();
    m_fHeight = rcSheet.height();
    m_fScale = 72.0 / nResolution;
    const QRect rcPaint = layout.paintRectPixels(nResolution);
    m_fOriginX = m_fScale * rcPaint.left();
    m_fOriginY = m_fHeight - m_fScale * rcPaint.top();
    // Every page begins in device pixels, top down, from the paint
    // rectangle's corner. (At full precision: every position on the page
    // goes through it.)
    char sz[160];
    std::snprintf(sz, sizeof(sz), "/G0 gs\n%.12g 0 0 %.12g %.12g %.12g cm\n", m_fScale, -m_fScale, m_fOriginX,
                  m_fOriginY);
    m_strPageStart = sz;
    m_nCatalog = m_file.Reserve();
    m_nPageTree = m_file.Reserve();
    m_nResources = m_file.Reserve();
    m_nGraphicsState = m_file.Reserve();
    m_nInfo = m_file.Reserve();
    // Every page's object, up to its content's number.
    m_strPageEntries = "<</Type/Page/Parent " + std::to_string(m_nPageTree) + " 0 R/MediaBox[0 0 ";
    PutPdfNumber(m_strPageEntries, m_fWidth);
    m_strPageEntries += ' ';
    PutPdfNumber(m_strPageEntries, m_fHeight);
    m_strPageEntries += "]/Resources " + std::to_string(m_nResources) + " 0 R/Contents ";
    m_vecPages.clear();
    m_bPageOpen = false;
    m_fonts.clear();
    m_pFontLast = nullptr;
    m_listFacesLately.clear();
    m_subsets.clear();
    m_type3s.clear();
    m_mapSubsets.clear();
    m_mapImages.clear();
    m_pool.Start(m_nPageThreads >= 0 ? m_nPageThreads : CPdfPageWriterPool::ThreadsForMachine());
    StartThread();
    return true;
}

void CPdfPageWriter::Replay(CPageOps& ops)
{
    // Kept by the pages whose workers write its glyphs.
    m_pHandOver = std::make_shared<CHandOver>(std::move(ops), this);
    for (const CPageOp& op : m_pHandOver->ops)
    {
        if (op.eKind == CPageOp::kNewPage)
        {
            // The first sheet is there from the start, as with a painter.
            OpenPage();
            ClosePage();
            continue;
        }
        OpenPage();
        switch (op.eKind)
        {
        case CPageOp::kGlyphs:
        {
            const CFont& font = FontOf(*op.pFont);
            Glyphs(font.raw, font.fonts, op.fScale, op.colour.rgb(), op.origin, op.listGlyphs, op.listPositions,
                   true);
            if (op.bUnderline || op.bOverline || op.bStrikeOut)
            {
                double fWidth = 0;
                if (!op.listGlyphs.isEmpty() && !op.listPositions.isEmpty())
                {
                    const QList<QPointF> listAdvances = font.raw.advancesForGlyphIndexes({op.listGlyphs.back()});
                    fWidth = op.listPositions.back().x() + listAdvances.value(0).x() - op.listPositions.front().x();
                }
                // From the first glyph's place on the baseline.
                const QPointF first = op.listPositions.isEmpty() ? op.origin : op.origin + op.listPositions.front();
                Decorate(font.raw, op.fScale, op.colour.rgb(), first, fWidth, op.bUnderline, op.bOverline,
                         op.bStrikeOut);
            }
            break;
        }
        case CPageOp::kText:
            Text(FontOf(*op.pFont).font, op.fScale, op.colour.rgb(), op.origin, op.strText, false);
            break;
        case CPageOp::kFreeText:
            FreeText(op);
            break;
        case CPageOp::kLine:
            Line(op);
            break;
        case CPageOp::kFill:
            Fill(op);
            break;
        case CPageOp::kPicture:
            Picture(op);
            break;
        case CPageOp::kNewPage:
            break;
        }
    }
    m_pHandOver.reset();
    if (m_file.Failed())
        SetFailed();
}

void CPdfPageWriter::OpenPage()
{
    if (m_bPageOpen)
        return;
    m_bPageOpen = true;
    m_state = CState();
    m_strPage.clear();
    m_pPage = std::make_unique<CPage>();
    m_strPage += m_strPageStart;
}

void CPdfPageWriter::ClosePage()
{
    if (!m_bPageOpen)
        return;
    m_bPageOpen = false;
    m_pPage->nContent = m_file.Reserve();
    m_pPage->nPage = m_file.Reserve();
    m_pPage->strContent = std::move(m_strPage);
    m_strPage.clear();
    m_pool.Add(std::move(m_pPage));
    WritePages(false);
}

void CPdfPageWriter::WritePages(bool bAll)
{
    // The oldest page waited for while as many as may be are in flight;
    // then those done.
    while (std::unique_ptr<CPdfPageWriterPool::CJob> p =
               m_pool.TakeOldest(bAll || m_pool.InFlight() >= kPagesInFlight))
        WritePage(static_cast<CPage&>(*p));
}

void CPdfPageWriter::WritePage(CPage& page)
{
    if (page.bDeflated)
        m_file.PutDeflatedStream(page.nContent, "", page.strDeflated);
    else
        m_file.SetFailed();
    m_file.BeginObject(page.nPage);
    m_file.Put(m_strPageEntries);
    char sz[24];
    char* p = std::to_chars(sz, sz + sizeof(sz), page.nContent).ptr;
    m_file.Put(std::string_view(sz, static_cast<size_t>(p - sz)));
    m_file.Put(" 0 R>>");
    m_file.EndObject();
    m_vecPages.push_back(page.nPage);
}

void CPdfPageWriter::End()
{
    // A document without drawing still has its sheet.
    OpenPage();
    ClosePage();
    WritePages(true);
    m_pool.Stop();
    for (const auto& p : m_subsets)
        p->Write(m_file);
    for (const auto& p : m_type3s)
        p->Write(m_file);

    std::string str = "<</ProcSet[/PDF/Text/ImageB/ImageC]/ExtGState<</G0 " + std::to_string(m_nGraphicsState) +
                      " 0 R>>/Font<<";
    for (const auto& p : m_subsets)
        for (const auto& pSized : p->Sizes())
            str += "/F" + std::to_string(pSized->Object()) + " " + std::to_string(pSized->Object()) + " 0 R";
    for (const auto& p : m_type3s)
        str += p->ResourceEntries();
    str += ">>/XObject<<";
    for (const auto& [key, nObject] : m_mapImages)
        str += "/I" + std::to_string(nObject) + " " + std::to_string(nObject) + " 0 R";
    str += ">>>>";
    m_file.BeginObject(m_nResources);
    m_file.Put(str);
    m_file.EndObject();

    // Stroke adjustment, as Qt's pages have it: thin rules render evenly.
    m_file.BeginObject(m_nGraphicsState);
    m_file.Put("<</Type/ExtGState/SA true/SM 0.02/ca 1/CA 1/AIS false/SMask/None>>");
    m_file.EndObject();

    m_file.BeginObject(m_nPageTree);
    m_file.Put("<</Type/Pages/Count " + std::to_string(m_vecPages.size()) + "/Kids[");
    str.clear();
    for (int nPage : m_vecPages)
    {
        str += std::to_string(nPage) + " 0 R ";
        if (str.size() > 4096)
        {
            m_file.Put(str);
            str.clear();
        }
    }
    str += "]>>";
    m_file.Put(str);
    m_file.EndObject();

    m_file.BeginObject(m_nCatalog);
    m_file.Put("<</Type/Catalog/Pages " + std::to_string(m_nPageTree) + " 0 R>>");
    m_file.EndObject();

    const QString strDate = m_created.toString(QStringLiteral("yyyyMMddHHmmss"));
    m_file.BeginObject(m_nInfo);
    m_file.Put("<</Title" + PdfText(m_strTitle) + "/Creator" + PdfText(m_strCreator) +
               "/Producer" + PdfText(m_strCreator) + "/CreationDate(D:" + strDate.toStdString() + "Z)>>");
    m_file.EndObject();
    if (!m_file.Close(m_nCatalog, m_nInfo))
        SetFailed();
    m_fonts.clear();
    m_pFontLast = nullptr;
    m_listFacesLately.clear();
    m_subsets.clear();
    m_type3s.clear();
    m_mapSubsets.clear();
    m_mapImages.clear();
    std::string().swap(m_strPage);
}

const CPdfPageWriter::CFont& CPdfPageWriter::FontOf(const CQtFontSpec& spec)
{
    if (m_pFontLast && m_pFontLast->spec == spec)
        return *m_pFontLast;
    for (const auto& p : m_fonts)
        if (p->spec == spec)
            return *(m_pFontLast = p.get());
    // A report uses a handful of fonts; a run that keeps making new ones
    // starts the store again (the faces' fonts in the file stay).
    constexpr size_t kMaxFonts = 64;
    if (m_fonts.size() >= kMaxFonts)
        m_fonts.clear();
    auto p = std::make_unique<CFont>();
    p->spec = spec;
    p->font = spec.MakeFont();
    p->raw = QRawFont::fromFont(p->font);
    p->fonts = FontsOf(p->raw);
    m_fonts.push_back(std::move(p));
    return *(m_pFontLast = m_fonts.back().get());
}

CPdfPageWriter::CFaceFonts CPdfPageWriter::FontsOf(const QRawFont& face)
{
    if (!face.isValid())
        return {};
    // The faces met lately, by their engines: a face's key is not made
    // again for every run of text, nor its advances asked for.
    for (const auto& [known, fonts] : m_listFacesLately)
        if (known == face)
            return fonts;
    const QString strKey = FaceKey(face);
    CFaceFonts fonts;
    auto it = m_mapSubsets.find(strKey);
    if (it != m_mapSubsets.end())
        fonts = it->second;
    else
    {
        auto p = std::make_unique<CPdfFontSubset>(face, strKey);
        if (p->IsUsable())
        {
            fonts.pSubset = p.get();
            m_subsets.push_back(std::move(p));
        }
        else
        {
            m_type3s.push_back(std::make_unique<CPdfType3Font>(face));
            fonts.pType3 = m_type3s.back().get();
        }
        m_mapSubsets.emplace(strKey, fonts);
    }
    if (fonts.pSubset)
        fonts.pSized = fonts.pSubset->SizedFor(face, m_file);
    RememberFace(face, fonts);
    return fonts;
}

void CPdfPageWriter::RememberFace(const QRawFont& face, CFaceFonts fonts)
{
    constexpr size_t kFacesLately = 16;
    if (m_listFacesLately.size() >= kFacesLately)
        m_listFacesLately.pop_back();
    m_listFacesLately.emplace_front(face, fonts);
}

void CPdfPageWriter::Glyphs(const QRawFont& face, CFaceFonts fonts, double fScale, QRgb rgb,
                            const QPointF& origin, const QList<quint32>& listGlyphs,
                            const QList<QPointF>& listPositions, bool bHandedOver)
{
    const qsizetype nGlyphs = std::min(listGlyphs.size(), listPositions.size());
    if (nGlyphs == 0)
        return;
    SetFill(rgb);
    std::string& s = m_strPage;
    const double fSize = face.pixelSize();
    if (fSize <= 0)
        return;
    if (fonts.pType3)
    {
        // Resolved here, written out by the page's worker: the glyphs take
        // their codes in the order the document shows them.
        if (!bHandedOver)
        {
            fonts.pType3->PutRun(s, m_file, face, fScale, origin, listGlyphs, listPositions, nGlyphs);
            return;
        }
        std::vector<CPdfType3Font::CCode>& vecCodes = m_pPage->vecType3Codes;
        const size_t nFrom = vecCodes.size();
        if (!fonts.pType3->Resolve(vecCodes, m_file, face, origin, listGlyphs, listPositions, nGlyphs))
            return;
        CGlyphRun run;
        run.nAt = s.size();
        run.fSize = fSize;
        run.fScale = fScale;
        run.origin = origin;
        run.pPositions = &listPositions;
        run.nGlyphs = nGlyphs;
        run.nType3From = nFrom;
        m_pPage->vecRuns.push_back(run);
        if (m_pPage->vecHandOvers.empty() || m_pPage->vecHandOvers.back() != m_pHandOver)
            m_pPage->vecHandOvers.push_back(m_pHandOver);
        return;
    }
    if (!fonts.pSubset)
        return;
    s += "BT/F";
    s += std::to_string(fonts.pSized->Object());
    s += ' ';
    PutNumber(fSize);
    s += " Tf ";
    CGlyphRun run;
    run.pSubset = fonts.pSubset;
    run.pSized = fonts.pSized;
    run.fSize = fSize;
    run.fScale = fScale;
    run.origin = origin;
    run.pGlyphs = &listGlyphs;
    run.pPositions = &listPositions;
    run.nGlyphs = nGlyphs;
    if (bHandedOver)
    {
        run.nAt = s.size();
        m_pPage->vecRuns.push_back(run);
        if (m_pPage->vecHandOvers.empty() || m_pPage->vecHandOvers.back() != m_pHandOver)
            m_pPage->vecHandOvers.push_back(m_pHandOver);
    }
    else
        PutGlyphRun(s, run);
    s += ")]TJ ET\n";
}

void CPdfPageWriter::Decorate(const QRawFont& face, double fScale, QRgb rgb, const QPointF& origin, double fWidth,
                              bool bUnderline, bool bOverline, bool bStrikeOut)
{
    const double fThickness = face.lineThickness();
    const double x1 = std::floor(origin.x()), x2 = std::floor(origin.x() + fWidth);
    std::vector<double> vecY;
    if (bUnderline)
    {
        // Below the baseline by the face's offset, rounded away from the
        // text, within the descent.
        const double fOffset = face.underlinePosition();
        double fAdjusted = std::ceil(fOffset) + 0.5;
        if (fOffset <= face.descent())
            fAdjusted = std::min(fAdjusted, face.descent() - 0.5);
        vecY.push_back(origin.y() + fAdjusted);
    }
    if (bStrikeOut)
        vecY.push_back(origin.y() - face.ascent() / 3.0);
    if (bOverline)
        vecY.push_back(origin.y() - face.ascent());
    std::string& s = m_strPage;
    s += "q ";
    PutMatrix(fScale, 0, 0, 1, 0, 0);
    s += " cm ";
    PutColour(rgb);
    s += " RG ";
    PutNumber(fThickness);
    s += " w 0 J[]0 d\n";
    for (double y : vecY)
    {
        PutNumber(x1);
        s += ' ';
        PutNumber(y);
        s += " m ";
        PutNumber(x2);
        s += ' ';
        PutNumber(y);
        s += " l S\n";
    }
    s += "Q\n";
}

void CPdfPageWriter::Text(const QFont& font, double fScale, QRgb rgb, const QPointF& origin, const QString& strText,
                          bool bRightToLeft)
{
    QTextLayout layout(strText, font);
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setTextDirection(bRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    // The runs' positions are from the line's top; the text's baseline is
    // at the origin.
    const QPointF shift = origin - QPointF(line.x(), line.y() + line.ascent());
    // The line's runs in the order it shows them: the layout's own list
    // comes in the order of a table keyed by the faces' engines, which are
    // each thread's own, and a text with a fallback face would print its
    // runs in another order on another thread.
    for (const QGlyphRun& run : line.glyphRuns())
    {
        const QRawFont face = run.rawFont();
        const QList<quint32> listGlyphs = run.glyphIndexes();
        const QList<QPointF> listPositions = run.positions();
        if (listGlyphs.isEmpty())
            continue;
        Glyphs(face, FontsOf(face), fScale, rgb, shift, listGlyphs, listPositions);
        if (run.underline() || run.overline() || run.strikeOut())
        {
            const QList<QPointF> listAdvances = face.advancesForGlyphIndexes({listGlyphs.back()});
            const double fLeft = listPositions.front().x();
            const double fWidth = listPositions.back().x() + listAdvances.value(0).x() - fLeft;
            Decorate(face, fScale, rgb, QPointF(shift.x() + fLeft, origin.y()), fWidth, run.underline(),
                     run.overline(), run.strikeOut());
        }
    }
}

void CPdfPageWriter::FreeText(const CPageOp& op)
{
    const CState saved = m_state;
    std::string& s = m_strPage;
    s += "q\n";
    if (op.bClip)
    {
        PutNumbers({op.rcClip.x(), op.rcClip.y(), op.rcClip.width(), op.rcClip.height()});
        s += " re W n\n";
    }
    QTransform transform;
    transform.translate(op.origin.x(), op.origin.y());
    transform.rotate(op.nEscapement / 10.0);
    transform.scale(op.fScale, 1.0);
    PutMatrix(transform.m11(), transform.m12(), transform.m21(), transform.m22(), transform.dx(), transform.dy());
    s += " cm\n";
    Text(FontOf(*op.pFont).font, 1.0, op.colour.rgb(), QPointF(0, op.fAscent), op.strText, op.bRightToLeft);
    s += "Q\n";
    m_state = saved;
}

void CPdfPageWriter::Line(const CPageOp& op)
{
    std::string& s = m_strPage;
    SetStroke(op.colour.rgb());
    if (m_state.fLineWidth != op.fWidth)
    {
        PutNumber(op.fWidth);
        s += " w\n";
        m_state.fLineWidth = op.fWidth;
    }
    const int nDash = op.nStyle == PS_DASH ? PS_DASH : PS_SOLID;
    if (m_state.nDash != nDash || (nDash == PS_DASH && m_state.fDashWidth != op.fWidth))
    {
        if (nDash == PS_DASH)
        {
            // The painter's dashes: four widths drawn, two left out (a
            // hairline's as if a pixel wide).
            const double fUnit = op.fWidth < 0.001 ? 1.0 : op.fWidth;
            s += '[';
            PutNumber(4 * fUnit);
            s += ' ';
            PutNumber(2 * fUnit);
            s += "]0 d\n";
        }
        else
            s += "[]0 d\n";
        m_state.nDash = nDash;
        m_state.fDashWidth = op.fWidth;
    }
    PutNumber(op.origin.x());
    s += ' ';
    PutNumber(op.origin.y());
    s += " m ";
    PutNumber(op.end.x());
    s += ' ';
    PutNumber(op.end.y());
    s += " l S\n";
}

void CPdfPageWriter::Fill(const CPageOp& op)
{
    SetFill(op.colour.rgb());
    PutNumbers({op.rc.x(), op.rc.y(), op.rc.width(), op.rc.height()});
    m_strPage += " re f\n";
}

void CPdfPageWriter::Picture(const CPageOp& op)
{
    const int nObject = ImageObject(op.image, op.rcSource);
    if (nObject == 0)
        return;
    std::string& s = m_strPage;
    s += "q ";
    // The image's unit square, its top row first, onto the target.
    PutMatrix(op.rc.width(), 0, 0, -op.rc.height(), op.rc.x(), op.rc.y() + op.rc.height());
    s += " cm/I";
    s += std::to_string(nObject);
    s += " Do Q\n";
}

int CPdfPageWriter::ImageObject(const QImage& image, const QRectF& rcSource)
{
    const auto key = std::make_tuple(image.cacheKey(), rcSource.x(), rcSource.y(), rcSource.width(), rcSource.height());
    auto it = m_mapImages.find(key);
    if (it != m_mapImages.end())
        return it->second;
    const QRect rcPart = rcSource.toAlignedRect().intersected(image.rect());
    if (rcPart.isEmpty())
        return 0;
    // The pages before go first in the file.
    WritePages(true);
    const QImage part = rcPart == image.rect() ? image : image.copy(rcPart);
    const int nWidth = part.width(), nHeight = part.height();
    const bool bAlpha = part.hasAlphaChannel();
    const bool bGray = part.isGrayscale();
    const QImage pixels = part.convertToFormat(bAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    std::string strColour, strAlpha;
    strColour.reserve(static_cast<size_t>(nWidth) * nHeight * (bGray ? 1 : 3));
    bool bOpaque = true;
    for (int y = 0; y < nHeight; ++y)
    {
        const uchar* p = pixels.constScanLine(y);
        for (int x = 0; x < nWidth; ++x)
        {
            const uchar* px = p + x * (bAlpha ? 4 : 3);
            if (bGray)
                strColour += static_cast<char>(px[0]);
            else
                strColour.append(reinterpret_cast<const char*>(px), 3);
            if (bAlpha)
            {
                strAlpha += static_cast<char>(px[3]);
                bOpaque = bOpaque && px[3] == 0xFF;
            }
        }
    }
    const std::string strSize = "/Width " + std::to_string(nWidth) + "/Height " + std::to_string(nHeight) +
                                "/BitsPerComponent 8";
    int nMask = 0;
    if (bAlpha && !bOpaque)
    {
        nMask = m_file.Reserve();
        m_file.PutStream(nMask, "/Type/XObject/Subtype/Image" + strSize + "/ColorSpace/DeviceGray", strAlpha,
                         kResourceLevel);
    }
    const int nObject = m_file.Reserve();
    std::string strEntries = "/Type/XObject/Subtype/Image" + strSize +
                             (bGray ? "/ColorSpace/DeviceGray" : "/ColorSpace/DeviceRGB");
    if (nMask)
        strEntries += "/SMask " + std::to_string(nMask) + " 0 R";
    m_file.PutStream(nObject, strEntries, strColour, kResourceLevel);
    m_mapImages.emplace(key, nObject);
    return nObject;
}

void CPdfPageWriter::SetColour(std::optional<QRgb>& current, QRgb rgb, const char* pszOperator)
{
    rgb &= 0xFFFFFF;
    if (current == rgb)
        return;
    PutColour(rgb);
    m_strPage += pszOperator;
    current = rgb;
}

void CPdfPageWriter::PutColour(QRgb rgb)
{
    PutNumber(qRed(rgb) / 255.0);
    m_strPage += ' ';
    PutNumber(qGreen(rgb) / 255.0);
    m_strPage += ' ';
    PutNumber(qBlue(rgb) / 255.0);
}

void CPdfPageWriter::PutNumber(double f)
{
    PutPdfNumber(m_strPage, f);
}

void CPdfPageWriter::PutNumbers(std::initializer_list<double> list)
{
    bool bFirst = true;
    for (double f : list)
    {
        if (!bFirst)
            m_strPage += ' ';
        PutPdfNumber(m_strPage, f);
        bFirst = false;
    }
}

void CPdfPageWriter::PutMatrix(double a, double b, double c, double d, double e, double f)
{
    const double afFactors[] = {a, b, c, d};
    for (size_t n = 0; n < std::size(afFactors); ++n)
    {
        // A page's matrices repeat their factors (a column's stretch, run
        // after run): the digits each place had last are kept. (Equal
        // doubles are written alike, 0 and -0 too.)
        CFactor& last = m_aFactorsLast[n];
        if (afFactors[n] != last.f)
        {
            last.str.clear();
            PutPdfFactor(last.str, afFactors[n]);
            last.f = afFactors[n];
        }
        m_strPage += last.str;
        m_strPage += ' ';
    }
    PutNumbers({e, f});
}
} // namespace kelwin
