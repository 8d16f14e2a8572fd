// CQorDlg: templates, modal runs through the scripted user (also from a
// worker thread), data exchange, command and message dispatch, default
// button, tooltips, the no-close hold and an offscreen rendering.
#include "QORDB32/QorDlg.h"

#include "QORDB32/DlgControl.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorException.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <thread>

namespace qordlgtest
{

namespace
{
constexpr UINT IDD_TEST = 59001;
constexpr UINT IDD_FAILS = 59002;
constexpr int IDC_NAME = 1001;
constexpr int IDC_COUNT = 1002;
constexpr int IDC_ADD_TIP = 1003;
constexpr int IDC_ADD = 1004;
constexpr int IDC_ALL = 1005;
constexpr int IDC_OVERDUE = 1006;
constexpr int IDC_CURRENT = 1007;
constexpr int IDC_HISTORY = 1008;
constexpr int IDC_HEADING = 1009;
constexpr int IDC_THROW = 1010;
constexpr UINT WM_TEST_PING = WM_USER + 100;

// Order matters here. The "{Tip}" static stands directly before the Add button and supplies its
// tooltip, and the radio buttons follow the one with WS_GROUP, from which DDX_Radio counts. A
// second line in a label, as for IDC_COUNT, becomes the field's tooltip.
const DLGITEM s_itemsTest[] = {
    {.nID = IDC_HEADING, .nKind = DLG_STATIC, .pszText = "LOANS", .dwStyle = SS_CENTER},
    {.nID = IDC_NAME, .nKind = DLG_EDIT, .pszText = "Name", .pszTip = "The borrower's name", .dwStyle = ES_UPPERCASE},
    {.nID = IDC_COUNT, .nKind = DLG_EDIT, .pszText = "No. of items\nThe number of items being lent", .nLimit = 6},
    {.nID = IDC_ALL, .nKind = DLG_CHECK, .pszText = "Show all"},
    {.nID = IDC_OVERDUE, .nKind = DLG_RADIO, .pszText = "Overdue loans", .dwStyle = WS_GROUP, .pszGroup = "Show"},
    {.nID = IDC_CURRENT, .nKind = DLG_RADIO, .pszText = "All loans", .pszGroup = "Show"},
    {.nID = IDC_HISTORY, .nKind = DLG_RADIO, .pszText = "Loan history", .pszGroup = "Show"},
    {.nID = IDC_ADD_TIP, .nKind = DLG_STATIC, .pszText = "{Tip}\nAdd a line", .dwStyle = CTS_HIDDEN},
    {.nID = IDC_ADD, .nKind = DLG_BUTTON, .pszText = "&Add"},
    {.nID = IDC_THROW, .nKind = DLG_BUTTON, .pszText = "Throw"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
};
// Registered during static initialisation, so the template can be found by its number before the
// first test runs.
const CDlgTemplateReg s_regTest(IDD_TEST, "Test: Loans: Kel", s_itemsTest, 200, 0);

constexpr UINT IDD_LAYOUT = 59003;
constexpr int IDC_FOLDER = 1020;
constexpr int IDC_TITLE = 1021;
// The edit IDC_FOLDER has no text of its own; the static before it serves as its label.
const DLGITEM s_itemsLayout[] = {
    {.nKind = DLG_STATIC, .pszText = "Folder"},
    {.nID = IDC_FOLDER, .nKind = DLG_EDIT, .dwStyle = ES_READONLY},
    {.nID = IDC_TITLE, .nKind = DLG_EDIT, .pszText = "Title", .dwStyle = ES_MULTILINE, .cx = 120, .cy = 30,
     .pszGroup = "Container"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK"},
};
const CDlgTemplateReg s_regLayout(IDD_LAYOUT, "Layout", s_itemsLayout);

// Presses OK as soon as it is up: PostInitDialog runs inside the real loop.
class CSelfClosingDlg : public CQorDlg
{
public:
    CSelfClosingDlg() : CQorDlg(IDD_LAYOUT) {}
    bool m_bWasVisible = false;

protected:
    void PostInitDialog() override
    {
        // Read here because the window is gone again by the time DoModal returns.
        m_bWasVisible = static_cast<QWidget*>(GetNativeWidget())->isVisible();
        // Takes the same path as a click on OK, so the dialog ends with IDOK while its loop is
        // running.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
};

// Binds a control its template lacks: a programming fault the dialog reports.
class CMisboundDlg : public CQorDlg
{
public:
    CMisboundDlg() : CQorDlg(IDD_LAYOUT) {}
    CEdit m_edit;

protected:
    // No item of the layout template is numbered 4711, so the binding fails while the dialog is
    // being set up.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 4711, m_edit); }
};

const DLGITEM s_itemsFails[] = {
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK"},
};
const CDlgTemplateReg s_regFails(IDD_FAILS, "Fails", s_itemsFails);

// The dialog most tests run: its handlers and overrides only count their calls, and the tests read
// the counters afterwards.
class CTestDlg : public CQorDlg
{
public:
    explicit CTestDlg(CWnd* pParent = nullptr, CPermission* pPermission = nullptr)
        : CQorDlg(IDD_TEST, pParent, 1, pPermission)
    {
        // A handler is tied to a control and one notification code together, so other
        // notifications of the same control pass it by.
        MapCommand(IDC_ADD, BN_CLICKED, &CTestDlg::OnAdd);
        MapCommand(IDC_NAME, EN_CHANGE, &CTestDlg::OnNameChange);
        MapCommand(IDC_THROW, BN_CLICKED, &CTestDlg::OnThrow);
        MapMessage(WM_TEST_PING, &CTestDlg::OnPing);
    }

    CText m_strName;
    int m_nCount = 0;
    int m_nAll = 0;
    // Position of the checked radio button counted from IDC_OVERDUE: 0 overdue, 1 all loans, 2
    // history. The starting value -1 stands for none of them.
    int m_nShow = -1;
    int m_nAdded = 0;
    int m_nNameChanges = 0;
    int m_nPostInits = 0;
    int m_nPostEnds = 0;
    bool m_bThrowByPointer = true;
    CEdit m_editName;
    CQorButton m_btnAdd;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_NAME, m_editName);
        DDX_Control(pDX, IDC_ADD, m_btnAdd);
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        // Has to come after the DDX_Text for the count, since it checks the value that call has
        // just read from the edit.
        DDV_MinMaxInt(pDX, m_nCount, 0, 999);
        DDX_Check(pDX, IDC_ALL, m_nAll);
        DDX_Radio(pDX, IDC_OVERDUE, m_nShow);
    }
    void PostInitDialog() override { ++m_nPostInits; }
    void PostEndDialog() override { ++m_nPostEnds; }

    void OnAdd() { ++m_nAdded; }
    void OnNameChange() { ++m_nNameChanges; }
    void OnThrow()
    {
        // Thrown by pointer, the exception belongs to whoever catches it; thrown by value it needs
        // no deleting. The dialog must cope with both forms.
        if (m_bThrowByPointer)
            throw new CQorException(4, "The table could not be opened", "Loans");
        throw CQorException(4, "Thrown by value", "Loans");
    }
    // Doubling the argument shows both that wParam arrives and that the result travels back
    // through SendMessage.
    LRESULT OnPing(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam * 2); }
};

class CFailingDlg : public CQorDlg
{
public:
    CFailingDlg() : CQorDlg(IDD_FAILS) {}
    bool m_bHandlerRan = false;

protected:
    // The base class sets the dialog up as usual and only then is 0 returned, which marks the
    // start as failed and makes DoModal answer 3.
    int InitDialog() override
    {
        CQorDlg::InitDialog();
        return 0;
    }
};

QWidget* WidgetOf(CWnd* p)
{
    return p ? static_cast<QWidget*>(p->GetNativeWidget()) : nullptr;
}

// A failed ASSERT_NE leaves only this function, so the calling test carries on after a missing
// button with the failure recorded.
void Press(CWnd* pDlg, int nID)
{
    auto* pButton = GetDlgItemAs<CButton>(pDlg, nID);
    ASSERT_NE(pButton, nullptr) << nID;
    pButton->Click();
}
} // namespace

TEST(CQorDlgTest, ScriptFillsEditsAndPressesOkThenDataExchangeMovesValues)
{
    CScriptedUser user;
    CTestDlg dlg;
    // Set before DoModal, so that the script finds these values in the controls: "3" in the count
    // and the history radio, index 2, checked.
    dlg.m_nCount = 3;
    dlg.m_nShow = 2;
    user.OnModal(IDD_TEST, [](CWnd* pDlg) -> INT_PTR {
        // UpdateData(FALSE) in InitDialog showed the members.
        EXPECT_EQ(pDlg->GetDlgItem(IDC_COUNT)->GetWindowTextString(), "3");
        EXPECT_EQ(GetDlgItemAs<CButton>(pDlg, IDC_HISTORY)->GetCheck(), BST_CHECKED);
        pDlg->GetDlgItem(IDC_NAME)->SetWindowText("Smith");
        pDlg->GetDlgItem(IDC_COUNT)->SetWindowText("12");
        Press(pDlg, IDC_CURRENT);
        Press(pDlg, IDC_ALL);
        // OK reads the controls back into the members before the dialog ends, which is why the
        // values can be checked after DoModal.
        Press(pDlg, IDOK);
        return IDCANCEL; // not used: OK ended the dialog
    });

    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, CText("SMITH")); // ES_UPPERCASE
    EXPECT_EQ(dlg.m_nCount, 12);
    EXPECT_EQ(dlg.m_nAll, BST_CHECKED);
    EXPECT_EQ(dlg.m_nShow, 1); // the radio click cleared the history radio
    EXPECT_EQ(dlg.m_nPostInits, 1);
    EXPECT_EQ(dlg.m_nPostEnds, 1);
    EXPECT_FALSE(dlg.IsOpen());
    ASSERT_EQ(user.Dialogs().size(), 1u);
    EXPECT_EQ(user.Dialogs()[0].strCaption, "Test: Loans: Kel");
}

