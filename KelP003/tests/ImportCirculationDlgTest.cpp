// The import circulation dialog itself: refused runs and what they leave,
// Find file, the encoding test and the locale question, Process held off
// while a transaction runs, a chain that cannot start, the daily counters,
// the messages answered without an operator, long worker messages, closing
// with and without rows, and input that must not crash the reader.
#include "ImportCirculationSupport.h"

#include "circulation/058Component.h"
#include "circulation/ImportReportDlg.h"

#include "QORDB32/CommitBatch.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCalendr.h"
#include "win/FileDialog.h"
#include "win/TextUnicode.h"
#include "win/TimerClock.h"

#include <filesystem>
#include <random>
#include <thread>

// Declared by hand so that the first test can ask the module for its entry 1 directly.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

using namespace importtest;

namespace
{

// Runs the dialog over noting chains: each loan that starts leaves a line such as "LOAN B1 C1" in
// m_started. A test can therefore tell which transactions the reader built without depending on
// what a real loan would check.
class ImportCirculationDlgTest : public CImportTest
{
protected:
    void SetUp() override
    {
        CImportTest::SetUp();
        // The rule is looked up when a worker runs, not when the chains are set up, so a test can
        // set m_fnHeadRule after SetUp. It must do so before the loan starts. With no rule set,
        // bOk keeps the value the worker gave it.
        UseNotingChains(m_started, [this](CLoanWorker& worker, bool& bOk) {
            if (m_fnHeadRule)
                m_fnHeadRule(worker, bOk);
        });
        m_library.AddBorrower("B1");
        m_library.AddTitle("T1", "Rivers");
        m_library.AddCopy("C1", "T1");
        m_library.AddCopy("C2", "T1");
        m_library.AddCopy("C3", "T1");
    }

    void TearDown() override
    {
        CImportTest::TearDown();
        EndNotingChains();
    }

    // Direct entry of one token; true when the run is over.
    bool Enter(const char* pszToken)
    {
        // The dialog keeps its command and borrower between calls, so Enter("LOAN"), Enter("B1")
        // and Enter("C1") together make one loan, which starts at the third.
        m_pDlg->m_editDirect.SetWindowText(pszToken);
        return Process();
    }

    // Closing as the operator does; true when the dialog ended. Its
    // window then goes (PostEndDialog runs), as a modal one's does.
    bool Close()
    {
        // A refused close leaves the result at 0 and the window in place. After an accepted one
        // only the window is gone: the dialog object stays until CloseDialog or a reset, so its
        // members can still be read.
        Click(IDCANCEL);
        const bool bEnded = m_pDlg->GetResult() == IDCANCEL;
        if (bEnded)
            m_pDlg->DestroyWindow();
        return bEnded;
    }

    // Gives the day's stored loan count, or -1 when the calendar has no such day, which keeps a
    // missing day apart from a day with 0 loans. A view of its own reads the table, not what the
    // dialog holds in memory.
    static long CalendarLoans(const CDate& date)
    {
        CLCalendr calendar;
        calendar.MustUse(0, 1);
        return calendar.Seek(calendar.Key(date.Export(-2).c_str())) ? calendar.GetLong("LOANS") : -1;
    }

    // Each character becomes its own byte followed by a zero byte, low byte first: "C1" becomes 43
    // 00 31 00. That is right for ASCII only, since the high byte is fixed at zero. With bMark the
    // two bytes FF FE come first.
    static std::string Utf16(const std::string& strAscii, bool bMark)
    {
        std::string str = bMark ? std::string("\xFF\xFE", 2) : std::string();
        for (char c : strAscii)
        {
            str += c;
            str += '\0';
        }
        return str;
    }

