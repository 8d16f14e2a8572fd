// The drawing hold: what changes under it is drawn once, when it ends by
// release or by its time limit on the timer clock; nothing of it is lost. A
// control disabled or hidden under it and put back is not drawn again; one
// left changed is drawn as it now is, and the screen then shows what a full
// repaint of the window draws.
#include "win/RedrawHold.h"
#include "win/RedrawHold_p.h"
#include "win/TimerClock.h"
#include "win/Wnd.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <memory>
#include <string>

namespace
{

// A window object standing for a toolkit window of the test's own.
class CWidgetWnd : public CWnd
{
public:
    explicit CWidgetWnd(QWidget* pWidget) : m_pWidget(pWidget) { (void)CreateHandle(); }
    void* GetNativeWidget() const override { return m_pWidget; }

private:
    QWidget* m_pWidget;
};

// Counts the paints of one control.
class CPaintCounter : public QObject
{
public:
    explicit CPaintCounter(QWidget* pWidget) { pWidget->installEventFilter(this); }
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++nPaints;
        return QObject::eventFilter(pObject, pEvent);
    }
    int nPaints = 0;
};

TEST(CRedrawHoldTest, ChangesUnderAHoldAreDrawnOnceWhenItEnds)
{
    struct SCase
    {
        const char* pszName;
        bool bRelease;  // released by its holder, else ended by the time limit
    } const aCases[] = {{"released", true}, {"time limit", false}};

    UseManualTimerClock(true);
    QWidget window;
    window.resize(200, 60);
    auto* pLabel = new QLabel("start", &window);
    pLabel->resize(180, 30);
    window.show();
    CPaintCounter paints(pLabel);
    ASSERT_TRUE(PumpMessagesUntil([&] { return paints.nPaints > 0; }, 10000));
    CWidgetWnd wnd(&window);

    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        paints.nPaints = 0;
        CRedrawHold hold(&wnd);
        // Two turns of the event loop with a change each: nothing drawn.
        pLabel->setText(QString("one ") + c.pszName);
        PumpWaitingMessages();
        pLabel->setText(QString("two ") + c.pszName);
        PumpWaitingMessages();
        EXPECT_EQ(paints.nPaints, 0);
        EXPECT_GE(hold.GetHeldCount(), 1u);

        if (c.bRelease)
            hold.Release();
        else
            EXPECT_EQ(AdvanceTimerClock(CRedrawHold::kMostHeldMs), 1u);
        ASSERT_TRUE(PumpMessagesUntil([&] { return paints.nPaints > 0; }, 10000));
        PumpWaitingMessages();
        EXPECT_EQ(paints.nPaints, 1);
        // Ended, it holds nothing more: the next change is drawn as usual.
        pLabel->setText(QString("three ") + c.pszName);
        EXPECT_TRUE(PumpMessagesUntil([&] { return paints.nPaints > 1; }, 10000));
    }
    UseManualTimerClock(false);
}

// A hold outlived by its window, or of a window without one on the screen,
// ends without harm.
TEST(CRedrawHoldTest, AWindowThatGoesFirstOrIsNotShownIsNoMatter)
{
    CRedrawHold none(nullptr);
    none.Release();
    EXPECT_EQ(none.GetHeldCount(), 0u);

    auto pWindow = std::make_unique<QWidget>();
    pWindow->show();
    CWidgetWnd wnd(pWindow.get());
    CRedrawHold hold(&wnd);
    pWindow->update();
    PumpWaitingMessages();
    pWindow.reset();
    hold.Release();
    PumpWaitingMessages();
}

// What the screen shows of the window (its backing store), beside what a
// full repaint of it draws.
bool ScreenShowsAFullRepaint(QWidget& window)
{
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return !shown.isNull() && shown == drawn;
}

TEST(CRedrawHoldTest, AControlPutBackUnderAHoldIsNotDrawnAgain)
{
    struct SCase
    {
        const char* pszName;
        bool bEnabledAtEnd, bShownAtEnd;
        bool bDrawn; // the button is painted when the hold ends
    } const aCases[] = {
        {"disabled, enabled again", true, true, false},
        {"disabled and hidden, shown and enabled again", true, true, false},
        {"left disabled", false, true, true},
        {"left hidden", true, false, false},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        QWidget window;
        window.resize(240, 60);
        auto* pButton = new QPushButton("Borrower", &window);
        pButton->setGeometry(10, 10, 100, 30);
        window.show();
        CPaintCounter paints(pButton);
        CPaintCounter windowPaints(&window);
        ASSERT_TRUE(PumpMessagesUntil([&] { return paints.nPaints > 0; }, 10000));
        PumpWaitingMessages();
        paints.nPaints = windowPaints.nPaints = 0;
        CWidgetWnd wnd(&window);
        {
            CRedrawHold hold(&wnd);
            const bool bHide = std::string(c.pszName).find("hid") != std::string::npos;
            ChangeUnderRedrawHold(pButton, [&] { pButton->setEnabled(false); });
            if (bHide)
                ChangeUnderRedrawHold(pButton, [&] { pButton->hide(); });
            PumpWaitingMessages();
            ChangeUnderRedrawHold(pButton, [&] { pButton->setVisible(c.bShownAtEnd); });
            ChangeUnderRedrawHold(pButton, [&] { pButton->setEnabled(c.bEnabledAtEnd); });
            EXPECT_EQ(paints.nPaints, 0);
        }
        PumpWaitingMessages();
        PumpWaitingMessages();
        EXPECT_EQ(paints.nPaints, c.bDrawn ? 1 : 0);
        // Hidden, the place it had is drawn again without it.
        EXPECT_EQ(windowPaints.nPaints > 0, c.bDrawn || !c.bShownAtEnd);
        EXPECT_TRUE(ScreenShowsAFullRepaint(window));
        // Without a hold the change is drawn at once.
        pButton->show();
        ChangeUnderRedrawHold(pButton, [&] { pButton->setEnabled(!pButton->isEnabled()); });
        PumpWaitingMessages();
        EXPECT_GE(paints.nPaints, c.bDrawn ? 2 : 1);
        EXPECT_TRUE(ScreenShowsAFullRepaint(window));
    }
}

} // namespace
