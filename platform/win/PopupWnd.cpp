// The pop-up picture window; see PopupWnd.h.
#include "win/PopupWnd.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <vector>

namespace {

// A picture over the whole pop-up: its visibility follows ShowWindow.
class CPictureWnd : public CWnd
{
public:
    explicit CPictureWnd(QLabel* pLabel) : m_pLabel(pLabel) {}
    // Null once the label is gone, since the guarded pointer clears itself.
    void* GetNativeWidget() const override { return m_pLabel.data(); }

protected:
    void OnShowChanged() override
    {
        if (m_pLabel)
            m_pLabel->setVisible(IsWindowVisible() != FALSE);
    }

private:
    // The label is a Qt child of the pop-up's widget, which deletes it; the guarded pointer then
    // reads null, so a later show change does nothing.
    QPointer<QLabel> m_pLabel;
};

} // namespace

struct CPopupWnd::CPrivate
{
    QWidget* pWidget = nullptr; // owned; deleted by DestroyWindow
    std::vector<std::unique_ptr<CPictureWnd>> vecPictures;
};

CPopupWnd::CPopupWnd() : d(std::make_unique<CPrivate>()) {}

CPopupWnd::~CPopupWnd()
{
    DestroyWindow();
}

BOOL CPopupWnd::CreatePopup(int cx, int cy)
{
    if (m_hWnd || !CreateHandle())
        return FALSE;
    d->pWidget = new QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    d->pWidget->setFixedSize(cx, cy);
    ShowWindow(SW_HIDE);
    return TRUE;
}

CWnd* CPopupWnd::AddPicture(int nID, const std::string& strFile, bool bVisible)
{
    if (!d->pWidget)
        return nullptr;
    auto* pLabel = new QLabel(d->pWidget);
    pLabel->setGeometry(0, 0, d->pWidget->width(), d->pWidget->height());
    pLabel->setScaledContents(true);
    pLabel->setPixmap(QPixmap(QString::fromStdString(strFile)));
    auto pPicture = std::make_unique<CPictureWnd>(pLabel);
    pPicture->CreateHandle(this, static_cast<UINT>(nID));
    pPicture->ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
    // Set directly as well: a Qt child that was never explicitly hidden appears together with its
    // parent.
    pLabel->setVisible(bVisible);
    d->vecPictures.push_back(std::move(pPicture));
    // The vector owns the picture. The pointer stays good as more pictures are added, because only
    // the unique_ptr moves, and ends with DestroyWindow.
    return d->vecPictures.back().get();
}

void CPopupWnd::SetIcon(const std::string& strFile)
{
    if (d->pWidget)
        d->pWidget->setWindowIcon(QPixmap(QString::fromStdString(strFile)));
}

void CPopupWnd::ShowCentred()
{
    if (!d->pWidget)
        return;
    if (QScreen* pScreen = QGuiApplication::primaryScreen())
    {
        QRect frame = d->pWidget->frameGeometry();
        // Centres within the area left free by task bars. A 400 by 300 frame in an area of 1920 by
        // 1040 at 0,0 has its centre put at 959,519 and so its corner at 760,370.
        frame.moveCenter(pScreen->availableGeometry().center());
        d->pWidget->move(frame.topLeft());
    }
    ShowWindow(SW_SHOW);
    // A headless screen has no front to bring the window to.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    d->pWidget->raise();
    d->pWidget->activateWindow();
}

BOOL CPopupWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    const BOOL bDone = CWnd::DestroyWindow();
    // The picture windows go before the widget, whose deletion takes their labels along. The
    // pointer is then nulled because the other methods test it to tell whether there is a widget.
    d->vecPictures.clear();
    delete d->pWidget;
    d->pWidget = nullptr;
    return bDone;
}

void* CPopupWnd::GetNativeWidget() const
{
    return d->pWidget;
}

void CPopupWnd::OnShowChanged()
{
    if (d->pWidget)
        d->pWidget->setVisible(IsWindowVisible() != FALSE);
}
