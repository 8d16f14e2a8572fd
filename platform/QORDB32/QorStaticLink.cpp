// CQorStaticLink: a clickable static.
#include "QORDB32/QorStaticLink.h"

#include "QORDB32/internal/dlg/DlgNative_p.h"

#include <QLabel>
#include <QMouseEvent>

namespace
{
// Turns a press on the label into a click of its control.
class CClickFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    // Acts when the left button is released and returns true, which keeps that event from the
    // label; other events go on to it.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        CNativeCtrl* pNative = qordlg::NativeOf(pObject);
        if (pEvent->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton && pNative && pNative->pOwner)
        {
            pNative->pOwner->OnNativeEvent(NE_CLICKED);
            return true;
        }
        return QObject::eventFilter(pObject, pEvent);
    }
};
} // namespace

void CQorStaticLink::OnAttached()
{
    auto* p = m_pNative ? qobject_cast<QLabel*>(m_pNative->pWidget.data()) : nullptr;
    // The mark is kept on the label itself, so attaching to the same label again does not install
    // a further filter.
    if (!p || p->property("qordlg_link").toBool())
        return;
    p->setProperty("qordlg_link", true);
    p->setCursor(Qt::PointingHandCursor);
    QFont font = p->font();
    font.setUnderline(true);
    p->setFont(font);
    p->setStyleSheet("color: #0645ad;");
    // The label is the filter's parent and deletes it. The filter keeps no pointer to the control
    // but looks it up at each event.
    p->installEventFilter(new CClickFilter(p));
}

void CQorStaticLink::OnNativeEvent(int nEvent)
{
    if (nEvent == NE_CLICKED)
        NotifyParent(BN_CLICKED);
    else
        CStatic::OnNativeEvent(nEvent);
}
