// The desk on a real screen: each mode and state shown at its default size in
// both layouts fits a 1024x768 screen, keeps its size while borrowers come
// and go, and lays its controls out with none outside the window and none
// over another (a prompt bar over a list is a fault). Screenshots of each
// land in the test output folder (screens/). The page set shows exactly one
// page, and a refused mode's page never. After each loan, at a prompt and
// after it, the screen shows the desk as a full repaint draws it.
#include "CirculateDlgTestSupport.h"

#include "desk/AvailableReservationsPanel.h"
#include "desk/BookingsPanel.h"
#include "desk/BorrowerLoansList.h"
#include "desk/DispatchPanel.h"
#include "desk/FinesPanel.h"
#include "desk/ReservationsPanel.h"
#include "desk/ReturnPanel.h"

#include "KELCPNT/QorComponent.h"
#include "testing/ScreenCheck.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidget>
#include <QWidget>

using namespace desktest;

namespace
{

const CDate kToday(10, 3, 2027);

class CDeskScreenTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        m_nBuild = CQorComponent::m_nCurrentBuild;
        m_library.AddTitle("T1", "A rather long title of a book that will not fit its column at the desk");
        for (const char* psz : {"C1", "C2", "C3", "C9"})
            m_library.AddCopy(psz, "T1");
        m_library.AddBorrower("B1");
        m_library.AddBorrower("O1");
        m_library.AddLoan("C9", "O1", kToday - 3);
        m_library.AddBorrower("R1", {{"EXPIRY", kToday.DtoS()}});
        m_library.AddReservation("R1", "T1", {{"AVAIL", "T"}});
        m_library.SetParameter("OverODue", "STAFF");
    }

    void TearDown() override
    {
        CDeskTest::TearDown();
        CQorComponent::m_nCurrentBuild = m_nBuild;
    }

    void UseLayout(bool bLarge)
    {
        CQorComponent::m_nCurrentBuild = bLarge ? (m_nBuild | 2u) : (m_nBuild & ~2u);
    }

    QWidget* Window() { return static_cast<QWidget*>(m_pDesk->GetNativeWidget()); }

    // Shows the desk, keeps its picture and checks its layout.
    void Check(const std::string& strName)
    {
        QWidget* pWindow = Window();
        ASSERT_NE(pWindow, nullptr);
        screencheck::Show(pWindow);
        EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, strName).empty());
        EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
        for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
            ADD_FAILURE() << strName << ": " << strFault;
        for (const std::string& strFault : screencheck::ContrastFaults(pWindow))
            ADD_FAILURE() << strName << ": " << strFault;
    }

    // The pages of the page set now shown.
    int ShownPages()
    {
        int n = 0;
        for (CQorDlg* pPage : {static_cast<CQorDlg*>(m_pDesk->GetDispatchPanel()),
                               static_cast<CQorDlg*>(m_pDesk->GetLoansPanel()),
                               static_cast<CQorDlg*>(m_pDesk->GetBookingsPanel()),
                               static_cast<CQorDlg*>(m_pDesk->GetReservationsPanel()),
                               static_cast<CQorDlg*>(m_pDesk->GetFinesPanel()),
                               static_cast<CQorDlg*>(m_pDesk->GetReturnPanel()),
                               static_cast<CQorDlg*>(m_pDesk->GetBorrowerLoansList()),
                               static_cast<CQorDlg*>(m_pDesk->GetAvailableReservationsPanel())})
        {
            auto* pWidget = static_cast<QWidget*>(pPage->GetNativeWidget());
            if (pWidget && pWidget->isVisibleTo(Window()))
                ++n;
        }
        return n;
    }

    // The command of a mode button, as a click (or a hot key) sends it.
    void Press(int nID) { m_pDesk->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }

    unsigned m_nBuild = 0;
};