TEST(CQorDlgTest, RefusedDataKeepsTheDialogOpenWithTheStandardMessage)
{
    struct Case
    {
        const char* pszCount;
        const char* pszMessage;
    };
    // The first two texts are not numbers and fail in DDX_Text; 1000 and -1 are read as numbers
    // and fail the range check, one past each end of 0 to 999.
    const Case aCases[] = {
        {"abc", "Please enter an integer."},
        {"", "Please enter an integer."},
        {"1000", "Please enter an integer between 0 and 999."},
        {"-1", "Please enter an integer between 0 and 999."},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszCount);
        CScriptedUser user;
        CTestDlg dlg;
        // Announced before DoModal, because the box comes up inside the press of OK further down.
        user.ExpectMessageBox(c.pszMessage, IDOK, std::string("Test: Loans: Kel"), MB_OK | MB_ICONEXCLAMATION);
        bool bStillOpen = false;
        user.OnModal(IDD_TEST, [&](CWnd* pDlg) -> INT_PTR {
            pDlg->GetDlgItem(IDC_COUNT)->SetWindowText(c.pszCount);
            Press(pDlg, IDOK);
            // Taken straight after the refused OK. The IDCANCEL returned next ends the dialog, so
            // a later look could not tell the difference.
            bStillOpen = static_cast<CQorDlg*>(pDlg)->IsOpen();
            return IDCANCEL;
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(bStillOpen);
    }
}

// Shown for real (the program's user service): a dialog opened from a
// modal dialog steps down and right of it rather than covering it on the
// same spot, where the two would read as one window.
TEST(CQorDlgTest, ADialogOpenedFromAModalDialogStepsAsideOfIt)
{
    CTestDlg outer;
    QPoint ptOuter;
    QPoint ptInner;
    bool bSeen = false;
    // Queued before DoModal, the timer fires once the outer dialog's loop is running, so the inner
    // dialog opens from inside it.
    QTimer::singleShot(0, [&] {
        CTestDlg inner(&outer);
        // The inner DoModal blocks this outer callback, so a second timer is needed to act while
        // both dialogs are up. Its references hold because both objects are still on the stack.
        QTimer::singleShot(0, [&] {
            auto* pInner = static_cast<QWidget*>(inner.GetNativeWidget());
            auto* pOuter = static_cast<QWidget*>(outer.GetNativeWidget());
            bSeen = pInner && pOuter && pInner->isVisible();
            if (bSeen)
            {
                ptInner = pInner->frameGeometry().topLeft();
                ptOuter = pOuter->frameGeometry().topLeft();
            }
            // The inner dialog ends first; only when its DoModal has returned is the outer one
            // told to end.
            inner.EndDialog(IDCANCEL);
        });
        (void)inner.DoModal();
        outer.EndDialog(IDCANCEL);
    });
    (void)outer.DoModal();
    // Without this stop, two points never filled in would be compared as (0, 0) and give a
    // misleading failure.
    ASSERT_TRUE(bSeen);
    EXPECT_GT(ptInner.x(), ptOuter.x());
    EXPECT_GT(ptInner.y(), ptOuter.y());
}

TEST(CQorDlgTest, HandlerAnswerEndsAnUntouchedDialogWithThatResult)
{
    CScriptedUser user;
    CTestDlg dlg;
    dlg.m_strName = "KEPT";
    // The answer ends the dialog directly instead of pressing its OK button, so the controls are
    // not read back.
    user.AnswerModal(IDD_TEST, IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, CText("KEPT")); // OnOK did not run: nothing was saved
}

TEST(CQorDlgTest, FailedInitDialogEndsWithThreeWithoutRunningTheScript)
{
    CScriptedUser user;
    CFailingDlg dlg;
    bool bRan = false;
    // This script is there only to show that it is not called: a dialog whose InitDialog returns 0
    // ends before the user sees it.
    user.OnModal(IDD_FAILS, [&](CWnd*) -> INT_PTR {
        bRan = true;
        return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), 3);
    EXPECT_FALSE(bRan);
}

TEST(CQorDlgTest, MissingTemplateAnswersMinusOne)
{
    // No template is registered under 59999, so neither a modal run nor Create can build a window.
    CQorDlg dlg(59999);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_FALSE(dlg.Create());
}

TEST(CQorDlgTest, CommandsAndMessagesReachTheirHandlers)
{
    CScriptedUser user;
    CTestDlg dlg;
    // Created without DoModal, the dialog has no loop of its own; the presses and messages below
    // are handled before their calls return.
    ASSERT_TRUE(dlg.Create());
    Press(&dlg, IDC_ADD);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ADD, BN_CLICKED), 0);
    // Another notification of the same control is not BN_CLICKED.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ADD, BN_DOUBLECLICKED), 0);
    // One from the pressed button and one from the message sent by hand; the double click adds
    // nothing.
    EXPECT_EQ(dlg.m_nAdded, 2);
    EXPECT_EQ(dlg.SendMessage(WM_TEST_PING, 21, 0), 42);

    // The member bound by DDX_Control is the control GetDlgItem answers.
    EXPECT_EQ(dlg.GetDlgItem(IDC_NAME), &dlg.m_editName);
    EXPECT_EQ(dlg.GetDlgItem(IDC_ADD), &dlg.m_btnAdd);

    // Text set by code and typed by the user both raise EN_CHANGE.
    int nBefore = dlg.m_nNameChanges;
    // The check below uses the difference from nBefore, so changes reported while Create filled
    // the edit do not matter.
    dlg.m_editName.SetWindowText("A");
    // Goes into the Qt widget directly, as typing would. The cursor stands after the "A", giving
    // "Ab", and turning that into "AB" must not be reported as a further change.
    static_cast<QLineEdit*>(WidgetOf(&dlg.m_editName))->insert("b");
    EXPECT_EQ(dlg.m_nNameChanges, nBefore + 2); // "Ab" is reported once, upper-cased
    EXPECT_EQ(dlg.m_editName.GetWindowTextString(), "AB");
    dlg.DestroyWindow();
}

