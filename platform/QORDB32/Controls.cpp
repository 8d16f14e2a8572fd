// The plain controls over their Qt widgets. Each operation works on the
// widget the dialog made for the control (internal/dlg/DlgNative_p.h); an
// unbound control answers the error value. Text, enabled and visible state
// live in CWnd and are mirrored onto the widget by the hooks below; what the
// user changes in a widget is synced back and reported to the dialog as the
// Win32 notification (EN_CHANGE, BN_CLICKED, CBN_SELCHANGE ...).
#include "QORDB32/Controls.h"

#include "QORDB32/internal/dlg/DlgNative_p.h"
#include "win/RedrawHold_p.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextCursor>

#include <algorithm>
#include <cstring>

namespace
{
// A null pointer reads as an empty string, so callers pass text through unchecked. Bytes are
// decoded as UTF-8, which matches the toStdString() used on the way back out of the widgets.
QString Q(const char* psz) { return QString::fromUtf8(psz ? psz : ""); }

// Answers null when the control is unbound, when its record holds no widget, and when the widget
// is of another class. The operations below lean on this: one test of the result covers the three
// cases before the error value is returned.
template <class T>
T* WidgetAs(const CNativeCtrl* pNative)
{
    return pNative ? qobject_cast<T*>(pNative->pWidget.data()) : nullptr;
}

// Runs a change of a selection made by code, which Win32 does not report.
template <class Fn>
auto ByCode(CNativeCtrl* pNative, Fn fn)
{
    // The old value is kept and put back, rather than true being written, so that a call nested
    // inside another ByCode does not switch reporting on again for the outer one. The record is
    // used unchecked, so callers must have found their widget first.
    bool bOld = pNative->bUserChange;
    pNative->bUserChange = false;
    // The destructor restores the flag after fn() has produced its result, on an early return
    // inside fn as much as at its end. OnNativeEvent reads the flag while fn is still running,
    // when the widget signals the change.
    struct Restore { CNativeCtrl* p; bool b; ~Restore() { p->bUserChange = b; } } restore{pNative, bOld};
    return fn();
}

bool StartsWithNoCase(const QString& str, const char* pszPrefix)
{
    return str.startsWith(Q(pszPrefix), Qt::CaseInsensitive);
}

// The widget of a combo or list box when nIndex names one of its items.
template <class T>
T* WidgetWithItem(const CNativeCtrl* pNative, int nIndex)
{
    // With 3 items, 0 to 2 give the widget while -1 and 3 give null. Callers can therefore use
    // item(nIndex) or itemText(nIndex) without a further range check.
    T* p = WidgetAs<T>(pNative);
    return p && nIndex >= 0 && nIndex < p->count() ? p : nullptr;
}

// The first of nCount items after nStartAfter, wrapping round to the top,
// that fnMatch accepts; -1 (CB_ERR, LB_ERR) when none does.
template <class Fn>
int FindItemAfter(int nCount, int nStartAfter, Fn fnMatch)
{
    // Counting k from 1 to nCount tries the item after the start first and the start item itself
    // last. With 5 items and nStartAfter 3 the order is 4, 0, 1, 2, 3; with -1 it is 0 to 4. An
    // empty list skips the loop, so there is no division by zero.
    for (int k = 1; k <= nCount; ++k)
    {
        // In C++ the remainder of a negative number is negative, so nCount is added and the
        // remainder taken again. With 5 items, nStartAfter -4 and k 1, -3 % 5 is -3, then 2.
        const int i = ((nStartAfter + k) % nCount + nCount) % nCount;
        if (fnMatch(i))
            return i;
    }
    return -1;
}

// The messages a combo box and a list box answer alike, each under its own
// numbers.
struct SItemListMessages
{
    // The two tables below fill these fields by position, so a field added or moved here must be
    // added or moved in both of them.
    UINT nGetCurSel, nSetCurSel, nGetCount, nResetContent, nAddString, nGetItemData, nSetItemData;
};
constexpr SItemListMessages kComboMessages{CB_GETCURSEL,  CB_SETCURSEL,   CB_GETCOUNT,   CB_RESETCONTENT,
                                           CB_ADDSTRING, CB_GETITEMDATA, CB_SETITEMDATA};
constexpr SItemListMessages kListMessages{LB_GETCURSEL,  LB_SETCURSEL,   LB_GETCOUNT,   LB_RESETCONTENT,
                                          LB_ADDSTRING, LB_GETITEMDATA, LB_SETITEMDATA};

// Answers one of those messages for ctrl into lResult; false when message
// is none of them.
template <class TCtrl>
bool ItemListMessage(TCtrl& ctrl, const SItemListMessages& ids, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT& lResult)
{
    // Narrowing to int turns the -1 that a caller packed into wParam back into -1, which SetCurSel
    // takes as "no selection".
    const int nIndex = static_cast<int>(wParam);
    // The numbers come from ids at run time and are no constants, so this has to be a chain of
    // comparisons and not a switch.
    if (message == ids.nGetCurSel)
        lResult = ctrl.GetCurSel();
    else if (message == ids.nSetCurSel)
        lResult = ctrl.SetCurSel(nIndex);
    else if (message == ids.nGetCount)
        lResult = ctrl.GetCount();
    else if (message == ids.nResetContent)
    {
        ctrl.ResetContent();
        lResult = 0;
    }
    else if (message == ids.nAddString)
        lResult = ctrl.AddString(reinterpret_cast<const char*>(lParam));
    else if (message == ids.nGetItemData)
        lResult = static_cast<LRESULT>(ctrl.GetItemData(nIndex));
    else if (message == ids.nSetItemData)
        lResult = ctrl.SetItemData(nIndex, static_cast<DWORD_PTR>(lParam));
    else
        return false;
    return true;
}

// A row added at the end of a plain list moves no other row. The list lays
// its rows out at once and draws the new row alone: left to itself it would
// lay out at its next turn (or when first asked where a row is) and then
// draw every row again. A list whose place or scroll changes meanwhile (its
// scroll bar shows) is drawn whole, as before.
void LayOutAppendedRow(QListWidget* p, int nRow)
{
    QWidget* pViewport = p->viewport();
    // The shortcut holds just for a visible, top-to-bottom, unwrapped list laid out in a single
    // pass, with the new row last and drawing switched on. In other cases nothing is done here and
    // Qt lays out and draws at its own time.
    if (!p->isVisible() || nRow != p->count() - 1 || p->viewMode() != QListView::ListMode || p->isWrapping() ||
        p->flow() != QListView::TopToBottom || p->layoutMode() != QListView::SinglePass || !p->updatesEnabled() ||
        !pViewport->updatesEnabled())
        return;
    // Position and scroll are noted before the layout, because a scroll bar that appears or moves
    // during it shifts rows already on screen, and then drawing one row would not be enough.
    const QRect rcBefore = pViewport->geometry();
    const QPoint ptScrolled(p->horizontalScrollBar()->value(), p->verticalScrollBar()->value());
    // The attribute is set directly and not through setUpdatesEnabled(), since switching that back
    // on asks for a repaint of the whole widget, which is what this function avoids. It must be
    // cleared before the update() calls below, or they would be ignored.
    pViewport->setAttribute(Qt::WA_UpdatesDisabled, true);
    p->doItemsLayout();
    pViewport->setAttribute(Qt::WA_UpdatesDisabled, false);
    if (pViewport->geometry() != rcBefore ||
        ptScrolled != QPoint(p->horizontalScrollBar()->value(), p->verticalScrollBar()->value()))
        pViewport->update();
    else
        pViewport->update(p->visualItemRect(p->item(nRow)));
}

// Draws list items whose text holds tabs at the list's tab stops.
class CTabStopDelegate : public QStyledItemDelegate
{
public:
    // The stops are the delegate's own copy, in dialog units. A change of stops therefore needs a
    // new delegate, which CListBox::SetTabStops makes.
    CTabStopDelegate(QObject* pParent, std::vector<int> vecStops) : QStyledItemDelegate(pParent), m_vecStops(std::move(vecStops)) {}

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Three ways lead on from here: plain text in a list without a header goes to the base
        // class, a list with a header is drawn in columns, and other text with tabs is drawn at
        // the tab stops. A header list whose header is not in use counts as a list without one.
        QString strText = index.data().toString();
        auto* pHeaded = dynamic_cast<const CHeaderList*>(option.widget);
        if (pHeaded && !pHeaded->HasHeader())
            pHeaded = nullptr;
        if (!strText.contains('\t') && !pHeaded)
        {
            QStyledItemDelegate::paint(pPainter, option, index);
            return;
        }
        // The style first draws the row with its text removed, which gives background, selection
        // and focus frame as usual; the parts are then painted over it. The text must be cleared
        // after initStyleOption(), because that call fills it in from the index.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget* pWidget = option.widget;
        pWidget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, pPainter, pWidget);
        if (auto* pList = pHeaded)
        {
            // Under a header: each part in its column, cut short to fit.
            pPainter->save();
            pPainter->setPen(opt.state & QStyle::State_Selected ? opt.palette.color(QPalette::HighlightedText)
                                                                : opt.palette.color(QPalette::Text));
            const int nColumns = pList->ColumnCount();
            const QStringList parts = strText.split('\t');
            for (int i = 0; i < nColumns && i < parts.size(); ++i)
            {
                int nLeft = 0, nWidth = 0;
                pList->Column(i, nLeft, nWidth);
                // The last column takes whatever parts are left, with spaces in place of the tabs.
                // With 2 columns, "a\tb\tc" is drawn as "a" and "b c". Missing parts leave their
                // columns blank, as the loop ends with the shorter of the two counts.
                const QString strPart = i == nColumns - 1 ? parts.mid(i).join(' ') : parts[i];
                QRect rc(nLeft + 2, option.rect.top(), std::max(0, nWidth - 4), option.rect.height());
                if (!strPart.isEmpty())
                    pPainter->drawText(rc, Qt::AlignVCenter | Qt::AlignLeft, Elided(*pPainter, strPart, rc.width()));
            }
            pPainter->restore();
            return;
        }
        QStringList parts = strText.split('\t');
        QSize du = qordlg::DialogUnits(pWidget, 4, 0); // one average character
        int nX = option.rect.left() + 2;
        pPainter->save();
        pPainter->setPen(opt.state & QStyle::State_Selected ? opt.palette.color(QPalette::HighlightedText)
                                                            : opt.palette.color(QPalette::Text));
        for (int i = 0; i < parts.size(); ++i)
        {
            if (i > 0)
            {
                // Part i starts at stop i - 1; beyond the last stop the distance grows by 32 units
                // a part. With stops 40 and 100, parts 1 to 4 start at 40, 100, 132 and 164.
                // Without stops they start at 32, 64, 96 and so on.
                int nStop = i - 1 < static_cast<int>(m_vecStops.size()) ? m_vecStops[i - 1] : m_vecStops.empty() ? 32 * i : m_vecStops.back() + 32 * (i - static_cast<int>(m_vecStops.size()));
                // The stop is turned from dialog units into pixels: if 4 units are 8 pixels wide,
                // stop 40 lies 80 pixels in. A part that already reaches past the stop pushes the
                // next one on, with at least 4 pixels between them, so parts do not overlap.
                nX = std::max(nX + 4, option.rect.left() + 2 + nStop * du.width() / 4);
            }
            QRect rc(nX, option.rect.top(), option.rect.right() - nX, option.rect.height());
            pPainter->drawText(rc, Qt::AlignVCenter | Qt::AlignLeft, parts[i]);
            // nX now marks the end of the text just drawn, which the next round compares with its
            // tab stop.
            nX += pPainter->fontMetrics().horizontalAdvance(parts[i]);
        }
        pPainter->restore();
    }

