// CImageFrame over a QWidget child of the dialog's widget.
#include "QORDB32/ImageFrame.h"

#include "QORDB32/QorDlg.h"
#include "QORDB32/internal/dlg/DlgNative_p.h"

#include <QApplication>
#include <algorithm>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace
{
// Paints straight from the CImageFrame it refers to and keeps no copy, so the frame must outlive
// it; the CImageFrame destructor sees to that by deleting the widget.
class CFrameWidget : public QWidget
{
public:
    CFrameWidget(CImageFrame& frame, QWidget* pParent) : QWidget(pParent), m_frame(frame)
    {
        // Clicks pass through to whatever lies beneath the picture.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const CPixelRect& rcFrame = m_frame.GetFrameRect();
        const CPixelRect& rcImage = m_frame.GetImageRect();
        // Widget coordinates: the widget covers both rectangles.
        const int x0 = std::min(rcFrame.left, rcImage.left);
        // Must be the same origin Update gives the widget. With the frame's left at 8 and the
        // image's at 10, x0 is 8 and the image is drawn at 2.
        const int y0 = std::min(rcFrame.top, rcImage.top);
        if (m_frame.IsLoaded())
            qordlg::DrawImage(painter, m_frame.GetImage(),
                              QRect(rcImage.left - x0, rcImage.top - y0, rcImage.Width(), rcImage.Height()));
        if (!m_frame.IsFramed() || rcFrame.Width() < 2 || rcFrame.Height() < 2)
            return;
        const QPalette palette = QApplication::palette();
        const QColor shadow = palette.color(QPalette::Dark);
        const QColor highlight = palette.color(QPalette::Light);
        const int l = rcFrame.left - x0;
        const int t = rcFrame.top - y0;
        // The last pixel inside the frame: l = 0 and a width of 20 give r = 19.
        const int r = l + rcFrame.Width() - 1;
        const int b = t + rcFrame.Height() - 1;
        // Dark top and left with light bottom and right make the frame look sunken. The dark lines
        // stop one pixel short, leaving the shared corners to the light ones.
        painter.setPen(shadow);
        painter.drawLine(l, t, r - 1, t);
        painter.drawLine(l, t, l, b - 1);
        painter.setPen(highlight);
        painter.drawLine(r, t, r, b);
        painter.drawLine(l, b, r, b);
    }

private:
    CImageFrame& m_frame;
};
} // namespace

// The dialog's widget owns this child and may delete it first; QPointer then turns null, so the
// destructor does not delete it twice.
struct CImageFramePrivate
{
    QPointer<QWidget> pWidget;
};

CImageFrame::CImageFrame(CQorDlg& owner) : m_owner(owner), m_pPrivate(std::make_unique<CImageFramePrivate>()) {}

CImageFrame::~CImageFrame()
{
    if (m_pPrivate->pWidget)
        delete m_pPrivate->pWidget.data();
}

void CImageFrame::SetRects(const CPixelRect& rcImage, const CPixelRect& rcFrame)
{
    m_rcImage = rcImage;
    m_rcFrame = rcFrame;
    Update();
}

void CImageFrame::Open(const char* pszFile)
{
    try
    {
        m_image.Open(pszFile);
    }
    catch (...)
    {
        // A failed load leaves no picture showing, and the caller still gets the original
        // exception.
        m_image.Unload();
        Update();
        throw;
    }
    Update();
}

void CImageFrame::Unload()
{
    m_image.Unload();
    Update();
}

void CImageFrame::SetFramed(bool bFramed)
{
    m_bFramed = bFramed;
    Update();
}

bool CImageFrame::IsVisible() const
{
    return m_pPrivate->pWidget && m_pPrivate->pWidget->isVisible();
}

void CImageFrame::Update()
{
    auto* pParent = static_cast<QWidget*>(m_owner.GetNativeWidget());
    QPointer<QWidget>& pWidget = m_pPrivate->pWidget;
    // The dialog's native widget has changed or gone, so the child is dropped and, if needed, made
    // again under the new parent.
    if (pWidget && pWidget->parentWidget() != pParent)
    {
        delete pWidget.data();
        pWidget = nullptr;
    }
    const bool bShow = pParent && (m_bFramed || m_image.IsLoaded());
    if (!bShow)
    {
        // Hidden rather than deleted, so the next picture reuses it.
        if (pWidget)
            pWidget->hide();
        return;
    }
    if (!pWidget)
        pWidget = new CFrameWidget(*this, pParent);
    const int x0 = std::min(m_rcFrame.left, m_rcImage.left);
    const int y0 = std::min(m_rcFrame.top, m_rcImage.top);
    const int x1 = std::max(m_rcFrame.right, m_rcImage.right);
    const int y1 = std::max(m_rcFrame.bottom, m_rcImage.bottom);
    // Empty rectangles still give a widget of one pixel by one.
    pWidget->setGeometry(x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0));
    pWidget->show();
    pWidget->raise();
    // Asks for a repaint even when the geometry is unchanged, as after loading another picture
    // into the same rectangles.
    pWidget->update();
}
