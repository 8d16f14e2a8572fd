// The end of a loan chain at the desk: recording through "2091" and what
// happens when the recorder is missing or refuses, a renewal's fine carried
// to the fines panel, and notices from workers.
#include "CirculateDlgTestSupport.h"

#include "desk/FinesPanel.h"
#include "QORDB32/QorException.h"
#include "win/Sync.h"

#include <thread>

using namespace desktest;

namespace
{

class CWorkerStatusTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        m_library.AddBorrower("B1");
        m_library.AddTitle("T1");
        // C1 is not on loan, so scanning it after B1 sets off a new loan that ends at the "2091"
        // recorder.
        m_library.AddCopy("C1", "T1");
    }
};

// "2091" refusing to run: its own worker whose run fails.
class CFailingRecorder : public CLoanWorker
{
public:
    CFailingRecorder() : CLoanWorker("2091") {}

protected:
    // Of the exception's values only the text "Disk full" is expected at the desk: alone in the
    // box, and in front of the general sentence in the message line.
    void ApplyRule(bool&) override { throw CQorException(4, "Disk full", "Loans"); }
};

TEST_F(CWorkerStatusTest, RecorderThatCannotRecordLeavesTheLoanUnprocessed)
{
    struct SCase
    {
        const char* pszName;
        CMenuComponents::Factory fnRecorder;
        std::string strBox;  // one box: the run's own reason when it gave one
        std::string strLine; // the reason, when the run gave one, comes first
    };
    const SCase aCases[] = {
        {"no component", [] { return nullptr; }, "Unable to create component: 2091", "Loan was not processed."},
        {"run fails", [] { return new CFailingRecorder; }, "Disk full", "Disk full.  Loan was not processed."},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CMenuComponents::RegisterFactory("2091", c.fnRecorder);
        // The box count below must be that of this case alone.
        m_user.ClearRecords();
        m_user.AnswerMessageBox(IDOK);
        CCirculateDlg& desk = OpenDesk();
        Scan("B1");
        Scan("C1");
        // Scanning only sets the chain going; its workers report back through messages, so the
        // results may be read only once the desk is idle.
        ASSERT_TRUE(WaitIdle());
        const auto boxes = m_user.MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].strText, c.strBox);
        EXPECT_EQ(boxes[0].strCaption, "Loan failure");
        EXPECT_EQ(desk.GetMessageText(), c.strLine);
        EXPECT_TRUE(LoanLines().empty());
        EXPECT_EQ(desk.GetLoansCounted(), 0);
        // State 0 shows that the failed loan has not left a transaction open.
        EXPECT_EQ(desk.GetTransactionState(), 0);
        // The desk is closed so that the next case starts with a new one and no borrower from this
        // case.
        m_pDesk.reset();
    }
}

// "2091" recording a renewal with an overdue fine.
class CRenewalRecorder : public CLoanWorker
{
public:
    CRenewalRecorder() : CLoanWorker("2091") {}

protected:
    // The bool is left as it came, so the run counts as successful. What the desk shows is taken
    // from the loan detail filled in here.
    void ApplyRule(bool&) override
    {
        GetLoanDetail()->SetRenewal(true);
        GetLoanDetail()->SetRenewalFine(1.5);
        GetLoanDetail()->SetLoanLine("C1\trenewed");
    }
};

TEST_F(CWorkerStatusTest, RenewalAddsItsFineToTheFinesPanel)
{
    CMenuComponents::RegisterFactory("2091", [] { return new CRenewalRecorder; });
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    Scan("C1");
    ASSERT_TRUE(WaitIdle());
    // A renewal goes into its own count and leaves the loans count at 0.
    EXPECT_EQ(desk.GetRenewalsCounted(), 1);
    EXPECT_EQ(desk.GetLoansCounted(), 0);
    EXPECT_DOUBLE_EQ(desk.GetFinesTotal(), 1.5);
    // The panel had no fines before, so the renewal must also have told it whose fine this is.
    EXPECT_EQ(desk.GetFinesPanel()->GetBorrower(), "B1");
    EXPECT_DOUBLE_EQ(desk.GetFinesPanel()->GetTotal(), 1.5);
}

