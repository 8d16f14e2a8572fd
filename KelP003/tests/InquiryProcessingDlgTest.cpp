// "Inquiry Processing" (162) through the scripted user and the real message
// queue: a run to the end, Cancel and Escape during a run, a component or
// interface that is missing, and a table that cannot be opened.
#include "circfiles/1001Component.h"
#include "circfiles/InquiryProcessingDlg.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBibreq.h"
#include "VUMAX32/LRequest.h"
#include "outside/LoadLBibreq.h"
#include "testing/Library.h"
#include "testing/ScreenCheck.h"
#include "testing/ScriptedUser.h"
#include "WorkerDialogTestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

namespace inquiryprocessingdlgtest
{

namespace
{

using namespace workerdialogtest;
using Dlg = CInquiryProcessingDlg;
using CProcessor = CTrackedWorker<CLoadLBibreq>;
using CNotAProcessor = CTrackedWorker<C1001Component>;

// Each test starts with one title, one borrower and one request, and with component "345" supplied
// by a factory the test controls. Open runs the dialog modally under the scripted user, and Count
// reads the tables afterwards to show whether the request was processed.
class CInquiryProcessingDlgTest : public CWorkerDialogFixture
{
protected:
    // Factories are registered through a static call, so one set by a test would outlast it.
    // CLoadLBibreq registers itself again here for whatever runs next.
    ~CInquiryProcessingDlgTest() override { CLoadLBibreq::Register(); }

    void SetUp() override
    {
        Library().AddTitle("T1");
        Library().AddBorrower("B1");
        CLRequest requests;
        // BRLK and BORRCODE hold the codes of the title and borrower added above. This single
        // record is what the counts at the end of the tests follow.
        CTestLibrary::AddRecord(requests, {{"REQNO", "1"}, {"BRLK", "T1"}, {"BORRCODE", "B1"}}, {});
        UseProcessor(false);
    }

    // The lambda copies bHold because it runs later, when the dialog asks for the component. The
    // cancel test passes true and relies on the run still being in progress when it clicks.
    void UseProcessor(bool bHold)
    {
        CMenuComponents::RegisterFactory("345", [bHold] { return new CProcessor(bHold); });
    }

    // Once the dialog has ended no worker of either kind may be alive, whether the run finished,
    // was aborted or never started.
    void Open(const std::function<void(Dlg&)>& fn)
    {
        RunDialog<Dlg>(fn);
        EXPECT_EQ(CProcessor::s_nLive, 0);
        EXPECT_EQ(CNotAProcessor::s_nLive, 0);
    }

