// The desk in reservation mode with its reservations page, the
// add-reservation dialog and the real reservation worker "2095": a
// reservation made by the scripted operator, each rule the operator may let
// go stopped with Finish and let go with Override, the list with its edit
// and delete, the page that lists reservations waiting for collection, and
// the end of a reservation whose worker met a broken reservation table.
#include "CirculateDlgTestSupport.h"
#include "ReservationTestSupport.h"

#include "desk/AvailableReservationsPanel.h"
#include "desk/ReservationsPanel.h"
#include "dialogs/AddReservationDlg.h"
#include "rules/2095Component.h"

#include "KelDlg/FileMainDlg.h"
#include "KelDlg/FindDlg.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LClipbd.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LReserve.h"
#include "win/Sync.h"

#include <filesystem>
#include <fstream>

namespace reservationspaneltest
{

using namespace desktest;

namespace
{

// The dialog as the operator fills it: the barcode (unless the box is
// hidden), then OK. Records the barcode label it showed.
CScriptedUser::DialogHandler FillDialog(const char* pszBarcode, std::string* pLabel = nullptr)
{
    // The barcode is copied into the lambda because the handler runs later, when the dialog opens.
    // pLabel is kept as a bare pointer, so a caller that passes one must keep that string alive
    // until the dialog has closed.
    return [strBarcode = std::string(pszBarcode), pLabel](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CAddReservationDlg*>(pWnd);
        // The label is read before OK is clicked, while the window state still belongs to the open
        // dialog. A label that is not visible is recorded as "<hidden>", which a test can tell
        // apart from a visible label with no text.
        if (pLabel)
            *pLabel = pDlg->m_stBarcode.IsWindowVisible() ? pDlg->m_stBarcode.GetWindowTextString() : "<hidden>";
        if (pDlg->m_editBarcode.IsWindowVisible())
            pDlg->SetDlgItemText(CAddReservationDlg::IDC_BARCODE, strBarcode.c_str());
        GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
        // Hands back the result the dialog itself recorded for the click, not a fixed IDOK, so the
        // code that opened the dialog sees what its own OK handling decided.
        return pDlg->GetResult();
    };
}

// Reads the table through a CLReserve of its own and not through the page's list, so it shows what
// was really written. Each row becomes "borrower/title/barcode"; a reservation with no copy
// assigned ends in a slash, as in "B1/T1/".
std::vector<std::string> Reservations()
{
    std::vector<std::string> rows;
    CLReserve table;
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void and this
    // one returns the rows.
    EXPECT_TRUE(table.Use(0, 1));
    for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        rows.push_back((table.GetString("BORRCODE") + "/" + table.GetString("BRLK") + "/" + table.GetString("BARCODE"))
                           .str());
    return rows;
}

// Runs the page inside a real desk with a real worker. The scripted operator's answers are
// registered before the action that needs them, and the wait helpers then pump messages until the
// worker has asked or finished.
class CReservationsPanelTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        // The desk asks for the worker by this number, so the factory must be registered before a
        // test presses Add. One test replaces it with a factory that yields no component.
        CMenuComponents::RegisterFactory("2095", [] { return new C2095Component; });
        resvtest::AddLibrary(m_library);
    }

    // A test that stopped at a fatal assertion can leave its worker running. The wait gives it up
    // to kWaitMs to end before the base class takes the desk and library down; the result is
    // dropped because the test has already been judged. Registering an empty factory then removes
    // this fixture's entry for 2095.
    void TearDown() override
    {
        (void)CQorComponent::WaitForInvoked(kWaitMs);
        CDeskTest::TearDown();
        CMenuComponents::RegisterFactory("2095", {});
    }

    // The desk in reservation mode with borrower B1 accepted.
    CReservationsPanel& OpenWithBorrower(const char* pszBorrower = "B1")
    {
        OpenDesk(CCirculateDlg::MODE_RESERVATIONS);
        Scan(pszBorrower);
        // State 4 arises for a borrower with a reservation that a copy already waits for, such as
        // the AVAIL row of the edit and delete test. Finish moves on to state 7, where every test
        // that uses this helper begins.
        if (m_pDesk->GetBorrowerState() == 4)
            m_pDesk->OnFinish(); // past the prompt that reservations wait for collection
        EXPECT_EQ(m_pDesk->GetBorrowerState(), 7);
        return *Panel();
    }