private:
    // A part cut short to fit nWidth pixels, as the painter's font measures
    // it. A row is drawn again and again (selected, then not, then uncovered)
    // with the same parts: each is measured once for its width and font.
    QString Elided(const QPainter& painter, const QString& strPart, int nWidth) const
    {
        // Compared as a font, not by its key: the key is a string built
        // anew at every call, for every part of every row drawn.
        const QFont& font = painter.font();
        // The size is tested before an entry is added, so the cache may reach 4097 entries; the
        // next call then empties it whole. A change of font empties it too, since the font is not
        // part of the key.
        if (font != m_fontElided || m_mapElided.size() > kMostElided)
        {
            m_mapElided.clear();
            m_fontElided = font;
        }
        // The width belongs to the key, so a column that was resized gets fresh entries and does
        // not show text cut for its old width.
        const auto key = std::make_pair(strPart, nWidth);
        auto it = m_mapElided.find(key);
        if (it == m_mapElided.end())
            it = m_mapElided.insert(key, painter.fontMetrics().elidedText(strPart, Qt::ElideRight, nWidth));
        return *it;
    }

    static constexpr qsizetype kMostElided = 4096;
    std::vector<int> m_vecStops; // dialog units
    // Mutable because paint() is const in Qt's interface, yet fills this cache.
    mutable QHash<std::pair<QString, int>, QString> m_mapElided;
    mutable QFont m_fontElided;
};
} // namespace

// ---- CCtrlWnd ------------------------------------------------------------------

CCtrlWnd::~CCtrlWnd()
{
    // The record may have been handed to another control object since; its owner is cleared only
    // while it still is this one, so that the newer owner keeps receiving events.
    if (m_pNative && m_pNative->pOwner == this)
        m_pNative->pOwner = nullptr;
}

void CCtrlWnd::GetWindowText(CText& strText) const
{
    strText = GetWindowTextString();
}

void* CCtrlWnd::GetNativeWidget() const
{
    return m_pNative ? m_pNative->pWidget.data() : nullptr;
}

void CCtrlWnd::ScaleFont(double dFactor)
{
    auto* p = m_pNative ? m_pNative->pWidget.data() : nullptr;
    if (!p)
        return;
    QFont font = p->font();
    // QFontInfo tells the size really used in pixels. QFont::pixelSize() would answer -1 for a
    // font whose size was set in points.
    const int nPixels = QFontInfo(font).pixelSize();
    font.setPixelSize(std::max(1, static_cast<int>(nPixels * dFactor)));
    p->setFont(font);
}

int CCtrlWnd::GetFontPixelSize() const
{
    auto* p = m_pNative ? m_pNative->pWidget.data() : nullptr;
    return p ? QFontInfo(p->font()).pixelSize() : 0;
}

// Measured with the widget's current font, so the answer changes after ScaleFont. An unbound
// control gives 0.
int CCtrlWnd::GetTextWidth(const char* pszText) const
{
    auto* p = m_pNative ? m_pNative->pWidget.data() : nullptr;
    return p ? p->fontMetrics().horizontalAdvance(Q(pszText)) : 0;
}

