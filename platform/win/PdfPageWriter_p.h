// The page writer for PDF files: replays a page's drawing calls straight
// into a PDF file of its own making, a page at a time as pages are handed
// over (what stays in memory over a long document is a number for each
// page and object; the fonts, the resources and the page tree are written
// at the end).
//
// The sheet is the page layout's, and device pixels at the surface's
// resolution map to points exactly as Qt's PDF writer maps them (the
// paint rectangle's corner in whole device pixels, 72 points an inch), so
// that a page reads and prints as it did through Qt. Shaped glyphs are
// shown as text in their face (CPdfFontSubset, or CPdfType3Font for a face
// that cannot be embedded); text that comes unshaped
// is laid out here by Qt's text layout into runs of glyphs, a fallback
// face being a font of its own; lines, fills and pictures (with a soft
// mask where a picture has alpha) as the painter would draw them.
//
// The glyphs of a run handed over, most of a page's bytes, are written
// out and the page compressed by the writer's workers
// (PdfPageWriterPool_p.h), a few pages at once; the writer's thread does
// the rest of each page in order, and writes the pages back in order:
// the file is the same, byte for byte, whatever the number of workers.
#pragma once

#include "win/PageWriter_p.h"
#include "win/PdfFile_p.h"
#include "win/PdfFontSubset_p.h"
#include "win/PdfPageWriterPool_p.h"
#include "win/PdfType3Font_p.h"

#include <QDateTime>
#include <QFont>
#include <QPageLayout>
#include <QRawFont>
#include <QString>

#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelwin
{
class CPdfPageWriter : public CPageWriter
{
public:
    CPdfPageWriter();
    ~CPdfPageWriter() override;

    // Creates the file and starts the writer's thread; false when the file
    // cannot be made. The title goes into the document's information.
    bool Begin(const QString& strFile, const QPageLayout& layout, int nResolution, const QString& strTitle,
               const QString& strCreator);
    // The workers the next document's pages are written on (0: the
    // writer's thread alone; unset: as the machine's cores allow).
    void SetPageThreads(int nThreads) { m_nPageThreads = nThreads; }

    // Pages given to the workers and not yet in the file, at most.
    static constexpr size_t kPagesInFlight = 12;

private:
    struct CHandOver;
    struct CPage;
    // A face's font in the PDF and its dictionary for the face's size; or,
    // where the face cannot be embedded, its Type 3 fonts.
    struct CFaceFonts
    {
        CPdfFontSubset* pSubset = nullptr;
        const CPdfFontSubset::CSized* pSized = nullptr;
        CPdfType3Font* pType3 = nullptr;
    };
    // A font as the writer's thread made it.
    struct CFont
    {
        CQtFontSpec spec;
        QFont font;
        QRawFont raw;      // its main face
        CFaceFonts fonts;  // the main face's
    };
    // What the page's graphics state holds, as far as it is set.
    struct CState
    {
        std::optional<QRgb> fill, stroke;  // unset until the page sets them
        double fLineWidth = -1;
        int nDash = -1;  // the line style the dash pattern is set for
        double fDashWidth = -1;
    };

    void Replay(CPageOps& ops) override;
    void End() override;
    const CFont& FontOf(const CQtFontSpec& spec);
    // The face's font in the PDF and its dictionary for the face's size
    // (made on first use).
    CFaceFonts FontsOf(const QRawFont& face);
    void RememberFace(const QRawFont& face, CFaceFonts fonts);

    void OpenPage();
    void ClosePage();
    // Writes the pages the workers are done with, in order (bAll: waits
    // for every page given).
    void WritePages(bool bAll);
    void WritePage(CPage& page);
    // Glyphs of one face at origin + positions (pre-stretch device pixels),
    // stretched across by fScale. bHandedOver: the lists are the hand-over's
    // (kept until the page is written), and the page's worker writes the
    // glyphs out.
    void Glyphs(const QRawFont& face, CFaceFonts fonts, double fScale, QRgb rgb, const QPointF& origin,
                const QList<quint32>& listGlyphs, const QList<QPointF>& listPositions, bool bHandedOver = false);
    // Underline, overline and strike-out of glyphs drawn from origin, as
    // Qt's painter draws them.
    void Decorate(const QRawFont& face, double fScale, QRgb rgb, const QPointF& origin, double fWidth,
                  bool bUnderline, bool bOverline, bool bStrikeOut);
    // Text laid out on a baseline from origin in the current transform.
    void Text(const QFont& font, double fScale, QRgb rgb, const QPointF& origin, const QString& strText,
              bool bRightToLeft);
    void FreeText(const CPageOp& op);
    void Line(const CPageOp& op);
    void Fill(const CPageOp& op);
    void Picture(const CPageOp& op);
    int ImageObject(const QImage& image, const QRectF& rcSource);
    void SetFill(QRgb rgb) { SetColour(m_state.fill, rgb, " rg\n"); }
    void SetStroke(QRgb rgb) { SetColour(m_state.stroke, rgb, " RG\n"); }
    // Sets the fill or stroke colour (pszOperator) unless it is set already.
    void SetColour(std::optional<QRgb>& current, QRgb rgb, const char* pszOperator);
    void PutColour(QRgb rgb);
    void PutNumber(double f);
    void PutNumbers(std::initializer_list<double> list);  // separated by blanks
    void PutMatrix(double a, double b, double c, double d, double e, double f);
    // The factor PutMatrix wrote last in each of its first four places,
    // and its digits.
    struct CFactor
    {
        double f = 0;
        std::string str = "0";
    };
    CFactor m_aFactorsLast[4];

    CPdfFile m_file;
    QString m_strTitle, m_strCreator;
    QDateTime m_created;
    double m_fWidth = 0, m_fHeight = 0;  // the sheet, points
    double m_fScale = 1;                 // points a device pixel
    double m_fOriginX = 0, m_fOriginY = 0;
    std::string m_strPageStart;    // what every page's content begins with
    std::string m_strPageEntries;  // what every page's object begins with
    int m_nCatalog = 0, m_nPageTree = 0, m_nResources = 0, m_nInfo = 0, m_nGraphicsState = 0;
    std::vector<int> m_vecPages;  // page objects, in order
    bool m_bPageOpen = false;
    std::string m_strPage;  // the open page's content (without the glyphs its worker writes)
    std::unique_ptr<CPage> m_pPage;  // the open page's work for its worker
    std::shared_ptr<CHandOver> m_pHandOver;  // the drawing replayed
    CState m_state;
    int m_nPageThreads = -1;
    CPdfPageWriterPool m_pool;
    // The writer's thread only.
    std::vector<std::unique_ptr<CFont>> m_fonts;
    const CFont* m_pFontLast = nullptr;
    std::vector<std::unique_ptr<CPdfFontSubset>> m_subsets;
    std::vector<std::unique_ptr<CPdfType3Font>> m_type3s;
    std::unordered_map<QString, CFaceFonts> m_mapSubsets;  // by face (pSized unset)
    std::list<std::pair<QRawFont, CFaceFonts>> m_listFacesLately;  // newest first
    // Pictures written, by the image and the part of it drawn.
    std::map<std::tuple<qint64, double, double, double, double>, int> m_mapImages;
};
} // namespace kelwin