TEST_F(CDeskScreenTest, EveryModeAndStateFitsTheScreenWithoutOverlaps)
{
    for (bool bLarge : {false, true})
    {
        const std::string strLayout = bLarge ? "desk-large-" : "desk-small-";
        SCOPED_TRACE(strLayout);
        UseLayout(bLarge);

        CCirculateDlg& loans = OpenDesk(CCirculateDlg::MODE_LOANS);
        screencheck::Show(Window());
        const QSize size = Window()->size();
        // The template's size in dialog units at the window's font.
        const QFontMetrics fm(Window()->font());
        const int nDluX = bLarge ? 530 : 426;
        const int nDluY = bLarge ? 337 : 265;
        EXPECT_EQ(size, QSize((nDluX * fm.averageCharWidth() + 2) / 4, (nDluY * fm.height() + 4) / 8));
        Check(strLayout + "loans-empty");
        Scan("B1");
        Scan("C1");
        ASSERT_TRUE(WaitIdle());
        Scan("C2");
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(loans.GetLoansPanel()->m_lbLoans.GetCount(), 2);
        Check(strLayout + "loans");

        // A borrower with overdue loans: the prompt bar and the overdue list.
        Scan("FINISH");
        Scan("O1");
        ASSERT_NE(loans.GetOverrideBar(), nullptr);
        EXPECT_TRUE(loans.GetBorrowerLoansList()->IsWindowVisible());
        Check(strLayout + "borrower-prompt");
        {
            // The overdue list shows its title column without a scroll bar.
            auto* pTree = static_cast<QTreeWidget*>(
                loans.GetBorrowerLoansList()->GetDlgItem(CBorrowerLoansList::IDC_LOANS)->GetNativeWidget());
            ASSERT_NE(pTree, nullptr);
            EXPECT_FALSE(pTree->horizontalScrollBar()->isVisible());
            const int nTitle = pTree->header()->count() - 1;
            EXPECT_EQ(pTree->headerItem()->text(nTitle), "Title");
            EXPECT_LE(pTree->header()->sectionViewportPosition(nTitle) + 60, pTree->viewport()->width());
        }
        EXPECT_EQ(Window()->size(), size) << "the desk keeps its size while borrowers change";
        Scan("OVERRIDE");

        // All loans of the borrower.
        Press(CCirculateDlg::MODE_BORROWER_LOANS);
        EXPECT_TRUE(loans.GetBorrowerLoansList()->IsWindowVisible());
        Check(strLayout + "borrower-loans");
        Scan("FINISH");
        EXPECT_EQ(Window()->size(), size);

        // Reservations waiting for the borrower, with the prompt over them.
        Scan("FINISH");
        Scan("R1");
        EXPECT_TRUE(loans.GetAvailableReservationsPanel()->IsWindowVisible());
        EXPECT_EQ(ShownPages(), 1);
        Check(strLayout + "available-reservations");
        EXPECT_EQ(Window()->size(), size);

        m_pDesk.reset();
        CCirculateDlg& returns = OpenDesk(CCirculateDlg::MODE_RETURNS);
        Check(strLayout + "returns");
        // A return of an item from a resource box shows every box at once.
        CReturnPanel& panel = *returns.GetReturnPanel();
        for (CWnd* pWnd : std::initializer_list<CWnd*>{&panel.m_grpResourceBox, &panel.m_stBoxCallNo,
                                                       &panel.m_editBoxCallNo, &panel.m_stBoxTitle, &panel.m_editBoxTitle,
                                                       &panel.m_stBoxBorrowerBarcode, &panel.m_editBoxBorrowerBarcode,
                                                       &panel.m_stBoxBorrowerName, &panel.m_editBoxBorrowerName,
                                                       &panel.m_btnStatus})
            pWnd->ShowWindow(SW_SHOW);
        panel.m_editTitle.SetWindowText("A rather long title of a book that will not fit its box at the desk");
        Check(strLayout + "returns-resource-box");
        m_pDesk.reset();
        OpenDesk(CCirculateDlg::MODE_RESERVATIONS);
        Scan("B1");
        Check(strLayout + "reservations");
        m_pDesk.reset();
        m_library.SetParameter("AllowLoan", "STAFF");
        m_library.SetParameter("AllowRetn", "STAFF");
        OpenDesk(CCirculateDlg::MODE_LOANS, 1);
        Scan("B1");
        Check(strLayout + "self-circulation");
        m_pDesk.reset();
    }
}

// A worker's long question wraps inside the bar, whose buttons both show.
TEST_F(CDeskScreenTest, LongPromptTextsWrapInsideTheBar)
{
    for (bool bLarge : {false, true})
    {
        SCOPED_TRACE(bLarge ? "large" : "small");
        UseLayout(bLarge);
        CCirculateDlg& desk = OpenDesk();
        auto* pPrompt = new CCirculationPrompt;
        pPrompt->SetMessage1("This item is a reference copy of the library's only set and is kept for use in the room");
        pPrompt->SetMessage2("Lend it to this borrower anyway?");
        pPrompt->m_nIcon = CCirculationPrompt::ICON_QUESTION;
        pPrompt->m_pComponent = &desk; // the desk's own: it deletes it
        desk.QueuePrompt(pPrompt);
        COverrideBar* pBar = desk.GetOverrideBar();
        ASSERT_NE(pBar, nullptr);
        Check(bLarge ? "desk-large-long-prompt" : "desk-small-long-prompt");
        auto* pText = static_cast<QLabel*>(pBar->m_stMessage.GetNativeWidget());
        ASSERT_NE(pText, nullptr);
        EXPECT_TRUE(pText->wordWrap());
        EXPECT_LE(pText->heightForWidth(pText->width()), pText->height());
        EXPECT_TRUE(static_cast<QWidget*>(pBar->m_btnOverride.GetNativeWidget())->isVisibleTo(Window()));
        EXPECT_TRUE(static_cast<QWidget*>(pBar->m_btnFinish.GetNativeWidget())->isVisibleTo(Window()));
        desk.OnFinish();
        m_pDesk.reset();
    }
}