    // Asks the desk afresh on each call, so it must not be used before OpenDesk has created the
    // desk. The wait helpers below dereference the result without a check.
    CReservationsPanel* Panel() { return m_pDesk->GetReservationsPanel(); }

    // Pumps until the worker has asked its question (a prompt on the bar)
    // or the reservation is over.
    bool WaitForQuestionOrEnd()
    {
        // True for either outcome, so a test that expects a question must still look at the prompt
        // count, the state or the bar. False means that kWaitMs ran out.
        return PumpMessagesUntil(
            [this] { return m_pDesk->GetQueuedPromptCount() > 0 || Panel()->GetReserveState() == 0; }, kWaitMs);
    }

    bool WaitForEnd()
    {
        // The order matters. The worker talks to the page by messages and may wait for the answer,
        // so this thread has to pump until the page is back at state 0 and the desk is free.
        // Waiting for the worker first would block the thread that has to answer it. If the first
        // wait times out, the second is skipped.
        return PumpMessagesUntil([this] { return Panel()->GetReserveState() == 0 && !m_pDesk->IsBusy(); }, kWaitMs) &&
               CQorComponent::WaitForInvoked(kWaitMs);
    }
};

TEST_F(CReservationsPanelTest, AReservationMadeAtTheDesk)
{
    m_library.AddCopy("C1", "T1");
    // The loan keeps the copy off the shelf, so no question about available copies is expected and
    // the reservation can run to its end without an answer from the operator.
    m_library.AddLoan("C1", "B2", CDate(20, 3, 2027));
    CReservationsPanel& panel = OpenWithBorrower();
    EXPECT_EQ(panel.GetLineCount(), 0);

    // Registered before OnAdd, because OnAdd opens the dialog modally and does not return until
    // the handler has closed it.
    m_user.OnModal(CAddReservationDlg::IDD, FillDialog("C1"));
    panel.SetPendingBarcode("C1");
    panel.OnAdd();
    // These two checks must stand before WaitForEnd: the worker's final message is handled while
    // messages are pumped, and that is what frees the desk and unlocks the button again.
    EXPECT_TRUE(m_pDesk->IsBusy()) << "the desk waits for the worker";
    EXPECT_FALSE(panel.GetDlgItem(IDC_FM_ADD)->IsWindowEnabled()) << "locked while the worker runs";
    ASSERT_TRUE(WaitForEnd());

    EXPECT_EQ(Reservations(), (std::vector<std::string>{"B1/T1/"}));
    EXPECT_EQ(m_pDesk->GetMessageText(), "1 copy.  Queue position 1.");
    EXPECT_EQ(m_pDesk->GetReservationState(), 0);
    ASSERT_EQ(panel.GetLineCount(), 1);
    EXPECT_NE(panel.GetLineText(0).str().find("Shelf title"), std::string::npos) << panel.GetLineText(0).str();
    EXPECT_TRUE(panel.GetDlgItem(IDC_FM_ADD)->IsWindowEnabled());
    EXPECT_EQ(panel.GetPendingBarcode(), "") << "a scanned barcode serves one Add";
}

// Each rule the operator may let go: Finish stops it, Override lets it go.
struct SRuleCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* pszName;
    // Serves three purposes: it picks the library data in AddQuestionFixture, it is the state the
    // desk must show while the question is open, and the value 3 makes the test use Put instead of
    // Add.
    int nState;
    // Compared as a whole with the bar's first message, so double spaces and a missing full stop
    // count.
    const char* pszText;
    const char* pszSound;
};

// A class of its own, because GetParam works only in parameterised tests and the TEST_F tests of
// the base fixture have no value to give it.
class CReservationsPanelRuleTest : public CReservationsPanelTest, public ::testing::WithParamInterface<SRuleCase>
{
};

TEST_F(CReservationsPanelTest, AnItemScannedAtTheDeskIsReservedThroughThePage)
{
    m_library.AddCopy("C1", "T1");
    m_library.AddLoan("C1", "B2", CDate(20, 3, 2027));
    CReservationsPanel& panel = OpenWithBorrower();

    m_user.OnModal(CAddReservationDlg::IDD, FillDialog("C1"));
    // Takes the route of the desk's own entry box and search instead of calling OnAdd. The same
    // add dialog must come up, and the barcode handed to the page must be used up afterwards.
    m_pDesk->GetEntryEdit().SetWindowText("C1");
    m_pDesk->OnSearch();
    ASSERT_TRUE(WaitForEnd());

    EXPECT_EQ(Reservations(), (std::vector<std::string>{"B1/T1/"}));
    EXPECT_EQ(panel.GetLineCount(), 1);
    EXPECT_EQ(panel.GetPendingBarcode(), "");
}