    SStarted m_started;
    // Called on a worker's thread while the test pumps messages, so whatever a rule shares with
    // its test needs an atomic, a lock or an event.
    CNotingLoan::Rule m_fnHeadRule;
};

TEST_F(ImportCirculationDlgTest, ComponentHasItsMenuEntryAndMakesTheDialog)
{
    // The entry comes back as a bare pointer that the caller must free, hence the unique_ptr; the
    // cast below only borrows it.
    std::unique_ptr<CQorComponent> p(GetMenuComponent(1));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetID(), "058");
    auto* pComponent = dynamic_cast<C058Component*>(p.get());
    ASSERT_NE(pComponent, nullptr);
    EXPECT_EQ(pComponent->GetAliasPart(0, 0).str(), "Circulation");
    EXPECT_EQ(pComponent->GetAliasPart(0, 1).str(), "Circulate");
    EXPECT_EQ(pComponent->GetAliasPart(0, 2).str(), "Import circulation");
    // There is a single alias. Asking for a second gives an empty part and the position
    // 0xFFFFFFFF.
    EXPECT_TRUE(pComponent->GetAliasPart(1, 0).IsEmpty());
    EXPECT_EQ(pComponent->GetAliasPosition(0), 100u);
    EXPECT_EQ(pComponent->GetAliasPosition(1), 0xFFFFFFFFu);
    m_user.OnModal(IDD_IMPORT_CIRCULATION, [](CWnd* pWnd) -> INT_PTR {
        EXPECT_NE(dynamic_cast<CImportCirculationDlg*>(pWnd), nullptr);
        return IDCANCEL;
    });
    p->UpdateState(nullptr);
    // Do runs the dialog as a modal one, which the scripted user cancels. Cancelling still counts
    // as a successful run of the component.
    EXPECT_TRUE(p->Do(true)) << p->GetReason().str();
}

TEST_F(ImportCirculationDlgTest, RefusedRunsSayWhyAndLeaveADialogThatCloses)
{
    const std::string strFile = WriteFile("loans.dat", "LOAN\nB1\nC1\n");
    // Each case spoils one input of an otherwise good run. The tests' current day is the 10th, so
    // a due date of the 9th is just one day too early, and 31 February does not exist in any year.
    const struct
    {
        const char* pszName;
        std::function<void(ImportCirculationDlgTest&)> fnSetUp;
        const char* pszText;
        const char* pszCaption;
        UINT nIcon;
    } aCases[] = {
        {"start line 0", [&](ImportCirculationDlgTest&) { ChooseFile(strFile, "0", "1"); },
         "Either the Line parameter of the Column parameter is invalid.\r\nBoth parameters must be greater than 0.",
         "Invalid Parameter", MB_ICONHAND},
        {"an unauthorised due date of yesterday",
         [&](ImportCirculationDlgTest&) {
             ChooseFile(strFile);
             m_pDlg->m_editUnauthDue.SetWindowText(CDate(9, 3, 2027));
         },
         "An invalid due date for unauthorised loans has been entered. \nPlease verify that a correct and future "
         "(or today's) date has been entered",
         "Invalid due date", MB_ICONHAND},
        {"an invalid transaction date",
         [&](ImportCirculationDlgTest&) {
             ChooseFile(strFile);
             m_pDlg->m_editDate.SetWindowText("31/02/2027");
         },
         "An invalid transaction date has been entered.\nPlease verify that a correct date has been entered",
         "Invalid transaction date", MB_ICONHAND},
        {"a missing file",
         [&](ImportCirculationDlgTest&) { ChooseFile(strFile + ".gone"); }, "File does not exist!",
         "File open", MB_ICONEXCLAMATION},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // Every case gets a new dialog, and fnSetUp comes after Open because it fills in that
        // dialog's controls.
        Open();
        c.fnSetUp(*this);
        m_user.ExpectMessageBox(c.pszText, IDOK, c.pszCaption, MB_OK | c.nIcon);
        // True here means only that the run is over; a refusal ends it at once. What sets it apart
        // from a good run is the one message box, no started chain and no open file.
        EXPECT_TRUE(Process());
        EXPECT_EQ(m_user.MessageBoxCount(), 1u);
        EXPECT_TRUE(m_started.Get().empty());
        EXPECT_FALSE(m_pDlg->IsFileOpen());
        EXPECT_TRUE(m_pDlg->m_radioFile.IsWindowEnabled());
        EXPECT_TRUE(m_pDlg->m_btnFindFile.IsWindowEnabled());
        EXPECT_TRUE(Close());
        CloseDialog();
        // Without this the message box count would carry over, and the check for exactly one would
        // fail from the second case on.
        m_user.ClearRecords();
    }
}

