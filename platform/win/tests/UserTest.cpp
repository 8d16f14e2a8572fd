// The user service: scripted answers to workers' questions, records of what
// was shown, failures on the unexpected, and the program's real message box
// reached from a worker.
#include "testing/ScriptedUser.h"
#include "testing/TestWindow.h"
#include "win/User.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <atomic>
#include <thread>

namespace
{
// Checks how message boxes, modal dialogs, beeps and sounds reach whichever user service is
// current. Most tests put a CScriptedUser on the stack, which takes over as the service until its
// scope ends; they then call MessageBoxA, RunModal, MessageBeep or PlaySound, some of them from a
// worker thread, and read the records back. Failures that a test wants are caught with the
// gtest-spi macros, so they count as passes. The last two tests install no script and answer a
// real QMessageBox from a timer on the UI thread.
constexpr UINT IDD_TEST_DUEDATE = 3101;
constexpr UINT IDD_TEST_OTHER = 3102;
} // namespace

TEST(CScriptedUserTest, WorkerQuestionGetsScriptedAnswer)
{
    CScriptedUser user;
    CTestWindow desk;
    user.ExpectMessageBox("Renew the loan?", IDYES, "Loans", MB_YESNO | MB_ICONQUESTION);
    int nAnswer = 0;
    std::thread::id workerId;
    // The handle is copied into the lambda on the main thread, so the worker itself never touches
    // the CTestWindow object.
    std::thread worker([&, hDesk = desk.GetSafeHwnd()] {
        workerId = std::this_thread::get_id();
        nAnswer = MessageBoxA(hDesk, "Renew the loan?", "Loans", MB_YESNO | MB_ICONQUESTION);
    });
    // Nothing pumps messages before this join, so the scripted answer has to be given on the
    // worker's own thread; the recorded thread id below confirms it.
    worker.join();
    EXPECT_EQ(nAnswer, IDYES);

    auto vecBoxes = user.MessageBoxes();
    ASSERT_EQ(vecBoxes.size(), 1u);
    const auto& box = vecBoxes[0];
    EXPECT_EQ(box.strText, "Renew the loan?");
    EXPECT_EQ(box.strCaption, "Loans");
    EXPECT_EQ(box.Icon(), MB_ICONQUESTION);
    EXPECT_EQ(box.Buttons(), MB_YESNO);
    EXPECT_EQ(box.hOwner, desk.GetSafeHwnd());
    EXPECT_EQ(box.thread, workerId);
    EXPECT_TRUE(box.bExpected);
}

TEST(CScriptedUserTest, AnswersComeInScriptOrder)
{
    CScriptedUser user;
    user.AnswerMessageBox(IDNO).AnswerMessageBox(IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "first", "", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "second", "", MB_YESNO), IDYES);
}

TEST(CScriptedUserTest, UnexpectedMessageBoxFailsAndAnswersNeutrally)
{
    // Each row pairs a button style with the answer that commits to nothing: No for yes/no, Cancel
    // wherever there is a Cancel button.
    struct Case
    {
        UINT nType;
        int nAnswer;
    } cases[] = {
        {MB_YESNO | MB_ICONQUESTION, IDNO},
        {MB_OKCANCEL, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONEXCLAMATION, IDCANCEL},
        {MB_OK | MB_ICONHAND, IDOK}, // the only button there is
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.nType);
        // A new user for each row keeps the count at 1; a shared one would pile up the boxes of
        // earlier rows.
        CScriptedUser user;
        int nAnswer = 0;
        // The macro passes only if the statement raises exactly one non-fatal failure whose text
        // contains the given string.
        EXPECT_NONFATAL_FAILURE(nAnswer = MessageBoxA(nullptr, "Borrower not found", "Loans", c.nType),
                                "unexpected message box: caption \"Loans\", text \"Borrower not found\"");
        EXPECT_EQ(nAnswer, c.nAnswer);
        ASSERT_EQ(user.MessageBoxCount(), 1u);
        EXPECT_FALSE(user.MessageBoxes()[0].bExpected);
    }
}

