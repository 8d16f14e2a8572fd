/*
 * Lets the operator reorder a list box with the mouse. Once the list has its widget, an event
 * filter on the widget's viewport notes the entry under a left press, turns the press into a drag
 * when the pointer has moved far enough, and on release hands the two row numbers to Drop. Drop
 * makes the move and notifies the parent of the new choice, so code that calls it directly gets
 * the same result as the mouse.
 */
#include "QORDB32/DragListBox.h"

#include "QORDB32/internal/dlg/DlgNative_p.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QObject>

// Watches the list's viewport: a press on an entry starts a drag, a release
// elsewhere after the pointer moved far enough drops it there.
struct CDragListBox::CMouse : public QObject
{
    explicit CMouse(CDragListBox& list) : m_list(list) {}

    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        auto* pView = qobject_cast<QListWidget*>(pObject ? pObject->parent() : nullptr);
        if (!pView)
            return false;
        switch (pEvent->type())
        {
        case QEvent::MouseButtonPress:
        {
            auto* pMouse = static_cast<QMouseEvent*>(pEvent);
            if (pMouse->button() == Qt::LeftButton)
            {
                // A press on the empty area gives row -1, which keeps the moves that follow from
                // starting a drag.
                m_nFrom = pView->indexAt(pMouse->position().toPoint()).row();
                m_start = pMouse->position().toPoint();
                m_bDragging = false;
            }
            break;
        }
        case QEvent::MouseMove:
        {
            auto* pMouse = static_cast<QMouseEvent*>(pEvent);
            if (m_nFrom >= 0 && (pMouse->buttons() & Qt::LeftButton) &&
                (pMouse->position().toPoint() - m_start).manhattanLength() >= QApplication::startDragDistance())
                m_bDragging = true;
            // The choice stays on the entry dragged while the pointer moves.
            return m_bDragging;
        }
        case QEvent::MouseButtonRelease:
        {
            auto* pMouse = static_cast<QMouseEvent*>(pEvent);
            const bool bDrop = m_bDragging && pMouse->button() == Qt::LeftButton;
            // The drag state is cleared before Drop, so the parent's handler that Drop notifies
            // finds no drag still open.
            const int nFrom = m_nFrom;
            m_nFrom = -1;
            m_bDragging = false;
            if (bDrop)
            {
                (void)m_list.Drop(nFrom, pView->indexAt(pMouse->position().toPoint()).row());
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

    CDragListBox& m_list;
    int m_nFrom = -1;
    QPoint m_start;
    bool m_bDragging = false;
};

CDragListBox::CDragListBox() = default;
CDragListBox::~CDragListBox() = default;

void CDragListBox::OnAttached()
{
    CListBox::OnAttached();
    auto* pList = m_pNative ? qobject_cast<QListWidget*>(m_pNative->pWidget.data()) : nullptr;
    if (!pList)
        return;
    if (!m_pMouse)
        m_pMouse = std::make_unique<CMouse>(*this);
    pList->viewport()->installEventFilter(m_pMouse.get());
}

int CDragListBox::Drop(int nFrom, int nOver)
{
    const int nCount = GetCount();
    if (nFrom < 0 || nFrom >= nCount || nOver < 0 || nOver >= nCount || nOver == nFrom || nOver == nFrom + 1)
        return LB_ERR;
    // Text and item data are read while the entry still exists; they go into the new one below.
    CText strText;
    GetText(nFrom, strText);
    const DWORD_PTR nData = GetItemData(nFrom);
    DeleteString(nFrom);
    // Deleting an entry above the target shifts the target up by one: 1 dropped on 4 goes in at 3,
    // 4 dropped on 1 goes in at 1.
    const int nTo = nOver > nFrom ? nOver - 1 : nOver;
    InsertString(nTo, strText.c_str());
    SetItemData(nTo, nData);
    SetCurSel(nTo);
    NotifyParent(LBN_SELCHANGE);
    return nTo;
}