EDlgItemKind CCtrlWnd::GetKind() const
{
    return m_pNative ? m_pNative->nKind : EDlgItemKind{};
}

DWORD CCtrlWnd::GetStyle() const
{
    return m_pNative ? m_pNative->dwStyle : 0;
}

void CCtrlWnd::SetToolTip(const char* pszTip)
{
    if (QWidget* p = m_pNative ? m_pNative->pWidget.data() : nullptr)
    {
        p->setToolTip(Q(pszTip));
        // The caption label gets the same tip, so it also shows when the mouse rests on the
        // caption.
        if (m_pNative->pLabel)
            m_pNative->pLabel->setToolTip(Q(pszTip));
    }
}

CText CCtrlWnd::GetToolTip() const
{
    QWidget* p = m_pNative ? m_pNative->pWidget.data() : nullptr;
    return p ? CText(p->toolTip().toStdString()) : CText();
}

void CCtrlWnd::MoveWindow(int x, int y, int cx, int cy)
{
    QWidget* p = m_pNative ? m_pNative->pWidget.data() : nullptr;
    if (!p)
        return;
    // A widget still managed by its parent's layout has to leave it first, or the layout would
    // move it back at its next pass. The caption is hidden with it, as it would stay behind at the
    // old place. Once bPlaced is set, later moves skip this step.
    if (!m_pNative->bPlaced && p->parentWidget() && p->parentWidget()->layout())
    {
        p->parentWidget()->layout()->removeWidget(p);
        if (m_pNative->pLabel)
            m_pNative->pLabel->hide();
    }
    // From now on where the code put it, not where the template did.
    m_pNative->bPlaced = true;
    p->setGeometry(x, y, cx, cy);
}

// The position is relative to the parent widget, not to the screen, so the four values can be
// passed straight back to MoveWindow. An unbound control gives 0 for each of them.
void CCtrlWnd::GetWindowRect(int& x, int& y, int& cx, int& cy) const
{
    QWidget* p = m_pNative ? m_pNative->pWidget.data() : nullptr;
    QRect rc = p ? p->geometry() : QRect();
    x = rc.x();
    y = rc.y();
    cx = rc.width();
    cy = rc.height();
}

// Binds the object to a widget's record, or unbinds it when pNative is null. The former record is
// released first, so it sends no more events here. The pointers in both directions are set before
// the hooks run, because the hooks reach the widget through m_pNative.
void CCtrlWnd::AttachNative(CNativeCtrl* pNative)
{
    if (m_pNative && m_pNative->pOwner == this)
        m_pNative->pOwner = nullptr;
    m_pNative = pNative;
    if (!pNative)
        return;
    pNative->pOwner = this;
    // The widget shows what the object holds from now on.
    OnWindowTextChanged();
    OnEnableChanged();
    OnShowChanged();
    // Comes last, so a derived class adds its own state (edit limit, list headings) to a widget
    // that already shows the right text, enabled and visible state.
    OnAttached();
}

// Packs the control's id in the low word of wParam and the notification code in the high word,
// with the control's handle in lParam, as Win32 does for WM_COMMAND. Without a parent or a handle
// nothing is sent.
void CCtrlWnd::NotifyParent(WORD nCode)
{
    CWnd* pParent = GetParent();
    if (pParent && m_hWnd)
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), reinterpret_cast<LPARAM>(m_hWnd));
}

// The derived classes take the events they know first and pass the rest here. Focus changes are
// synced for every kind of control, text changes for labels alone, since edits and combos sync
// their own text.
void CCtrlWnd::OnNativeEvent(int nEvent)
{
    QWidget* p = m_pNative ? m_pNative->pWidget.data() : nullptr;
    if (nEvent == NE_FOCUSIN)
        SyncFocus(true);
    else if (nEvent == NE_FOCUSOUT)
        SyncFocus(false);
    else if (nEvent == NE_TEXTCHANGED && p)
    {
        if (auto* pLabel = qobject_cast<QLabel*>(p))
            SyncWindowText(pLabel->text().toStdString());
    }
}

void CCtrlWnd::OnWindowTextChanged()
{
    QWidget* p = m_pNative ? m_pNative->pWidget.data() : nullptr;
    if (!p)
        return;
    QString str = Q(GetWindowTextString().c_str());
    if (auto* pLabel = qobject_cast<QLabel*>(p))
        pLabel->setText(str);
    else if (auto* pButton = qobject_cast<QAbstractButton*>(p))
        pButton->setText(str);
    else if (auto* pBox = qobject_cast<QGroupBox*>(p))
        pBox->setTitle(str);
    else if (auto* pEdit = qobject_cast<QLineEdit*>(p))
    {
        // Writing equal text again would still move the caret to the end and drop the undo
        // history, so the widget is left alone when it already shows the text.
        if (pEdit->text() != str)
            pEdit->setText(str);
    }
    else if (auto* pText = qobject_cast<QPlainTextEdit*>(p))
    {
        QString strPlain = str;
        // Win32 text separates lines with CR LF, while toPlainText() gives LF. Without the
        // replacement the comparison below would find a difference in any multi-line text that
        // holds CR LF, and set it again.
        strPlain.replace("\r\n", "\n");
        if (pText->toPlainText() != strPlain)
            pText->setPlainText(strPlain);
    }
    else if (auto* pCombo = qobject_cast<QComboBox*>(p))
    {
        // An editable combo takes any text. A fixed one selects the item with that text, ignoring
        // case; when there is none, findText() gives -1 and the selection is cleared. ByCode keeps
        // this from being reported as the user's choice.
        if (pCombo->isEditable())
            pCombo->setEditText(str);
        else
            ByCode(m_pNative, [&] { pCombo->setCurrentIndex(pCombo->findText(str, Qt::MatchFixedString)); return 0; });
    }
    else if (p->parentWidget() == nullptr || qobject_cast<QDialog*>(p))
        p->setWindowTitle(str);
}

// A control disabled or hidden for a while under a drawing hold (a button
// while a scan's chain runs) is drawn only if it ends otherwise than it was.
void CCtrlWnd::OnEnableChanged()
{
    if (QWidget* p = m_pNative ? m_pNative->pWidget.data() : nullptr)
    {
        const bool bEnabled = IsWindowEnabled() != FALSE;
        ChangeUnderRedrawHold(p, [&] { p->setEnabled(bEnabled); });
        if (QWidget* pLabel = m_pNative->pLabel)
            ChangeUnderRedrawHold(pLabel, [&] { pLabel->setEnabled(bEnabled); });
    }
}

void CCtrlWnd::OnShowChanged()
{
    if (QWidget* p = m_pNative ? m_pNative->pWidget.data() : nullptr)
    {
        const bool bHidden = !IsWindowVisible();
        ChangeUnderRedrawHold(p, [&] { p->setHidden(bHidden); });
        QWidget* pLabel = m_pNative->pLabel;
        // MoveWindow hides the caption of a control it takes out of the layout, and showing the
        // control again must not bring it back. Captions of controls that the template itself
        // placed still follow their control.
        if (pLabel && (!m_pNative->bPlaced || m_pNative->bTemplatePlaced))
            ChangeUnderRedrawHold(pLabel, [&] { pLabel->setHidden(bHidden); });
    }
}

