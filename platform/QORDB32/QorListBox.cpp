// CQorListBox: a list box of a fixed number of lines with a separate scroll
// bar control.
#include "QORDB32/QorListBox.h"

#include "QORDB32/internal/dlg/DlgNative_p.h"

#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>

void CQorListBox::OnAttached()
{
    CListBox::OnAttached();
    if (m_nLines > 0)
        SetNumLines(m_nLines);
    if (m_pScrollBar)
        Attach(m_pScrollBar);
}

void CQorListBox::Attach(CWnd* pScrollBar)
{
    m_pScrollBar = pScrollBar;
    auto* pList = m_pNative ? qobject_cast<QListWidget*>(m_pNative->pWidget.data()) : nullptr;
    auto* pBar = pScrollBar ? static_cast<QWidget*>(pScrollBar->GetNativeWidget()) : nullptr;
    auto* pScroll = qobject_cast<QScrollBar*>(pBar);
    if (!pList || !pScroll)
        return;
    // The list shows its own bar where a reader expects it, beside the
    // rows; the dialog's bar follows it (and still drives it) out of sight.
    pList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pScrollBar->ShowWindow(SW_HIDE);
    QScrollBar* pInner = pList->verticalScrollBar();
    QObject::connect(pInner, &QScrollBar::rangeChanged, pScroll, &QScrollBar::setRange, Qt::UniqueConnection);
    QObject::connect(pInner, &QScrollBar::valueChanged, pScroll, &QScrollBar::setValue, Qt::UniqueConnection);
    QObject::connect(pScroll, &QScrollBar::valueChanged, pInner, &QScrollBar::setValue, Qt::UniqueConnection);
    UpdateScrollBar();
}

void CQorListBox::UpdateScrollBar()
{
    auto* pList = m_pNative ? qobject_cast<QListWidget*>(m_pNative->pWidget.data()) : nullptr;
    auto* pScroll = m_pScrollBar ? qobject_cast<QScrollBar*>(static_cast<QWidget*>(m_pScrollBar->GetNativeWidget())) : nullptr;
    if (!pList || !pScroll)
        return;
    QScrollBar* pInner = pList->verticalScrollBar();
    pScroll->setRange(pInner->minimum(), pInner->maximum());
    pScroll->setPageStep(pInner->pageStep());
    pScroll->setValue(pInner->value());
}

void CQorListBox::SetNumLines(int nLines)
{
    m_nLines = nLines;
    auto* pList = m_pNative ? qobject_cast<QListWidget*>(m_pNative->pWidget.data()) : nullptr;
    if (!pList || nLines <= 0)
        return;
    int nRow = pList->fontMetrics().height() + 2;
    int nFrame = 2 * pList->frameWidth();
    // The header row comes on top of the lines.
    int nHeader = 0;
    if (auto* pHeaded = dynamic_cast<CHeaderList*>(pList); pHeaded && pHeaded->HasHeader())
        nHeader = pHeaded->Header()->sizeHint().height();
    pList->setFixedHeight(nLines * nRow + nFrame + nHeader);
}

void CQorListBox::OnHeadingsChanged()
{
    // A list of a fixed number of lines counts its header row.
    if (m_nLines > 0)
        SetNumLines(m_nLines);
}
