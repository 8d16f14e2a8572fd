// Builds a dialog's widgets from its template and lays them out (rules in
// DlgTemplate.h), and wires each widget's signals to the control object bound
// to it. Also the dialog window's keyboard handling: Enter presses the
// default button and Escape or the close box is IDCANCEL, as Win32 dialogs do.
#include "QORDB32/internal/dlg/DlgNative_p.h"

#include "QORDB32/CurrencyEdit.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorProgressCtrl.h"
#include "QORDB32/SpinButtonCtrl.h"
#include "win/TsanHandOff.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <exception>

namespace
{
// A null text in the template becomes an empty string, so callers pass pszText and pszTip on
// without a check of their own.
QString Q(const char* psz) { return QString::fromUtf8(psz ? psz : ""); }

using qordlg::kNativeProperty;

// Kinds built as a QListWidget.
bool IsListBoxKind(int nKind)
{
    return nKind == DLG_LISTBOX || nKind == DLG_CHECKLISTBOX;
}

// Kinds whose pszText is a label standing beside them, not text shown inside the widget.
// BuildDialog and PlaceItem use it to decide whether an item gets a label of its own and whether
// its text may go into the widget. A button or check is not a field, since it carries its own
// text.
bool IsField(EDlgItemKind nKind)
{
    switch (nKind)
    {
    case DLG_EDIT:
    case DLG_DATEEDIT:
    case DLG_CURRENCYEDIT:
    case DLG_COMBO:
    case DLG_LISTBOX:
    case DLG_CHECKLISTBOX:
    case DLG_LISTVIEW:
    case DLG_TREEVIEW:
    case DLG_PROGRESS:
    case DLG_SLIDER:
    case DLG_SPIN:
    case DLG_CUSTOM:
        return true;
    default:
        return false;
    }
}

// Exactly these two spellings count: "{tip}" in lower case is ordinary text. TipOf relies on both
// markers being five characters long.
bool IsTipText(const char* psz)
{
    return psz && (std::strncmp(psz, "{Tip}", 5) == 0 || std::strncmp(psz, "{TIP}", 5) == 0);
}

bool IsTipItem(const DLGITEM& item)
{
    return item.nKind == DLG_STATIC && IsTipText(item.pszText);
}

// The tip a "{Tip}\ntext" static gives: what follows its first line feed.
QString TipOf(const QString& strText)
{
    // Without a line feed the five characters of the marker are dropped: "{Tip}Save" and
    // "{Tip}\nSave" both give "Save".
    int n = strText.indexOf('\n');
    return n < 0 ? strText.mid(5) : strText.mid(n + 1);
}

// The owner is looked up when the event comes, not when the signal is connected. So the lambdas in
// MakeWidget can be wired before a control exists, and an event is dropped while no control is
// bound. They hold pNative as a raw pointer, so it has to live as long as the widget can still
// signal.
void Report(CNativeCtrl* pNative, int nEvent)
{
    if (pNative->pOwner)
        pNative->pOwner->OnNativeEvent(nEvent);
}

// Tells the bound control when its widget gains or loses the focus, and an
// edit when it was double-clicked (once the widget has selected the word).
class CFocusFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::FocusIn || pEvent->type() == QEvent::FocusOut)
        {
            // The object may be an inner child of the control, such as an edit's viewport.
            // BuildDialog gives those the same property, so they lead to the same CNativeCtrl.
            if (CNativeCtrl* pNative = qordlg::NativeOf(pObject))
                Report(pNative, pEvent->type() == QEvent::FocusIn ? NE_FOCUSIN : NE_FOCUSOUT);
        }
        else if (pEvent->type() == QEvent::MouseButtonDblClick)
        {
            CNativeCtrl* pNative = qordlg::NativeOf(pObject);
            // A filter sees the event before the widget does, so the report is queued to run after
            // the widget has handled the click. With the widget as context, the queued call is
            // dropped if the widget is destroyed first. Only DLG_EDIT reports this; date and
            // currency edits do not.
            if (pNative && pNative->nKind == DLG_EDIT && pNative->pWidget)
                QMetaObject::invokeMethod(
                    pNative->pWidget, [pNative] { Report(pNative, NE_DBLCLK); }, Qt::QueuedConnection);
        }
        // Nothing is swallowed here: the widget still gets the focus change or click it needs.
        return false;
    }
};

// Headings of a list's columns: a text with tabs, as the list's own label or
// as a static just before it.
bool IsHeadingText(const char* psz)
{
    return psz && std::strchr(psz, '\t') != nullptr;
}

// The headings a list item gets from the table: its own tabbed label, or the
// tabbed static before it (which then shows as the header, not by itself).
QStringList HeadingsOf(const CDlgTemplate& tpl, std::size_t nIndex)
{
    const DLGITEM& item = tpl.pItems[nIndex];
    if (!IsListBoxKind(item.nKind))
        return {};
    // The list's own label wins; a tabbed static before it then stays an ordinary visible text
    // (IsHeadingStatic says no for it).
    if (IsHeadingText(item.pszText))
        return Q(item.pszText).split('\t');
    // Counts down from nIndex - 1 to 0 without the unsigned index wrapping; for the first item the
    // body never runs. Tips are skipped and the first other item decides. With the items
    // "Nr\tName", "{Tip}\n...", list, the list at 2 skips 1 and takes "Nr" and "Name" from 0.
    for (std::size_t j = nIndex; j-- > 0;)
    {
        const DLGITEM& prev = tpl.pItems[j];
        if (IsTipItem(prev))
            continue;
        if (prev.nKind == DLG_STATIC && prev.nID == IDC_STATIC && IsHeadingText(prev.pszText))
            return Q(prev.pszText).split('\t');
        break;
    }
    return {};
}

// A static that gives the list after it its headings.
bool IsHeadingStatic(const CDlgTemplate& tpl, std::size_t nIndex)
{
    // The forward mirror of HeadingsOf, and the two have to agree. If only this one said yes, the
    // static would be hidden with no header to replace it; if only the other did, the headings
    // would show twice.
    const DLGITEM& item = tpl.pItems[nIndex];
    if (item.nKind != DLG_STATIC || item.nID != IDC_STATIC || !IsHeadingText(item.pszText))
        return false;
    for (std::size_t j = nIndex + 1; j < tpl.nItems; ++j)
    {
        if (IsTipItem(tpl.pItems[j]))
            continue;
        return IsListBoxKind(tpl.pItems[j].nKind) && !IsHeadingText(tpl.pItems[j].pszText);
    }
    return false;
}

