// CThumbButton: a checkable push button painted in its check colour while
// pressed.
#include "QORDB32/ThumbButton.h"

#include "QORDB32/internal/dlg/DlgNative_p.h"

#include <QPushButton>

void CThumbButton::OnAttached()
{
    CQorButton::OnAttached();
    if (auto* p = m_pNative ? qobject_cast<QPushButton*>(m_pNative->pWidget.data()) : nullptr)
        p->setCheckable(false); // pressed state is the page set's, not a click's
    Paint();
}

void CThumbButton::SetCheckColour(COLORREF crColour)
{
    m_crCheck = crColour;
    Paint();
}

void CThumbButton::SetCheck(int nCheck)
{
    m_nThumbCheck = nCheck;
    Paint();
}

void CThumbButton::Paint()
{
    auto* p = m_pNative ? qobject_cast<QPushButton*>(m_pNative->pWidget.data()) : nullptr;
    if (!p)
        return;
    if (m_nThumbCheck == BST_CHECKED)
    {
        // The text in black or white, whichever reads better on the colour,
        // also while the button is disabled (the current mode's button is).
        const QColor background(m_crCheck & 0xFF, (m_crCheck >> 8) & 0xFF, (m_crCheck >> 16) & 0xFF);
        const QString strText = qordlg::ContrastRatio(background, Qt::black) >= qordlg::ContrastRatio(background, Qt::white)
                                    ? QStringLiteral("black")
                                    : QStringLiteral("white");
        p->setStyleSheet(QString("QPushButton { background-color: %1; color: %2; font-weight: bold; }"
                                 " QPushButton:disabled { color: %2; }")
                             .arg(background.name(), strText));
    }
    else
        p->setStyleSheet(QString());
}