    // The rvalue parameter lets a caller pass a temporary such as CLRequest(), so each count opens
    // a view of its own.
    static long Count(CDBViewOuter&& view)
    {
        view.MustUse(0, 1);
        return view.RecCount();
    }
};

// Before a run the dialog says what Process does and labels its bar.
TEST_F(CInquiryProcessingDlgTest, TheDialogSaysWhatItDoesOnTheScreen)
{
    // This window is made with Create and not run modally, so the test has to destroy it itself at
    // the end.
    Dlg dlg(nullptr, nullptr);
    ASSERT_TRUE(dlg.Create());
    auto* pWindow = static_cast<QWidget*>(dlg.GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "inquiry-processing").empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
    for (const std::string& strFault : screencheck::ControlFaults(pWindow))
        ADD_FAILURE() << strFault;
    EXPECT_NE(dlg.GetDlgItemText(Dlg::IDC_STATUS).str().find("Process"), std::string::npos);
    bool bBarLabelled = false;
    // A hidden label with the right text does not count, so visibility is tested along with the
    // text.
    for (const QLabel* pLabel : pWindow->findChildren<QLabel*>())
        bBarLabelled = bBarLabelled || (pLabel->isVisible() && pLabel->text() == "Progress");
    EXPECT_TRUE(bBarLabelled);
    dlg.DestroyWindow();
}

TEST_F(CInquiryProcessingDlgTest, ARunProcessesTheRequestsAndLeavesOnlyClose)
{
    Open([&](Dlg& dlg) {
        EXPECT_EQ(dlg.GetCaption(), "Inquiry Processing: System: Utilities: Kel");
        EXPECT_EQ(dlg.GetDlgItemText(IDCANCEL), "&Cancel");
        Click(dlg, IDOK);
        EXPECT_TRUE(dlg.IsRunning());
        EXPECT_FALSE(IsEnabled(dlg, IDOK));
        // The run ends through the message queue, so the test must pump messages. A failed ASSERT
        // here leaves only the lambda; the checks after Open still run.
        ASSERT_TRUE(PumpMessagesUntil([&] { return !dlg.IsRunning(); }, kWaitMs));
        EXPECT_EQ(dlg.GetProcessor(), nullptr);
        // The status text gets its own wait, as it may arrive after IsRunning has turned false.
        ASSERT_TRUE(PumpMessagesUntil([&] { return dlg.GetDlgItemText(Dlg::IDC_STATUS) == "Processing completed."; },
                                      kWaitMs));
        EXPECT_EQ(dlg.GetDlgItemText(IDCANCEL), "Close");
        EXPECT_TRUE(IsEnabled(dlg, IDCANCEL));
        EXPECT_FALSE(IsEnabled(dlg, IDOK));
        // One run per opening.
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.IsRunning());
    });
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
    // The one request has left its table and one record stands in CLBibreq.
    EXPECT_EQ(Count(CLRequest()), 0);
    EXPECT_EQ(Count(CLBibreq()), 1);
}

TEST_F(CInquiryProcessingDlgTest, CancelOrEscapeDuringARunAbortsItAndTheDialogStaysOpen)
{
    UseProcessor(true);
    // Both passes use the same request: an aborted run leaves it in place, so the second pass
    // still has something to process.
    for (const bool bEscape : {false, true})
    {
        SCOPED_TRACE(bEscape ? "Escape" : "Cancel");
        // The answer is queued before the dialog opens because the box appears while the lambda is
        // pumping messages.
        m_user.ExpectMessageBox("Processing aborted at user request", IDOK, "Processing failed",
                                MB_OK | MB_ICONEXCLAMATION);
        Open([&](Dlg& dlg) {
            Click(dlg, IDOK);
            ASSERT_TRUE(dlg.IsRunning());
            EXPECT_EQ(dlg.GetDlgItemText(IDCANCEL), "Cancel");
            if (bEscape)
                PressEscape(dlg);
            else
                Click(dlg, IDCANCEL);
            // A result of 0 means the dialog has not been ended. It is checked now and again after
            // the run stops, since either moment could close it.
            EXPECT_EQ(dlg.GetResult(), 0);
            EXPECT_FALSE(IsEnabled(dlg, IDCANCEL));
            ASSERT_TRUE(PumpMessagesUntil([&] { return !dlg.IsRunning(); }, kWaitMs));
            EXPECT_EQ(dlg.GetResult(), 0);
            EXPECT_EQ(dlg.GetDlgItemText(IDCANCEL), "Close");
            EXPECT_TRUE(IsEnabled(dlg, IDCANCEL));
            EXPECT_EQ(m_user.MessageBoxCount(), 1u);
            // Clearing the records lets the next pass expect a count of 1 again.
            m_user.ClearRecords();
        });
    }
    EXPECT_EQ(Count(CLRequest()), 1);
}

TEST_F(CInquiryProcessingDlgTest, AMissingComponentOrInterfaceLeavesTheDialogReady)
{
    const struct
    {
        const char* pszName;
        std::function<CQorComponent*()> fnFactory;
        // The first factory fails to create anything, while the second creates a component that
        // lacks the interface, so each stops at a different step with its own message.
        const char* pszMessage;
    } aCases[] = {
        {"no component", [] { return nullptr; }, "Unable to create component: 345"},
        {"no interface", [] { return new CNotAProcessor; }, "Unable to create interface: ILoadLBibreq"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CMenuComponents::RegisterFactory("345", c.fnFactory);
        m_user.ExpectMessageBox(c.pszMessage, IDOK);
        Open([&](Dlg& dlg) {
            Click(dlg, IDOK);
            EXPECT_FALSE(dlg.IsRunning());
            EXPECT_EQ(dlg.GetProcessor(), nullptr);
            // Unlike after a completed run, OK stays enabled and the user can try again.
            EXPECT_TRUE(IsEnabled(dlg, IDOK));
            EXPECT_EQ(dlg.GetDlgItemText(IDCANCEL), "&Cancel");
        });
    }
    EXPECT_EQ(Count(CLRequest()), 1);
}

TEST_F(CInquiryProcessingDlgTest, ATableThatCannotBeOpenedEndsTheDialogSilently)
{
    Library().BreakTable("LReqborr");
    // This handler runs only if the dialog is shown, which is itself the failure.
    m_user.OnModal(Dlg::IDD, [](CWnd*) -> INT_PTR {
        ADD_FAILURE() << "the dialog showed";
        return IDCANCEL;
    });
    Dlg dlg(nullptr, &m_permission);
    // The result 3 differs from IDOK (1) and IDCANCEL (2), so a caller can tell this ending from a
    // button.
    EXPECT_EQ(dlg.DoModal(), 3);
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
}

} // namespace

} // namespace inquiryprocessingdlgtest