// Makes the Qt widget for one item, without parent or text, and connects its signals to Report;
// BuildDialog supplies the rest. Style bits that a kind does not look at have no effect. A kind
// without a case here, DLG_PAGES for one, gets the plain QWidget at the end.
QWidget* MakeWidget(const DLGITEM& item, CNativeCtrl* pNative, CQorDlgPrivate& d, CQorDlg* pDlg,
                    const QStringList& headings = {})
{
    const DWORD dwStyle = item.dwStyle;
    switch (item.nKind)
    {
    case DLG_STATIC:
    {
        auto* p = new QLabel;
        // Otherwise Qt would guess the format, and a text that looks like markup would be rendered
        // instead of shown as written.
        p->setTextFormat(Qt::PlainText);
        // The two lowest style bits choose the alignment: 1 is centred, 2 is right, and anything
        // else is left. Vertically the text is always centred.
        p->setAlignment((dwStyle & 3) == SS_CENTER ? Qt::AlignHCenter | Qt::AlignVCenter
                        : (dwStyle & 3) == SS_RIGHT ? Qt::AlignRight | Qt::AlignVCenter
                                                     : Qt::AlignLeft | Qt::AlignVCenter);
        if (dwStyle & SS_SUNKEN)
            p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return p;
    }
    case DLG_ICON:
    {
        auto* p = new QLabel;
        p->setFixedSize(32, 32);
        return p;
    }
    case DLG_GROUPBOX:
        return new QGroupBox;
    case DLG_EDIT:
    case DLG_DATEEDIT:
    case DLG_CURRENCYEDIT:
    {
        // Tested before the other edit styles, so a multi-line edit ignores password, number and
        // right alignment. It applies to the date and currency kinds as well.
        if (dwStyle & ES_MULTILINE)
        {
            auto* p = new QPlainTextEdit;
            // Tab goes on to the next control instead of being typed into the text, which would
            // trap keyboard users in the edit.
            p->setTabChangesFocus(true);
            QObject::connect(p, &QPlainTextEdit::textChanged, [pNative] { Report(pNative, NE_TEXTCHANGED); });
            return p;
        }
        auto* p = new QLineEdit;
        if (dwStyle & ES_PASSWORD)
            p->setEchoMode(QLineEdit::Password);
        // The star lets the edit be empty, so the user can delete the last digit. The validator is
        // a child of the edit and goes with it.
        if (dwStyle & ES_NUMBER)
            p->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), p));
        if ((dwStyle & ES_RIGHT) || item.nKind == DLG_CURRENCYEDIT)
            p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // textChanged also fires when the program sets the text, so NE_TEXTCHANGED alone does not
        // mean that the user typed something.
        QObject::connect(p, &QLineEdit::textChanged, [pNative] { Report(pNative, NE_TEXTCHANGED); });
        return p;
    }
    case DLG_COMBO:
    {
        auto* p = new QComboBox;
        // Only the value 3 (CBS_DROPDOWNLIST) gives a pure list; the other values of these two
        // bits give a combo that can be typed into.
        p->setEditable((dwStyle & 3) != CBS_DROPDOWNLIST);
        // Without this, pressing Enter in the edit part would add the typed text to the list as a
        // new entry.
        p->setInsertPolicy(QComboBox::NoInsert);
        // The width comes from twelve characters, not from the longest entry, so a long entry
        // cannot widen the whole dialog.
        p->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        p->setMinimumContentsLength(12);
        QObject::connect(p, &QComboBox::currentIndexChanged, [pNative] { Report(pNative, NE_SELCHANGE); });
        // An editable combo can report both events for one choice, as picking an entry changes the
        // index and the text.
        if (p->isEditable())
            QObject::connect(p, &QComboBox::editTextChanged, [pNative] { Report(pNative, NE_TEXTCHANGED); });
        return p;
    }
    case DLG_LISTBOX:
    case DLG_CHECKLISTBOX:
    {
        // Every list can take a header later (CListBox::SetHeadings).
        auto* p = new CHeaderList(headings);
        // When both styles are set, LBS_MULTIPLESEL wins because it is tested first.
        p->setSelectionMode((dwStyle & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                            : (dwStyle & LBS_EXTENDEDSEL) ? QAbstractItemView::ExtendedSelection
                                                          : QAbstractItemView::SingleSelection);
        // Qt measures one row and uses its height for the others, which keeps long lists quick. It
        // holds only as long as the rows really are equally high.
        p->setUniformItemSizes(true);
        if (dwStyle & LBS_MULTICOLUMN)
        {
            // Entries run down the first column and then wrap into the next one; Adjust works the
            // columns out again when the list is resized.
            p->setFlow(QListView::TopToBottom);
            p->setWrapping(true);
            p->setResizeMode(QListView::Adjust);
        }
        QObject::connect(p, &QListWidget::itemSelectionChanged, [pNative] { Report(pNative, NE_SELCHANGE); });
        QObject::connect(p, &QListWidget::itemDoubleClicked, [pNative] { Report(pNative, NE_DBLCLK); });
        // itemChanged fires for any change to an item, its text included, so it is connected only
        // where a check mark can change.
        if (item.nKind == DLG_CHECKLISTBOX)
            QObject::connect(p, &QListWidget::itemChanged, [pNative] { Report(pNative, NE_CHECKCHANGE); });
        return p;
    }
    case DLG_LISTVIEW:
    {
        auto* p = new QTreeWidget;
        p->setRootIsDecorated(false);
        p->setUniformRowHeights(true);
        // Several rows can be selected unless the style forbids it, the reverse of the list box
        // above, where one row is the default.
        p->setSelectionMode((dwStyle & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
        p->setSelectionBehavior(QAbstractItemView::SelectRows);
        p->header()->setSectionsClickable(true);
        QObject::connect(p, &QTreeWidget::itemSelectionChanged, [pNative] { Report(pNative, NE_SELCHANGE); });
        QObject::connect(p, &QTreeWidget::itemDoubleClicked, [pNative] { Report(pNative, NE_DBLCLK); });
        return p;
    }
    case DLG_TREEVIEW:
    {
        auto* p = new QTreeWidget;
        p->setHeaderHidden(true);
        p->setRootIsDecorated(true);
        p->setUniformRowHeights(true);
        p->setSelectionMode(QAbstractItemView::SingleSelection);
        // A tree reports the current item, not the selection, so moving through it with the
        // keyboard reports each item reached.
        QObject::connect(p, &QTreeWidget::currentItemChanged, [pNative] { Report(pNative, NE_SELCHANGE); });
        return p;
    }
    case DLG_BUTTON:
    {
        auto* p = new QPushButton;
        // The dialog presses its default button itself (DM_GETDEFID); Qt's
        // own default-button handling would press a second one.
        p->setAutoDefault(false);
        if (dwStyle & BS_DEFPUSHBUTTON)
            p->setDefault(true);
        QObject::connect(p, &QPushButton::clicked, [pNative] { Report(pNative, NE_CLICKED); });
        return p;
    }
    case DLG_CHECK:
    {
        if (dwStyle & BS_PUSHLIKE)
        {
            auto* pPush = new QPushButton;
            pPush->setCheckable(true);
            pPush->setAutoDefault(false);
            // clicked comes from the user or a simulated click, not from setChecked. So a program
            // that sets the state gets no NE_CLICKED back; the same goes for the check box and
            // radio button below.
            QObject::connect(pPush, &QPushButton::clicked, [pNative] { Report(pNative, NE_CLICKED); });
            return pPush;
        }
        auto* p = new QCheckBox;
        // Only BS_AUTO3STATE in the four type bits gives the third state; otherwise a click just
        // toggles between on and off.
        p->setTristate((dwStyle & 0xF) == BS_AUTO3STATE);
        QObject::connect(p, &QCheckBox::clicked, [pNative] { Report(pNative, NE_CLICKED); });
        return p;
    }
    case DLG_RADIO:
    {
        auto* p = new QRadioButton;
        p->setAutoExclusive(false); // groups follow WS_GROUP, not the widget parent
        QObject::connect(p, &QRadioButton::clicked, [pNative] { Report(pNative, NE_CLICKED); });
        return p;
    }
    case DLG_PROGRESS:
    {
        auto* p = new QProgressBar;
        // The bar runs from 0 to 100 and starts empty.
        p->setRange(0, 100);
        p->setValue(0);
        p->setTextVisible(false);
        return p;
    }
    case DLG_SCROLLBAR:
        return new QScrollBar((dwStyle & SBS_VERT) ? Qt::Vertical : Qt::Horizontal);
    case DLG_SLIDER:
        return new QSlider((dwStyle & SBS_VERT) ? Qt::Vertical : Qt::Horizontal);
    case DLG_SPIN:
    {
        // Two small arrow buttons, up above down; the control steps on a
        // click (NE_SPINUP, NE_SPINDOWN).
        auto* p = new QWidget;
        auto* pLayout = new QVBoxLayout(p);
        pLayout->setContentsMargins(0, 0, 0, 0);
        pLayout->setSpacing(0);
        auto* pUp = new QToolButton(p);
        pUp->setArrowType(Qt::UpArrow);
        pUp->setObjectName("up");
        auto* pDown = new QToolButton(p);
        pDown->setArrowType(Qt::DownArrow);
        pDown->setObjectName("down");
        for (QToolButton* pArrow : {pUp, pDown})
        {
            pArrow->setFixedSize(16, 11);
            // An arrow held down goes on clicking, so the control gets NE_SPINUP or NE_SPINDOWN
            // again and again until it is released.
            pArrow->setAutoRepeat(true);
            pLayout->addWidget(pArrow);
        }
        QObject::connect(pUp, &QToolButton::clicked, [pNative] { Report(pNative, NE_SPINUP); });
        QObject::connect(pDown, &QToolButton::clicked, [pNative] { Report(pNative, NE_SPINDOWN); });
        // Two arrows of 16 by 11 pixels with no gap make exactly 16 by 22. A change to the arrow
        // size has to be made here as well.
        p->setFixedSize(16, 22);
        return p;
    }
    case DLG_CUSTOM:
    {
        auto* p = new QFrame;
        p->setFrameStyle(QFrame::NoFrame);
        p->setMinimumSize(qordlg::DialogUnits(d.pWidget, 40, 40));
        return p;
    }
    }
    (void)pDlg;
    return new QWidget;
}

// One framed or plain area that holds rows of controls.
struct CArea
{
    // Column 0 takes labels and column 1 fields; widgets without a label span both. The layouts
    // belong to Qt, so a CArea can be copied freely.
    QGridLayout* pGrid = nullptr;
    // The next free row; whoever adds a row to the grid moves it on.
    int nRow = 0;
    QHBoxLayout* pButtonRow = nullptr; // the row buttons in this area join
};
// The kinds that take the extra room of a larger window.
bool IsStretchKind(EDlgItemKind nKind)
{
    return nKind == DLG_PAGES || IsListBoxKind(nKind) || nKind == DLG_LISTVIEW || nKind == DLG_TREEVIEW;
}

// Puts an item of a placed template where the template says, with its label
// (a field's pszText) left of it or above it.
void PlaceItem(CQorDlgPrivate& d, const DLGITEM& item, CNativeCtrl* pNative, const QString& strCaption,
               const QString& strTip)
{
    // Works out the item's rectangle in pixels and records it in vecPlaced, without moving the
    // widget. ApplyPlacement sets the geometry later, from these rectangles and the size of the
    // window.
    QWidget* w = d.pWidget;
    QWidget* pWidget = pNative->pWidget;
    pNative->bTemplatePlaced = true;
    // If either coordinate is negative, both are ignored and the item goes to the top left corner.
    const QPoint pt = item.x >= 0 && item.y >= 0 ? QPoint(qordlg::DialogUnits(w, item.x, 0).width(),
                                                          qordlg::DialogUnits(w, 0, item.y).height())
                                                  : QPoint(0, 0);
    // At least 8 by 8 pixels, so that a widget without a size hint still gets a real rectangle.
    const QSize hint = pWidget->sizeHint().expandedTo(QSize(8, 8));
    QSize size = qordlg::DialogUnits(w, item.cx, item.cy);
    if (item.cx <= 0)
        size.setWidth(hint.width());
    // A button without a height gets at least 14 dialog units. With a font 13 pixels high that is
    // (14 * 13 + 4) / 8 = 23 pixels.
    if (item.cy <= 0)
        size.setHeight(item.nKind == DLG_BUTTON ? std::max(hint.height(), qordlg::DialogUnits(w, 0, 14).height())
                                                : hint.height());
    if (item.nKind == DLG_PAGES)
    {
        // The grid has to exist before pages arrive: JoinPageArea puts each page into its one
        // cell.
        auto* pGrid = new QGridLayout(pWidget);
        pGrid->setContentsMargins(0, 0, 0, 0);
        d.pPageArea = pWidget;
    }
    // Wraps only where two lines of text fit: with a font 16 pixels high, from 32 pixels on. In a
    // lower label a wrapped second line would be cut off.
    if (item.nKind == DLG_STATIC && !(item.dwStyle & SS_SUNKEN))
        static_cast<QLabel*>(pWidget)->setWordWrap(size.height() >= 2 * pWidget->fontMetrics().height());
    const bool bMultiLine = (item.nKind == DLG_EDIT && (item.dwStyle & ES_MULTILINE)) ||
                            (item.nKind == DLG_STATIC && size.height() >= 2 * pWidget->fontMetrics().height());
    CPlacedWidget placed;
    placed.pWidget = pWidget;
    placed.pNative = pNative;
    placed.rcBase = QRect(pt, size);
    // These flags only permit growing. ApplyPlacement widens or heightens an item only if it also
    // reaches the far edge of the stretching area.
    placed.bGrowX = IsStretchKind(item.nKind) || item.nKind == DLG_GROUPBOX || item.nKind == DLG_EDIT ||
                    item.nKind == DLG_STATIC || item.nKind == DLG_COMBO || item.nKind == DLG_PROGRESS;
    placed.bGrowY = IsStretchKind(item.nKind) || item.nKind == DLG_GROUPBOX || bMultiLine;
    d.vecPlaced.push_back(placed);
    if (IsField(item.nKind) && item.pszText && !strCaption.isEmpty())
    {
        auto* pLabel = new QLabel(strCaption, w);
        pLabel->setBuddy(pWidget);
        pLabel->setToolTip(strTip);
        pNative->pLabel = pLabel;
        CPlacedWidget label;
        label.pWidget = pLabel;
        // The label shares its field's CNativeCtrl, but its pWidget differs from pNative->pWidget.
        // ApplyPlacement uses that difference to keep labels out of the stretching area.
        label.pNative = pNative;
        if (item.nLabelCx > 0)
        {
            const int nCx = qordlg::DialogUnits(w, item.nLabelCx, 0).width();
            // Left of the field, ending two pixels before it. With characters 6 pixels wide,
            // nLabelCx 40 is 60 pixels, so a field at x 100 gets a label from 40 to 98. The height
            // is capped so that the label of a tall list stays by its first rows instead of being
            // centred on the whole list.
            label.rcBase = QRect(pt.x() - nCx, pt.y(), nCx - 2, std::min(size.height(), pLabel->sizeHint().height() + 6));
        }
        else
        {
            const int nCy = pLabel->sizeHint().height();
            // Above the field with one pixel between: for a field at y 50 and a label 16 pixels
            // high, the label starts at 33.
            label.rcBase = QRect(pt.x(), pt.y() - nCy - 1, size.width(), nCy);
        }
        d.vecPlaced.push_back(label);
    }
}
} // namespace