TEST(CQorDlgTest, ExceptionInAHandlerIsReportedAndTheDialogGoesOn)
{
    for (bool bByPointer : {true, false})
    {
        SCOPED_TRACE(bByPointer);
        CScriptedUser user;
        CTestDlg dlg;
        dlg.m_bThrowByPointer = bByPointer;
        // The box carries the caption given to the exception, not the title of the dialog in which
        // it was thrown.
        user.ExpectMessageBox(bByPointer ? "The table could not be opened" : "Thrown by value", IDOK, std::string("Loans"));
        ASSERT_TRUE(dlg.Create());
        Press(&dlg, IDC_THROW);
        EXPECT_TRUE(dlg.IsOpen());
        // A second command after the exception shows that the dialog still dispatches to its
        // handlers.
        Press(&dlg, IDC_ADD);
        EXPECT_EQ(dlg.m_nAdded, 1);
        dlg.DestroyWindow();
    }
}

TEST(CQorDlgTest, GetDlgItemEnableShowAndTextRoundTripToTheWidgets)
{
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create());
    CWnd* pCount = dlg.GetDlgItem(IDC_COUNT);
    ASSERT_NE(pCount, nullptr);
    EXPECT_EQ(dlg.GetDlgItem(4242), nullptr);

    pCount->EnableWindow(FALSE);
    EXPECT_FALSE(WidgetOf(pCount)->isEnabled());
    pCount->EnableWindow(TRUE);
    EXPECT_TRUE(WidgetOf(pCount)->isEnabled());

    pCount->ShowWindow(SW_HIDE);
    // The dialog itself has not been shown, so isVisible would be false either way; isHidden tells
    // whether this widget was hidden by itself.
    EXPECT_TRUE(WidgetOf(pCount)->isHidden());
    pCount->ShowWindow(SW_SHOWNA);
    EXPECT_FALSE(WidgetOf(pCount)->isHidden());

    // The limit holds for text set by code too: the ten digits are cut to the first six, which
    // GetDlgItemInt then reads as 123456.
    dlg.SetDlgItemText(IDC_COUNT, "1234567890"); // the template limits it to 6
    EXPECT_EQ(dlg.GetDlgItemText(IDC_COUNT), CText("123456"));
    BOOL bTrans = FALSE;
    EXPECT_EQ(dlg.GetDlgItemInt(IDC_COUNT, &bTrans), 123456);
    EXPECT_TRUE(bTrans);

    dlg.SetDlgItemText(IDC_HEADING, "OVERDUE LOANS");
    EXPECT_EQ(static_cast<QLabel*>(WidgetOf(dlg.GetDlgItem(IDC_HEADING)))->text(), "OVERDUE LOANS");
    dlg.SetWindowText("Other caption");
    EXPECT_EQ(WidgetOf(&dlg)->windowTitle(), "Other caption");

    // The first two arguments bound the range of control numbers, 1006 to 1008, and the third is
    // the button to check within it.
    dlg.CheckRadioButton(IDC_OVERDUE, IDC_HISTORY, IDC_CURRENT);
    EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_OVERDUE, IDC_HISTORY), IDC_CURRENT);
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

