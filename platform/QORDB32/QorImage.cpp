// CQorImage over QImage: loading, zoom and view arithmetic, drawing.
#include "QORDB32/QorImage.h"

#include "QORDB32/QorException.h"
#include "QORDB32/internal/dlg/DlgNative_p.h"
#include "win/PrintSurface.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

// Defined here so that the header needs no QImage. An object has one from construction on, which
// is why the methods use m_pPrivate without a null check.
struct CQorImagePrivate
{
    QImage image;         // null when nothing is loaded
    std::string strFile;  // as Open was given it
};

namespace
{
// The zoom level that shows the picture at five times its fitted size.
constexpr int kMaxZoom = 40;

struct CFormat
{
    const char* pszName;
    const char* pszMask;
};
// One name per file extension the reader takes (the toolkit's own formats),
// so that an extension upper-cased is a format name: "JPG" and "JPEG" both.
const CFormat s_aFormats[] = {{"BMP", "*.bmp"}, {"GIF", "*.gif"}, {"JPEG", "*.jpeg"}, {"JPG", "*.jpg"},
                              {"PBM", "*.pbm"}, {"PGM", "*.pgm"}, {"PNG", "*.png"},   {"PPM", "*.ppm"},
                              {"XBM", "*.xbm"}, {"XPM", "*.xpm"}};
} // namespace

CQorImage::CQorImage() : m_pPrivate(std::make_unique<CQorImagePrivate>()) {}

// Defaulted here, not in the header, because unique_ptr can only destroy CQorImagePrivate where
// the type is complete.
CQorImage::~CQorImage() = default;

void CQorImage::Open(const char* pszFile)
{
    // The old picture goes first, so an Open that throws leaves the object empty rather than
    // showing the previous file.
    Unload();
    std::string strFile = pszFile ? pszFile : "";
    QString strPath = QString::fromStdString(strFile);
    QFileInfo info(strPath);
    if (strFile.empty() || !info.exists())
        throw new CFileException(CFileException::fileNotFound, ENOENT, strFile.c_str());
    if (!info.isReadable() || info.isDir())
        throw new CFileException(CFileException::accessDenied, EACCES, strFile.c_str());
    QImageReader reader(strPath);
    // Applies the orientation stored in the file while reading, so width, height and view already
    // refer to the upright picture.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        throw new CFileException(CFileException::genericException, -1, strFile.c_str());
    // Reached only after a successful read: picture, name, zoom and view change together.
    m_pPrivate->image = std::move(image);
    m_pPrivate->strFile = strFile;
    m_nZoom = 0;
    m_rcView = {0, 0, GetWidth() - 1, GetHeight() - 1};
}

void CQorImage::Unload()
{
    m_pPrivate->image = QImage();
    m_pPrivate->strFile.clear();
    m_nZoom = 0;
    m_rcView = CImageRect();
}

bool CQorImage::IsLoaded() const
{
    return !m_pPrivate->image.isNull();
}

CText CQorImage::GetFileName() const
{
    return CText(m_pPrivate->strFile);
}

int CQorImage::GetWidth() const
{
    return m_pPrivate->image.width();
}

int CQorImage::GetHeight() const
{
    return m_pPrivate->image.height();
}

int CQorImage::GetMaxZoom() const
{
    return IsLoaded() ? kMaxZoom : 0;
}

void CQorImage::SetZoom(int nZoom)
{
    // Without a picture GetMaxZoom is 0, so the level stays 0. Open resets it as well, so a zoom
    // has to be set after Open.
    m_nZoom = std::clamp(nZoom, 0, GetMaxZoom());
}

void CQorImage::SetView(const CImageRect& rcView)
{
    m_rcView = rcView;
}