void CCtrlWnd::OnFocusChanged(bool bHasFocus)
{
    // Only gaining the focus is passed on. Losing it needs no call, because the widget that gets
    // the focus takes it away from this one.
    if (QWidget* p = m_pNative ? m_pNative->pWidget.data() : nullptr)
        if (bHasFocus)
            p->setFocus(Qt::OtherFocusReason);
}

// ---- CEdit -------------------------------------------------------------------------

void CEdit::OnAttached()
{
    // A limit that code set before the widget existed wins over the template's; 0 counts as none
    // set. The read-only style works the other way: the template can switch it on, but its absence
    // does not undo an earlier SetReadOnly(TRUE).
    if (m_pNative && m_pNative->nLimitFromTemplate > 0 && m_nLimit == 0)
        m_nLimit = m_pNative->nLimitFromTemplate;
    if (m_pNative && (m_pNative->dwStyle & ES_READONLY))
        m_bReadOnly = true;
    // Both calls pass the members' own values, to carry them over to the widget that has just been
    // bound. LimitText also shortens text that is already too long.
    LimitText(m_nLimit);
    SetReadOnly(m_bReadOnly);
}

void CEdit::LimitText(int nChars)
{
    // Zero and negative values mean no limit. The line edit enforces a limit by itself and gets
    // Qt's default of 32767 for none. QPlainTextEdit has no such setting, so CEdit::OnNativeEvent
    // cuts its text instead.
    m_nLimit = nChars > 0 ? nChars : 0;
    if (auto* p = WidgetAs<QLineEdit>(m_pNative))
        p->setMaxLength(m_nLimit > 0 ? m_nLimit : 32767);
    // Length is counted in QString's UTF-16 units and not in the bytes of the stored UTF-8, so an
    // "é" of two bytes counts as one and the cut cannot split it into halves.
    std::string str = GetWindowTextString();
    if (m_nLimit > 0 && QString::fromStdString(str).size() > m_nLimit)
        SetWindowText(QString::fromStdString(str).left(m_nLimit).toStdString());
}

int CEdit::GetLimitText() const
{
    return m_nLimit;
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    // The state is remembered even without a widget; OnAttached applies it once there is one. The
    // answer is TRUE in either case.
    m_bReadOnly = bReadOnly != FALSE;
    if (auto* p = WidgetAs<QLineEdit>(m_pNative))
        p->setReadOnly(m_bReadOnly);
    else if (auto* pText = WidgetAs<QPlainTextEdit>(m_pNative))
        pText->setReadOnly(m_bReadOnly);
    return TRUE;
}

BOOL CEdit::IsReadOnly() const
{
    return m_bReadOnly;
}

void CEdit::SetSel(int nStart, int nEnd, BOOL bNoScroll)
{
    // With 10 characters, (0, -1) selects 0 to 10, (-1, 4) puts the caret at 10 with nothing
    // selected, and (3, 50) selects 3 to 10.
    int nLength = QString::fromStdString(GetWindowTextString()).size();
    if (nStart < 0)
        nStart = nEnd = nLength; // no selection, caret at the end
    if (nEnd < 0 || nEnd > nLength)
        nEnd = nLength;
    nStart = std::min(nStart, nLength);
    if (auto* p = WidgetAs<QLineEdit>(m_pNative))
        p->setSelection(nStart, nEnd - nStart);
    else if (auto* pText = WidgetAs<QPlainTextEdit>(m_pNative))
    {
        QTextCursor cursor = pText->textCursor();
        cursor.setPosition(nStart);
        // KeepAnchor leaves the anchor at nStart while the caret goes to nEnd, which makes the
        // selection. Without it the second call would merely move the caret.
        cursor.setPosition(nEnd, QTextCursor::KeepAnchor);
        pText->setTextCursor(cursor);
        if (!bNoScroll)
            pText->ensureCursorVisible();
    }
}

void CEdit::GetSel(int& nStart, int& nEnd) const
{
    nStart = nEnd = 0;
    if (auto* p = WidgetAs<QLineEdit>(m_pNative))
    {
        // QLineEdit answers -1 for the selection bounds when nothing is selected, so the caret
        // position is given for both. A QTextCursor needs no such case, as its start and end then
        // both equal its position.
        if (p->hasSelectedText())
        {
            nStart = p->selectionStart();
            nEnd = p->selectionEnd();
        }
        else
            nStart = nEnd = p->cursorPosition();
    }
    else if (auto* pText = WidgetAs<QPlainTextEdit>(m_pNative))
    {
        nStart = pText->textCursor().selectionStart();
        nEnd = pText->textCursor().selectionEnd();
    }
}

// The widget replaces its selection, or inserts at the caret when there is none. An unbound edit
// has neither, so the text is added at the end of the window text.
void CEdit::ReplaceSel(const char* pszText)
{
    if (auto* p = WidgetAs<QLineEdit>(m_pNative))
        p->insert(Q(pszText));
    else if (auto* pText = WidgetAs<QPlainTextEdit>(m_pNative))
        pText->insertPlainText(Q(pszText));
    else
        SetWindowText(GetWindowTextString() + (pszText ? pszText : ""));
}

LRESULT CEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case EM_SETSEL:
        // The step through a signed type keeps a start of -1 negative, which SetSel reads as "no
        // selection, caret at the end".
        SetSel(static_cast<int>(static_cast<std::intptr_t>(wParam)), static_cast<int>(lParam));
        return 0;
    case EM_LIMITTEXT:
        LimitText(static_cast<int>(wParam));
        return 0;
    case EM_SETREADONLY:
        return SetReadOnly(wParam != 0);
    case EM_SCROLLCARET:
        if (auto* pText = WidgetAs<QPlainTextEdit>(m_pNative))
            pText->ensureCursorVisible();
        return TRUE;
    default:
        return CCtrlWnd::WindowProc(message, wParam, lParam);
    }
}

void CEdit::OnNativeEvent(int nEvent)
{
    if (nEvent != NE_TEXTCHANGED)
    {
        // The base class syncs the focus state first, so a parent that handles the notification
        // already finds it up to date.
        CCtrlWnd::OnNativeEvent(nEvent);
        if (nEvent == NE_FOCUSOUT)
            NotifyParent(EN_KILLFOCUS);
        else if (nEvent == NE_FOCUSIN)
            NotifyParent(EN_SETFOCUS);
        return;
    }
    QString str;
    if (auto* p = WidgetAs<QLineEdit>(m_pNative))
    {
        str = p->text();
        // The second report finds the text already in upper case and goes on to the sync below.
        // This first one must end here, or the lower-case text would be stored and the parent told
        // twice. The caret is put back because setText() moves it to the end.
        if ((m_pNative->dwStyle & ES_UPPERCASE) && str != str.toUpper())
        {
            int nPos = p->cursorPosition();
            p->setText(str.toUpper()); // reports again with the upper-case text
            p->setCursorPosition(nPos);
            return;
        }
    }
    else if (auto* pText = WidgetAs<QPlainTextEdit>(m_pNative))
    {
        str = pText->toPlainText();
        // The same pattern as for upper case: the shortened text raises a new report, which passes
        // this test and is the one that gets synced and sent on.
        if (m_nLimit > 0 && str.size() > m_nLimit)
        {
            pText->setPlainText(str.left(m_nLimit));
            return;
        }
    }
    // The window text is updated before the parent is told, so a handler that asks for the text
    // gets the new one.
    SyncWindowText(str.toStdString());
    // Win32 order: the edit is about to show the change, then it has.
    NotifyParent(EN_UPDATE);
    NotifyParent(EN_CHANGE);
}

