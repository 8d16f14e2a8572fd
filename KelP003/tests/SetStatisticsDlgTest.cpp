// "Set statistics" (172) through the scripted user and the real message
// queue: its checks, a run that writes the calendar's counts, a day missing
// from the calendar, Cancel and Escape during a run, a missing generator.
#include "circfiles/SetStatisticsDlg.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorProgressCtrl.h"
#include "VUMAX32/LCalendr.h"
#include "outside/LoanStatUpdate.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "WorkerDialogTestSupport.h"

#include <gtest/gtest.h>

#include <QProgressBar>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace setstatisticsdlgtest
{

namespace
{

using namespace workerdialogtest;
using Dlg = CSetStatisticsDlg;
using CGenerator = CTrackedWorker<CLoanStatUpdate>;

// Days are given by number within March 2027, so March(3) is 3 March 2027.
CDate March(int nDay) { return CDate(nDay, 3, 2027); }
std::string Text(const CDate& date) { return date.Export(-2).str(); }

class CSetStatisticsDlgTest : public CWorkerDialogFixture
{
protected:
    // The tests replace the "363" factory, in one case with a lambda that refers to a local of its
    // test, so the generator's own registration is renewed once the test is over.
    ~CSetStatisticsDlgTest() override { CLoanStatUpdate::Register(); }

    void SetUp() override
    {
        Library().AddBorrower("B1");
        Library().AddCopy("C1", "T1");
        // LENT is 2 March, so a finished run writes 1 loan for that day and 0 for 1 March. The
        // LOANS checks below rest on this one loan.
        Library().AddLoan("C1", "B1", March(20), {{"LENT", March(2).DtoS()}});
        // 3 March is left out on purpose: a period that reaches it brings the warning, and the
        // progress bar test adds the day itself.
        for (int n : {1, 2})
            Library().AddCalendarDay(March(n));
        UseGenerator(false);
    }

    void UseGenerator(bool bHold)
    {
        // The factory keeps bHold by value and makes a new generator at each call, so it may be
        // used for several runs and after this method has returned.
        CMenuComponents::RegisterFactory("363", [bHold] { return new CGenerator(bHold); });
    }

    void Open(const std::function<void(Dlg&)>& fn)
    {
        // RunDialog returns after the dialog has been closed and destroyed, so a live count above
        // 0 here means that a CGenerator was not deleted. Generators of another class are not
        // counted.
        RunDialog<Dlg>(fn);
        EXPECT_EQ(CGenerator::s_nLive, 0);
    }

    static void Period(Dlg& dlg, const std::string& strStart, const std::string& strStop)
    {
        Type(dlg, Dlg::IDC_START, strStart.c_str());
        Type(dlg, Dlg::IDC_STOP, strStop.c_str());
    }

    static long Loans(int nDay)
    {
        CLCalendr calendar;
        calendar.MustUse(0, 1);
        // A fatal assertion needs a function returning void, so a day that is not found is only
        // recorded as a failure and the reading goes on.
        EXPECT_TRUE(calendar.Seek(calendar.Key(March(nDay).DtoS().c_str())));
        return calendar.GetLong("LOANS");
    }
};

// The generator's progress passed to the dialog's bar, held after its
// second day until the test lets it go on.
class CPausingProgress : public IProgress
{
public:
    void SetRange(long nTotal, int n) override { m_pBar->SetRange(nTotal, n); }
    void SetStep(long nSize, int n) override { m_pBar->SetStep(nSize, n); }
    void SetCaption(const char* pszText, int n) override { m_pBar->SetCaption(pszText, n); }
    void Step(long nSteps, int n) override
    {
        // The step is passed on before the hold, so the bar has already been told of the second
        // day when m_bHeld goes up. Only the second call waits; the first and third pass straight
        // through.
        m_pBar->Step(nSteps, n);
        if (++m_nSteps != 2)
            return;
        m_bHeld = true;
        // The wait is bounded by kWaitMs, 10 seconds, so that a test which never raises m_bGoOn
        // still lets the generator finish.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (!m_bGoOn && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void Reset(int n) override { m_pBar->Reset(n); }
    void Init(int nOption) override { m_pBar->Init(nOption); }

    // Must be set before the generator reports anything, because the forwarding methods use it
    // unchecked. CPausingGenerator::SetProgress does this.
    IProgress* m_pBar = nullptr;
    // Counts the calls of Step, not the nSteps they carry. Only Step touches it, so it need not be
    // atomic as the two flags are.
    int m_nSteps = 0;
    // Raised by the generator in Step and read by the test while it pumps messages; m_bGoOn goes
    // the other way.
    std::atomic<bool> m_bHeld{false};
    std::atomic<bool> m_bGoOn{false};
};

class CPausingGenerator : public CLoanStatUpdate
{
public:
    // Only a reference is kept, so the progress must outlive the generator. The test declares it
    // before it opens the dialog.
    explicit CPausingGenerator(CPausingProgress& progress) : m_progress(progress) {}
    void SetProgress(IProgress* pProgress) override
    {
        // The dialog's bar becomes the target of the wrapper, and the generator gets the wrapper
        // in its place. The target is set first, so it is there by the first report.
        m_progress.m_pBar = pProgress;
        CLoanStatUpdate::SetProgress(&m_progress);
    }

private:
    CPausingProgress& m_progress;
};

TEST_F(CSetStatisticsDlgTest, TheBarShowsTheDaysCountedWhileTheRunGoesOn)
{
    Library().AddCalendarDay(March(3));
    CPausingProgress progress;
    CMenuComponents::RegisterFactory("363", [&progress] { return new CPausingGenerator(progress); });
    Open([&](Dlg& dlg) {
        auto* pBar = GetDlgItemAs<CQorProgressCtrl>(&dlg, Dlg::IDC_PROGRESS);
        ASSERT_NE(pBar, nullptr);
        auto* pWidget = static_cast<QProgressBar*>(pBar->GetNativeWidget());
        Period(dlg, Text(March(1)), Text(March(3)));
        Click(dlg, IDOK);
        // Two of the three days counted, the third not yet.
        EXPECT_TRUE(PumpMessagesUntil([&] { return progress.m_bHeld && pWidget->value() == 2; }, kWaitMs))
            << pWidget->value();
        // One unit for each day of the period: 1, 2 and 3 March.
        EXPECT_EQ(pWidget->maximum(), 3);
        EXPECT_NE(dlg.GetGenerator(), nullptr);
        progress.m_bGoOn = true;
        // The end of the run reaches the dialog through the message queue, so it has to be pumped
        // for GetGenerator to become null.
        ASSERT_TRUE(PumpMessagesUntil([&] { return dlg.GetGenerator() == nullptr; }, kWaitMs));
        // QProgressBar::reset puts the value one below the minimum, which is -1 for a minimum of
        // 0, so a negative value counts as reset too.
        EXPECT_TRUE(PumpMessagesUntil([&] { return pWidget->value() <= 0; }, kWaitMs)) << "reset after the run";
    });
    EXPECT_EQ(Loans(2), 1);
}

TEST_F(CSetStatisticsDlgTest, OKRefusesAPeriodThatIsNotOne)
{
    const struct
    {
        const char* pszName;
        std::string strStart;
        std::string strStop;
        const char* pszReason;
        // The field that must have the focus after the refusal. With the dates in the wrong order
        // this is the start, although the message speaks of the stop date.
        int nFocus;
    } aCases[] = {
        {"no start", "", Text(March(2)), "Start date must be entered", Dlg::IDC_START},
        {"unreadable start", "31/02/2027", Text(March(2)), "Start date must be entered", Dlg::IDC_START},
        {"no end", Text(March(1)), "", "Stop date must be entered", Dlg::IDC_STOP},
        {"end before start", Text(March(2)), Text(March(1)), "Stop date must be later than start date", Dlg::IDC_START},
    };
    // One box is expected for each case, in the order of the table, before the dialog opens, since
    // the boxes come up during the clicks below.
    for (const auto& c : aCases)
        m_user.ExpectMessageBox(std::string("Unable to generate.\r\n") + c.pszReason + ".", IDOK,
                                "Update loan statistics", MB_OK | MB_ICONEXCLAMATION);
    Open([&](Dlg& dlg) {
        EXPECT_EQ(dlg.GetCaption(), "Set loan statistics: Utilities: Circulation: Kel");
        for (const auto& c : aCases)
        {
            SCOPED_TRACE(c.pszName);
            Period(dlg, c.strStart, c.strStop);
            Click(dlg, IDOK);
            EXPECT_EQ(dlg.GetGenerator(), nullptr);
            EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(c.nFocus));
        }
    });
    EXPECT_EQ(Loans(2), 0);
}

TEST_F(CSetStatisticsDlgTest, ARunWritesTheCalendarsCountsAndAMissingDayIsAWarning)
{
    Open([&](Dlg& dlg) {
        // One day: the end may equal the start.
        Period(dlg, Text(March(2)), Text(March(2)));
        Click(dlg, IDOK);
        // Checked before any messages are pumped, so the run still counts as going on, however
        // quickly the generator works.
        ASSERT_NE(dlg.GetGenerator(), nullptr);
        EXPECT_FALSE(IsEnabled(dlg, IDOK));
        EXPECT_FALSE(IsEnabled(dlg, Dlg::IDC_START));
        ASSERT_TRUE(PumpMessagesUntil([&] { return dlg.GetGenerator() == nullptr; }, kWaitMs));
        EXPECT_EQ(m_user.MessageBoxCount(), 0u);
        EXPECT_EQ(Loans(2), 1);
        EXPECT_TRUE(IsEnabled(dlg, IDOK));
        EXPECT_TRUE(IsEnabled(dlg, Dlg::IDC_START));

        m_user.ExpectMessageBox("Days not in the calendar, not counted: 03/03/2027", IDOK, "Warning",
                                MB_OK | MB_ICONEXCLAMATION);
        Period(dlg, Text(March(1)), Text(March(3)));
        Click(dlg, IDOK);
        ASSERT_TRUE(PumpMessagesUntil([&] { return dlg.GetGenerator() == nullptr; }, kWaitMs));
        // The records were not cleared after the first run, so this 1 also shows that the first
        // run gave no box.
        EXPECT_EQ(m_user.MessageBoxCount(), 1u);
    });
    EXPECT_EQ(Loans(1), 0);
    // 2 March was counted by both runs and still has 1, not 2: a run writes the count afresh
    // rather than adding to it.
    EXPECT_EQ(Loans(2), 1);
}

TEST_F(CSetStatisticsDlgTest, CancelOrEscapeDuringARunAbortsItAndTheDialogStaysOpen)
{
    UseGenerator(true);
    for (const bool bEscape : {false, true})
    {
        SCOPED_TRACE(bEscape ? "Escape" : "Cancel");
        m_user.ExpectMessageBox("Statistics update aborted at user request", IDOK,
                                "Error attempting to update statistics", MB_OK | MB_ICONERROR);
        Open([&](Dlg& dlg) {
            Period(dlg, Text(March(1)), Text(March(2)));
            Click(dlg, IDOK);
            ASSERT_NE(dlg.GetGenerator(), nullptr);
            if (bEscape)
                PressEscape(dlg);
            else
                Click(dlg, IDCANCEL);
            // A result of 0 means that the dialog is still open: during a run, Cancel and Escape
            // only ask the generator to stop.
            EXPECT_EQ(dlg.GetResult(), 0);
            // Cancel stays disabled until the aborted run has ended, and is then enabled again so
            // that RunDialog can close the dialog with it.
            EXPECT_FALSE(IsEnabled(dlg, IDCANCEL));
            ASSERT_TRUE(PumpMessagesUntil([&] { return dlg.GetGenerator() == nullptr; }, kWaitMs));
            EXPECT_EQ(dlg.GetResult(), 0);
            EXPECT_TRUE(IsEnabled(dlg, IDCANCEL));
            EXPECT_EQ(m_user.MessageBoxCount(), 1u);
            // Without this the Escape turn would find two boxes where it expects one.
            m_user.ClearRecords();
        });
    }
    EXPECT_EQ(Loans(2), 0);
}

TEST_F(CSetStatisticsDlgTest, AMissingGeneratorIsReported)
{
    CMenuComponents::RegisterFactory("363", [] { return nullptr; });
    m_user.ExpectMessageBox("Statistics generator was unable to be started", IDOK, "Error generating statistics",
                            MB_OK);
    Open([&](Dlg& dlg) {
        Period(dlg, Text(March(1)), Text(March(2)));
        Click(dlg, IDOK);
        EXPECT_EQ(dlg.GetGenerator(), nullptr);
        // The controls must not stay locked when no run has begun, or the user could not try
        // again.
        EXPECT_TRUE(IsEnabled(dlg, IDOK));
    });
}

} // namespace

} // namespace setstatisticsdlgtest