// Fits the picture by its tighter side, enlarges by the zoom, then cuts out what the output can
// hold. An 800 x 400 picture in a 400 x 400 output has a fit of 0.5: level 0 shows all of it as
// 400 x 200 with its top at 100; level 10 doubles the scale to 1.0 and shows a 400 x 400 part that
// fills the output.
void CQorImage::GetRects(int cx, int cy, CImageRect& rcVisible, CImageRect& rcOutput) const
{
    rcVisible = CImageRect();
    rcOutput = CImageRect();
    int nW = GetWidth();
    int nH = GetHeight();
    // Leaves both rectangles empty (width and height 0), which callers can test for; it also keeps
    // the divisions below away from a zero size.
    if (!IsLoaded() || cx <= 0 || cy <= 0)
        return;
    double fFit = std::min(static_cast<double>(cx) / nW, static_cast<double>(cy) / nH);
    double fScale = fFit * (1.0 + m_nZoom / 10.0);
    // At least one picture pixel stays visible, and never more than the picture has.
    int nVisW = std::clamp(static_cast<int>(std::floor(cx / fScale)), 1, nW);
    int nVisH = std::clamp(static_cast<int>(std::floor(cy / fScale)), 1, nH);
    // Only the view's left and top are used; its size follows from the zoom. The clamp keeps the
    // part inside the picture: with 400 of 800 columns visible, left ends up between 0 and 400.
    int nLeft = std::clamp(m_rcView.left, 0, nW - nVisW);
    int nTop = std::clamp(m_rcView.top, 0, nH - nVisH);
    rcVisible = {nLeft, nTop, nLeft + nVisW - 1, nTop + nVisH - 1};
    // Rounding could go past the output's edge, hence the cap.
    int nOutW = std::min(cx, static_cast<int>(std::lround(nVisW * fScale)));
    int nOutH = std::min(cy, static_cast<int>(std::lround(nVisH * fScale)));
    int nOutLeft = (cx - nOutW) / 2;
    int nOutTop = (cy - nOutH) / 2;
    rcOutput = {nOutLeft, nOutTop, nOutLeft + nOutW - 1, nOutTop + nOutH - 1};
}

void CQorImage::Print(CPageSurface& dc, const CLogRect& rcTarget) const
{
    if (!IsLoaded())
        return;
    long nWidth = rcTarget.right - rcTarget.left;
    long nHeight = rcTarget.bottom - rcTarget.top;
    // GetRects works with positive sizes, so the direction of each axis is kept apart as a sign
    // and put back when the result is placed on the page.
    long nSignX = nWidth < 0 ? -1 : 1;
    long nSignY = nHeight < 0 ? -1 : 1;
    CImageRect rcVisible;
    CImageRect rcOutput;
    GetRects(static_cast<int>(std::labs(nWidth)), static_cast<int>(std::labs(nHeight)), rcVisible, rcOutput);
    // Also covers a target without width or height, for which GetRects returns empty rectangles.
    if (rcOutput.Width() <= 0 || rcOutput.Height() <= 0)
        return;
    CLogRect rc;
    rc.left = rcTarget.left + nSignX * rcOutput.left;
    rc.top = rcTarget.top + nSignY * rcOutput.top;
    // The + 1 turns the inclusive pixel edge into the outer edge that a CLogRect has. With top 0,
    // bottom -400 and output rows 100 to 299, the picture runs from -100 to -300.
    rc.right = rcTarget.left + nSignX * (rcOutput.right + 1);
    rc.bottom = rcTarget.top + nSignY * (rcOutput.bottom + 1);
    dc.DrawPicture(*this, rcVisible.left, rcVisible.top, rcVisible.Width(), rcVisible.Height(), rc);
}

CText CQorImage::GetFormat(int nIndex, bool bMask)
{
    // The empty text past the last entry is what ends a caller's loop over the indexes.
    if (nIndex < 0 || nIndex >= static_cast<int>(std::size(s_aFormats)))
        return CText();
    return CText(bMask ? s_aFormats[nIndex].pszMask : s_aFormats[nIndex].pszName);
}

namespace qordlg
{
QImage QImageOf(const CQorImage& image)
{
    return image.GetPrivate()->image;
}

void DrawImage(QPainter& painter, const CQorImage& image, const QRect& rcArea)
{
    if (!image.IsLoaded())
        return;
    CImageRect rcVisible;
    CImageRect rcOutput;
    image.GetRects(rcArea.width(), rcArea.height(), rcVisible, rcOutput);
    // GetRects counts from the area's own corner, so the area's position is added. QRect takes
    // width and height, which avoids mixing up inclusive edges.
    QRect target(rcArea.left() + rcOutput.left, rcArea.top() + rcOutput.top, rcOutput.Width(), rcOutput.Height());
    QRect source(rcVisible.left, rcVisible.top, rcVisible.Width(), rcVisible.Height());
    // Smooths the scaled picture; the hint stays set on the caller's painter afterwards.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image.GetPrivate()->image, source);
}
} // namespace qordlg