// ---- CButton ------------------------------------------------------------------------

int CButton::GetCheck() const
{
    // The widget is asked first, since the user may have changed it; m_nCheck holds what SetCheck
    // was last given and answers just for an unbound button. A check box can give three states,
    // other buttons two, and a button that is not checkable counts as unchecked.
    if (auto* p = WidgetAs<QCheckBox>(m_pNative))
        return p->checkState() == Qt::Checked ? BST_CHECKED : p->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : BST_UNCHECKED;
    if (auto* p = WidgetAs<QAbstractButton>(m_pNative))
        return p->isCheckable() && p->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    return m_nCheck;
}

void CButton::SetCheck(int nCheck)
{
    m_nCheck = nCheck;
    if (auto* p = WidgetAs<QCheckBox>(m_pNative))
    {
        // The third state is switched on when first asked for and then stays on, so a later
        // SetCheck(BST_CHECKED) does not take it away again.
        p->setTristate(p->isTristate() || nCheck == BST_INDETERMINATE);
        p->setCheckState(nCheck == BST_CHECKED ? Qt::Checked : nCheck == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    else if (auto* pb = WidgetAs<QAbstractButton>(m_pNative))
    {
        if (pb->isCheckable())
            pb->setChecked(nCheck == BST_CHECKED);
    }
}

void CButton::Click()
{
    if (!IsWindowEnabled())
        return;
    if (auto* p = WidgetAs<QAbstractButton>(m_pNative))
        p->click(); // the widget's clicked signal reports it
    else
        NotifyParent(BN_CLICKED);
}

void CButton::SetIcon(HICON hIcon)
{
    m_hIcon = hIcon;
    if (auto* p = WidgetAs<QAbstractButton>(m_pNative))
    {
        p->setIcon(qordlg::IconOf(hIcon));
        if (hIcon)
            p->setIconSize(QSize(16, 16));
    }
}

LRESULT CButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case BM_GETCHECK:
        return GetCheck();
    case BM_SETCHECK:
        SetCheck(static_cast<int>(wParam));
        return 0;
    case BM_CLICK:
        Click();
        return 0;
    case BM_SETIMAGE:
    {
        // The handle is read before SetIcon overwrites it, because BM_SETIMAGE answers the
        // previous image. For other image types nothing is set and the current icon is returned.
        HICON hOld = m_hIcon;
        if (wParam == IMAGE_ICON)
            SetIcon(reinterpret_cast<HICON>(lParam));
        return reinterpret_cast<LRESULT>(hOld);
    }
    default:
        return CCtrlWnd::WindowProc(message, wParam, lParam);
    }
}

void CButton::OnNativeEvent(int nEvent)
{
    if (nEvent != NE_CLICKED)
    {
        CCtrlWnd::OnNativeEvent(nEvent);
        return;
    }
    // A radio button clears the others of its group, as BS_AUTORADIOBUTTON.
    if (m_pNative && m_pNative->nKind == DLG_RADIO)
    {
        SetCheck(BST_CHECKED);
        if (CQorDlgPrivate* d = m_pNative->pDlg ? m_pNative->pDlg->GetPrivate() : nullptr)
        {
            // The group is found through the neighbours in vecOrder: it begins at a radio button
            // with WS_GROUP and ends before the next one, or at a control of another kind.
            // Unchecking the others with setChecked() does not raise Qt's clicked signal.
            auto it = std::find(d->vecOrder.begin(), d->vecOrder.end(), m_pNative);
            auto clear = [](CNativeCtrl* p) {
                if (auto* pRadio = WidgetAs<QRadioButton>(p))
                    pRadio->setChecked(false);
            };
            if (it != d->vecOrder.end())
            {
                // With radio buttons A (WS_GROUP), B, C and D (WS_GROUP), a click on B clears C
                // here and stops at D, where the next group begins.
                for (auto jt = it + 1; jt != d->vecOrder.end() && (*jt)->nKind == DLG_RADIO && !((*jt)->dwStyle & WS_GROUP); ++jt)
                    clear(*jt);
                // Walks back to the head of the group. The test on *jt comes before the step, so a
                // clicked button that has WS_GROUP itself clears nothing before it. In the
                // example, a click on C clears B, then A, and ends at A's WS_GROUP.
                for (auto jt = it; jt != d->vecOrder.begin() && !((*jt)->dwStyle & WS_GROUP);)
                {
                    --jt;
                    if ((*jt)->nKind != DLG_RADIO)
                        break;
                    clear(*jt);
                    if ((*jt)->dwStyle & WS_GROUP)
                        break;
                }
            }
        }
    }
    // Sent after the group is settled, so a handler that reads the checks finds the new choice.
    NotifyParent(BN_CLICKED);
}

// ---- CComboBox -------------------------------------------------------------------

int CComboBox::AddString(const char* pszText)
{
    auto* p = WidgetAs<QComboBox>(m_pNative);
    if (!p)
        return CB_ERR;
    return ByCode(m_pNative, [&] {
        int nIndex = p->count();
        if (m_pNative->dwStyle & CBS_SORT)
        {
            // A linear search for the first item that sorts after the new text, ignoring case.
            // Equal items stay in front: adding "ALPHA" to "Alpha" and "beta" gives index 1.
            nIndex = 0;
            while (nIndex < p->count() && QString::compare(p->itemText(nIndex), Q(pszText), Qt::CaseInsensitive) <= 0)
                ++nIndex;
        }
        p->insertItem(nIndex, Q(pszText), QVariant::fromValue<qulonglong>(0));
        // Qt makes the first item added to an empty, non-editable combo the current one by itself,
        // whereas in Win32 adding a string selects nothing.
        if (p->currentIndex() >= 0 && !p->isEditable() && p->count() == 1)
            p->setCurrentIndex(-1); // a new list has no selection yet
        return nIndex;
    });
}

// The place is the caller's choice, so CBS_SORT is not looked at. A negative index appends, an
// index equal to the count is still valid, and a larger one gives CB_ERR.
int CComboBox::InsertString(int nIndex, const char* pszText)
{
    auto* p = WidgetAs<QComboBox>(m_pNative);
    if (!p || nIndex > p->count())
        return CB_ERR;
    if (nIndex < 0)
        nIndex = p->count();
    return ByCode(m_pNative, [&] {
        p->insertItem(nIndex, Q(pszText), QVariant::fromValue<qulonglong>(0));
        return nIndex;
    });
}

int CComboBox::DeleteString(int nIndex)
{
    auto* p = WidgetWithItem<QComboBox>(m_pNative, nIndex);
    if (!p)
        return CB_ERR;
    return ByCode(m_pNative, [&] {
        p->removeItem(nIndex);
        // The answer is the number of items left, not the index removed.
        return p->count();
    });
}

void CComboBox::ResetContent()
{
    if (auto* p = WidgetAs<QComboBox>(m_pNative))
        ByCode(m_pNative, [&] {
            p->clear();
            return 0;
        });
    // Done outside the test, so an unbound combo loses its text as well.
    SyncWindowText("");
}

int CComboBox::GetCount() const
{
    auto* p = WidgetAs<QComboBox>(m_pNative);
    return p ? p->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    auto* p = WidgetAs<QComboBox>(m_pNative);
    // The selection is gone when the current index is -1. The comparison below is exact, so in an
    // editable combo a mere difference in case also counts as no selection.
    if (!p || p->currentIndex() < 0)
        return CB_ERR;
    // An editable combo whose text no longer matches has no selection.
    if (p->isEditable() && p->currentText() != p->itemText(p->currentIndex()))
        return CB_ERR;
    return p->currentIndex();
}