TEST_P(CReservationsPanelRuleTest, FinishStopsAndOverrideLetsGo)
{
    const SRuleCase& c = GetParam();
    // Both the parameter and the operator get "SUP", which is what enables Override here. The test
    // of a second reservation leaves these two lines out and finds the button disabled.
    m_library.SetParameter("MultiResv", "SUP");
    m_library.SetOperator("TST", 1, "SUP");
    resvtest::AddQuestionFixture(m_library, c.nState);
    if (c.nState == 3)
    {
        // Put takes its title from the grab and not from a barcode, so the future title case needs
        // a grabbed record. T9 has no copies, which is what raises that question.
        CLClipbd grab;
        CTestLibrary::AddRecord(grab, {{"TYPE", "C"}, {"BRLK", "T9"}, {"NAME", ""}}, {});
    }
    CReservationsPanel& panel = OpenWithBorrower();
    // Counted instead of taken as zero, since the fixture for a question may already hold a
    // reservation. The checks below compare against this number.
    const size_t nBefore = Reservations().size();

    // Runs once for each answer and registers a new dialog handler each time. The fatal assertions
    // inside leave only the lambda, not the test. strLabel may be a local because the dialog has
    // closed before OnPut or OnAdd returns.
    auto start = [&] {
        std::string strLabel;
        m_user.OnModal(CAddReservationDlg::IDD, FillDialog("C1", &strLabel));
        if (c.nState == 3)
            panel.OnPut();
        else
        {
            panel.SetPendingBarcode("C1");
            panel.OnAdd();
        }
        if (c.nState == 3)
        {
            EXPECT_EQ(strLabel, "Future") << "a grabbed title without copies";
        }
        ASSERT_TRUE(WaitForQuestionOrEnd());
        ASSERT_EQ(m_pDesk->GetQueuedPromptCount(), 1u);
        EXPECT_EQ(m_pDesk->GetReservationState(), c.nState);
        ASSERT_NE(m_pDesk->GetOverrideBar(), nullptr);
        EXPECT_EQ(m_pDesk->GetOverrideBar()->GetMessage1(), c.pszText);
        EXPECT_TRUE(m_pDesk->GetOverrideBar()->m_btnOverride.IsWindowEnabled());
        ASSERT_NE(m_pDesk->GetOverrideBar()->GetPrompt(), nullptr);
        EXPECT_EQ(m_pDesk->GetOverrideBar()->GetPrompt()->GetSound1(), c.pszSound);
    };

    // Finish is tried first because it leaves the table as it was. After Override the borrower
    // holds one more reservation, and a second start could then meet a different question.
    start();
    m_pDesk->OnFinish();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Reservations().size(), nBefore) << "Finish: not reserved";

    start();
    m_pDesk->OnOverride();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Reservations().size(), nBefore + 1) << "Override: reserved";
    // Only the fragment is compared, because the copy count and the queue position depend on the
    // data of each case.
    EXPECT_NE(m_pDesk->GetMessageText().str().find("Queue position"), std::string::npos);
}