TEST_F(ImportCirculationDlgTest, FindFileSetsTheNameAndTheFileMethod)
{
    const std::string strFile = WriteFile("chosen.dat", "LOAN\n");
    Open();
    // Copied out while the file dialog is up, because the dialog exists only during the modal call
    // and the checks come after it.
    std::vector<std::pair<CText, CText>> filters;
    m_user.OnModal(CFileDialog::IDD_FILE_OPEN, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDialog = static_cast<CFileDialog*>(pWnd);
        filters = pDialog->GetFilters();
        EXPECT_EQ(pDialog->GetDefExt().str(), "dat");
        pDialog->SetPathName(strFile.c_str());
        return IDOK;
    });
    Click(IDC_IMPORT_FIND_FILE);
    EXPECT_EQ(m_pDlg->m_editFileName.GetWindowTextString(), strFile);
    EXPECT_TRUE(m_pDlg->IsDlgButtonChecked(IDC_IMPORT_FILE));
    EXPECT_TRUE(m_pDlg->m_editFileName.IsWindowEnabled());
    // Once a name is chosen, Enter on the keyboard goes to Process instead of Find file.
    EXPECT_EQ(m_pDlg->GetDefID(), IDOK);
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].first.str(), "Data Files (*.dat)");
    EXPECT_EQ(filters[0].second.str(), "*.dat");
    EXPECT_EQ(filters[1].first.str(), "All Files (*.*)");

    // Cancelled: no name, and Find file is the default again.
    m_user.AnswerModal(CFileDialog::IDD_FILE_OPEN, IDCANCEL);
    Click(IDC_IMPORT_FIND_FILE);
    EXPECT_EQ(m_pDlg->m_editFileName.GetWindowTextString(), "");
    EXPECT_EQ(m_pDlg->GetDefID(), IDC_IMPORT_FIND_FILE);
}

TEST_F(ImportCirculationDlgTest, AUtf16FileReplaysWhenTheSettingSaysUtf16)
{
    // The setting "-1" means UTF-16 and "0" means bytes. File and setting agree here, so no
    // question is asked.
    m_library.SetParameter("Locale", "-1");
    Open();
    ASSERT_TRUE(RunFile(Utf16("LOAN\r\nB1\r\nC1\r\n", true)));
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    EXPECT_EQ(m_started.Get(), (std::vector<std::string>{"LOAN B1 C1"}));
}

