// Private side of the dialog layer: the widgets behind a dialog and its
// controls, and the calls the dialog, template and control files share.
// Only the dialog layer's .cpp files include this.
#pragma once

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorDlg.h"

#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QGridLayout;
class QHeaderView;
class QStandardItemModel;
class QLabel;
class QPainter;
class CQorImage;

// Events a widget reports to its control object (CCtrlWnd::OnNativeEvent).
enum ENativeEvent : int
{
    NE_CLICKED = 1,     // button pressed, static link clicked
    NE_TEXTCHANGED,     // text changed, by the user or by code
    NE_SELCHANGE,       // selection changed by the user
    NE_DBLCLK,
    NE_FOCUSIN,
    NE_FOCUSOUT,
    NE_CHECKCHANGE,     // a check box of a list line changed
    NE_SPINUP,          // a spin control's up arrow pressed
    NE_SPINDOWN,        // its down arrow pressed
};

// The widget behind one control of a dialog.
struct CNativeCtrl
{
    QPointer<QWidget> pWidget;    // the control itself
    QPointer<QLabel> pLabel;      // its label in the layout, if it has one
    EDlgItemKind nKind = DLG_STATIC;
    DWORD dwStyle = 0;
    int nID = IDC_STATIC;
    CCtrlWnd* pOwner = nullptr;   // the control object bound now
    CQorDlg* pDlg = nullptr;
    int nLimitFromTemplate = 0;   // DLGITEM::nLimit, characters
    int nDefaultHeight = 0;       // pixels the layout gave before SetNumLines
    bool bUserChange = true;      // false while code changes a selection
    bool bPlaced = false;         // MoveWindow took it out of the layout
    bool bTemplatePlaced = false; // a placed template's item (its label stays with it)
};

// Where a placed template put a widget, in pixels at the template's size.
struct CPlacedWidget
{
    QPointer<QWidget> pWidget;
    CNativeCtrl* pNative = nullptr; // the item it shows (the field, for a label)
    QRect rcBase;
    bool bGrowX = false;            // may widen with the window
    bool bGrowY = false;            // may grow taller with the window
};

// The dialog's window: keyboard and close map onto dialog commands.
class CDlgWidget : public QDialog
{
public:
    CDlgWidget(CQorDlg* pDlg, QWidget* pParent, bool bChild);

    void Detach() { m_pDlg = nullptr; }
    CQorDlg* Dialog() const { return m_pDlg; }

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void reject() override;

private:
    CQorDlg* m_pDlg;
};

// The widget of every list box. Given headings, its tab-separated rows stand
// in columns under a header row: the columns start at the tab stops, or
// further on where a row's text needs the room, the operator may widen them,
// and a text too long for its column is cut short with "..." and shown whole
// as the tooltip. The header takes its height from
// inside the list. Without headings it is a plain list with no header.
class CHeaderList : public QListWidget
{
public:
    explicit CHeaderList(const QStringList& headings = {});
    ~CHeaderList() override;

    // Empty headings remove the header.
    void SetHeadings(const QStringList& headings);
    QStringList Headings() const;
    bool HasHeader() const { return m_pHeader != nullptr; }
    // Null without headings.
    QHeaderView* Header() const { return m_pHeader; }
    int ColumnCount() const;
    // Column nColumn's left edge (viewport coordinates) and width.
    void Column(int nColumn, int& nLeft, int& nWidth) const;
    // The part of a row's text that column nColumn shows (the last column
    // shows the rest of the row).
    static QString ColumnText(const QString& strRow, int nColumn, int nColumns);
    // Columns start at these offsets in pixels (the first at 0); kept for
    // headings given later.
    void SetStops(const std::vector<int>& vecPixels);

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    bool viewportEvent(QEvent* pEvent) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    void PlaceHeader();
    // The columns at the tab stops (or sharing the width), widened to the rows.
    void LayOutColumns();
    void FitRows(int nFirst, int nLast);

    QHeaderView* m_pHeader = nullptr;
    QStandardItemModel* m_pModel = nullptr;
    std::vector<int> m_vecStops;  // pixels
    bool m_bStopsSet = false;     // tab stops placed the columns
    bool m_bOperatorSized = false; // the operator has set the widths
};

struct CQorDlgPrivate
{
    CDlgTemplate tpl;
    QPointer<CDlgWidget> pWidget;
    std::map<int, std::unique_ptr<CNativeCtrl>> mapNatives;   // by control id
    std::vector<std::unique_ptr<CNativeCtrl>> vecAnonymous;  // IDC_STATIC items
    std::vector<std::unique_ptr<CCtrlWnd>> vecOwnControls;   // objects the dialog made
    std::vector<CNativeCtrl*> vecOrder;                      // template order
    QWidget* pPageArea = nullptr;  // where child pages go
    bool bPlacedTemplate = false;  // items at the template's places (DlgTemplate.h)
    QSize sizeBase;                // placed: the template's size in pixels
    std::vector<CPlacedWidget> vecPlaced;
    bool bModal = false;
    bool bScripted = false;
    bool bEnded = false;
    bool bInExec = false;

    CNativeCtrl* Find(int nID) const
    {
        auto it = mapNatives.find(nID);
        return it == mapNatives.end() ? nullptr : it->second.get();
    }
};

namespace qordlg
{
// The widget property that leads from a widget to its CNativeCtrl.
inline constexpr const char* kNativeProperty = "qordlg_native";
// The control record of a widget, or null once its dialog has closed.
inline CNativeCtrl* NativeOf(const QObject* pObject)
{
    return static_cast<CNativeCtrl*>(pObject->property(kNativeProperty).value<void*>());
}
// Builds the widgets and the dialog's own control objects from the template.
void BuildDialog(CQorDlg* pDlg, CQorDlgPrivate& d, QWidget* pParentWidget, bool bChild);
// Placed templates: moves and stretches the placed widgets for the window's
// size (extra room to the pages and lists).
void ApplyPlacement(CQorDlgPrivate& d, const QSize& size);
// Moves a page of a page set into its frame's page area (placed frames keep
// other child dialogs, a prompt bar, out of it).
void JoinPageArea(CQorDlg* pPage);
// Applies the tips of "{Tip}" statics and "caption\ntip" labels.
void ApplyTemplateTips(CQorDlgPrivate& d);
// The control object the template kind gives an id before DDX_Control.
std::unique_ptr<CCtrlWnd> MakeControlForKind(EDlgItemKind nKind);
// Pixels of nX by nY dialog units in the widget's font.
QSize DialogUnits(const QWidget* pWidget, int nX, int nY);
// The contrast ratio of two colours (1 to 21; text wants 4.5 at least).
double ContrastRatio(const QColor& a, const QColor& b);
// Runs fn on the UI thread and waits for it (a direct call there).
void RunOnUIThread(const std::function<void()>& fn);
// The icon image of a handle (blank for names the icon set lacks).
QIcon IconOf(HICON hIcon);
QImage QImageOf(const CQorImage& image);
// Draws the visible part of the picture into rcArea (the entry point the
// picture control and printing share); nothing when no picture is loaded.
void DrawImage(QPainter& painter, const CQorImage& image, const QRect& rcArea);
} // namespace qordlg