int CComboBox::SetCurSel(int nIndex)
{
    auto* p = WidgetAs<QComboBox>(m_pNative);
    if (!p)
        return CB_ERR;
    // An index out of range clears the selection. The caller then gets CB_ERR, for an intended -1
    // too.
    if (nIndex >= p->count() || nIndex < -1)
        nIndex = -1;
    ByCode(m_pNative, [&] {
        p->setCurrentIndex(nIndex);
        if (nIndex < 0 && p->isEditable())
            p->setEditText(QString());
        return 0;
    });
    // ByCode mutes the notification alone. The window text still has to follow the selection, so
    // that it is right as soon as this call returns.
    SyncWindowText(p->currentText().toStdString());
    return nIndex < 0 ? CB_ERR : nIndex;
}

// Finds the next item that begins with the text, ignoring case. An empty text is the beginning of
// any item, so it matches the one right after nStartAfter.
int CComboBox::FindString(int nStartAfter, const char* pszText) const
{
    auto* p = WidgetAs<QComboBox>(m_pNative);
    if (!p)
        return CB_ERR;
    return FindItemAfter(p->count(), nStartAfter, [&](int i) { return StartsWithNoCase(p->itemText(i), pszText); });
}

// The whole item must match, though upper and lower case still count as equal.
int CComboBox::FindStringExact(int nStartAfter, const char* pszText) const
{
    auto* p = WidgetAs<QComboBox>(m_pNative);
    if (!p)
        return CB_ERR;
    return FindItemAfter(p->count(), nStartAfter, [&](int i) {
        return QString::compare(p->itemText(i), Q(pszText), Qt::CaseInsensitive) == 0;
    });
}

int CComboBox::SelectString(int nStartAfter, const char* pszText)
{
    // Matches a beginning, as FindString does, not the whole item. When nothing fits, the
    // selection stays as it was.
    int i = FindString(nStartAfter, pszText);
    if (i != CB_ERR)
        SetCurSel(i);
    return i;
}

void CComboBox::GetLBText(int nIndex, CText& strText) const
{
    auto* p = WidgetWithItem<QComboBox>(m_pNative, nIndex);
    strText = p ? p->itemText(nIndex).toStdString() : std::string();
}

// The text is copied with its closing zero, so the buffer must hold GetLBTextLen() + 1 bytes. A
// null buffer just asks for the length.
int CComboBox::GetLBText(int nIndex, char* pszBuffer) const
{
    auto* p = WidgetWithItem<QComboBox>(m_pNative, nIndex);
    if (!p)
        return CB_ERR;
    std::string str = p->itemText(nIndex).toStdString();
    if (pszBuffer)
        std::memcpy(pszBuffer, str.c_str(), str.size() + 1);
    return static_cast<int>(str.size());
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    auto* p = WidgetWithItem<QComboBox>(m_pNative, nIndex);
    if (!p)
        return CB_ERR;
    // Counted in bytes of UTF-8, as the copying GetLBText needs it: "é" gives 2.
    return static_cast<int>(p->itemText(nIndex).toStdString().size());
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR nData)
{
    auto* p = WidgetWithItem<QComboBox>(m_pNative, nIndex);
    if (!p)
        return CB_ERR;
    p->setItemData(nIndex, QVariant::fromValue<qulonglong>(nData));
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    auto* p = WidgetWithItem<QComboBox>(m_pNative, nIndex);
    // The error value becomes the largest DWORD_PTR, which looks the same as an item whose data
    // was set to -1.
    if (!p)
        return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(p->itemData(nIndex).toULongLong());
}

void CComboBox::LimitText(int nChars)
{
    auto* p = WidgetAs<QComboBox>(m_pNative);
    // A combo has a line edit only while it is editable; for others the limit has nothing to act
    // on and is not remembered.
    if (p && p->lineEdit())
        p->lineEdit()->setMaxLength(nChars > 0 ? nChars : 32767);
}

LRESULT CComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (ItemListMessage(*this, kComboMessages, message, wParam, lParam, lResult))
        return lResult;
    if (message == WM_CLEAR)
    {
        if (auto* p = WidgetAs<QComboBox>(m_pNative))
            if (p->lineEdit())
                p->lineEdit()->del();
        return 0;
    }
    return CCtrlWnd::WindowProc(message, wParam, lParam);
}

// The window text is synced for changes by code and by the user alike; the parent is told just of
// the user's, which is what bUserChange separates. Text changes of a combo that is not editable
// are not reported as CBN_EDITCHANGE.
void CComboBox::OnNativeEvent(int nEvent)
{
    auto* p = WidgetAs<QComboBox>(m_pNative);
    if (nEvent == NE_TEXTCHANGED && p)
    {
        SyncWindowText(p->currentText().toStdString());
        if (m_pNative->bUserChange && p->isEditable())
            NotifyParent(CBN_EDITCHANGE);
        return;
    }
    if (nEvent == NE_SELCHANGE && p)
    {
        SyncWindowText(p->currentText().toStdString());
        if (m_pNative->bUserChange)
            NotifyParent(CBN_SELCHANGE);
        return;
    }
    CCtrlWnd::OnNativeEvent(nEvent);
    if (nEvent == NE_FOCUSOUT)
        NotifyParent(CBN_KILLFOCUS);
    else if (nEvent == NE_FOCUSIN)
        NotifyParent(CBN_SETFOCUS);
}

// ---- CListBox ---------------------------------------------------------------------

int CListBox::AddString(const char* pszText)
{
    auto* p = WidgetAs<QListWidget>(m_pNative);
    if (!p)
        return LB_ERR;
    int nIndex = p->count();
    if (m_pNative->dwStyle & LBS_SORT)
    {
        // The sorted place is worked out here and handed to InsertString, which does not sort. As
        // in the combo box, a new item goes behind those equal to it.
        nIndex = 0;
        while (nIndex < p->count() && QString::compare(p->item(nIndex)->text(), Q(pszText), Qt::CaseInsensitive) <= 0)
            ++nIndex;
    }
    return InsertString(nIndex, pszText);
}

int CListBox::InsertString(int nIndex, const char* pszText)
{
    auto* p = WidgetAs<QListWidget>(m_pNative);
    if (!p || nIndex > p->count())
        return LB_ERR;
    if (nIndex < 0)
        nIndex = p->count();
    ByCode(m_pNative, [&] {
        auto* pItem = new QListWidgetItem(Q(pszText));
        pItem->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(0));
        // The list owns the item from here on, so it must not be deleted by hand while it is in
        // the list.
        p->insertItem(nIndex, pItem);
        return 0;
    });
    LayOutAppendedRow(p, nIndex);
    return nIndex;
}

int CListBox::DeleteString(int nIndex)
{
    auto* p = WidgetWithItem<QListWidget>(m_pNative, nIndex);
    if (!p)
        return LB_ERR;
    ByCode(m_pNative, [&] {
        // takeItem() gives the ownership back to the caller, so the item has to be deleted here.
        delete p->takeItem(nIndex);
        return 0;
    });
    return p->count();
}

void CListBox::ResetContent()
{
    if (auto* p = WidgetAs<QListWidget>(m_pNative))
        ByCode(m_pNative, [&] {
            p->clear();
            return 0;
        });
}

