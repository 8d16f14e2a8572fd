// Screen checks for tests; see ScreenCheck.h.
#include "testing/ScreenCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QScreen>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>

namespace screencheck
{
namespace
{
// One visible widget as the checks see it. Rectangles are in window coordinates, so widgets from
// different parents can be compared directly.
struct CControl
{
    const QWidget* pWidget;
    QRect rc;                       // in the window's coordinates
    std::vector<const QWidget*> frames; // containers it sits in, innermost first
};

// Names a widget in a fault by class, the first 30 characters of its text and its object name,
// leaving out whichever of the last two is empty.
std::string Describe(const QWidget* p)
{
    std::string str = p->metaObject()->className();
    QString strText;
    if (auto* pButton = qobject_cast<const QAbstractButton*>(p))
        strText = pButton->text();
    else if (auto* pLabel = qobject_cast<const QLabel*>(p))
        strText = pLabel->text();
    else if (auto* pBox = qobject_cast<const QGroupBox*>(p))
        strText = pBox->title();
    if (!strText.isEmpty())
        str += " \"" + strText.left(30).toStdString() + "\"";
    if (!p->objectName().isEmpty())
        str += " " + p->objectName().toStdString();
    return str;
}

std::string Rect(const QRect& rc)
{
    return "(" + std::to_string(rc.x()) + "," + std::to_string(rc.y()) + " " + std::to_string(rc.width()) + "x" +
           std::to_string(rc.height()) + ")";
}

bool IsFrame(const QWidget* p)
{
    // Child dialogs (pages, bars), group boxes and plain holders contain
    // controls; everything else is a control whose insides are its own.
    if (qobject_cast<const QDialog*>(p) || qobject_cast<const QGroupBox*>(p))
        return true;
    // The class name is compared exactly because a cast to QWidget would succeed for every widget,
    // controls included.
    return QString(p->metaObject()->className()) == "QWidget";
}

// Walks the widget tree depth first and sorts what it finds: child dialogs go to covers, group
// boxes and real controls to controls. Plain holders go to neither, but their children are still
// visited. A control's own children are not, so the parts inside a combo box raise no faults.
void Collect(const QWidget* pWindow, const QWidget* pParent, std::vector<const QWidget*> frames,
             std::vector<CControl>& controls, std::vector<CControl>& covers)
{
    for (QObject* pObject : pParent->children())
    {
        auto* p = qobject_cast<QWidget*>(pObject);
        // Visibility is asked relative to pWindow, so the window itself need not be on screen.
        // Separate windows that merely have a parent here are left out.
        if (!p || p->isWindow() || !p->isVisibleTo(pWindow) || p->width() <= 0 || p->height() <= 0)
            continue;
        CControl control{p, QRect(p->mapTo(pWindow, QPoint(0, 0)), p->size()), frames};
        if (IsFrame(p))
        {
            if (qobject_cast<const QDialog*>(p))
                covers.push_back(control);
            else if (qobject_cast<const QGroupBox*>(p))
                controls.push_back(control); // its frame must fit as well
            std::vector<const QWidget*> inner = frames;
            // Added at the front, which keeps the innermost frame first; the copy leaves the
            // siblings' list untouched.
            inner.insert(inner.begin(), p);
            Collect(pWindow, p, inner, controls, covers);
        }
        else
            controls.push_back(control);
    }
}

bool Inside(const CControl& c, const QWidget* pFrame)
{
    return std::find(c.frames.begin(), c.frames.end(), pFrame) != c.frames.end();
}
} // namespace

// Gathers the widgets once, then tests three things in turn: whether they lie inside the window
// and their frames, whether texts fit, and whether anything overlaps. An empty result means no
// fault was found.
std::vector<std::string> LayoutFaults(const QWidget* pWindow)
{
    std::vector<std::string> faults;
    std::vector<CControl> controls;
    std::vector<CControl> covers;
    Collect(pWindow, pWindow, {}, controls, covers);
    const QRect rcWindow = pWindow->rect();
    // Stops at a widget's first fault, so one misplaced control is not reported again for every
    // frame around it.
    auto insideAll = [&](const CControl& c) {
        if (!rcWindow.contains(c.rc))
        {
            faults.push_back(Describe(c.pWidget) + " " + Rect(c.rc) + " lies outside the window " + Rect(rcWindow));
            return;
        }
        for (const QWidget* pFrame : c.frames)
        {
            QRect rcFrame(pFrame->mapTo(pWindow, QPoint(0, 0)), pFrame->size());
            // Group boxes are passed over here; dialogs and plain holders must contain the widget
            // wholly.
            if (!qobject_cast<const QGroupBox*>(pFrame) && !rcFrame.contains(c.rc))
            {
                faults.push_back(Describe(c.pWidget) + " " + Rect(c.rc) + " lies outside its frame " +
                                 Describe(pFrame) + " " + Rect(rcFrame));
                return;
            }
        }
    };
    for (const CControl& c : controls)
        insideAll(c);
    for (const CControl& c : covers)
        insideAll(c);

    // Texts cut short by their control.
    for (const CControl& c : controls)
    {
        const QWidget* p = c.pWidget;
        const QFontMetrics fm = p->fontMetrics();
        // Both stay 0 for controls without a text to measure, such as wrapping labels and labels
        // with a picture, and the test below then passes them.
        int nNeed = 0;
        int nHave = 0;
        if (auto* pLabel = qobject_cast<const QLabel*>(p); pLabel && !pLabel->wordWrap() && pLabel->pixmap().isNull())
        {
            // The widest line decides, since a label's lines stand below one another.
            for (const QString& strLine : pLabel->text().split('\n'))
                nNeed = std::max(nNeed, fm.horizontalAdvance(strLine));
            nHave = pLabel->contentsRect().width();
        }
        else if (auto* pButton = qobject_cast<const QAbstractButton*>(p); pButton && !pButton->text().isEmpty())
        {
            QString strText = pButton->text();
            // The ampersand marks the shortcut letter and takes no room of its own.
            strText.remove('&');
            // For a push button the icon and a gap of 4 count as needed room, and 6 pixels of the
            // width go to the border. A text of 60 with an icon of 16 needs 80, so a button 80
            // wide, offering 74, is reported.
            nNeed = fm.horizontalAdvance(strText) + (pButton->icon().isNull() ? 0 : pButton->iconSize().width() + 4);
            if (qobject_cast<const QPushButton*>(p))
                nHave = p->width() - 6;
            else
                nHave = p->width() - pButton->iconSize().width() - 4; // a check or radio's box
            // A check or radio button has already given up the icon's width in nHave, so the need
            // goes back to the text alone; otherwise an icon would count twice.
            if (!qobject_cast<const QPushButton*>(p))
                nNeed = fm.horizontalAdvance(strText);
        }
        if (nNeed > nHave && nHave > 0)
            faults.push_back(Describe(p) + " " + Rect(c.rc) + " cuts its text short (" + std::to_string(nNeed) +
                             " pixels wanted)");
    }

    // Controls under a cover (a child dialog with its own background) are
    // hidden when covered wholly; in part is an overlap.
    std::vector<CControl> shown;
    for (const CControl& c : controls)
    {
        bool bCovered = false;
        for (const CControl& cover : covers)
        {
            // A cover never hides or overlaps what it contains itself.
            if (Inside(c, cover.pWidget) || !c.rc.intersects(cover.rc))
                continue;
            // A page in its frame's page area lies over nothing but the area.
            if (cover.rc.contains(c.rc) && cover.pWidget->autoFillBackground())
                bCovered = true;
            else if (!Inside(cover, c.pWidget))
                faults.push_back(Describe(cover.pWidget) + " " + Rect(cover.rc) + " lies over part of " +
                                 Describe(c.pWidget) + " " + Rect(c.rc));
        }
        // Hidden controls drop out here, so they cannot clash with the visible ones in the pair
        // test below.
        if (!bCovered)
            shown.push_back(c);
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
        {
            const CControl& a = shown[i];
            const CControl& b = shown[j];
            // A group box holds what lies in it.
            if (qobject_cast<const QGroupBox*>(a.pWidget) || qobject_cast<const QGroupBox*>(b.pWidget))
            {
                // When both are group boxes, a plays the box and b the other.
                const CControl& box = qobject_cast<const QGroupBox*>(a.pWidget) ? a : b;
                const CControl& other = &box == &a ? b : a;
                // A control partly across the border is a fault, unless it is a descendant of the
                // box; lying wholly inside is enough for a control that is merely a sibling.
                if (!box.rc.intersects(other.rc) || box.rc.contains(other.rc) || Inside(other, box.pWidget))
                    continue;
                // The same nesting the other way round: the box lies within another group box.
                if (qobject_cast<const QGroupBox*>(other.pWidget) && other.rc.contains(box.rc))
                    continue;
            }
            else if (!a.rc.intersects(b.rc))
                continue;
            faults.push_back(Describe(a.pWidget) + " " + Rect(a.rc) + " overlaps " + Describe(b.pWidget) + " " +
                             Rect(b.rc));
        }
    return faults;
}

// Looks at buttons only: spin arrows must sit beside an edit, and other buttons must show a text
// or an icon. The edits are gathered first because an arrow may come before its edit in the tree.
std::vector<std::string> ControlFaults(const QWidget* pWindow)
{
    std::vector<std::string> faults;
    std::vector<CControl> controls;
    std::vector<CControl> covers;
    Collect(pWindow, pWindow, {}, controls, covers);
    std::vector<const CControl*> vecEdits;
    for (const CControl& c : controls)
        if (qobject_cast<const QLineEdit*>(c.pWidget))
            vecEdits.push_back(&c);
    for (const CControl& c : controls)
    {
        const QWidget* p = c.pWidget;
        auto* pButton = qobject_cast<const QAbstractButton*>(p);
        if (!pButton)
            continue;
        auto* pArrow = qobject_cast<const QToolButton*>(p);
        if (pArrow && pArrow->arrowType() != Qt::NoArrow)
        {
            // Spin arrows: the holder of "up" and "down" sits by its edit.
            const QWidget* pSpin = p->parentWidget();
            // The pair is judged once, through its "up" button; "down" and arrows of other names
            // are skipped.
            if (p->objectName() != "up" || !pSpin)
                continue;
            const QRect rcSpin(pSpin->mapTo(pWindow, QPoint(0, 0)), pSpin->size());
            // Allows a small gap at either side: a holder starting at x 100 still reaches an edit
            // whose last pixel is at 95, since the widened rectangle begins at 94. The edit's
            // middle must also lie within the holder's height, so an edit in the next row does not
            // count.
            const QRect rcNear = rcSpin.adjusted(-6, 0, 6, 0);
            const bool bBeside = std::any_of(vecEdits.begin(), vecEdits.end(), [&](const CControl* pEdit) {
                return rcNear.intersects(pEdit->rc) && rcSpin.top() <= pEdit->rc.center().y() &&
                       pEdit->rc.center().y() <= rcSpin.bottom();
            });
            if (!bBeside)
                faults.push_back("spin arrows " + Rect(rcSpin) + " do not sit beside an edit");
            // Arrow buttons carry no text, so they must not reach the test below.
            continue;
        }
        QString strText = pButton->text();
        strText.remove('&');
        if (strText.trimmed().isEmpty() && pButton->icon().isNull())
            faults.push_back(Describe(p) + " " + Rect(c.rc) + " has neither text nor icon");
    }
    return faults;
}

// The contrast ratio of WCAG: each channel is made linear, weighted into a luminance, and the
// lighter is divided by the darker. Black on white gives 1.05 / 0.05 = 21, equal colours give 1,
// and the order of the arguments does not matter.
double Contrast(unsigned rgbA, unsigned rgbB)
{
    auto luminance = [](unsigned rgb) {
        auto channel = [](unsigned v) {
            const double d = v / 255.0;
            return d <= 0.03928 ? d / 12.92 : std::pow((d + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
    };
    double a = luminance(rgbA);
    double b = luminance(rgbB);
    if (a < b)
        std::swap(a, b);
    return (a + 0.05) / (b + 0.05);
}

// Measures contrast from rendered pixels rather than from the palette, so style sheets and the
// disabled look count as they are drawn.
std::vector<std::string> ContrastFaults(const QWidget* pWindow)
{
    std::vector<std::string> faults;
    for (QPushButton* pButton : pWindow->findChildren<QPushButton*>())
    {
        if (!pButton->isVisibleTo(pWindow) || pButton->text().isEmpty())
            continue;
        // The text alone: the icon would count as text.
        const QIcon icon = pButton->icon();
        // The button is changed for the picture only; the icon must be put back before anything
        // can skip to the next button.
        pButton->setIcon(QIcon());
        const QImage image = pButton->grab().toImage();
        pButton->setIcon(icon);
        // The button's face is its commonest colour; the text's is the one
        // that stands out from it most.
        std::map<QRgb, int> counts;
        // Cuts off 4 pixels at each edge so that the border's colours do not count. A button too
        // small to leave anything yields no counts and is skipped.
        const QRect rc = image.rect().adjusted(4, 4, -4, -4);
        for (int y = rc.top(); y <= rc.bottom(); ++y)
            for (int x = rc.left(); x <= rc.right(); ++x)
                ++counts[image.pixel(x, y) & 0xFFFFFF];
        if (counts.empty())
            continue;
        const QRgb face = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                              return a.second < b.second;
                          })->first;
        // 1 is the face against itself, the lowest ratio possible.
        double dBest = 1;
        for (const auto& [rgb, n] : counts)
            dBest = std::max(dBest, Contrast(rgb, face));
        // 4.5 is the WCAG AA minimum for normal text. The figure is cut, not rounded, so 4.499
        // reads as 4.49 and never as a passing 4.50.
        if (dBest < 4.5)
            faults.push_back(Describe(pButton) + (pButton->isEnabled() ? "" : " (disabled)") + " reads at " +
                             std::to_string(dBest).substr(0, 4) + ":1");
    }
    return faults;
}

// Writes to a "screens" folder beside the test program, replacing a picture of the same name; the
// path comes back empty when saving fails.
std::string SaveScreenshot(QWidget* pWindow, const std::string& strName)
{
    QDir dir(QCoreApplication::applicationDirPath());
    dir.mkpath("screens");
    const QString strPath = dir.filePath(QString::fromStdString("screens/" + strName + ".png"));
    QCoreApplication::processEvents();
    return pWindow->grab().toImage().save(strPath) ? strPath.toStdString() : std::string();
}

// Compares what the screen holds with a fresh rendering of the whole window; a difference means
// that some area was not repainted after a change.
bool ShowsAFullRepaint(QWidget* pWindow)
{
    // Delivers the pending repaints alone, without running other queued events that could change
    // the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    // Both pictures are brought to one format, so that the comparison is about colours and not
    // about how they are stored.
    const QImage shown =
        pWindow->screen()->grabWindow(pWindow->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = pWindow->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return !shown.isNull() && shown == drawn;
}

bool FitsScreen(const QWidget* pWindow)
{
    return pWindow->width() + kFrameWidth <= kScreenWidth && pWindow->height() + kFrameHeight <= kScreenHeight;
}

void Show(QWidget* pWindow)
{
    pWindow->show();
    // Several rounds, because handling one event can post others, such as a layout followed by its
    // repaint.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}
} // namespace screencheck