TEST(CQorDlgTest, DefaultButtonIsAnsweredAndPressedByEnter)
{
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create());
    // The low word holds the button's number and the high word the mark that there is one. IDOK
    // comes from BS_DEFPUSHBUTTON in the template.
    EXPECT_EQ(dlg.SendMessage(DM_GETDEFID), static_cast<LRESULT>(MAKELONG(IDOK, DC_HASDEFID)));

    dlg.SendMessage(DM_SETDEFID, IDC_ADD);
    EXPECT_EQ(dlg.SendMessage(DM_GETDEFID), static_cast<LRESULT>(MAKELONG(IDC_ADD, DC_HASDEFID)));
    // Sent to the dialog's own widget rather than to a button, so it is the dialog that must find
    // its default button. sendEvent does not take the event over, which lets it be sent again
    // below.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(WidgetOf(&dlg), &enter);
    EXPECT_EQ(dlg.m_nAdded, 1);

    // A disabled default button is not pressed.
    dlg.m_btnAdd.EnableWindow(FALSE);
    QCoreApplication::sendEvent(WidgetOf(&dlg), &enter);
    EXPECT_EQ(dlg.m_nAdded, 1);
    dlg.DestroyWindow();
}

TEST(CQorDlgTest, TooltipsComeFromTipStaticsAndTwoLineLabels)
{
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.m_btnAdd.GetToolTip(), CText("Add a line"));
    // The label "No. of items\nThe number of items being lent" is split at the line break: the
    // first line labels the field, the second is the tip.
    EXPECT_EQ(GetDlgItemAs<CCtrlWnd>(&dlg, IDC_COUNT)->GetToolTip(), CText("The number of items being lent"));
    EXPECT_EQ(dlg.m_editName.GetToolTip(), CText("The borrower's name"));
    // The tip static's hidden text is the tip: changing it changes the tip.
    dlg.SetDlgItemText(IDC_ADD_TIP, "{Tip}\nAdd another line");
    EXPECT_EQ(dlg.m_btnAdd.GetToolTip(), CText("Add another line"));
    EXPECT_FALSE(dlg.GetDlgItem(IDC_ADD_TIP)->IsWindowVisible());
    dlg.DestroyWindow();
}