const SRuleCase s_aRuleCases[] = {
    {"CopiesOnTheShelf", 10, "Copies currently available.", "ReserveInLib.wav"},
    {"AlreadyReserved", 8, "This reservation already recorded.", "ReserveAlready.wav"},
    {"BoxContents", 6, "Reservation of resource box contents not normally permitted.", "ReserveResbox.wav"},
    {"FutureTitle", 3, "Future resource.  No copies available", "ReserveFuture.wav"},
};
// Names each test after its row, for example
// Rules/CReservationsPanelRuleTest.FinishStopsAndOverrideLetsGo/FutureTitle, so that a failure
// shows the rule and not just an index.
INSTANTIATE_TEST_SUITE_P(Rules, CReservationsPanelRuleTest, ::testing::ValuesIn(s_aRuleCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(CReservationsPanelTest, ASecondReservationNeedsTheRightToOverride)
{
    m_library.AddCopy("C1", "T1");
    m_library.AddLoan("C1", "B2", CDate(20, 3, 2027));
    // B1 already holds T1, so the worker asks the "already recorded" question. With no "SUP" set
    // up, the operator may read it but not let it go.
    m_library.AddReservation("B1", "T1");
    CReservationsPanel& panel = OpenWithBorrower();
    m_user.OnModal(CAddReservationDlg::IDD, FillDialog("C1"));
    panel.SetPendingBarcode("C1");
    panel.OnAdd();
    ASSERT_TRUE(WaitForQuestionOrEnd());
    ASSERT_NE(m_pDesk->GetOverrideBar(), nullptr);
    EXPECT_FALSE(m_pDesk->GetOverrideBar()->m_btnOverride.IsWindowEnabled()) << "Finish only";
    m_pDesk->OnFinish();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Reservations().size(), 1u);
}

TEST_F(CReservationsPanelTest, ARefusalOffersFinishOnlyAndEndsTheReservation)
{
    CReservationsPanel& panel = OpenWithBorrower();
    m_user.OnModal(CAddReservationDlg::IDD, FillDialog("NOSUCHCOPY"));
    panel.SetPendingBarcode("NOSUCHCOPY");
    panel.OnAdd();
    ASSERT_TRUE(WaitForQuestionOrEnd());
    EXPECT_EQ(m_pDesk->GetReservationState(), 4);
    ASSERT_NE(m_pDesk->GetOverrideBar(), nullptr);
    EXPECT_EQ(m_pDesk->GetOverrideBar()->GetMessage1(), "Unable to Reserve.  Invalid barcode.");
    // A refusal hides the button, whereas a missing right leaves it on the bar but disabled. That
    // is why this test asks for visibility and the one above for the enabled state.
    EXPECT_FALSE(m_pDesk->GetOverrideBar()->m_btnOverride.IsWindowVisible());
    EXPECT_EQ(m_pDesk->GetOverrideBar()->GetPrompt()->GetSound1(), "ReserveFail.wav");
    m_pDesk->OnFinish();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(Reservations().empty());
    EXPECT_TRUE(panel.GetDlgItem(IDC_FM_ADD)->IsWindowEnabled());
}

TEST_F(CReservationsPanelTest, ARecordOfTheStateShownLastIsStillAnswered)
{
    CReservationsPanel& panel = OpenWithBorrower();
    ASSERT_EQ(panel.GetReserveState(), 0);
    // A worker's last message after the desk's Finish already reset the
    // page: ignored, but the worker must not wait for ever.
    CEvent answered(FALSE, TRUE);
    // The message carries just a pointer to this local, so the prompt and its event must stay in
    // scope until the wait below has returned.
    CCirculationPrompt prompt;
    // Code 0 equals the state the page already has, as the assertion above makes sure, and that
    // makes this message a repeat.
    prompt.m_nCode = 0;
    prompt.m_pEvent = &answered;
    prompt.SetMessage1("1 copy.  Queue position 1.");
    ASSERT_TRUE(panel.PostMessage(WM_CIRC_RESERVE_PROMPT, 0, reinterpret_cast<LPARAM>(&prompt)));
    EXPECT_TRUE(PumpMessagesUntil([&] { return answered.IsSet(); }, kWaitMs));
    EXPECT_EQ(m_pDesk->GetMessageText(), "") << "not shown twice";
}

TEST_F(CReservationsPanelTest, ListsEditsAndDeletesTheBorrowersReservations)
{
    m_library.AddTitle("T2", "Second title");
    m_library.AddReservation("B1", "T1", {{"ENDDATE", CTestLibrary::Day(1, 4, 2027)}});
    // AVAIL marks a reservation that copy C7 waits for. It brings up the desk's prompt on
    // scanning, which OpenWithBorrower finishes, and it leads to the Returns message when the row
    // is deleted below.
    m_library.AddReservation("B1", "T2", {{"BARCODE", "C7"}, {"AVAIL", "T"}});
    m_library.AddReservation("B2", "T1");
    CReservationsPanel& panel = OpenWithBorrower();
    ASSERT_EQ(panel.GetLineCount(), 2) << "B2's reservation is not B1's";
    EXPECT_EQ(panel.GetLineText(0), "\t01/04/2027\t\tShelf title");

    // Edit: an expiry in the past is refused, a later one saved.
    panel.OnEditsave();
    // OnEditsave does two jobs: in browse state it starts the edit, in edit state it saves. A
    // refused save stays in edit state, so the later date can be typed without starting again.
    ASSERT_EQ(panel.GetState(), CFileMainDlg::StateEdit);
    EXPECT_TRUE(panel.m_editExpires.IsWindowVisible());
    EXPECT_EQ(m_pDesk->GetReservationState(), 1);
    panel.m_editExpires.SetWindowText(CDate(1, 3, 2027));
    m_user.ExpectMessageBox("Expiry date has passed.", IDOK, "Reservations", MB_OK | MB_ICONINFORMATION);
    panel.OnEditsave();
    EXPECT_EQ(panel.GetState(), CFileMainDlg::StateEdit);
    panel.m_editExpires.SetWindowText(CDate(15, 5, 2027));
    panel.OnEditsave();
    EXPECT_EQ(panel.GetState(), CFileMainDlg::StateBrowse);
    EXPECT_EQ(m_pDesk->GetReservationState(), 0);
    {
        // Read back through a new view, so the date compared is the stored one and not what the
        // page still holds in its controls.
        CRsvBorrower view;
        ASSERT_TRUE(view.Use(0, 1));
        ASSERT_TRUE(view.Seek(view.Key("B1", "T1")));
        EXPECT_EQ(view.GetDate("ENDDATE"), CDate(15, 5, 2027));
    }

    // Delete the reservation a copy waits for: the operator is told to
    // take the copy back through Returns.
    ASSERT_TRUE(panel.GetFindDlg()->SelectRecNo(2, true));
    // Record 2 is the T2 reservation, the second one added. Pumping lets the selection reach the
    // page before OnDelete acts on the current row.
    PumpWaitingMessages();
    m_user.ExpectMessageBox("Are you sure?", IDYES);
    panel.OnDelete();
    EXPECT_EQ(m_pDesk->GetMessageText(), "Process this item C7 in Returns.");
    EXPECT_EQ(Reservations(), (std::vector<std::string>{"B1/T1/", "B2/T1/"}));
    EXPECT_EQ(panel.GetLineCount(), 1);
}

TEST_F(CReservationsPanelTest, ASatelliteNeitherEditsNorDeletesNorChangesTheExpiry)
{
    m_library.SetParameter("MCMobile", "T");
    m_library.AddCopy("C1", "T1");
    m_library.AddLoan("C1", "B2", CDate(20, 3, 2027));
    // Gives the list one row, so that disabled Edit and Delete buttons cannot be put down to an
    // empty list.
    m_library.AddReservation("B1", "T9");
    CReservationsPanel& panel = OpenWithBorrower();
    ASSERT_EQ(panel.GetLineCount(), 1);
    // True if either button is enabled, so a false result proves that both are disabled.
    auto editOrDeleteEnabled = [&] {
        return panel.GetDlgItem(IDC_FM_EDITSAVE)->IsWindowEnabled() ||
               panel.GetDlgItem(IDC_FM_DELETE)->IsWindowEnabled();
    };
    EXPECT_FALSE(editOrDeleteEnabled());
    EXPECT_TRUE(panel.GetDlgItem(IDC_FM_ADD)->IsWindowEnabled());

    // Starts as true so that the check below fails if the dialog never opened. The handler reads
    // the control while the dialog is open and then leaves the filling to FillDialog.
    bool bExpiryEditable = true;
    m_user.OnModal(CAddReservationDlg::IDD, [&](CWnd* pWnd) -> INT_PTR {
        bExpiryEditable = static_cast<CAddReservationDlg*>(pWnd)->m_editExpires.IsWindowEnabled();
        return FillDialog("C1")(pWnd);
    });
    panel.SetPendingBarcode("C1");
    panel.OnAdd();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_FALSE(bExpiryEditable);
    EXPECT_EQ(panel.GetLineCount(), 2);
    EXPECT_FALSE(editOrDeleteEnabled()) << "still, once the reservation is made";
}

// Nothing would ever end a reservation whose worker never started: the
// operator is told, and the page and the desk are usable again.
TEST_F(CReservationsPanelTest, AWorkerThatCannotBeCreatedIsReportedAndLeavesTheDeskUsable)
{
    // Replaces the factory from SetUp for this test. Nothing has to be restored, since TearDown
    // clears the entry and the next SetUp registers the real worker again.
    CMenuComponents::RegisterFactory("2095", []() -> CQorComponent* { return nullptr; });
    m_library.AddCopy("C1", "T1");
    CReservationsPanel& panel = OpenWithBorrower();
    m_user.OnModal(CAddReservationDlg::IDD, FillDialog("C1"));
    m_user.ExpectMessageBox("Unable to create component: 2095", IDOK, "Reserve failure");
    panel.SetPendingBarcode("C1");
    GetDlgItemAs<CButton>(&panel, IDC_FM_ADD)->Click();
    PumpWaitingMessages();
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
    EXPECT_TRUE(Reservations().empty());
    EXPECT_EQ(panel.GetReserveState(), 0);
    EXPECT_EQ(m_pDesk->GetReservationState(), 0);
    EXPECT_FALSE(m_pDesk->IsBusy());
    EXPECT_TRUE(m_pDesk->GetDlgItem(CCirculateDlg::IDC_FINISH)->IsWindowEnabled());
    EXPECT_TRUE(panel.GetDlgItem(IDC_FM_ADD)->IsWindowEnabled());
}

TEST_F(CReservationsPanelTest, WithoutABorrowerNothingIsListedOrAdded)
{
    // With a stored reservation, an empty list shows that the page lists by borrower and not that
    // the table was empty.
    m_library.AddReservation("B1", "T1");
    OpenDesk(CCirculateDlg::MODE_RESERVATIONS);
    CReservationsPanel& panel = *Panel();
    EXPECT_EQ(panel.GetLineCount(), 0);
    EXPECT_FALSE(panel.GetDlgItem(IDC_FM_ADD)->IsWindowEnabled());
    EXPECT_FALSE(panel.m_btnPut.IsWindowEnabled());
}

TEST_F(CReservationsPanelTest, PutWithAnEmptyGrabSaysSo)
{
    CReservationsPanel& panel = OpenWithBorrower();
    m_user.ExpectMessageBox("Grab is empty.", IDOK, "Add", MB_OK | MB_ICONINFORMATION);
    panel.OnPut();
    EXPECT_EQ(panel.GetReserveState(), 0);
}

TEST_F(CReservationsPanelTest, TheAvailablePageListsAReservationThatBecameAvailable)
{
    m_library.AddCopy("C1", "T1", {{"CALLNO", "823 ABC"}});
    m_library.AddReservation("B1", "T1", {{"BARCODE", "C1"}, {"AVAIL", "T"}, {"ENDDATE", CTestLibrary::Day(1, 4, 2027)}});
    m_library.AddReservation("B1", "T9");           // still waiting for a copy
    m_library.AddReservation("B2", "T1", {{"AVAIL", "T"}, {"BARCODE", "C9"}}); // someone else's
    OpenDesk(CCirculateDlg::MODE_RESERVATIONS);
    // Scans directly instead of through OpenWithBorrower, which would press Finish on the prompt
    // about waiting reservations before the page could be read.
    Scan("B1");
    CAvailableReservationsPanel* pPage = m_pDesk->GetAvailableReservationsPanel();
    ASSERT_NE(pPage, nullptr);
    ASSERT_EQ(pPage->m_vbReservations.GetCount(), 1);
    CText strLine;
    pPage->m_vbReservations.GetText(0, strLine);
    // The columns are barcode, expiry with the day first, call number and title. Of the three
    // stored reservations just this one is both B1's and marked available.
    EXPECT_EQ(strLine, "C1\t01/04/2027\t823 ABC\tShelf title");
}

TEST_F(CReservationsPanelTest, AWorkerThatMeetsABrokenTableStillEndsTheReservation)
{
    m_library.AddCopy("C1", "T1");
    CReservationsPanel& panel = OpenWithBorrower();
    // The reservation table is damaged after the desk opened it.
    m_library.BreakTable("LReserve");
    m_user.OnModal(CAddReservationDlg::IDD, FillDialog("C1"));
    panel.SetPendingBarcode("C1");
    panel.OnAdd();
    ASSERT_TRUE(WaitForEnd()) << "the final message came and unlocked the page";
    // Looks for the table's name alone, so the wording of the database error may change without
    // breaking the test.
    EXPECT_NE(m_pDesk->GetMessageText().str().find("LReserve"), std::string::npos) << m_pDesk->GetMessageText().str();
    EXPECT_TRUE(panel.GetDlgItem(IDC_FM_ADD)->IsWindowEnabled());
    EXPECT_FALSE(m_pDesk->IsBusy());
}

} // namespace

} // namespace reservationspaneltest
