// Prompts at the desk: a worker's question shown on the prompt bar and
// answered with Override or Finish (buttons, or the command words scanned),
// the worker resuming on the answer; prompts queued together shown one after
// the other; the sounds and beeps of a prompt.
#include "CirculateDlgTestSupport.h"

#include "QORDB32/Language.h"
#include "win/Sync.h"
#include "win/TimerClock.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace desktest;

namespace
{

class CPromptBarTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        m_library.AddBorrower("B1");
        m_library.AddTitle("T1");
        m_library.AddCopy("C1", "T1");
        // Worker 2084 asks whether the loan may go on and obeys the answer.
        SetRule(2084, [this](CLoanWorker& worker, bool& bOk) {
            CCirculationPrompt prompt;
            prompt.SetMessage1("Item is a reference copy");
            prompt.SetMessage2("Lend it anyway?");
            m_nAnswer = static_cast<CPassWorker&>(worker).AskOperator(prompt);
            bOk = m_nAnswer == CCirculationPrompt::ANSWER_FIRST;
        });
    }

    // Scans the borrower and the item and waits until the question shows.
    CCirculateDlg& AskAtDesk()
    {
        CCirculateDlg& desk = OpenDesk();
        Scan("B1");
        Scan("C1");
        EXPECT_TRUE(PumpMessagesUntil([&] { return desk.GetOverrideBar() != nullptr; }, kWaitMs));
        return desk;
    }

    std::atomic<int> m_nAnswer{-1};
};

TEST_F(CPromptBarTest, WorkerQuestionIsShownOnTheBar)
{
    CCirculateDlg& desk = AskAtDesk();
    COverrideBar* pBar = desk.GetOverrideBar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->GetMessage1(), "Item is a reference copy");
    EXPECT_EQ(pBar->m_stMessage.GetWindowTextString(), "Item is a reference copy\nLend it anyway?");
    EXPECT_TRUE(desk.GetDlgItem(CCirculateDlg::IDC_OVERRIDE)->IsWindowEnabled());
    EXPECT_FALSE(desk.GetModeButton(CCirculateDlg::MODE_RETURNS).IsWindowEnabled());

    pBar->m_btnFinish.Click();
    ASSERT_TRUE(WaitIdle());
}

// While the worker waits, the label says what it waits for; a barcode or
// another command scanned meanwhile is refused with the error sound and
// not kept for later; once answered the desk's own label comes back.
TEST_F(CPromptBarTest, InputWhileAskedIsRefusedAloud)
{
    CCirculateDlg& desk = OpenDesk();
    Scan("B1");
    const CText strBefore = desk.GetPromptLabel();
    Scan("C1");
    ASSERT_TRUE(PumpMessagesUntil([&] { return desk.GetOverrideBar() != nullptr; }, kWaitMs));
    EXPECT_EQ(desk.GetPromptLabel(), "Override or Finish");
    m_user.ClearRecords();
    for (const char* pszInput : {"C1", "RETURN"})
    {
        SCOPED_TRACE(pszInput);
        const size_t nBeeps = m_user.Beeps().size();
        Scan(pszInput);
        ASSERT_EQ(m_user.Beeps().size(), nBeeps + 1);
        EXPECT_EQ(m_user.Beeps().back(), static_cast<UINT>(MB_ICONHAND));
        EXPECT_NE(desk.GetOverrideBar(), nullptr);
        EXPECT_EQ(desk.GetMode(), CCirculateDlg::MODE_LOANS);
    }
    Scan("FINISH");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(m_nAnswer, CCirculationPrompt::ANSWER_SECOND);
    EXPECT_TRUE(RecordedBarcodes().empty());
    EXPECT_EQ(desk.GetOverrideBar(), nullptr);
    EXPECT_EQ(desk.GetPromptLabel(), strBefore);
}

// Every way of answering, and what the worker then does with the loan.
TEST_F(CPromptBarTest, AnswersReachTheWorkerWhichResumes)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(CCirculateDlg&, CDeskTest&)> fnAnswer;
        int nAnswer;
        bool bRecorded;
    };
    const SCase aCases[] = {
        {"Override button on the bar", [](CCirculateDlg& d, CDeskTest&) { d.GetOverrideBar()->m_btnOverride.Click(); },
         CCirculationPrompt::ANSWER_FIRST, true},
        {"Finish button on the bar", [](CCirculateDlg& d, CDeskTest&) { d.GetOverrideBar()->m_btnFinish.Click(); },
         CCirculationPrompt::ANSWER_SECOND, false},
        {"OVERRIDE scanned", [this](CCirculateDlg&, CDeskTest&) { Scan("OVERRIDE"); }, CCirculationPrompt::ANSWER_FIRST,
         true},
        {"FINISH scanned", [this](CCirculateDlg&, CDeskTest&) { Scan("FINISH"); }, CCirculationPrompt::ANSWER_SECOND,
         false},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        m_nAnswer = -1;
        {
            std::lock_guard lock(m_recorded.mutex);
            m_recorded.barcodes.clear();
        }
        CCirculateDlg& desk = AskAtDesk();
        ASSERT_NE(desk.GetOverrideBar(), nullptr);
        c.fnAnswer(desk, *this);
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(m_nAnswer, c.nAnswer);
        EXPECT_EQ(RecordedBarcodes().size(), c.bRecorded ? 1u : 0u);
        EXPECT_EQ(desk.GetOverrideBar(), nullptr);
        EXPECT_EQ(desk.GetQueuedPromptCount(), 0u);
        EXPECT_TRUE(desk.GetModeButton(CCirculateDlg::MODE_RETURNS).IsWindowEnabled());
        m_pDesk.reset();
    }
}