TEST(CQorDlgTest, EndDialogWaitsForTheLastDecNoClose)
{
    CScriptedUser user;
    CTestDlg dlg;
    bool bOpenWhileHeld = false;
    user.OnModal(IDD_TEST, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CQorDlg*>(pWnd);
        pDlg->IncNoClose();
        pDlg->IncNoClose();
        // With two holds in place Cancel is only remembered. The first DecNoClose leaves one hold,
        // so the dialog stays open with result 0; the second lets the Cancel through.
        Press(pWnd, IDCANCEL);
        pDlg->DecNoClose();
        bOpenWhileHeld = pDlg->IsOpen() && pDlg->GetResult() == 0;
        pDlg->DecNoClose();
        return IDOK; // not used: the held Cancel ended it
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(bOpenWhileHeld);
}

TEST(CQorDlgTest, WorkerThreadDoModalRunsOnTheUiThreadAndGetsTheResult)
{
    CScriptedUser user;
    // Written on the UI thread while the worker waits, hence atomic.
    std::atomic<bool> bHandlerOnUiThread{false};
    user.OnModal(IDD_TEST, [&](CWnd* pDlg) -> INT_PTR {
        bHandlerOnUiThread = IsUIThread();
        pDlg->GetDlgItem(IDC_NAME)->SetWindowText("jones");
        Press(pDlg, IDOK);
        return IDCANCEL;
    });
    std::atomic<bool> bDone{false};
    INT_PTR nResult = 0;
    CText strName;
    std::thread worker([&] {
        CTestDlg dlg; // built on the worker, as rule workers do
        // Blocks the worker until the dialog, run on the UI thread, has ended; the members are
        // filled by then and can be copied.
        nResult = dlg.DoModal();
        strName = dlg.m_strName;
        bDone = true;
    });
    // This thread has to keep handling messages, since the worker's dialog runs on it. Joining
    // straight away would leave each thread waiting for the other.
    EXPECT_TRUE(PumpMessagesUntil([&] { return bDone.load(); }, 10000));
    // The result and the name are plain variables, so they are read only after the join.
    worker.join();
    EXPECT_TRUE(bHandlerOnUiThread);
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(strName, CText("JONES"));
}

TEST(CQorDlgTest, DlgControlLimitsOpenDialogsOfATemplate)
{
    CDlgControl::RegisterDlg(IDD_TEST, 1);
    EXPECT_TRUE(CDlgControl::CanMakeAnother(IDD_TEST));
    CTestDlg first;
    ASSERT_TRUE(first.Create());
    // The limit of 1 is used up by the open dialog, and destroying it frees the place again.
    EXPECT_FALSE(CDlgControl::CanMakeAnother(IDD_TEST));
    // Brings the open dialog of this template to the front; once none is open it answers false.
    EXPECT_TRUE(CDlgControl::SetFocus(IDD_TEST));
    EXPECT_EQ(CWnd::GetFocus(), &first);
    first.DestroyWindow();
    EXPECT_TRUE(CDlgControl::CanMakeAnother(IDD_TEST));
    EXPECT_FALSE(CDlgControl::SetFocus(IDD_TEST));
    EXPECT_TRUE(CDlgControl::CanMakeAnother(12345)); // not registered: no limit
    // The registration outlasts this test, so the limit is raised for later tests that open the
    // same template.
    CDlgControl::RegisterDlg(IDD_TEST, 100);
}

// Renders the dialog offscreen into the build folder and checks that the
// labels drew real glyphs (without fonts Qt draws nothing at all offscreen).
TEST(CQorDlgTest, RendersReadableLabelsOffscreen)
{
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.SetDlgItemText(IDC_NAME, "SMITH");
    QWidget* pWidget = WidgetOf(&dlg);
    pWidget->show();
    // Lets Qt carry out the pending layout and painting, so that the label has its final place
    // when it is measured.
    QCoreApplication::processEvents();
    QImage image = pWidget->grab().toImage();
    ASSERT_FALSE(image.isNull());
    QString strPath = QCoreApplication::applicationDirPath() + "/QorDlgRender.png";
    EXPECT_TRUE(image.save(strPath)) << strPath.toStdString();

    // The label "Name" sits left of the name edit.
    QLabel* pLabel = nullptr;
    // The label was made from the edit's text and has no number of its own, so it is looked up by
    // what it says.
    for (QLabel* p : pWidget->findChildren<QLabel*>())
        if (p->text() == "Name")
            pLabel = p;
    ASSERT_NE(pLabel, nullptr);
    QRect rc = pLabel->geometry();
    ASSERT_TRUE(rc.isValid());
    // The bottom right corner of the label is taken as its background. In a QRect right and bottom
    // are the last pixels inside, so the loops run up to and including them.
    QColor background = image.pixelColor(rc.right(), rc.bottom());
    int nInk = 0;
    for (int y = rc.top(); y <= rc.bottom(); ++y)
        for (int x = rc.left(); x <= rc.right(); ++x)
        {
            QColor c = image.pixelColor(x, y);
            // Lightness runs from 0 to 255; a difference above 60 counts as ink, which leaves out
            // faint edges of the letters and works for dark or light text.
            if (std::abs(c.lightness() - background.lightness()) > 60)
                ++nInk;
        }
    EXPECT_GT(nInk, 15) << "the label drew no glyphs";
    dlg.DestroyWindow();
}

TEST(CQorDlgTest, ProgramServiceShowsTheDialogInItsOwnLoop)
{
    // No script installed: the program's own user service runs the dialog.
    CSelfClosingDlg dlg;
    // Returns without help from the test, because PostInitDialog presses OK inside the loop.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.m_bWasVisible);
    EXPECT_FALSE(dlg.IsOpen());
}

TEST(CQorDlgTest, LayoutPutsLabelsBesideFieldsAndHonoursSizes)
{
    CQorDlg dlg(IDD_LAYOUT);
    ASSERT_TRUE(dlg.Create());
    QWidget* pWidget = WidgetOf(&dlg);
    pWidget->show();
    QCoreApplication::processEvents();
    QLabel* pFolder = nullptr;
    for (QLabel* p : pWidget->findChildren<QLabel*>())
        if (p->text() == "Folder")
            pFolder = p;
    ASSERT_NE(pFolder, nullptr);
    QWidget* pEdit = WidgetOf(dlg.GetDlgItem(IDC_FOLDER));
    // Both centres are mapped to the dialog, since a widget's own coordinates start at its own
    // corner and could not be compared.
    QPoint ptLabel = pFolder->mapTo(pWidget, pFolder->rect().center());
    QPoint ptEdit = pEdit->mapTo(pWidget, pEdit->rect().center());
    EXPECT_NEAR(ptLabel.y(), ptEdit.y(), 4); // one row
    EXPECT_LT(ptLabel.x(), ptEdit.x());      // label on the left
    EXPECT_TRUE(GetDlgItemAs<CEdit>(&dlg, IDC_FOLDER)->IsReadOnly());

    // 120 by 30 dialog units, inside the "Container" group box.
    QWidget* pTitle = WidgetOf(dlg.GetDlgItem(IDC_TITLE));
    QSize px = pTitle->size();
    EXPECT_GT(px.width(), 120);  // a quarter character per unit
    EXPECT_GT(px.height(), 30);
    // The direct parent must be the group box, which the template asks for through pszGroup.
    EXPECT_EQ(std::string(pTitle->parentWidget()->metaObject()->className()), "QGroupBox");
    dlg.DestroyWindow();
}

TEST(CQorDlgTest, WorkerThreadDoModalWithTheProgramServiceRunsTheRealLoop)
{
    std::atomic<bool> bDone{false};
    INT_PTR nResult = 0;
    std::thread worker([&] {
        CSelfClosingDlg dlg;
        nResult = dlg.DoModal();
        bDone = true;
    });
    // The dialog's real loop runs inside this pumping, on the thread that runs the test, while the
    // worker waits for its result.
    EXPECT_TRUE(PumpMessagesUntil([&] { return bDone.load(); }, 10000));
    worker.join();
    EXPECT_EQ(nResult, IDOK);
}

TEST(CQorDlgTest, BindingAControlTheTemplateLacksFailsTheDialogWithAReport)
{
    CScriptedUser user;
    user.ExpectMessageBox("Dialog 59003 has no control 4711", IDOK);
    user.AnswerModal(IDD_LAYOUT, IDOK);
    CMisboundDlg dlg;
    // The binding fails during set-up, so the result is 3, as for a failed InitDialog, and not the
    // IDOK prepared above.
    EXPECT_EQ(dlg.DoModal(), 3);
    user.ForgetScript(); // the dialog never reached the script
}

TEST(CQorDlgTest, SizeStepsScaleTheDialogAndWaitCursorsNest)
{
    CQorDlg dlg(IDD_LAYOUT);
    ASSERT_TRUE(dlg.Create());
    // Step 0 gives the size the other steps are measured against.
    dlg.Size(0);
    int x = 0, y = 0, cx0 = 0, cy0 = 0, cx2 = 0, cy2 = 0;
    dlg.GetWindowRect(x, y, cx0, cy0);
    dlg.Size(2);
    dlg.GetWindowRect(x, y, cx2, cy2);
    EXPECT_EQ(dlg.GetSizeStep(), 2);
    // Step 2 scales by 1.5, so a width of 200 would become 300; two pixels are allowed for
    // rounding.
    EXPECT_NEAR(cx2, cx0 * CQorDlg::GetScale(2), 2);
    EXPECT_DOUBLE_EQ(CQorDlg::GetScale(2), 1.5);
    EXPECT_DOUBLE_EQ(CQorDlg::GetScale(-10), 0.5); // never below half

    dlg.BeginWaitCursor();
    dlg.BeginWaitCursor();
    // Two begun and one ended leaves one, so the wait cursor must still be showing.
    dlg.EndWaitCursor();
    EXPECT_TRUE(dlg.IsWaitCursor());
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    dlg.DestroyWindow(); // ends what is left
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(CQorDlgTest, ReopenedAtOnceTheDialogFindsItsNewControls)
{
    CQorDlg dlg(IDD_LAYOUT);
    ASSERT_TRUE(dlg.Create());
    CWnd* pFirst = dlg.GetDlgItem(IDC_FOLDER);
    dlg.DestroyWindow();
    // Qt may delete the first set of widgets later, so for a while two sets can exist and the
    // control number must lead to the new one.
    ASSERT_TRUE(dlg.Create()); // before the old widgets are gone
    CWnd* pSecond = dlg.GetDlgItem(IDC_FOLDER);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_NE(pSecond->GetSafeHwnd(), nullptr);
    pSecond->SetWindowText("F1");
    // Written through the control and read through the dialog, so both must reach the same new
    // widget.
    EXPECT_EQ(dlg.GetDlgItemText(IDC_FOLDER), CText("F1"));
    (void)pFirst;
    dlg.DestroyWindow();
}

} // namespace qordlgtest