// "2091" ending well without recording anything, as for a refused renewal.
class CRecorderOfNothing : public CLoanWorker
{
public:
    CRecorderOfNothing() : CLoanWorker("2091") {}

protected:
    // The renewal flag is set but no loan line, so the test shows that the flag alone must not
    // make the desk count a renewal.
    void ApplyRule(bool&) override
    {
        GetLoanDetail()->SetRenewal(true);
        GetLoanDetail()->AddMessage("Not renewed", CLoanDetail::MSG_ERROR);
    }
};

TEST_F(CWorkerStatusTest, RecorderThatRecordsNothingAddsNoLineAndCountsNothing)
{
    CMenuComponents::RegisterFactory("2091", [] { return new CRecorderOfNothing; });
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    Scan("C1");
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(LoanLines().empty());
    EXPECT_EQ(desk.GetRenewalsCounted(), 0);
    EXPECT_EQ(desk.GetLoansCounted(), 0);
    EXPECT_EQ(desk.GetMessageText(), "Not renewed");
}

TEST_F(CWorkerStatusTest, NoticeIsShownAndItsSenderReleased)
{
    CCirculateDlg& desk = OpenDesk();
    // An auto-reset event that starts unsignalled: the Lock(0) that succeeds below also uses up
    // the signal.
    CEvent event(FALSE, FALSE);
    CCirculationPrompt notice;
    notice.SetMessage1("Item belongs to another library");
    notice.m_nIcon = CCirculationPrompt::ICON_INFORMATION;
    // Both notice and event are locals used by another thread, so they must live until the sender
    // has been joined.
    notice.m_pEvent = &event;
    // SendMessage from another thread blocks until the window's own thread handles the message.
    // This thread therefore has to pump first and join afterwards; joining first would leave both
    // waiting.
    std::thread sender([&] { ::SendMessage(desk.GetSafeHwnd(), WM_CIRC_NOTICE, 0, reinterpret_cast<LPARAM>(&notice)); });
    ASSERT_TRUE(PumpMessagesUntil([&] { return event.Lock(0) != FALSE; }, kWaitMs));
    sender.join();
    EXPECT_EQ(desk.GetMessageText(), "Item belongs to another library");
    EXPECT_EQ(desk.GetMessageIcon(), 0) << "a notice shows its line without an icon";
}

TEST_F(CWorkerStatusTest, ClosingTheDeskAnswersAWaitingWorkerAndEndsTheChain)
{
    // -1 stands for no answer yet. It is atomic because the rule writes it on the worker's thread.
    std::atomic<int> nAnswer{-1};
    SetRule(2084, [&nAnswer](CLoanWorker& worker, bool& bOk) {
        CCirculationPrompt prompt;
        prompt.SetMessage1("Lend?");
        // AskOperator holds the worker until the desk answers, which is the state the test needs
        // when it closes the desk.
        nAnswer = static_cast<CPassWorker&>(worker).AskOperator(prompt);
        bOk = nAnswer == CCirculationPrompt::ANSWER_FIRST;
    });
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    Scan("C1");
    // The override bar is the sign that the question has reached the desk and the worker is
    // waiting.
    ASSERT_TRUE(PumpMessagesUntil([&] { return desk.GetOverrideBar() != nullptr; }, kWaitMs));
    m_pDesk.reset(); // waits, pumping, until the chain has ended
    // Closing counts as the second answer, so bOk becomes false, the chain stops and the recorder
    // is not reached.
    EXPECT_EQ(nAnswer, CCirculationPrompt::ANSWER_SECOND);
    EXPECT_TRUE(RecordedBarcodes().empty());
}

} // namespace