TEST(CScriptedUserTest, UnexpectedMessageBoxFromWorkerFailsWithoutHanging)
{
    CScriptedUser user;
    int nAnswer = 0;
    // The plain macro catches failures of the calling thread only, and this one is raised on the
    // worker. The join belongs inside the statement, so that the failure arrives while the macro
    // is still listening.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        std::thread([&] { nAnswer = MessageBoxA(nullptr, "Item is on loan", "Returns", MB_YESNO); }).join(),
        "unexpected message box");
    EXPECT_EQ(nAnswer, IDNO);
}

TEST(CScriptedUserTest, DifferentTextFailsButKeepsScriptedAnswer)
{
    CScriptedUser user;
    user.ExpectMessageBox("Delete the fine?", IDYES, "Fines", MB_YESNO);
    int nAnswer = 0;
    // A wrong text still uses up the scripted entry: the answer is the scripted IDYES, not the
    // neutral IDNO, and nothing is left over to be reported when the user ends.
    EXPECT_NONFATAL_FAILURE(nAnswer = MessageBoxA(nullptr, "Delete the loan?", "Fines", MB_YESNO),
                            "expected \"Delete the fine?\", shown \"Delete the loan?\"");
    EXPECT_EQ(nAnswer, IDYES);
}

TEST(CScriptedUserTest, UnusedScriptFailsWhenUserEnds)
{
    // The inner braces make the destructor, which reports the unused answer, run inside the macro.
    // Declared outside, the user would report it too late to be caught.
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedUser user;
            user.AnswerMessageBox(IDOK);
        },
        "never shown");
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedUser user;
            user.AnswerModal(IDD_TEST_DUEDATE, IDOK);
        },
        "never run");
    CScriptedUser user;
    user.AnswerMessageBox(IDOK);
    // Without this call the destructor would report the leftover answer at the end of the test,
    // where no macro catches it.
    user.ForgetScript(); // no failure
}

TEST(CScriptedUserTest, RestoresPreviousServiceWhenDestroyed)
{
    // Services are compared by address, so each step proves that the very same object is back, not
    // merely an equal one. The scopes must end in reverse order of creation.
    IUserService* pProgram = &GetUserService();
    {
        CScriptedUser outer;
        EXPECT_EQ(&GetUserService(), &outer);
        {
            CScriptedUser inner;
            EXPECT_EQ(&GetUserService(), &inner);
        }
        EXPECT_EQ(&GetUserService(), &outer);
    }
    EXPECT_EQ(&GetUserService(), pProgram);
}

TEST(CScriptedUserTest, ModalDialogRunsHandlerByTemplateId)
{
    CScriptedUser user;
    CTestWindow dialog;
    CWnd* pSeen = nullptr;
    // The handler stands in for the person at the dialog: it gets the request's window, may change
    // it, and its return value becomes the result of RunModal.
    user.OnModal(IDD_TEST_DUEDATE, [&](CWnd* pDlg) -> INT_PTR {
        pSeen = pDlg;
        pDlg->SetWindowText("12/03/2025");
        return IDOK;
    });
    CModalRequest request;
    request.pDialog = &dialog;
    request.nIDTemplate = IDD_TEST_DUEDATE;
    request.strCaption = "Due date";
    // The -1 would show up in the IDOK check below if the real dialog were run after all.
    request.fnShow = [] { return INT_PTR{-1}; }; // never in script mode
    INT_PTR nResult = 0;
    std::thread([&] { nResult = RunModal(request); }).join();
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(pSeen, &dialog);
    EXPECT_EQ(dialog.GetWindowTextString(), "12/03/2025");

    // Only template 3101 has a handler, so the same request under 3102 fails and is answered with
    // IDCANCEL, yet it is recorded like the first.
    request.nIDTemplate = IDD_TEST_OTHER;
    EXPECT_NONFATAL_FAILURE(nResult = RunModal(request), "unexpected modal dialog: template 3102");
    EXPECT_EQ(nResult, IDCANCEL);
    auto vecDialogs = user.Dialogs();
    ASSERT_EQ(vecDialogs.size(), 2u);
    EXPECT_TRUE(vecDialogs[0].bExpected);
    EXPECT_FALSE(vecDialogs[1].bExpected);
}