// A borrower serving himself who walks away from a question is answered
// Finish after 15 seconds; a new message on the bar starts them again.
TEST_F(CPromptBarTest, SelfCirculationPromptLeftAloneIsFinished)
{
    m_library.SetParameter("AllowLoan", "STAFF");
    UseManualTimerClock(true);
    struct SRealClock
    {
        ~SRealClock() { UseManualTimerClock(false); }
    } realClock;
    CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_LOANS, 1);
    CEvent answered(FALSE, FALSE);
    CCirculationPrompt prompt;
    prompt.SetMessage1("Item is a reference copy");
    prompt.m_pEvent = &answered;
    ::PostMessage(desk.GetSafeHwnd(), WM_CIRC_PROMPT, 0, reinterpret_cast<LPARAM>(&prompt));
    ASSERT_TRUE(PumpMessagesUntil([&] { return desk.GetOverrideBar() != nullptr; }, kWaitMs));
    COverrideBar* pBar = desk.GetOverrideBar();
    pBar->SetOverrideMode(0);

    AdvanceTimerClock(14000);
    pBar->SetMessage("Item is a reference copy", "Lend it anyway?");
    AdvanceTimerClock(14000);
    PumpWaitingMessages();
    EXPECT_EQ(prompt.m_nAnswer, CCirculationPrompt::ANSWER_NONE);
    ASSERT_EQ(desk.GetOverrideBar(), pBar);

    AdvanceTimerClock(1000);
    // Answered: both buttons are back to their defaults.
    EXPECT_EQ(pBar->m_stOverrideTip.GetWindowTextString(), "{Tip}\nOverride: allow this privilege");
    EXPECT_EQ(pBar->m_stFinishTip.GetWindowTextString(), "{Tip}\nDo NOT allow privilege");
    EXPECT_EQ(pBar->m_btnOverride.GetWindowTextString(), "Override");
    ASSERT_TRUE(PumpMessagesUntil([&] { return desk.GetOverrideBar() == nullptr; }, kWaitMs));
    EXPECT_EQ(prompt.m_nAnswer, CCirculationPrompt::ANSWER_SECOND);
    EXPECT_TRUE(answered.Lock(0));
}

TEST_F(CPromptBarTest, TwoQueuedPromptsAreShownOneAfterTheOther)
{
    CCirculateDlg& desk = OpenDesk();
    CEvent first(FALSE, FALSE), second(FALSE, FALSE);
    CCirculationPrompt a, b;
    a.SetMessage1("first");
    a.m_pEvent = &first;
    b.SetMessage1("second");
    b.m_pEvent = &second;
    std::thread raiser([&] {
        ::PostMessage(desk.GetSafeHwnd(), WM_CIRC_PROMPT, 0, reinterpret_cast<LPARAM>(&a));
        ::PostMessage(desk.GetSafeHwnd(), WM_CIRC_PROMPT, 0, reinterpret_cast<LPARAM>(&b));
    });
    raiser.join();
    ASSERT_TRUE(PumpMessagesUntil([&] { return desk.GetQueuedPromptCount() == 2; }, kWaitMs));
    EXPECT_EQ(desk.GetOverrideBar()->GetMessage1(), "first");

    desk.OnOverride();
    EXPECT_EQ(a.m_nAnswer, CCirculationPrompt::ANSWER_FIRST);
    EXPECT_TRUE(first.Lock(0));
    ASSERT_NE(desk.GetOverrideBar(), nullptr);
    EXPECT_EQ(desk.GetOverrideBar()->GetMessage1(), "second");

    desk.OnFinish();
    EXPECT_EQ(b.m_nAnswer, CCirculationPrompt::ANSWER_SECOND);
    EXPECT_TRUE(second.Lock(0));
    EXPECT_EQ(desk.GetOverrideBar(), nullptr);
}

TEST_F(CPromptBarTest, SoundsAndBeepsOfAPrompt)
{
    const std::string strFolder = "Lang" + CLanguage::GetActiveLanguage().str();
    std::filesystem::create_directories(m_library.GetHome() + "/" + strFolder);
    std::ofstream(m_library.GetHome() + "/" + strFolder + "/Present.wav") << "RIFF";
    const std::string strPath = ".\\" + strFolder + "\\";

    struct SCase
    {
        const char* pszSound1;
        const char* pszSound2;
        std::vector<std::string> sounds; // played, after the stop of any sound
        std::vector<UINT> beeps;
    };
    const SCase aCases[] = {
        // Two sounds: the multiple cue, and the icon's beep as well.
        {"A.wav", "B.wav", {strPath + "Multiple.wav"}, {MB_ICONHAND}},
        // One sound that exists: played in place of the beep.
        {"Present.wav", "", {strPath + "Present.wav"}, {}},
        // One sound that does not exist: the beep only.
        {"Missing.wav", "", {}, {MB_ICONHAND}},
        {"", "", {}, {MB_ICONHAND}},
    };
    CCirculateDlg& desk = OpenDesk();
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszSound1) + "+" + c.pszSound2);
        m_user.ClearRecords();
        auto* pPrompt = new CCirculationPrompt;
        pPrompt->SetSound1(c.pszSound1);
        pPrompt->SetSound2(c.pszSound2);
        pPrompt->m_nIcon = CCirculationPrompt::ICON_STOP;
        pPrompt->m_pComponent = &desk; // the desk's own: it deletes it
        desk.QueuePrompt(pPrompt);
        std::vector<std::string> sounds;
        for (const std::string& s : m_user.Sounds())
            if (!s.empty())
                sounds.push_back(s);
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_EQ(m_user.Beeps(), c.beeps);
        desk.OnFinish();
    }
}

} // namespace
