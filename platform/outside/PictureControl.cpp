// The picture control over Qt widgets: the layout of the slider, scroll bars
// and reset button around the picture area, zooming and scrolling through
// CQorImage, the rubber band and the click events.
#include "outside/PictureControl.h"

#include "QORDB32/Icon.h"
#include "QORDB32/QorException.h"
#include "QORDB32/internal/dlg/DlgNative_p.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace
{
// The widget that draws the picture and takes the mouse.
class CImgWidget : public QWidget
{
public:
    CImgWidget(CImgCtrl* pCtrl, QWidget* pParent) : QWidget(pParent), m_pCtrl(pCtrl)
    {
        setMinimumSize(60, 60);
        // Left off the opaque attribute, Qt fills in the background before each paintEvent, so the
        // gaps that Paint does not cover show no stale pixels.
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    // Cuts the link back to the control. The widget belongs to its Qt parent and can outlive the
    // control; from here on its handlers find null and do nothing.
    void Detach() { m_pCtrl = nullptr; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (m_pCtrl)
            m_pCtrl->Layout();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (m_pCtrl)
            m_pCtrl->Paint(&painter);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (m_pCtrl)
            m_pCtrl->MousePress(e->position().toPoint().x(), e->position().toPoint().y(), e->button() == Qt::LeftButton);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (m_pCtrl)
            m_pCtrl->MouseMove(e->position().toPoint().x(), e->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (m_pCtrl)
            m_pCtrl->MouseRelease(e->position().toPoint().x(), e->position().toPoint().y(), e->button() == Qt::LeftButton);
    }
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        if (m_pCtrl)
            m_pCtrl->MouseDoubleClick();
    }

private:
    CImgCtrl* m_pCtrl;
};

// Turns a text property into a bool as the automation layer would.
bool AsBool(const char* psz)
{
    // Only a leading decimal number other than 0 counts as true: "1" and "-1" do, while null, "",
    // "0" and a word such as "True" do not.
    return psz && *psz && std::strtol(psz, nullptr, 10) != 0;
}

// The lambda runs at static initialisation, so a host can create the control by class id without
// first calling into this code.
const bool s_bRegistered = [] {
    CControlFactory::Register(CImgCtrl::kClassID, CImgCtrl::kProgID, [] { return std::make_unique<CImgCtrl>(); });
    return true;
}();
} // namespace

// The widgets are owned by their Qt parents, not by this struct. QPointer turns null when Qt
// destroys one, which is why the methods test the pointers before use.
struct CImgCtrlWidgets
{
    QPointer<CImgWidget> pView;
    QPointer<QSlider> pSlider;
    QPointer<QScrollBar> pHScroll;
    QPointer<QScrollBar> pVScroll;
    QPointer<QToolButton> pReset;
    // Set by Layout alone; Paint draws into it and SetUpScrollBars measures the visible part of
    // the picture with it, so it has to be current before either runs.
    QRect rcPicture; // the picture area in the view's pixels
};

CImgCtrl::CImgCtrl() : m_pWidgets(std::make_unique<CImgCtrlWidgets>())
{
    (void)s_bRegistered;
}

CImgCtrl::~CImgCtrl()
{
    // If the host window went first, pView is already null. Otherwise the widget lives on and must
    // not call back into a destroyed control.
    if (m_pWidgets->pView)
        m_pWidgets->pView->Detach();
}

// The host widget must already have a layout, as it is used unchecked. The slider, bars and button
// are children of the view and go with it; the view is also the context of the connections, so
// they end when it does.
void CImgCtrl::BuildInside(void* pHostWidget)
{
    auto* pHost = static_cast<QWidget*>(pHostWidget);
    CImgCtrlWidgets& w = *m_pWidgets;
    w.pView = new CImgWidget(this, pHost);
    pHost->layout()->addWidget(w.pView);
    w.pSlider = new QSlider(Qt::Vertical, w.pView);
    w.pSlider->setTickPosition(QSlider::NoTicks);
    w.pVScroll = new QScrollBar(Qt::Vertical, w.pView);
    w.pHScroll = new QScrollBar(Qt::Horizontal, w.pView);
    w.pReset = new QToolButton(w.pView);
    w.pReset->setIcon(qordlg::IconOf(LoadIcon(nullptr, "IDI_BAR_RENEW")));
    w.pReset->setEnabled(false);
    QObject::connect(w.pSlider, &QSlider::valueChanged, w.pView, [this](int n) { OnSlider(n); });
    QObject::connect(w.pVScroll, &QScrollBar::valueChanged, w.pView, [this](int n) { OnScroll(true, n); });
    QObject::connect(w.pHScroll, &QScrollBar::valueChanged, w.pView, [this](int n) { OnScroll(false, n); });
    QObject::connect(w.pReset, &QToolButton::clicked, w.pView, [this] { ResetView(); });
    Layout();
    SetUpSlider();
    SetUpScrollBars();
}

void CImgCtrl::Layout()
{
    CImgCtrlWidgets& w = *m_pWidgets;
    if (!w.pView)
        return;
    // QRect's right() and bottom() are inclusive, hence the +1 terms below. In a 200 x 100 view
    // with bars 16 wide, r is 199 and b is 99: the vertical bar takes x 184 to 199, the horizontal
    // one y 84 to 99, the button the corner they leave, and the picture x 23 to 183 and y 0 to 83.
    QRect rc = w.pView->rect();
    if (!m_bScrollBars)
    {
        for (QWidget* p : {static_cast<QWidget*>(w.pSlider), static_cast<QWidget*>(w.pVScroll),
                           static_cast<QWidget*>(w.pHScroll), static_cast<QWidget*>(w.pReset)})
            if (p)
                p->hide();
        w.rcPicture = rc;
        return;
    }
    int nW = w.pVScroll ? w.pVScroll->sizeHint().width() : 16;
    int l = rc.left(), t = rc.top(), r = rc.right(), b = rc.bottom();
    w.pSlider->setGeometry(QRect(QPoint(l, t), QPoint(l + 19, b)));
    w.pVScroll->setGeometry(QRect(QPoint(r - nW + 1, t), QPoint(r, b - nW)));
    w.pHScroll->setGeometry(QRect(QPoint(l + 23, b - nW + 1), QPoint(r - nW, b)));
    w.pReset->setGeometry(QRect(QPoint(r - nW + 1, b - nW + 1), QPoint(r, b)));
    for (QWidget* p : {static_cast<QWidget*>(w.pSlider), static_cast<QWidget*>(w.pVScroll),
                       static_cast<QWidget*>(w.pHScroll), static_cast<QWidget*>(w.pReset)})
        p->show();
    w.rcPicture = QRect(QPoint(l + 23, 0), QPoint(r - nW, b - nW));
    // The size of the picture area decides how much of the picture is visible, so the bar ranges
    // have to follow each new layout.
    SetUpScrollBars();
}

void CImgCtrl::SetUpSlider()
{
    QSlider* p = m_pWidgets->pSlider;
    if (!p)
        return;
    // Without the blocker, setRange and setValue would emit valueChanged, and OnSlider would take
    // a value clamped halfway through for a zoom by the user.
    QSignalBlocker block(p);
    if (m_bLoaded)
    {
        int nMax = m_image.GetMaxZoom();
        p->setEnabled(true);
        // The slider holds the zoom negated: a vertical QSlider has its maximum at the top, so
        // zoom 0 sits there and the greatest zoom at the bottom. A maximum of 50 gives the range
        // -50 to 0 and a page step of 5.
        p->setRange(-nMax, 0);
        p->setPageStep((nMax + 1) / 10);
        p->setValue(-m_image.GetZoom());
    }
    else
    {
        p->setRange(-100, 0);
        p->setEnabled(false);
    }
}

void CImgCtrl::SetUpScrollBars()
{
    CImgCtrlWidgets& w = *m_pWidgets;
    if (!w.pVScroll || !w.pHScroll)
        return;
    // Blocked for the same reason as the slider: the bars are being matched to the view here and
    // must not move it through OnScroll.
    QSignalBlocker blockV(w.pVScroll);
    QSignalBlocker blockH(w.pHScroll);
    if (!m_bLoaded)
    {
        w.pVScroll->setEnabled(false);
        w.pHScroll->setEnabled(false);
        return;
    }
    CImageRect rcVisible;
    CImageRect rcOutput;
    m_image.GetRects(w.rcPicture.width(), w.rcPicture.height(), rcVisible, rcOutput);
    // A bar's value is the first visible row or column. With 1000 rows of which 400 are visible,
    // the range is 0 to 600 and the page step 60; at 600 the last row is just in view. When
    // everything fits, the bar goes to 0 and is disabled.
    auto setUp = [](QScrollBar* p, int nWhole, int nVisible, int nPos) {
        if (nVisible >= nWhole)
        {
            p->setRange(0, 0);
            p->setValue(0);
            p->setEnabled(false);
            return;
        }
        p->setRange(0, nWhole - nVisible);
        p->setPageStep((nWhole - nVisible + 1) / 10);
        p->setSingleStep(1);
        p->setValue(nPos);
        p->setEnabled(true);
    };
    setUp(w.pVScroll, m_image.GetHeight(), rcVisible.Height(), rcVisible.top);
    setUp(w.pHScroll, m_image.GetWidth(), rcVisible.Width(), rcVisible.left);
}

void CImgCtrl::Refresh()
{
    if (m_pWidgets->pView)
        m_pWidgets->pView->update();
}

void CImgCtrl::SetFilename(const char* pszFile)
{
    std::string strFile = pszFile ? pszFile : "";
    if (strFile == m_strFile.str())
        return;
    // The name is kept even if the open below fails, so setting the same name again returns above
    // without another try; setting an empty name in between allows one.
    m_strFile = strFile;
    m_image.Unload();
    m_bLoaded = false;
    if (strFile.empty())
    {
        SetUpSlider();
        SetUpScrollBars();
    }
    else
    {
        try
        {
            m_image.Open(strFile.c_str());
            // Reached only if Open did not throw. It must come before ResetView, which does
            // nothing while no picture is loaded.
            m_bLoaded = true;
            ++m_nOpens;
            ResetView();
        }
        catch (CException* pException)
        {
            // The exception arrives as a pointer that the catcher has to delete. When Open threw,
            // m_bLoaded is still false, so the two calls below disable the slider and the bars.
            pException->ReportError();
            pException->Delete();
            SetUpSlider();
            SetUpScrollBars();
        }
    }
    if (m_pWidgets->pReset)
        m_pWidgets->pReset->setEnabled(m_bLoaded);
    Refresh();
}

void CImgCtrl::ResetView()
{
    if (!m_bLoaded)
        return;
    // The view's edges are inclusive: a picture of 800 x 600 gets 0, 0, 799, 599. The slider and
    // bars are matched afterwards because they read zoom and view back from the image.
    m_image.SetView({0, 0, m_image.GetWidth() - 1, m_image.GetHeight() - 1});
    m_image.SetZoom(0);
    SetUpSlider();
    SetUpScrollBars();
    Refresh();
}

void CImgCtrl::SetScrollBars(bool bScrollBars)
{
    if (bScrollBars == m_bScrollBars)
        return;
    m_bScrollBars = bScrollBars;
    Layout();
    Refresh();
}

BOOL CImgCtrl::GetProperty(int nDispID, CText& strValue) const
{
    switch (nDispID)
    {
    case DISPID_FILENAME:
        strValue = m_strFile;
        return TRUE;
    case DISPID_SCROLLBARS:
        strValue = CText(m_bScrollBars ? '1' : '0');
        return TRUE;
    case DISPID_BACKCOLOR:
        // The colour travels as one decimal number: the initial white, RGB(255, 255, 255), reads
        // as "16777215".
        strValue = std::to_string(m_crBack);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CImgCtrl::SetProperty(int nDispID, const char* pszValue)
{
    switch (nDispID)
    {
    case DISPID_FILENAME:
        SetFilename(pszValue);
        // TRUE says that the id is known, not that the file could be opened; IsLoaded tells that.
        return TRUE;
    case DISPID_SCROLLBARS:
        SetScrollBars(AsBool(pszValue));
        return TRUE;
    case DISPID_BACKCOLOR:
        m_crBack = static_cast<COLORREF>(std::strtoul(pszValue ? pszValue : "0", nullptr, 10));
        Refresh();
        return TRUE;
    default:
        return FALSE;
    }
}

bool CImgCtrl::IsChildEnabled(int nChildID) const
{
    const CImgCtrlWidgets& w = *m_pWidgets;
    QWidget* p = nChildID == IDC_ZOOM ? static_cast<QWidget*>(w.pSlider)
                 : nChildID == IDC_HSCROLL ? static_cast<QWidget*>(w.pHScroll)
                 : nChildID == IDC_VSCROLL ? static_cast<QWidget*>(w.pVScroll)
                 : nChildID == IDC_RESET ? static_cast<QWidget*>(w.pReset)
                                         : nullptr;
    // An unknown id, or a child not built yet or already destroyed, counts as disabled.
    return p && p->isEnabled();
}

bool CImgCtrl::IsChildVisible(int nChildID) const
{
    const CImgCtrlWidgets& w = *m_pWidgets;
    QWidget* p = nChildID == IDC_ZOOM ? static_cast<QWidget*>(w.pSlider)
                 : nChildID == IDC_HSCROLL ? static_cast<QWidget*>(w.pHScroll)
                 : nChildID == IDC_VSCROLL ? static_cast<QWidget*>(w.pVScroll)
                 : nChildID == IDC_RESET ? static_cast<QWidget*>(w.pReset)
                                         : nullptr;
    // isHidden looks at the child's own state, whereas isVisible would also be false while the
    // window around it is not shown.
    return p && !p->isHidden();
}

void CImgCtrl::ZoomTo(int nZoom)
{
    // Goes through the slider, which clamps the level to its range and reaches OnSlider by its
    // signal. A level equal to the current one emits nothing.
    if (m_pWidgets->pSlider)
        m_pWidgets->pSlider->setValue(-nZoom);
}

void CImgCtrl::OnSlider(int nPos)
{
    if (!m_bLoaded || -nPos == m_image.GetZoom())
        return;
    m_image.SetZoom(-nPos);
    Refresh();
    // Another zoom changes how much of the picture is visible, and with it the range and position
    // of both bars.
    SetUpScrollBars();
}

void CImgCtrl::OnScroll(bool bVertical, int nPos)
{
    if (!m_bLoaded)
        return;
    // Moves the view without resizing it. With rows 0 to 399 in view, a position of 100 gives a
    // height of 400 and the new rows 100 to 499.
    CImageRect rc = m_image.GetView();
    if (bVertical)
    {
        if (nPos == rc.top)
            return;
        int nHeight = rc.Height();
        rc.top = nPos;
        rc.bottom = nPos + nHeight - 1;
    }
    else
    {
        if (nPos == rc.left)
            return;
        int nWidth = rc.Width();
        rc.left = nPos;
        rc.right = nPos + nWidth - 1;
    }
    m_image.SetView(rc);
    Refresh();
}

void CImgCtrl::Paint(void* pPainter)
{
    auto& painter = *static_cast<QPainter*>(pPainter);
    const QRect& rc = m_pWidgets->rcPicture;
    QColor menu = QApplication::palette().color(QPalette::Window);
    if (!m_bLoaded)
    {
        PaintPlaceholder(&painter);
        return;
    }
    painter.fillRect(rc, menu);
    qordlg::DrawImage(painter, m_image, rc);
    if (!m_bScrollBars)
    {
        // A picture without its scroll bars sits in a plain frame.
        painter.setPen(QApplication::palette().color(QPalette::Mid));
        painter.setBrush(Qt::NoBrush);
        // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
        // height, so it is drawn one smaller to stay inside the area.
        painter.drawRect(rc.adjusted(0, 0, -1, -1));
    }
    if (m_bBand)
    {
        QPen pen(Qt::Dense4Pattern, 1);
        pen.setColor(Qt::black);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A drag up or to the left ends before its start; normalized() swaps the corners so that
        // the band is drawn in any direction.
        painter.drawRect(QRect(QPoint(m_xStart, m_yStart), QPoint(m_xNow, m_yNow)).normalized());
    }
}

void CImgCtrl::PaintPlaceholder(void* pPainter)
{
    // No picture: a neutral grey figure in a frame, so the place reads as
    // "no photo" rather than as an empty control.
    auto& painter = *static_cast<QPainter*>(pPainter);
    const QRect rc = m_pWidgets->rcPicture;
    const QPalette palette = QApplication::palette();
    painter.fillRect(rc.adjusted(0, 0, 1, 1), palette.color(QPalette::Base));
    if (!m_bScrollBars && rc.width() > 8 && rc.height() > 8)
    {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.color(QPalette::Midlight));
        // Sizes scale with the area. At 100 x 120 the head has radius 18 and its centre 45.6 below
        // the top; the shoulders are 72 wide, start at 74.4 and are 84 high, so they run past the
        // bottom and the widget's edge cuts them off.
        const int nSide = std::min(rc.width(), rc.height());
        const QPointF centre(rc.center().x() + 0.5, rc.top() + rc.height() * 0.38);
        const double dHead = nSide * 0.18;
        painter.drawEllipse(centre, dHead, dHead);
        const QRectF shoulders(rc.center().x() + 0.5 - nSide * 0.36, rc.top() + rc.height() * 0.62, nSide * 0.72,
                               rc.height() * 0.7);
        painter.drawEllipse(shoulders);
        // Drops the antialiasing again, so the frame below comes out as crisp lines.
        painter.restore();
        painter.setPen(palette.color(QPalette::Mid));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rc.adjusted(0, 0, -1, -1));
    }
}

void CImgCtrl::MousePress(int x, int y, bool bLeft)
{
    if (!bLeft)
        return;
    QRect rcClient = m_pWidgets->pView ? m_pWidgets->pView->rect() : QRect();
    // A band starts only with the scroll bars shown. The start point is kept in either case, but
    // MouseMove ignores it without a band.
    m_bBand = rcClient.contains(x, y) && m_bScrollBars;
    m_xStart = m_xNow = x;
    m_yStart = m_yNow = y;
}

void CImgCtrl::MouseMove(int x, int y)
{
    if (!m_bBand)
        return;
    m_xNow = x;
    m_yNow = y;
    Refresh();
}

void CImgCtrl::MouseRelease(int x, int y, bool bLeft)
{
    if (!bLeft)
        return;
    QRect rcClient = m_pWidgets->pView ? m_pWidgets->pView->rect() : QRect();
    // Pressed and released at (10, 10), the control fires Click and then HVClickNoDrag; released
    // at (40, 30) inside the view, only Click. Without scroll bars there is no band, so each left
    // release counts as no drag.
    bool bNoDrag = !m_bBand || !rcClient.contains(x, y) || (x == m_xStart && y == m_yStart);
    FireEvent(DISPID_CLICK);
    if (bNoDrag)
        FireEvent(DISPID_HVCLICKNODRAG);
    m_bBand = false;
    Refresh();
}

void CImgCtrl::MouseDoubleClick()
{
    // Qt sends this in place of the second press, so MousePress does not run for it; the release
    // that follows still goes to MouseRelease and fires its events.
    FireEvent(DISPID_DBLCLICK);
}