TEST(CScriptedUserTest, ScriptedWrapperPreparesDialogAroundHandler)
{
    CScriptedUser user;
    user.AnswerModal(IDD_TEST_DUEDATE, IDOK);
    std::vector<std::string> vecSteps;
    CModalRequest request;
    request.nIDTemplate = IDD_TEST_DUEDATE;
    // The wrapper is given the handler and decides when it runs; it must pass the handler's result
    // on, since that is what RunModal returns. The steps show one run, between "init" and "end".
    request.fnScripted = [&](const std::function<INT_PTR(CWnd*)>& fnHandler) {
        vecSteps.push_back("init");
        INT_PTR nResult = fnHandler(request.pDialog);
        vecSteps.push_back("end");
        return nResult;
    };
    EXPECT_EQ(RunModal(request), IDOK);
    EXPECT_EQ(vecSteps, (std::vector<std::string>{"init", "end"}));
}

TEST(CScriptedUserTest, BeepsAndSoundsAreRecorded)
{
    CScriptedUser user;
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBeep(MB_SIMPLEBEEP);
    PlaySound(".\\LangENG\\Overdue.wav");
    PlaySound(nullptr, nullptr, SND_PURGE); // a stop is not a sound
    // Joining at once fixes the order of the records: Multiple.wav can only come after
    // Overdue.wav.
    std::thread([] { PlaySound(".\\LangENG\\Multiple.wav"); }).join();
    EXPECT_EQ(user.Beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION, MB_SIMPLEBEEP}));
    EXPECT_EQ(user.Sounds(), (std::vector<std::string>{".\\LangENG\\Overdue.wav", ".\\LangENG\\Multiple.wav"}));
}

TEST(ProgramUserTest, WorkerMessageBoxIsShownOnUIThreadAndWorkerWaits)
{
    // Plays the user: answers the real box when it appears, by its buttons.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QTimer user;
    // The timer ticks in the UI thread's event loop, also in the nested loop of a modal box. Ticks
    // before the box exists find no active modal widget and do nothing.
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        {
            icon = pBox->icon();
            buttons = pBox->standardButtons();
            pBox->button(QMessageBox::No)->click();
        }
    });
    user.start(5);

    // Zero can mark "not answered yet" because neither IDYES nor IDNO is 0.
    std::atomic<int> nAnswer{0};
    std::thread worker([&] { nAnswer = MessageBoxA(nullptr, "Print a receipt?", "Loans", MB_YESNO | MB_ICONEXCLAMATION); });
    // Pumping has to come before the join: the worker waits for its answer, and the box can only
    // appear and be clicked while the UI thread handles events.
    EXPECT_TRUE(PumpMessagesUntil([&] { return nAnswer != 0; }, CTestWindow::kDefaultWaitMs));
    worker.join();
    EXPECT_EQ(nAnswer, IDNO);
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
}

// A message quotes what was typed (a title, a borrower's note): text that
// looks like markup shows as it stands, never as rich text.
TEST(ProgramUserTest, MessageBoxShowsTextAsTyped)
{
    const char* pszText = "<b>Overdue</b> <img src=x> & <a href='y'>link</a>";
    // Starts at a value the test does not accept, so a label that is never found fails the format
    // check instead of passing unnoticed.
    Qt::TextFormat format = Qt::AutoText;
    QString strShown;
    bool bAnswered = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        {
            // This is the object name Qt itself gives the text label inside a QMessageBox.
            if (auto* pLabel = pBox->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            {
                format = pLabel->textFormat();
                strShown = pLabel->text();
            }
            bAnswered = true;
            pBox->button(QMessageBox::Ok)->click();
        }
    });
    user.start(5);
    // Called on the UI thread, this returns only once the box is closed, so the timer has to click
    // it from within the box's own event loop.
    EXPECT_EQ(MessageBoxA(nullptr, pszText, "Title", MB_OK), IDOK);
    EXPECT_TRUE(bAnswered);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(strShown, QString::fromUtf8(pszText));
}