TEST_F(ImportCirculationDlgTest, OnALocaleMismatchNoStopsAndYesReadsTheFileAsWhatItIs)
{
    const char* pszQuestion = "Kel has determined that the system locale does not match the file locale.\r\n  Proceed anyway?";
    // The file's own content decides, not only its mark: UTF-16 text without FF FE must raise the
    // question too.
    const struct
    {
        const char* pszName;
        const char* pszLocale;
        std::string strFile;
    } aCases[] = {
        {"UTF-16 file, byte setting", "0", Utf16("LOAN\r\nB1\r\nC1\r\n", true)},
        {"UTF-16 file without its mark", "0", Utf16("LOAN\r\nB1\r\nC1\r\n", false)},
        {"byte file, UTF-16 setting", "-1", "LOAN\r\nB1\r\nC1\r\n"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        m_library.SetParameter("Locale", c.pszLocale);
        Open();
        m_user.ExpectMessageBox(pszQuestion, IDNO, "Locale Mismatch", MB_YESNO | MB_ICONQUESTION);
        // Answering No ends the run before a token is read. The file name stays in its box, so the
        // Process call below runs the same file again and can be answered Yes.
        ASSERT_TRUE(RunFile(c.strFile));
        EXPECT_TRUE(m_started.Get().empty());
        EXPECT_FALSE(m_pDlg->IsFileOpen());

        m_user.ExpectMessageBox(pszQuestion, IDYES, "Locale Mismatch", MB_YESNO | MB_ICONQUESTION);
        ASSERT_TRUE(Process());
        EXPECT_EQ(m_started.Get(), (std::vector<std::string>{"LOAN B1 C1"}));
        EXPECT_TRUE(Rows().empty());
        CloseDialog();
        // The list is shared with the worker threads, so it is cleared under its lock. It has to
        // be emptied because the next case again expects exactly one entry.
        std::lock_guard lock(m_started.mutex);
        m_started.list.clear();
    }
}

TEST_F(ImportCirculationDlgTest, ProcessStaysOffAndClosingWaitsWhileADirectTransactionRuns)
{
    // Unset at first and set by hand, so once set it stays set. The rule waits on it and thereby
    // holds the loan in progress for as long as the test wants.
    CEvent release(FALSE, TRUE);
    std::atomic<bool> bInRule{false};
    m_fnHeadRule = [&](CLoanWorker&, bool&) {
        // Raised before the wait, so the test knows the worker is inside the rule. The wait is
        // limited by kWaitMs, so a test that fails early does not leave the worker blocked for
        // ever.
        bInRule = true;
        (void)release.Lock(kWaitMs);
    };
    Open();
    ChooseDirect();
    ASSERT_TRUE(Enter("LOAN"));
    ASSERT_TRUE(Enter("B1"));
    m_pDlg->m_editDirect.SetWindowText("C1");
    // Clicked directly instead of through Enter, which waits for the end of a run that cannot end
    // until release is set.
    Click(IDOK);
    ASSERT_TRUE(PumpMessagesUntil([&] { return bInRule.load(); }, kWaitMs));
    EXPECT_EQ(m_pDlg->GetState(), CImportCirculationDlg::STATE_RUNNING);
    // A new token is put in the box so that an empty entry cannot be the reason for Process being
    // off; only the running transaction is left to explain it.
    m_pDlg->m_editDirect.SetWindowText("C2");
    m_pDlg->UpdateProcessButton();
    EXPECT_FALSE(m_pDlg->m_btnProcess.IsWindowEnabled());
    Click(IDOK); // a second run is refused while the first runs
    Click(IDCANCEL);
    EXPECT_EQ(m_pDlg->GetResult(), 0) << "closed while a transaction ran";

    release.SetEvent();
    ASSERT_TRUE(WaitIdle());
    // Just C1 is listed, so the click made with C2 in the box was dropped and not kept for later.
    EXPECT_EQ(m_started.Get(), (std::vector<std::string>{"LOAN B1 C1"}));
    m_pDlg->UpdateProcessButton();
    EXPECT_TRUE(m_pDlg->m_btnProcess.IsWindowEnabled());
    EXPECT_EQ(m_pDlg->GetLoanCount(), 1);
}

TEST_F(ImportCirculationDlgTest, AChainThatCannotStartIsShownAndTheDialogGoesBackToIdle)
{
    // Component 2081 is the one that heads a loan's chain. A factory that gives null makes the
    // start itself fail, before any worker exists.
    CMenuComponents::RegisterFactory("2081", []() -> CQorComponent* { return nullptr; });
    Open();
    ChooseDirect();
    ASSERT_TRUE(Enter("LOAN"));
    ASSERT_TRUE(Enter("B1"));
    m_user.ExpectMessageBox("Unable to create component: 2081", IDOK, "Loan failure");
    ASSERT_TRUE(Enter("C1"));
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
    EXPECT_TRUE(m_pDlg->m_editDirect.IsWindowEnabled());
    m_pDlg->UpdateProcessButton();
    EXPECT_TRUE(m_pDlg->m_btnProcess.IsWindowEnabled());

    // From a file: the file is closed at the failure, the rest not read.
    m_user.ExpectMessageBox("Unable to create component: 2081", IDOK, "Loan failure");
    // LOAN and B1 are still in force from the direct entries, so C2 is at once a full loan and
    // fails. A total of two messages and not three shows that C3 was never tried.
    ASSERT_TRUE(RunFile("C2\nC3\n"));
    EXPECT_EQ(m_user.MessageBoxCount(), 2u);
    EXPECT_FALSE(m_pDlg->IsFileOpen());
    EXPECT_TRUE(Close());
}

TEST_F(ImportCirculationDlgTest, LoansGoToTheirTransactionDateWhenItChangesAndTheRestToTodayAtClosing)
{
    const CDate first(8, 3, 2027);
    const CDate second(9, 3, 2027);
    const CDate today(10, 3, 2027);
    // The days must be on file first: loans are added to a calendar day that exists, and
    // CalendarLoans would give -1 for a missing one.
    for (const CDate& d : {first, second, today})
        m_library.AddCalendarDay(d);
    Open();
    m_pDlg->m_editDate.SetWindowText(first);
    // Three loans are counted in the dialog only. The calendar still shows 0 for the day, because
    // the count is written when the transaction date changes or the dialog closes.
    ASSERT_TRUE(RunFile("LOAN\nB1\nC1\nC2\nC3\n"));
    EXPECT_EQ(m_pDlg->GetLoanCount(), 3);
    EXPECT_EQ(CalendarLoans(first), 0);

    m_pDlg->m_editDate.SetWindowText(second);
    // The file holds just an item; command and borrower carry over from the run before. As the
    // date has moved on, the 3 waiting loans go to the first day and the count starts again,
    // ending at 1.
    ASSERT_TRUE(RunFile("C1\n"));
    EXPECT_EQ(CalendarLoans(first), 3);
    EXPECT_EQ(m_pDlg->GetLoanCount(), 1);

    EXPECT_TRUE(Close());
    CloseDialog();
    // The loan made under the second date was still waiting at closing, so it goes to today: 3, 0
    // and 1 for the three days.
    EXPECT_EQ(CalendarLoans(first), 3);
    EXPECT_EQ(CalendarLoans(second), 0);
    EXPECT_EQ(CalendarLoans(today), 1);
}

TEST_F(ImportCirculationDlgTest, AMissingCalendarDayKeepsTheLoansCounted)
{
    // Only the closing day is in the calendar; neither transaction date is. When the date changes,
    // the first loan has no day to go to, so it stays counted, the second makes it 2, and both go
    // to the closing day.
    m_library.AddCalendarDay(CDate(10, 3, 2027));
    Open();
    m_pDlg->m_editDate.SetWindowText(CDate(8, 3, 2027));
    ASSERT_TRUE(RunFile("LOAN\nB1\nC1\n"));
    m_pDlg->m_editDate.SetWindowText(CDate(9, 3, 2027));
    ASSERT_TRUE(RunFile("C2\n"));
    EXPECT_EQ(m_pDlg->GetLoanCount(), 2);
    EXPECT_TRUE(Close());
    CloseDialog();
    EXPECT_EQ(CalendarLoans(CDate(10, 3, 2027)), 2);
}

TEST_F(ImportCirculationDlgTest, WorkerMessagesBecomeRowsLongOnesSplitAt127)
{
    const std::string strLong(127, 'a');
    // 127 and 73 make 200 characters. The change of letter falls exactly on the split, so a cut
    // one place off would show in either half.
    const std::string strMessage = strLong + std::string(73, 'b');
    m_fnHeadRule = [&](CLoanWorker& worker, bool& bOk) {
        CCirculationPrompt prompt;
        prompt.SetMessage1("Item is reserved");
        prompt.SetMessage2("for another borrower");
        // The import dialog answers the prompt itself. The answer is sent back as a message so
        // that the row "Answer 1" shows what the worker received.
        const int nAnswer = static_cast<CNotingLoan&>(worker).AskOperator(prompt);
        worker.GetLoanDetail()->AddMessage(("Answer " + std::to_string(nAnswer)).c_str(), CLoanDetail::MSG_INFO);
        worker.GetLoanDetail()->AddMessage(strMessage.c_str(), CLoanDetail::MSG_WARNING);
        bOk = true;
    };
    Open();
    ASSERT_TRUE(RunFile("LOAN\nB1\nC1\n"));
    // The prompt's two messages fill the two text columns of one row, and the long warning fills
    // the same two columns with its halves. The warning stands before the answer although it was
    // added after it.
    const std::vector<std::string> want = {
        "LOAN|C1|B1|Item is reserved|for another borrower",
        "LOAN|C1|B1|" + strLong + "|" + std::string(73, 'b'),
        "LOAN|C1|B1|Answer 1",
    };
    EXPECT_EQ(Rows(), want);
    EXPECT_EQ(m_pDlg->GetLoanCount(), 1);
}

TEST_F(ImportCirculationDlgTest, ARecordingThatFailsIsShownNotCountedAndTheFileGoesOn)
{
    // Atomic because the recorder's rule runs on a worker's thread.
    std::atomic<int> nRecordings{0};
    CMenuComponents::RegisterFactory("2091", [&nRecordings]() -> CQorComponent* {
        // Component 2091 does the recording at the end of the chain. It gets nullptr in place of
        // the notes, so m_started lists the chain heads alone. Only the first recording throws: C1
        // fails and C2 goes through.
        return new CNotingLoan("2091", nullptr, [&nRecordings](CLoanWorker&, bool&) {
            if (++nRecordings == 1)
                throw CQorException(0, "The loans table is damaged");
        });
    });
    Open();
    // The recorder's own reason, as at the desk; once it said only
    // "Unable to run component: 2091".
    m_user.ExpectMessageBox("The loans table is damaged", IDOK, "Loan failure");
    ASSERT_TRUE(RunFile("LOAN\nB1\nC1\nC2\n"));
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
    // C2 started after C1 had failed. A failed recording lets the file go on, unlike a chain that
    // cannot be created, which closes it.
    EXPECT_EQ(m_started.Get(), (std::vector<std::string>{"LOAN B1 C1", "LOAN B1 C2"}));
    EXPECT_EQ(m_pDlg->GetLoanCount(), 1) << "only C2 was recorded";
    bool bNotProcessed = false;
    // The rows are searched instead of compared as a whole, so other rows about the same loan do
    // not matter.
    for (const std::string& row : Rows())
        if (row.rfind("LOAN|C1|B1|", 0) == 0 && row.find("Loan was not processed.") != std::string::npos)
            bNotProcessed = true;
    EXPECT_TRUE(bNotProcessed) << ::testing::PrintToString(Rows());
}

TEST_F(ImportCirculationDlgTest, NoticesAndPanelRequestsAreAnsweredAndLoanLinesFreed)
{
    Open();
    CCirculationPrompt notice;
    CEvent noticed(FALSE, TRUE);
    // The notice carries a pointer to the event that a worker would wait on. SendMessage returns
    // only after the dialog has handled the message, so both locals outlive their use, and an
    // event left unset would mean a worker stuck for good.
    notice.m_pEvent = &noticed;
    m_pDlg->SendMessage(WM_CIRC_NOTICE, 0, reinterpret_cast<LPARAM>(&notice));
    EXPECT_TRUE(noticed.IsSet());
    for (UINT nMessage : {WM_CIRC_SHOW_RETURN, WM_CIRC_SHOW_RESOURCE_BOX})
    {
        // A new wait for each message, so the event set by the first request cannot pass for an
        // answer to the second.
        CCirculationWait wait;
        m_pDlg->SendMessage(nMessage, 0, reinterpret_cast<LPARAM>(&wait));
        EXPECT_TRUE(wait.m_pEvent->IsSet()) << nMessage;
    }
    // Freed by the dialog: the sanitizer build reports it otherwise.
    m_pDlg->SendMessage(WM_CIRC_REMOVE_LOAN, 0, reinterpret_cast<LPARAM>(new CText("C1")));
    m_pDlg->SendMessage(WM_CIRC_SECURITY_COMMAND, '-', 0);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
}

TEST_F(ImportCirculationDlgTest, ClosingOffersTheReportOnlyWhenThereAreRows)
{
    Open();
    EXPECT_TRUE(Close());
    EXPECT_TRUE(m_user.Dialogs().empty());
    CloseDialog();

    Open();
    // ZZ is no command and nothing came before it, which gives one row, enough for the report to
    // be offered at closing.
    ASSERT_TRUE(RunFile("ZZ\n"));
    CText strDate;
    m_user.OnModal(IDD_IMPORT_REPORT, [&](CWnd* pWnd) -> INT_PTR {
        auto* pReport = static_cast<CImportReportDlg*>(pWnd);
        strDate = pReport->Retrieve("SESSIONDATE");
        // The report must be handed the dialog's own error table, hence the comparison of pointers
        // and not of contents.
        EXPECT_EQ(pReport->GetDBFile("REMOTECIRCULATION"), m_pDlg->GetErrors());
        return IDCANCEL;
    });
    EXPECT_TRUE(Close());
    EXPECT_EQ(strDate.str(), "10/03/2027");
    EXPECT_EQ(m_user.Dialogs().size(), 1u);
}

TEST_F(ImportCirculationDlgTest, APlaceholderThatCannotBeAddedIsARowAndLendsNothing)
{
    Open();
    // Another workstation writes for longer than this one waits.
    CDBTransaction::SetBusyTimeout(100);
    CEvent holding(FALSE, TRUE);
    CEvent release(FALSE, TRUE);
    // The second thread opens a write transaction and keeps it open until release is set. The test
    // waits for holding before it starts the run, so the import is certain to meet the lock.
    std::thread other([&] {
        CDBTransaction transaction("write at another workstation");
        holding.SetEvent();
        (void)release.Lock(kWaitMs);
    });
    ASSERT_TRUE(holding.Lock(kWaitMs));
    // The result is kept and checked only after the join. Returning from the test while the thread
    // is still joinable would end the whole program.
    const bool bRan = RunFile("LOAN\nC1\n");
    release.SetEvent();
    other.join();
    // The busy timeout is not tied to this dialog, so the short one would also hold for later
    // tests if it were left in place.
    CDBTransaction::SetBusyTimeout(2000);
    ASSERT_TRUE(bRan);
    EXPECT_TRUE(m_started.Get().empty());
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    // With no borrower line between LOAN and C1, the placeholder borrower is assumed and has to be
    // added to the file. The first row reports the assumption, the second the failed adding, and
    // no loan starts.
    EXPECT_EQ(rows[0], "LOAN|C1|*****0000*****|BORROWER NOT ON FILE - ASSUMED *****0000*****");
    EXPECT_EQ(rows[1].rfind("LOAN|C1|*****0000*****|Unable to add borrower *****0000*****|", 0), 0u) << rows[1];
    EXPECT_GT(rows[1].size(), std::string("LOAN|C1|*****0000*****|Unable to add borrower *****0000*****|").size())
        << "the reason is given";
    CBorrBarcode borrowers;
    borrowers.MustUse(0, 1);
    EXPECT_FALSE(borrowers.Seek(borrowers.Key("*****0000*****")));
    EXPECT_TRUE(borrowers.Seek(borrowers.Key("B1"))) << "the borrower the view stood on is untouched";
    EXPECT_EQ(borrowers.GetString("SURNAME").str(), "SurnameB1");
}

TEST_F(ImportCirculationDlgTest, TheErrorTableGoesWithTheDialog)
{
    Open();
    ASSERT_TRUE(RunFile("ZZ\n"));
    // Read now, because the dialog that can tell the table's path is destroyed before the check.
    const std::string strTable = (m_pDlg->GetErrors()->GetPath() + m_pDlg->GetErrors()->GetName()).str();
    EXPECT_EQ(Rows().size(), 1u);
    m_user.AnswerModal(IDD_IMPORT_REPORT, IDCANCEL);
    Click(IDCANCEL);
    m_pDlg.reset();
    EXPECT_FALSE(std::filesystem::exists(strTable)) << strTable;
}

// Watches the stack while lines go by: a reader that recursed per line
// would go deeper with every one.
class CStackWatchingDlg : public CImportCirculationDlg
{
public:
    bool ProcessLine() override
    {
        // The address of a local stands for the current depth of the stack. Lines handled in a
        // loop all give nearly the same address; nested calls would move it further with each
        // line.
        char cHere = 0;
        const auto nHere = reinterpret_cast<std::uintptr_t>(&cHere);
        nLowest = std::min(nLowest, nHere);
        nHighest = std::max(nHighest, nHere);
        ++nLines;
        return CImportCirculationDlg::ProcessLine();
    }
    // The two bounds start at the opposite ends of the range, so the first line sets both.
    std::uintptr_t nLowest = UINTPTR_MAX;
    std::uintptr_t nHighest = 0;
    long nLines = 0;
};

TEST_F(ImportCirculationDlgTest, AHundredThousandLinesThatStartNothingDoNotDeepenTheStack)
{
    // Blank and FINISH lines alternate 100,000 times and a plain loan follows, 100,003 lines in
    // all. The loan at the end proves that the reader came all the way through.
    std::string strFile;
    for (int i = 0; i < 100000; ++i)
        strFile += i % 2 ? "FINISH\n" : "  \n";
    strFile += "LOAN\nB1\nC1\n";
    auto pDlg = std::make_unique<CStackWatchingDlg>();
    // m_pDlg points to the base class, so this reference keeps the counters within reach. It stays
    // good after the move, which passes on ownership but leaves the object where it is.
    CStackWatchingDlg& dlg = *pDlg;
    m_pDlg = std::move(pDlg);
    ASSERT_TRUE(m_pDlg->Create());
    ASSERT_TRUE(RunFile(strFile));
    EXPECT_EQ(dlg.nLines, 100003);
    // Even 16 bytes of stack for each nested line would come to about 1.6 MB, far beyond the 64 KB
    // allowed, while ordinary variation between calls fits well inside it.
    EXPECT_LT(dlg.nHighest - dlg.nLowest, 64u * 1024u) << "the stack grew with the lines";
    EXPECT_EQ(m_started.Get(), (std::vector<std::string>{"LOAN B1 C1"}));
}

TEST_F(ImportCirculationDlgTest, AnyBytesEndInRowsOrIgnoredTokensNeverInACrash)
{
    // The fixed seed makes the same files on every run, so a failing file number can be
    // reproduced.
    std::mt19937 random(24);
    Open();
    const bool bUtf16Setting = false;
    for (int nFile = 0; nFile < 1000; ++nFile)
    {
        std::string strBytes;
        // The five kinds take turns, 200 files each.
        switch (nFile % 5)
        {
        case 0: // random bytes
            strBytes.resize(random() % 2048);
            for (char& c : strBytes)
                c = static_cast<char>(random());
            break;
        case 1: // NUL bytes among short lines
            for (int i = random() % 200; i > 0; --i)
                strBytes += std::string(1 + random() % 8, static_cast<char>(random() % 3 == 0 ? 0 : 'A' + random() % 26)) +
                            (random() % 2 ? "\n" : "\r");
            break;
        case 2: // a line of 100,000 characters
            strBytes = "LOAN\n" + std::string(100000, static_cast<char>('A' + nFile % 26)) + "\nC1";
            break;
        case 3: // UTF-16 of odd length
            strBytes = std::string("\xFF\xFE", 2) + Utf16("RETURN\r\nC1\r\nZ", false) + std::string(1 + random() % 5, 'x');
            // Setting the lowest bit makes the size odd: 20 becomes 21, with a zero byte added,
            // and 21 stays. The last UTF-16 unit is then always cut in half.
            strBytes.resize(strBytes.size() | 1);
            break;
        default: // printable tokens with command words among them
            for (int i = random() % 50; i > 0; --i)
            {
                static const char* aTokens[] = {"LOAN", "RETURN", "RESERVE", "FINISH", "B1", "C9", "", " ", "\t", "x"};
                strBytes += std::string(aTokens[random() % 10]) + "\n";
            }
            break;
        }
        // The same test on the first 1024 bytes foretells whether the locale question will come
        // up. Yes is queued only then, since random bytes may look like UTF-16 too.
        if (IsTextUnicode(strBytes.data(), std::min<std::size_t>(strBytes.size(), 1024)) !=
            bUtf16Setting)
            m_user.AnswerMessageBox(IDYES);
        // The start line and column also vary from 1 to 3, so they may lie beyond the end of a
        // short or empty file.
        ASSERT_TRUE(RunFile(strBytes, std::to_string(1 + random() % 3).c_str(), std::to_string(1 + random() % 3).c_str()))
            << "file " << nFile;
    }
    EXPECT_FALSE(m_pDlg->IsFileOpen());
}

// A file run shows its tokens at most once a timer period, so that a long
// file does not wait on its screen: the first at once, then the latest at
// each tick, and the last when the run ends. The test clock drives the
// timer; what the entry box shows is read as each loan starts.
TEST_F(ImportCirculationDlgTest, AFileRunShowsItsTokensAtMostOncePerPeriod)
{
    UseManualTimerClock(true);
    std::vector<std::string> seen;
    int nLoans = 0;
    CMenuComponents::RegisterFactory("2081", [&]() -> CQorComponent* {
        // The factory is called as each loan starts, which makes it the moment to read what the
        // operator would see.
        seen.push_back(m_pDlg->m_editDirect.GetWindowTextString());
        if (++nLoans == 2)
        {
            // One period passes during the second loan, and exactly one timer may fire.
            EXPECT_EQ(AdvanceTimerClock(100), 1u);
            seen.push_back(m_pDlg->m_editDirect.GetWindowTextString());
        }
        return new CNotingLoan("2081", &m_started);
    });
    Open();
    ASSERT_TRUE(RunFile("LOAN\nB1\nC1\nC2\nC3\n"));
    UseManualTimerClock(false);
    // LOAN is shown at once and still stands when C1 and C2 start. The tick during C2 brings up
    // C2, which still stands when C3 starts; C3 appears only at the end of the run.
    EXPECT_EQ(seen, (std::vector<std::string>{"LOAN", "LOAN", "C2", "C2"}));
    EXPECT_EQ(m_pDlg->m_editDirect.GetWindowTextString(), "C3");
    EXPECT_EQ(m_pDlg->GetLoanCount(), 3);
}

// A file run's transactions share their syncs in a commit batch that ends
// with the run, whether it ends well or on a chain that cannot start; a
// direct entry is one transaction and syncs as the desk does.
TEST_F(ImportCirculationDlgTest, AFileRunCommitsInABatchThatEndsWithTheRun)
{
    std::vector<bool> batched;
    CMenuComponents::RegisterFactory("2081", [&]() -> CQorComponent* {
        // Asked while the chain is being made, so it tells whether a batch is open at the start of
        // each loan.
        batched.push_back(CCommitBatch::IsActive());
        return new CNotingLoan("2081", &m_started);
    });
    Open();
    ASSERT_TRUE(RunFile("LOAN\nB1\nC1\nC2\n"));
    EXPECT_EQ(batched, (std::vector<bool>{true, true}));
    EXPECT_FALSE(CCommitBatch::IsActive());
    EXPECT_EQ(m_pDlg->GetLoanCount(), 2);

    batched.clear();
    ChooseDirect();
    ASSERT_TRUE(Enter("C3"));
    EXPECT_EQ(batched, (std::vector<bool>{false}));

    // From here on no loan can start, so the run breaks off at C2. The batch must be closed on
    // that way out as well.
    CMenuComponents::RegisterFactory("2081", []() -> CQorComponent* { return nullptr; });
    m_user.ExpectMessageBox("Unable to create component: 2081", IDOK, "Loan failure");
    ASSERT_TRUE(RunFile("LOAN\nB1\nC2\n"));
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
    EXPECT_FALSE(CCommitBatch::IsActive());
}

} // namespace