TEST_F(CDeskScreenTest, ResizingGivesTheRoomToTheListsAndPagesStayInside)
{
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    QWidget* pWindow = Window();
    screencheck::Show(pWindow);
    auto* pList = static_cast<QWidget*>(desk.GetLoansPanel()->m_lbLoans.GetNativeWidget());
    const QSize list = pList->size();
    pWindow->resize(pWindow->width() + 200, pWindow->height() + 100);
    screencheck::Show(pWindow);
    EXPECT_EQ(pList->width(), list.width() + 200);
    EXPECT_EQ(pList->height(), list.height() + 100);
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
}

TEST_F(CDeskScreenTest, SwitchingModesShowsExactlyOnePage)
{
    CCirculateDlg& desk = OpenDesk();
    screencheck::Show(Window());
    EXPECT_EQ(ShownPages(), 1);
    for (int nMode : {CCirculateDlg::MODE_RETURNS, CCirculateDlg::MODE_RESERVATIONS, CCirculateDlg::MODE_FINES,
                      CCirculateDlg::MODE_BOOKINGS, CCirculateDlg::MODE_DISPATCH, CCirculateDlg::MODE_LOANS})
    {
        SCOPED_TRACE(nMode);
        Press(nMode);
        EXPECT_EQ(desk.GetMode(), nMode);
        EXPECT_EQ(ShownPages(), 1);
        EXPECT_EQ(desk.GetPageSet().GetCurrentTab(), nMode);
        Check("desk-small-mode-" + std::to_string(nMode));
    }
}

TEST_F(CDeskScreenTest, ARefusedModesPageNeverShows)
{
    // Self-circulation for an operator who may return but not lend.
    m_library.SetParameter("AllowLoan", "NOBODY");
    m_library.SetParameter("AllowRetn", "STAFF");
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_LOANS, 1);
    screencheck::Show(Window());
    EXPECT_EQ(desk.GetMode(), CCirculateDlg::MODE_RETURNS);
    for (int nMode : {CCirculateDlg::MODE_LOANS, CCirculateDlg::MODE_FINES, CCirculateDlg::MODE_RETURNS})
    {
        SCOPED_TRACE(nMode);
        Press(nMode);
        EXPECT_EQ(ShownPages(), 1);
        auto* pLoans = static_cast<QWidget*>(desk.GetLoansPanel()->GetNativeWidget());
        auto* pFines = static_cast<QWidget*>(desk.GetFinesPanel()->GetNativeWidget());
        EXPECT_FALSE(pLoans->isVisibleTo(Window()));
        EXPECT_FALSE(pFines->isVisibleTo(Window()));
    }
}

} // namespace

// A loan draws only what it changed (the new line, the counts); the buttons
// a chain disables and enables again are not drawn. What the screen shows
// is still what a full repaint draws: after each loan, at a worker's
// question (the desk's buttons drawn disabled) and once it is answered.
TEST_F(CDeskScreenTest, TheScreenShowsTheDeskAsAFullRepaintDrawsItAfterLoansAndAtAPrompt)
{
    SetRule(2084, [](CLoanWorker& worker, bool& bOk) {
        if (worker.GetLoanDetail()->GetBarcode() != CText("C3"))
            return;
        CCirculationPrompt prompt;
        prompt.SetMessage1("Item is a reference copy");
        prompt.SetMessage2("Lend it anyway?");
        bOk = static_cast<CPassWorker&>(worker).AskOperator(prompt) == CCirculationPrompt::ANSWER_FIRST;
    });
    CCirculateDlg& desk = OpenDesk();
    screencheck::Show(Window());
    Scan("B1");
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(screencheck::ShowsAFullRepaint(Window()));
    for (const char* pszItem : {"C1", "C2"})
    {
        SCOPED_TRACE(pszItem);
        Scan(pszItem);
        ASSERT_TRUE(WaitIdle());
        PumpWaitingMessages();
        EXPECT_TRUE(screencheck::ShowsAFullRepaint(Window()));
    }
    EXPECT_EQ(desk.GetLoansPanel()->m_lbLoans.GetCount(), 2);

    Scan("C3");
    ASSERT_TRUE(PumpMessagesUntil([&] { return desk.GetOverrideBar() != nullptr; }, kWaitMs));
    PumpWaitingMessages();
    EXPECT_FALSE(desk.GetModeButton(CCirculateDlg::MODE_RETURNS).IsWindowEnabled());
    EXPECT_TRUE(screencheck::ShowsAFullRepaint(Window())) << "at the prompt";
    Scan("OVERRIDE");
    ASSERT_TRUE(WaitIdle());
    PumpWaitingMessages();
    EXPECT_EQ(desk.GetLoansPanel()->m_lbLoans.GetCount(), 3);
    EXPECT_TRUE(desk.GetModeButton(CCirculateDlg::MODE_RETURNS).IsWindowEnabled());
    EXPECT_TRUE(screencheck::ShowsAFullRepaint(Window())) << "answered";
}