int CListBox::GetCount() const
{
    auto* p = WidgetAs<QListWidget>(m_pNative);
    return p ? p->count() : LB_ERR;
}

int CListBox::GetCurSel() const
{
    auto* p = WidgetAs<QListWidget>(m_pNative);
    if (!p)
        return LB_ERR;
    if (p->selectionMode() != QAbstractItemView::SingleSelection)
        return p->currentRow() >= 0 ? p->currentRow() : LB_ERR; // the caret, as Win32
    // The current row of a single-selection list may be unselected, for instance after
    // SetCurSel(-1), so the selection itself is asked and not currentRow().
    auto vecSel = p->selectedItems();
    return vecSel.isEmpty() ? LB_ERR : p->row(vecSel.front());
}

int CListBox::SetCurSel(int nIndex)
{
    auto* p = WidgetAs<QListWidget>(m_pNative);
    if (!p)
        return LB_ERR;
    if (nIndex < -1 || nIndex >= p->count())
        nIndex = -1;
    ByCode(m_pNative, [&] {
        // The old selection is cleared first, because in a list with multiple selection the new
        // row would otherwise be added to it. For the same reason the row is selected explicitly:
        // what setCurrentRow() selects depends on the selection mode.
        p->clearSelection();
        if (nIndex >= 0)
        {
            p->setCurrentRow(nIndex);
            p->item(nIndex)->setSelected(true);
            p->scrollToItem(p->item(nIndex));
        }
        return 0;
    });
    return nIndex < 0 ? LB_ERR : nIndex;
}

int CListBox::GetSel(int nIndex) const
{
    auto* p = WidgetWithItem<QListWidget>(m_pNative, nIndex);
    if (!p)
        return LB_ERR;
    return p->item(nIndex)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int nIndex, BOOL bSelect)
{
    auto* p = WidgetAs<QListWidget>(m_pNative);
    if (!p || nIndex < -1 || nIndex >= p->count())
        return LB_ERR;
    ByCode(m_pNative, [&] {
        // An index of -1 stands for the whole list and runs from 0 to the last item; 3 runs from 3
        // to below 4, which is that one row.
        for (int i = nIndex < 0 ? 0 : nIndex; i < (nIndex < 0 ? p->count() : nIndex + 1); ++i)
            p->item(i)->setSelected(bSelect != FALSE);
        return 0;
    });
    return 0;
}

int CListBox::GetSelCount() const
{
    auto* p = WidgetAs<QListWidget>(m_pNative);
    return p ? static_cast<int>(p->selectedItems().size()) : LB_ERR;
}

int CListBox::GetSelItems(int nMaxItems, int* pIndexes) const
{
    auto* p = WidgetAs<QListWidget>(m_pNative);
    if (!p)
        return LB_ERR;
    int n = 0;
    // Fills the array in rising order and stops at nMaxItems, so pIndexes needs room for that
    // many. The answer is the number written, which is smaller when fewer rows are selected.
    for (int i = 0; i < p->count() && n < nMaxItems; ++i)
        if (p->item(i)->isSelected())
            pIndexes[n++] = i;
    return n;
}

int CListBox::GetText(int nIndex, CText& strText) const
{
    auto* p = WidgetWithItem<QListWidget>(m_pNative, nIndex);
    if (!p)
    {
        // The text is emptied on a bad index, so the caller is not left with what it held before.
        strText.Empty();
        return LB_ERR;
    }
    strText = p->item(nIndex)->text().toStdString();
    return strText.GetLength();
}

int CListBox::GetTextLen(int nIndex) const
{
    // Goes through GetText, so it gives the same length, and LB_ERR for a bad index.
    CText str;
    return GetText(nIndex, str);
}

int CListBox::FindString(int nStartAfter, const char* pszText) const
{
    auto* p = WidgetAs<QListWidget>(m_pNative);
    if (!p)
        return LB_ERR;
    return FindItemAfter(p->count(), nStartAfter, [&](int i) { return StartsWithNoCase(p->item(i)->text(), pszText); });
}

int CListBox::FindStringExact(int nStartAfter, const char* pszText) const
{
    auto* p = WidgetAs<QListWidget>(m_pNative);
    if (!p)
        return LB_ERR;
    return FindItemAfter(p->count(), nStartAfter, [&](int i) {
        return QString::compare(p->item(i)->text(), Q(pszText), Qt::CaseInsensitive) == 0;
    });
}

int CListBox::SelectString(int nStartAfter, const char* pszText)
{
    int i = FindString(nStartAfter, pszText);
    if (i != LB_ERR)
        SetCurSel(i);
    return i;
}

int CListBox::SetItemData(int nIndex, DWORD_PTR nData)
{
    auto* p = WidgetWithItem<QListWidget>(m_pNative, nIndex);
    if (!p)
        return LB_ERR;
    // Item data is no check change of a check list box.
    ByCode(m_pNative, [&] {
        p->item(nIndex)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(nData));
        return 0;
    });
    return 0;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    auto* p = WidgetWithItem<QListWidget>(m_pNative, nIndex);
    if (!p)
        return static_cast<DWORD_PTR>(LB_ERR);
    return static_cast<DWORD_PTR>(p->item(nIndex)->data(Qt::UserRole).toULongLong());
}

BOOL CListBox::SetTabStops(int nCount, const int* pStops)
{
    // A negative count is treated as 0. An empty list of stops makes the delegate fall back to one
    // stop every 32 units.
    m_vecTabStops.assign(pStops, pStops + std::max(nCount, 0));
    if (auto* p = WidgetAs<QListWidget>(m_pNative))
    {
        // setItemDelegate() does not delete the delegate it replaces, so the old one is removed
        // here; otherwise each call would leave one behind until the list goes.
        delete p->itemDelegate();
        p->setItemDelegate(new CTabStopDelegate(p, m_vecTabStops));
        if (auto* pList = dynamic_cast<CHeaderList*>(p))
        {
            std::vector<int> vecPixels;
            for (int nStop : m_vecTabStops)
                vecPixels.push_back(qordlg::DialogUnits(p, nStop, 0).width());
            // The delegate keeps dialog units and converts as it draws, while the header list
            // takes pixels, so the stops are converted for it here.
            pList->SetStops(vecPixels);
        }
        p->viewport()->update();
    }
    return TRUE;
}

void CListBox::SetHeadings(const char* pszHeadings)
{
    m_strHeadings = pszHeadings ? pszHeadings : "";
    // Tells headings set to an empty string apart from headings never set, so that OnAttached
    // repeats the call in the first case and leaves the list alone in the second.
    m_bHeadingsSet = true;
    auto* pList = dynamic_cast<CHeaderList*>(WidgetAs<QListWidget>(m_pNative));
    if (!pList)
        return;
    const QString strHeadings = Q(m_strHeadings.c_str());
    // Splitting an empty string would give one empty part, and so one column. An empty list is
    // passed instead, meaning no columns.
    pList->SetHeadings(strHeadings.isEmpty() ? QStringList() : strHeadings.split('\t'));
    // The columns are drawn by the tab-stop delegate.
    if (!dynamic_cast<CTabStopDelegate*>(pList->itemDelegate()))
    {
        delete pList->itemDelegate();
        pList->setItemDelegate(new CTabStopDelegate(pList, m_vecTabStops));
    }
    OnHeadingsChanged();
}