// ---- CDlgWidget --------------------------------------------------------------------

CDlgWidget::CDlgWidget(CQorDlg* pDlg, QWidget* pParent, bool bChild) : QDialog(pParent), m_pDlg(pDlg)
{
    // A QDialog is a window of its own even with a parent; these flags make it an ordinary child,
    // shown inside the parent.
    if (bChild)
        setWindowFlags(Qt::Widget);
}

void CDlgWidget::resizeEvent(QResizeEvent* pEvent)
{
    QDialog::resizeEvent(pEvent);
    // Acts only once BuildDialog has entered this widget in the private data, and only for placed
    // templates; others have a Qt layout. ApplyPlacement moves the children and not the dialog, so
    // it does not cause another resize here.
    if (CQorDlgPrivate* d = m_pDlg ? m_pDlg->GetPrivate() : nullptr; d && d->bPlacedTemplate && d->pWidget == this)
        qordlg::ApplyPlacement(*d, size());
}

void CDlgWidget::keyPressEvent(QKeyEvent* pEvent)
{
    if (!m_pDlg)
        return QDialog::keyPressEvent(pEvent);
    int nKey = pEvent->key();
    if ((nKey == Qt::Key_Return || nKey == Qt::Key_Enter) && pEvent->modifiers() == Qt::NoModifier)
    {
        // A multi-line edit keeps its Enter (ES_WANTRETURN).
        if (qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()))
            return;
        // The dialog names its default button: the id is in the low word, and DC_HASDEFID in the
        // high word says that there is one.
        LRESULT nDef = m_pDlg->SendMessage(DM_GETDEFID);
        if (HIWORD(nDef) == DC_HASDEFID)
        {
            CWnd* pButton = m_pDlg->GetDlgItem(LOWORD(nDef));
            // A disabled default button makes Enter do nothing. An id with no control behind it
            // still sends its command, with a null handle, so a dialog can handle IDOK without
            // showing such a button.
            if (!pButton || pButton->IsWindowEnabled())
                m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(LOWORD(nDef), BN_CLICKED),
                                    reinterpret_cast<LPARAM>(pButton ? pButton->GetSafeHwnd() : nullptr));
        }
        // The key is used up even when nothing was pressed; QDialog would otherwise look for a
        // default button of its own.
        return;
    }
    if (nKey == Qt::Key_Escape)
    {
        m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

void CDlgWidget::closeEvent(QCloseEvent* pEvent)
{
    // The dialog decides (OnCancel); the window closes only through EndDialog.
    pEvent->ignore();
    if (m_pDlg)
        m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// QDialog calls this for its own ways of cancelling. The base version is deliberately not called,
// as it would close the window without asking the dialog.
void CDlgWidget::reject()
{
    if (m_pDlg)
        m_pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// ---- Building -------------------------------------------------------------------------

namespace qordlg
{
// Converts dialog units to pixels: a unit is a quarter of the average character width across and
// an eighth of the font height down. Adding 2 and 4, half of each divisor, rounds to the nearest
// pixel. With a font of 6 by 13, 50 by 14 units give 302 / 4 = 75 by 186 / 8 = 23 pixels. Without
// a widget the application's font counts.
QSize DialogUnits(const QWidget* pWidget, int nX, int nY)
{
    QFontMetrics fm(pWidget ? pWidget->font() : QApplication::font());
    int nBaseX = fm.averageCharWidth();
    int nBaseY = fm.height();
    return QSize((nX * nBaseX + 2) / 4, (nY * nBaseY + 4) / 8);
}

// The control class for an item whose template gives it an id. Kinds without a case, such as list
// views, tree views and sliders, get a plain CCtrlWnd. The choice has to fit the widget MakeWidget
// builds for the same kind.
std::unique_ptr<CCtrlWnd> MakeControlForKind(EDlgItemKind nKind)
{
    switch (nKind)
    {
    case DLG_EDIT:
        return std::make_unique<CEdit>();
    case DLG_DATEEDIT:
        return std::make_unique<CDateEdit>();
    case DLG_CURRENCYEDIT:
        return std::make_unique<CCurrencyEdit>();
    case DLG_COMBO:
        return std::make_unique<CComboBox>();
    case DLG_LISTBOX:
        return std::make_unique<CListBox>();
    case DLG_CHECKLISTBOX:
        return std::make_unique<CCheckListBox>();
    case DLG_BUTTON:
    case DLG_CHECK:
    case DLG_RADIO:
        return std::make_unique<CButton>();
    case DLG_STATIC:
    case DLG_ICON:
    case DLG_GROUPBOX:
        return std::make_unique<CStatic>();
    case DLG_PROGRESS:
        return std::make_unique<CQorProgressCtrl>();
    case DLG_SPIN:
        return std::make_unique<CSpinButtonCtrl>();
    default:
        return std::make_unique<CCtrlWnd>();
    }
}

// Builds the window in one pass over the template. Each item gets a CNativeCtrl and a widget, then
// its place, then either a control (when it has an id) or its text directly. A placed template
// only collects rectangles in the pass; any other fills a grid, the page area and rows of buttons
// at the bottom. Tips and the final size come last, as they need all the items.
void BuildDialog(CQorDlg* pDlg, CQorDlgPrivate& d, QWidget* pParentWidget, bool bChild)
{
    d.pWidget = new CDlgWidget(pDlg, pParentWidget, bChild);
    CDlgWidget* w = d.pWidget;
    // Done once per process, and only when an application exists, as the palette belongs to it.
    if (static bool bReadable = false; !bReadable && QApplication::instance())
    {
        // A disabled button's text stays readable (4.5:1 on the button), in
        // every window: the application's palette, which a button that drops
        // its style sheet falls back to.
        bReadable = true;
        QPalette palette = QApplication::palette();
        const QColor button = palette.color(QPalette::Disabled, QPalette::Button);
        QColor text = palette.color(QPalette::Disabled, QPalette::ButtonText);
        const bool bDarkButton = button.lightness() < 128;
        // The text moves away from the button's colour by a tenth at a time until the contrast is
        // reached. The limit of 40 is needed: black multiplied by any factor stays black, so
        // lighter() might never get there.
        for (int i = 0; i < 40 && ContrastRatio(text, button) < 4.6; ++i)
            text = bDarkButton ? text.lighter(110) : text.darker(110);
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, text);
        QApplication::setPalette(palette);
    }
    w->setWindowTitle(Q(d.tpl.strCaption.c_str()));
    // One filter serves all widgets of the dialog, since it finds the control through the object
    // it is called for. It is a child of the window and goes with it.
    auto* pFocusFilter = new CFocusFilter(w);

    const bool bPlacedTpl = d.tpl.IsPlaced();
    d.bPlacedTemplate = bPlacedTpl;
    // A placed dialog has no layout of its own: its items stay where the
    // template put them (ApplyPlacement).
    auto* pMain = new QVBoxLayout(bPlacedTpl ? nullptr : w);
    CArea body;
    body.pGrid = new QGridLayout;
    // Extra width goes to the fields in column 1, while labels stay as wide as their text.
    body.pGrid->setColumnStretch(1, 1);
    pMain->addLayout(body.pGrid);
    if (!bPlacedTpl)
    {
        d.pPageArea = new QWidget(w);
        auto* pPageLayout = new QVBoxLayout(d.pPageArea);
        pPageLayout->setContentsMargins(0, 0, 0, 0);
        pMain->addWidget(d.pPageArea); // stretches once it holds a page
    }
    auto* pBottom = new QHBoxLayout;
    // The stretch before the buttons pushes them to the right.
    pBottom->addStretch(1);
    int nBottomButtons = 0;

    // A map and not a vector: its entries stay where they are as groups are added. The references
    // groupArea returns, and pLabelArea pointing at one of them, depend on that.
    std::map<std::string, CArea> mapGroups;
    // Finds the area of a group by name, or makes it on first use. The name is the text of the
    // group box, compared exactly, so a DLG_GROUPBOX item has to come before the first item that
    // names it if its own widget is to be the frame. A group with no such item before it gets a
    // box made here.
    auto groupArea = [&](const std::string& strName, QGroupBox* pBox) -> CArea& {
        auto it = mapGroups.find(strName);
        if (it != mapGroups.end())
            return it->second;
        if (!pBox)
        {
            pBox = new QGroupBox(Q(strName.c_str()));
            auto pAnon = std::make_unique<CNativeCtrl>();
            pAnon->pWidget = pBox;
            pAnon->nKind = DLG_GROUPBOX;
            pAnon->pDlg = pDlg;
            d.vecAnonymous.push_back(std::move(pAnon));
        }
        body.pGrid->addWidget(pBox, body.nRow++, 0, 1, 2);
        CArea area;
        area.pGrid = new QGridLayout(pBox);
        area.pGrid->setColumnStretch(1, 1);
        return mapGroups[strName] = area;
    };

    bool bBodyStretches = false; // a list in the body takes the extra height
    const CNativeCtrl* pLabelFor = nullptr; // a static waiting beside the next field
    int nLabelRow = 0;
    CArea* pLabelArea = nullptr;

    for (std::size_t i = 0; i < d.tpl.nItems; ++i)
    {
        const DLGITEM& item = d.tpl.pItems[i];
        // On the heap because the lambdas and the widget's property keep its address. Moving
        // pOwned into mapNatives or vecAnonymous later leaves that address unchanged.
        auto pOwned = std::make_unique<CNativeCtrl>();
        CNativeCtrl* pNative = pOwned.get();
        pNative->nKind = item.nKind;
        pNative->dwStyle = item.dwStyle;
        pNative->nID = item.nID;
        pNative->pDlg = pDlg;
        pNative->nLimitFromTemplate = item.nLimit;
        const QStringList headings = HeadingsOf(d.tpl, i);
        QWidget* pWidget = MakeWidget(item, pNative, d, pDlg, headings);
        pNative->pWidget = pWidget;
        // The window now owns the widget, and the widget takes its font. A layout of a group moves
        // it on into the group box.
        pWidget->setParent(w);
        pWidget->setProperty(kNativeProperty, QVariant::fromValue<void*>(pNative));
        pWidget->installEventFilter(pFocusFilter);
        if (auto* pText = qobject_cast<QPlainTextEdit*>(pWidget))
        {
            // Its clicks arrive at the viewport.
            pText->viewport()->setProperty(kNativeProperty, QVariant::fromValue<void*>(pNative));
            pText->viewport()->installEventFilter(pFocusFilter);
        }
        if (auto* pCombo = qobject_cast<QComboBox*>(pWidget); pCombo && pCombo->lineEdit())
        {
            // An editable combo has an inner line edit; events that arrive there would be missed
            // by a filter on the combo alone.
            pCombo->lineEdit()->setProperty(kNativeProperty, QVariant::fromValue<void*>(pNative));
            pCombo->lineEdit()->installEventFilter(pFocusFilter);
        }

        QString strText = Q(item.pszText);
        QString strCaption = strText;
        QString strTip = Q(item.pszTip);
        if (!headings.isEmpty() && IsHeadingText(item.pszText))
            strCaption.clear(); // the headings are the list's label
        else if (IsField(item.nKind) && strText.contains('\n'))
        {
            // A field's label "caption\ntip".
            strCaption = strText.section('\n', 0, 0);
            // A tip the item states itself wins over the one in its label. "Amount\nIn whole
            // units" gives the caption "Amount" and, without pszTip, the tip "In whole units".
            if (strTip.isEmpty())
                strTip = strText.section('\n', 1);
        }
        if (bPlacedTpl)
            ; // PlaceItem gives it its rectangle
        else if (item.cx > 0 || item.cy > 0)
        {
            // Only a dimension the template gives is fixed; the other is left to the layout.
            QSize px = DialogUnits(w, item.cx, item.cy);
            if (item.cx > 0)
                pWidget->setFixedWidth(px.width());
            if (item.cy > 0)
                pWidget->setFixedHeight(px.height());
        }
        else if (IsListBoxKind(item.nKind) || item.nKind == DLG_LISTVIEW || item.nKind == DLG_TREEVIEW)
            pWidget->setMinimumHeight(DialogUnits(w, 0, 48).height());
        else if (item.nKind == DLG_EDIT && (item.dwStyle & ES_MULTILINE))
            pWidget->setMaximumHeight(DialogUnits(w, 0, 32).height());
        if (!strTip.isEmpty())
            pWidget->setToolTip(strTip);

        // Place it.
        if (IsTipItem(item) || IsHeadingStatic(d.tpl, i))
            pWidget->hide();
        else if (bPlacedTpl)
            PlaceItem(d, item, pNative, strCaption, strTip);
        else if (item.nKind == DLG_GROUPBOX)
        {
            auto* pBox = static_cast<QGroupBox*>(pWidget);
            groupArea(item.pszText ? item.pszText : "", pBox);
        }
        else
        {
            CArea& area = item.pszGroup ? groupArea(item.pszGroup, nullptr) : body;
            if (item.nKind == DLG_BUTTON && &area == &body)
            {
                // The ninth button starts a second row, the seventeenth a third: ten buttons stand
                // as eight and two. The full row goes to pMain before pBottom is replaced, as
                // nothing else holds it.
                if (nBottomButtons > 0 && nBottomButtons % 8 == 0)
                {
                    // Many buttons: another row rather than a window wider than the screen.
                    pMain->addLayout(pBottom);
                    pBottom = new QHBoxLayout;
                    pBottom->addStretch(1);
                }
                pBottom->addWidget(pWidget);
                ++nBottomButtons;
            }
            else if (item.nKind == DLG_BUTTON)
            {
                // The buttons of a group share one row, placed where the first of them comes. A
                // later button joins it even when fields stand between them.
                if (!area.pButtonRow)
                {
                    area.pButtonRow = new QHBoxLayout;
                    area.pGrid->addLayout(area.pButtonRow, area.nRow++, 0, 1, 2);
                }
                area.pButtonRow->addWidget(pWidget);
            }
            else if (pLabelFor && pLabelArea == &area && IsField(item.nKind) && !item.pszText)
            {
                // The row was set aside when the label was placed, and area.nRow already points
                // past it, so the field uses nLabelRow and leaves nRow alone.
                area.pGrid->addWidget(pWidget, nLabelRow, 1);
                // A label with an id of its own is shown and hidden by the
                // dialog itself; only an anonymous one follows its field.
                if (pLabelFor->nID == IDC_STATIC)
                    pNative->pLabel = qobject_cast<QLabel*>(pLabelFor->pWidget.data());
            }
            else if (IsField(item.nKind) && item.pszText && !(IsListBoxKind(item.nKind) && strCaption.isEmpty()))
            {
                auto* pLabel = new QLabel(strCaption, w);
                pLabel->setBuddy(pWidget);
                pLabel->setToolTip(strTip);
                area.pGrid->addWidget(pLabel, area.nRow, 0);
                area.pGrid->addWidget(pWidget, area.nRow++, 1);
                pNative->pLabel = pLabel;
            }
            else
            {
                bool bLabel = false;
                if (item.nKind == DLG_STATIC && !strText.contains('\n'))
                {
                    // A static followed by an unlabelled field becomes its label.
                    for (std::size_t j = i + 1; j < d.tpl.nItems; ++j)
                    {
                        const DLGITEM& next = d.tpl.pItems[j];
                        if (IsTipItem(next))
                            continue;
                        // The field has to be in the same group as the static, or both in none;
                        // otherwise they would land in different grids and could not share a row.
                        bLabel = IsField(next.nKind) && !next.pszText &&
                                 ((next.pszGroup && item.pszGroup && std::strcmp(next.pszGroup, item.pszGroup) == 0) ||
                                  (!next.pszGroup && !item.pszGroup));
                        break;
                    }
                }
                if (bLabel)
                {
                    area.pGrid->addWidget(pWidget, area.nRow, 0);
                    // Keeps this row for the field and moves on, so that column 1 beside the label
                    // stays free until the field comes.
                    nLabelRow = area.nRow++;
                    pLabelArea = &area;
                }
                else
                    area.pGrid->addWidget(pWidget, area.nRow++, 0, 1, 2);
                // A label waits for its field; anything else ends the wait.
                pLabelFor = bLabel ? pNative : nullptr;
            }
            // The wait ends with the first item placed after the label. Hidden tips do not come
            // through this branch, so a tip between a label and its field does not part them.
            if (pLabelFor != pNative)
                pLabelFor = nullptr;
            // A taller window gives its extra height to the lists.
            if ((IsListBoxKind(item.nKind) || item.nKind == DLG_LISTVIEW || item.nKind == DLG_TREEVIEW) && item.cy <= 0 &&
                &area == &body)
            {
                int nRow = 0, nColumn = 0, nRows = 0, nColumns = 0;
                // The row is looked up because the branches above place a list in different rows:
                // beside a waiting label, beside its own label, or across both columns. A list
                // with a height from the template is fixed and takes no stretch.
                const int nIndex = body.pGrid->indexOf(pWidget);
                if (nIndex >= 0)
                {
                    body.pGrid->getItemPosition(nIndex, &nRow, &nColumn, &nRows, &nColumns);
                    body.pGrid->setRowStretch(nRow, 1);
                    bBodyStretches = true;
                }
            }
        }
        // Hidden tips and headings are entered too: ApplyTemplateTips finds the target of a tip by
        // its position in this order.
        d.vecOrder.push_back(pNative);
        // Only the first item with an id gets a control. A repeated id, like IDC_STATIC, leaves
        // the item anonymous, so looking up the id always leads to the first one.
        if (item.nID != IDC_STATIC && !d.Find(item.nID))
        {
            std::unique_ptr<CCtrlWnd> pControl = MakeControlForKind(item.nKind);
            // A field's text is its label and must not become its content; buttons, statics and
            // group boxes take it as their own.
            if (item.nKind != DLG_EDIT && item.nKind != DLG_DATEEDIT && item.nKind != DLG_CURRENCYEDIT &&
                item.nKind != DLG_COMBO && !IsField(item.nKind))
                pControl->SetWindowText(strCaption.toStdString());
            pControl->CreateHandle(pDlg, static_cast<UINT>(item.nID));
            if (item.dwStyle & WS_DISABLED)
                pControl->EnableWindow(FALSE);
            if ((item.dwStyle & CTS_HIDDEN) || IsTipItem(item))
                pControl->ShowWindow(SW_HIDE);
            // The control already has its text, id and state when it gets the widget. Nothing in
            // this branch puts the text or the disabled state on the widget itself.
            pControl->AttachNative(pNative);
            d.vecOwnControls.push_back(std::move(pControl));
            d.mapNatives[item.nID] = std::move(pOwned);
        }
        else
        {
            if (IsField(item.nKind))
                ; // an unaddressed field keeps its empty text
            else if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
                pLabel->setText(strCaption);
            else if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
                pButton->setText(strCaption);
            else if (auto* pBox = qobject_cast<QGroupBox*>(pWidget))
                pBox->setTitle(strCaption);
            if ((item.dwStyle & CTS_HIDDEN) || IsTipItem(item))
                pWidget->hide();
            if (item.dwStyle & WS_DISABLED)
                pWidget->setEnabled(false);
            d.vecAnonymous.push_back(std::move(pOwned));
        }
    }
    // Added last, so the buttons stand below everything else. An unused row was never given to a
    // parent and has to be deleted by hand.
    if (nBottomButtons > 0)
        pMain->addLayout(pBottom);
    else
        delete pBottom;
    if (bBodyStretches)
        pMain->setStretchFactor(body.pGrid, 1);

    // Only after the loop, as a tip comes before the control it belongs to, and that control has
    // to be bound by then.
    ApplyTemplateTips(d);
    if (bPlacedTpl)
    {
        delete pMain; // never installed: a placed dialog has no layout
        // The smallest rectangle around all items and their labels; it gives the window its size
        // where the template names none.
        QRect rcAll;
        for (const CPlacedWidget& placed : d.vecPlaced)
            rcAll |= placed.rcBase;
        // A page fills its frame's page area to the edge; a window keeps a
        // margin and never shrinks below its template's size.
        const QSize margin = bChild ? QSize(0, 0) : DialogUnits(w, 4, 4);
        QSize size = DialogUnits(w, d.tpl.cx, d.tpl.cy);
        if (d.tpl.cx <= 0)
            size.setWidth(rcAll.x() + rcAll.width() + margin.width());
        if (d.tpl.cy <= 0)
            size.setHeight(rcAll.y() + rcAll.height() + margin.height());
        // Set before the resize, because resizeEvent calls ApplyPlacement, which measures the
        // extra room against it.
        d.sizeBase = size;
        if (!bChild)
            w->setMinimumSize(size);
        w->resize(size);
        // Called directly as well, since Qt holds back the resize event of a hidden widget until
        // it is shown.
        ApplyPlacement(d, size);
        return;
    }
    w->adjustSize();
    if (d.tpl.cx > 0 || d.tpl.cy > 0)
    {
        QSize px = DialogUnits(w, d.tpl.cx, d.tpl.cy);
        QSize hint = w->sizeHint();
        // The template's size is a minimum: contents that need more room, with a wide font for
        // instance, make the window larger.
        w->resize(std::max(hint.width(), px.width()), std::max(hint.height(), px.height()));
    }
}

// Starts from rcBase each time and never from the current geometry, so repeated resizing adds up
// no error and the original size brings back the original places.
void ApplyPlacement(CQorDlgPrivate& d, const QSize& size)
{
    if (d.vecPlaced.empty())
        return;
    // The room beyond the template's size goes to the pages and lists; what
    // lies right of them or below them moves along.
    QRect rcStretch;
    for (const CPlacedWidget& placed : d.vecPlaced)
        if (placed.pNative && placed.pWidget == placed.pNative->pWidget && IsStretchKind(placed.pNative->nKind))
            rcStretch |= placed.rcBase;
    // Without a page area or list the extra room stays empty. A window smaller than the template
    // counts as no extra room, so nothing shrinks.
    const int dx = rcStretch.isEmpty() ? 0 : std::max(0, size.width() - d.sizeBase.width());
    const int dy = rcStretch.isEmpty() ? 0 : std::max(0, size.height() - d.sizeBase.height());
    // Added up by hand because QRect::right() is the last pixel inside, one less than this edge.
    const int nRight = rcStretch.x() + rcStretch.width();
    const int nBottom = rcStretch.y() + rcStretch.height();
    for (const CPlacedWidget& placed : d.vecPlaced)
    {
        // Once bPlaced is set, neither the widget nor its label is moved from here again.
        if (!placed.pWidget || (placed.pNative && placed.pNative->bPlaced))
            continue;
        QRect rc = placed.rcBase;
        // Take a list from x 10 to 210 and a window 40 pixels wider than its template. A button at
        // 220 moves to 260, the list and a text ending at 210 grow by 40, and an edit ending at
        // 100 stays as it is.
        if (rc.x() >= nRight)
            rc.translate(dx, 0);
        else if (placed.bGrowX && rc.x() + rc.width() >= nRight)
            rc.setWidth(rc.width() + dx);
        if (rc.y() >= nBottom)
            rc.translate(0, dy);
        else if (placed.bGrowY && rc.y() + rc.height() >= nBottom)
            rc.setHeight(rc.height() + dy);
        placed.pWidget->setGeometry(rc);
    }
}

// Moves a page from the frame's window into the frame's page area. It does nothing unless the
// parent is a dialog window with a placed template and a page area. A second call does nothing
// either, since the parent is then the page area.
void JoinPageArea(CQorDlg* pPage)
{
    CQorDlgPrivate* pd = pPage ? pPage->GetPrivate() : nullptr;
    QWidget* pWidget = pd ? pd->pWidget.data() : nullptr;
    auto* pFrameWidget = pWidget ? dynamic_cast<CDlgWidget*>(pWidget->parentWidget()) : nullptr;
    CQorDlgPrivate* fd = pFrameWidget && pFrameWidget->Dialog() ? pFrameWidget->Dialog()->GetPrivate() : nullptr;
    if (!fd || !fd->bPlacedTemplate || !fd->pPageArea)
        return;
    // setParent hides a widget, so its state is noted first and put back afterwards. isHidden is
    // asked because isVisible is also false while the frame itself is not yet shown.
    const bool bVisible = !pWidget->isHidden();
    pWidget->setParent(fd->pPageArea);
    if (auto* pGrid = qobject_cast<QGridLayout*>(fd->pPageArea->layout()))
        pGrid->addWidget(pWidget, 0, 0); // every page in the one cell
    pWidget->setVisible(bVisible);
}

// Goes by the texts as they are now, not by the template, so it can run again after they have
// changed. A tip with no control after it has no effect, and of several tips in a row the last one
// stands.
void ApplyTemplateTips(CQorDlgPrivate& d)
{
    for (std::size_t i = 0; i < d.vecOrder.size(); ++i)
    {
        CNativeCtrl* pNative = d.vecOrder[i];
        auto* pLabel = qobject_cast<QLabel*>(pNative->pWidget.data());
        if (pNative->nKind != DLG_STATIC || !pLabel)
            continue;
        QString strText = pNative->pOwner ? Q(pNative->pOwner->GetWindowTextString().c_str()) : pLabel->text();
        if (!IsTipText(strText.toUtf8().constData()))
            continue;
        // The tip belongs to the next control that is not itself a tip.
        for (std::size_t j = i + 1; j < d.vecOrder.size(); ++j)
        {
            CNativeCtrl* pTarget = d.vecOrder[j];
            auto* pTargetLabel = qobject_cast<QLabel*>(pTarget->pWidget.data());
            if (pTarget->nKind == DLG_STATIC && pTargetLabel && IsTipText(pTargetLabel->text().toUtf8().constData()))
                continue;
            // A bound control is told through its own SetToolTip; only an anonymous widget gets
            // the tip directly.
            if (pTarget->pOwner)
                pTarget->pOwner->SetToolTip(TipOf(strText).toUtf8().constData());
            else if (pTarget->pWidget)
                pTarget->pWidget->setToolTip(TipOf(strText));
            break;
        }
    }
}

namespace
{
// The relative luminance of sRGB as WCAG defines it, from 0 for black to 1 for white: each channel
// is made linear and then weighted by how bright the eye sees it.
double Luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    double la = Luminance(a);
    double lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
    // give 1, black and white (1 + 0.05) / (0 + 0.05) = 21.
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// Runs fn on the application's thread and returns when it is done. From another thread this blocks
// until the UI thread's event loop takes the call, so the caller must not hold a lock that the UI
// thread may be waiting for.
void RunOnUIThread(const std::function<void()>& fn)
{
    QCoreApplication* pApp = QCoreApplication::instance();
    // On the UI thread itself a blocking queued call would wait for itself forever, so fn runs at
    // once; without an application there is no thread to hand it to.
    if (!pApp || QThread::currentThread() == pApp->thread())
    {
        fn();
        return;
    }
    // An exception must not pass through Qt's event loop. It is caught on the UI thread, kept here
    // and thrown again in the caller.
    std::exception_ptr pError;
    // The blocking hand-off orders both threads' work, through locks the
    // thread sanitizer does not see; tell it.
    kelwin::TsanHandOver(&pError);
    // The lambda can refer to fn and pError on this stack only because the call blocks until it
    // has finished.
    QMetaObject::invokeMethod(
        pApp,
        [&] {
            kelwin::TsanTakeOver(&pError);
            try
            {
                fn();
            }
            catch (...)
            {
                pError = std::current_exception();
            }
            kelwin::TsanHandOver(&pError);
        },
        Qt::BlockingQueuedConnection);
    kelwin::TsanTakeOver(&pError);
    if (pError)
        std::rethrow_exception(pError);
}
} // namespace qordlg