CText CListBox::GetHeadings() const
{
    // A bound header list is asked for its headings as they are now; the stored string answers
    // when there is no such widget.
    auto* pList = dynamic_cast<CHeaderList*>(WidgetAs<QListWidget>(m_pNative));
    if (!pList)
        return m_strHeadings;
    return CText(pList->Headings().join('\t').toUtf8().toStdString());
}

void CListBox::OnAttached()
{
    CCtrlWnd::OnAttached();
    // A copy is passed because SetHeadings assigns its argument to m_strHeadings; a pointer into
    // that same string would be read while it is being overwritten.
    if (m_bHeadingsSet)
        SetHeadings(CText(m_strHeadings).c_str());
}

void CListBox::SetHorizontalExtent(int nPixels)
{
    // A list under a header fits its columns to its width instead.
    auto* p = WidgetAs<QListWidget>(m_pNative);
    auto* pHeaded = dynamic_cast<CHeaderList*>(p);
    // The width is compared with the viewport as it is now and then not kept, so after a resize
    // the choice stands until the next call.
    if (p && !(pHeaded && pHeaded->HasHeader()))
        p->setHorizontalScrollBarPolicy(nPixels > p->viewport()->width() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void CListBox::SetColumnWidth(int nPixels)
{
    // The grid fixes the height of the cells too, at the font's height plus 4 pixels. The width is
    // at least 1, since an empty grid size would switch the grid off in Qt.
    if (auto* p = WidgetAs<QListWidget>(m_pNative))
        p->setGridSize(QSize(std::max(1, nPixels), p->fontMetrics().height() + 4));
}

int CListBox::GetColumnWidth() const
{
    auto* p = WidgetAs<QListWidget>(m_pNative);
    return p ? p->gridSize().width() : 0;
}

int CListBox::GetTopIndex() const
{
    auto* p = WidgetAs<QListWidget>(m_pNative);
    if (!p || p->count() == 0)
        return 0;
    // Takes the item just inside the upper left corner of the viewport as the top one. If there is
    // none at that point, the answer is 0.
    QListWidgetItem* pItem = p->itemAt(2, 2);
    return pItem ? p->row(pItem) : 0;
}

int CListBox::SetTopIndex(int nIndex)
{
    auto* p = WidgetWithItem<QListWidget>(m_pNative, nIndex);
    if (!p)
        return LB_ERR;
    p->scrollToItem(p->item(nIndex), QAbstractItemView::PositionAtTop);
    return 0;
}

int CListBox::GetVisibleCount() const
{
    auto* p = WidgetAs<QListWidget>(m_pNative);
    if (!p)
        return 0;
    // The first row stands for the height of them all. An empty list has no such row and Qt
    // answers -1, so the height is estimated from the font. Rows 17 pixels high in a viewport of
    // 100 give 5; a row partly visible is not counted, but the answer is at least 1.
    int nRow = p->sizeHintForRow(0) > 0 ? p->sizeHintForRow(0) : p->fontMetrics().height() + 2;
    return std::max(1, p->viewport()->height() / nRow);
}

LRESULT CListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (ItemListMessage(*this, kListMessages, message, wParam, lParam, lResult))
        return lResult;
    return CCtrlWnd::WindowProc(message, wParam, lParam);
}

void CListBox::OnNativeEvent(int nEvent)
{
    switch (nEvent)
    {
    case NE_SELCHANGE:
        // Selections made inside ByCode end here unreported. A double click needs no such test, as
        // no method here produces one.
        if (m_pNative && m_pNative->bUserChange)
            NotifyParent(LBN_SELCHANGE);
        break;
    case NE_DBLCLK:
        NotifyParent(LBN_DBLCLK);
        break;
    case NE_FOCUSIN:
        CCtrlWnd::OnNativeEvent(nEvent);
        NotifyParent(LBN_SETFOCUS);
        break;
    case NE_FOCUSOUT:
        CCtrlWnd::OnNativeEvent(nEvent);
        NotifyParent(LBN_KILLFOCUS);
        break;
    default:
        CCtrlWnd::OnNativeEvent(nEvent);
    }
}

// ---- CStatic ------------------------------------------------------------------------

void CStatic::SetIcon(HICON hIcon)
{
    // The handle is kept without a widget as well, because STM_SETICON must answer the previous
    // one.
    m_hIcon = hIcon;
    if (auto* p = WidgetAs<QLabel>(m_pNative))
    {
        if (hIcon)
            p->setPixmap(qordlg::IconOf(hIcon).pixmap(32, 32));
        else
            p->setPixmap(QPixmap());
    }
}

LRESULT CStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == STM_SETICON)
    {
        HICON hOld = m_hIcon;
        SetIcon(reinterpret_cast<HICON>(wParam));
        return reinterpret_cast<LRESULT>(hOld);
    }
    return CCtrlWnd::WindowProc(message, wParam, lParam);
}

void CStatic::OnWindowTextChanged()
{
    // The base class writes the text to the label first; then the dialog's template tips are
    // applied anew. A static without a dialog skips the second step.
    CCtrlWnd::OnWindowTextChanged();
    if (m_pNative && m_pNative->pDlg && m_pNative->pDlg->GetPrivate())
        qordlg::ApplyTemplateTips(*m_pNative->pDlg->GetPrivate());
}

// ---- CCheckListBox -------------------------------------------------------------------

int CCheckListBox::AddString(const char* pszText)
{
    // The base class picks the place, sorted if the style asks for it, and the check box is added
    // to the row it reports. Changing flags and check state makes the list signal a changed item,
    // so ByCode keeps that from reaching the parent as CLBN_CHKCHANGE.
    const int nIndex = CListBox::AddString(pszText);
    if (nIndex >= 0)
        if (auto* p = WidgetWithItem<QListWidget>(m_pNative, nIndex))
            ByCode(m_pNative, [&] {
                QListWidgetItem* pItem = p->item(nIndex);
                pItem->setFlags(pItem->flags() | Qt::ItemIsUserCheckable);
                pItem->setCheckState(Qt::Unchecked);
                return 0;
            });
    return nIndex;
}

int CCheckListBox::GetCheck(int nIndex) const
{
    auto* p = WidgetWithItem<QListWidget>(m_pNative, nIndex);
    if (!p)
        return LB_ERR;
    return p->item(nIndex)->checkState() == Qt::Checked ? 1 : 0;
}

int CCheckListBox::SetCheck(int nIndex, int nCheck)
{
    auto* p = WidgetWithItem<QListWidget>(m_pNative, nIndex);
    if (!p)
        return LB_ERR;
    ByCode(m_pNative, [&] {
        p->item(nIndex)->setCheckState(nCheck ? Qt::Checked : Qt::Unchecked);
        return 0;
    });
    return 0;
}

void CCheckListBox::Click(int nIndex)
{
    auto* p = WidgetWithItem<QListWidget>(m_pNative, nIndex);
    if (!p || !IsWindowEnabled())
        return;
    QListWidgetItem* pItem = p->item(nIndex);
    // Deliberately not inside ByCode: the toggle counts as the user's, so the parent gets
    // CLBN_CHKCHANGE as after a real click. SetCheck is the silent way.
    pItem->setCheckState(pItem->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void CCheckListBox::OnNativeEvent(int nEvent)
{
    if (nEvent == NE_CHECKCHANGE)
    {
        if (m_pNative && m_pNative->bUserChange)
            NotifyParent(CLBN_CHKCHANGE);
        // The event ends here even when it is not reported.
        return;
    }
    CListBox::OnNativeEvent(nEvent);
}
