// The reservation worker "2095" against a small library, its caller played
// by a test window that answers each prompt from a script: the refusals and
// the rules an operator may let go, remote circulation, the record and the
// satellite's transaction record, the summary, and the final message after
// every kind of failure.
#include "CircMessages.h"
#include "ReservationTestSupport.h"
#include "rules/2095Component.h"
#include "rules/CirculationPrompt.h"

#include "QORDB32/LogFile.h"
#include "QORDB32/QorException.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LCirtrns.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LReserve.h"
#include "testing/Library.h"
#include "testing/TestWindow.h"
#include "win/Sync.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace reservationworkertest
{

namespace
{

// Runs the reservation worker from its inputs to its final message and checks what it asks, writes
// and posts. The test window plays the caller: its handler records each prompt, picks the answer
// from the script and sets the prompt's event so that the worker can go on. Run fills in the
// inputs, invokes the worker and waits for code 0, which ends a run. The tests then compare the
// recorded codes and texts with the rows read back from the reservation and transaction tables.
// The record of prompts and the script are shared with the handler under one mutex.
constexpr unsigned kWaitMs = 10000;

// One prompt as the caller saw it.
struct SSeen
{
    // 0 marks the final message; the tests rely on it being the last one of a run.
    int nCode;
    // The texts are copied, because the worker uses one prompt record again for its next message.
    std::string strLine1;
    std::string strLine2;
    bool bHadEvent;
};

// What a test asks of one run.
struct SRun
{
    // The defaults describe B1 reserving the title of copy C1 at the desk, so a test sets just
    // what differs.
    const char* pszBorrower = "B1";
    const char* pszBarcode = "C1";
    // The future title tests name the title here and leave the barcode empty, as such a title has
    // no copy.
    const char* pszBRLK = "";
    bool bFuture = false;
    bool bThisCopy = false;
    bool bGrabMode = false;
    bool bRemote = false;
    std::map<int, int> mapAnswers; // code -> answer; 1 (the first button) otherwise
};

// A worker whose notice of one step throws, as an engine fault in the
// middle of the run would.
class CFaultyWorker : public C2095Component
{
public:
    explicit CFaultyWorker(int nFailAt) : m_nFailAt(nFailAt) {}

protected:
    // Throws before the base class is called, so the window never sees the prompt with the failing
    // code. With 9 the caller sees 5 and 7, then the final message.
    void GenerateMessage(int nCode, const char* pszLine1, const char* pszLine2) override
    {
        if (nCode == m_nFailAt)
            throw CQorException(4, "LReserve: disk I/O error", "");
        C2095Component::GenerateMessage(nCode, pszLine1, pszLine2);
    }

private:
    int m_nFailAt;
};

class CReservationWorkerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_library.SetToday(10, 3, 2027);
        resvtest::AddLibrary(m_library);
        m_window.OnMessage(WM_CIRC_RESERVE_PROMPT, [this](WPARAM, LPARAM lParam) -> LRESULT {
            auto* pPrompt = reinterpret_cast<CCirculationPrompt*>(lParam);
            // Held until the handler returns, so a test that reads the list never meets a
            // half-added entry.
            std::lock_guard lock(m_mutex);
            m_vecSeen.push_back({pPrompt->m_nCode, pPrompt->GetMessage1().str(), pPrompt->GetMessage2().str(),
                                 pPrompt->m_pEvent != nullptr});
            auto it = m_mapAnswers.find(pPrompt->m_nCode);
            // A code without a scripted answer gets the first button, which lets the reservation
            // go on.
            pPrompt->m_nAnswer = it == m_mapAnswers.end() ? CCirculationPrompt::ANSWER_FIRST : it->second;
            // Comes last: once the event is set the worker may fill the record again, so the texts
            // must be read and the answer stored before it.
            if (pPrompt->m_pEvent)
                pPrompt->m_pEvent->SetEvent();
            return 0;
        });
    }

    // Runs one worker to its final message; pWorker defaults to a plain one.
    void Run(const SRun& run, C2095Component* pWorker = nullptr)
    {
        {
            // The list must be empty before the worker starts, or the code 0 of an earlier run
            // would end the wait below at once.
            std::lock_guard lock(m_mutex);
            m_vecSeen.clear();
            m_mapAnswers = run.mapAnswers;
        }
        if (!pWorker)
            pWorker = new C2095Component;
        auto* pInterface = static_cast<IReserveWorker*>(pWorker->ConvertTo("IReserveWorker"));
        ASSERT_NE(pInterface, nullptr);
        pInterface->SetAddBarcode(run.pszBarcode);
        pInterface->SetBorrower(run.pszBorrower);
        // Comes back from the table as 20270430 in the rows that Reservations returns.
        pInterface->SetEndDate("30/04/2027");
        pInterface->SetFuture(run.bFuture);
        pInterface->SetGrabMode(run.bGrabMode);
        pInterface->SetHWnd(m_window.GetSafeHwnd());
        pInterface->SetRemoteCirc(run.bRemote);
        pInterface->SetThisCopy(run.bThisCopy);
        pInterface->SetReserveState(2);
        pInterface->SetBRLK(run.pszBRLK);
        pWorker->UpdateState(nullptr);
        ASSERT_TRUE(pWorker->Invoke());
        // The predicate takes the lock itself, so the mutex must not be held when this wait
        // begins.
        ASSERT_TRUE(m_window.WaitFor(
            [this] {
                std::lock_guard lock(m_mutex);
                return !m_vecSeen.empty() && m_vecSeen.back().nCode == 0;
            },
            kWaitMs));
        // The final message is sent before the worker has finished, so its end is awaited too
        // before a test reads the tables or starts another run.
        ASSERT_TRUE(CQorComponent::WaitForInvoked(kWaitMs));
    }

    // Returns a copy made under the lock, so callers can index it without holding the mutex.
    std::vector<SSeen> Seen()
    {
        std::lock_guard lock(m_mutex);
        return m_vecSeen;
    }

    std::vector<int> Codes()
    {
        std::vector<int> codes;
        for (const SSeen& seen : Seen())
            codes.push_back(seen.nCode);
        return codes;
    }

    // Needs at least one recorded message. After a completed run this is the first line of code 0:
    // the summary, the text of a failure, or nothing when the reservation was refused.
    std::string Final() { return Seen().back().strLine1; }

    // Reservations as "BORRCODE/BRLK/BARCODE/ENDDATE".
    static std::vector<std::string> Reservations()
    {
        // Rows come in the order the table gives them, and an empty table gives an empty list.
        // BARCODE is filled for a reservation of one particular copy; a title reservation reads
        // "B1/T1//20270430".
        std::vector<std::string> rows;
        CLReserve table;
        EXPECT_TRUE(table.Use(0, 1));
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
            rows.push_back((table.GetString("BORRCODE") + "/" + table.GetString("BRLK") + "/" +
                            table.GetString("BARCODE") + "/" + table.GetDate("ENDDATE").DtoS())
                               .str());
        return rows;
    }

    static std::vector<std::string> Transactions()
    {
        // For a future title BARCODE carries the title's key instead, as in "RESERVE/B1/T9/F".
        // TYPE is C for a copy, R for a title and F for a future title.
        std::vector<std::string> rows;
        CLCirtrns table;
        EXPECT_TRUE(table.Use(0, 1));
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
            rows.push_back((table.GetString("COMMAND") + "/" + table.GetString("BORRCODE") + "/" +
                            table.GetString("BARCODE") + "/" + table.GetString("TYPE"))
                               .str());
        return rows;
    }

    CTestLibrary m_library;
    CTestWindow m_window;
    std::mutex m_mutex; // guards the two below
    std::vector<SSeen> m_vecSeen;
    std::map<int, int> m_mapAnswers;
};

// An unknown borrower and an unknown barcode end alike: code 4 with the same text, then an empty
// final message. No notice 5 comes first, unlike the refusals made once both are found.
TEST_F(CReservationWorkerTest, ABarcodeOrBorrowerNotOnFileIsRefusedAndNothingIsWritten)
{
    m_library.AddCopy("C1", "T1");
    for (auto [pszBorrower, pszBarcode] : {std::pair{"NOBODY", "C1"}, std::pair{"B1", "NOCOPY"}})
    {
        SCOPED_TRACE(std::string(pszBorrower) + " " + pszBarcode);
        SRun run;
        run.pszBorrower = pszBorrower;
        run.pszBarcode = pszBarcode;
        Run(run);
        EXPECT_EQ(Codes(), (std::vector<int>{4, 0}));
        EXPECT_EQ(Seen()[0].strLine1, "Unable to Reserve.  Invalid barcode.");
        EXPECT_EQ(Final(), "");
    }
    EXPECT_TRUE(Reservations().empty());
}

// C1 is on loan, so the question about copies on the shelf does not arise, and 5, 7, 9, 11, 0 is
// the course of a run that nothing interrupts.
TEST_F(CReservationWorkerTest, EveryMessageWaitsForItsReceiver)
{
    m_library.AddCopy("C1", "T1");
    m_library.AddLoan("C1", "B2", CDate(20, 3, 2027));
    Run({});
    // Notices too carry an event, so the one record is never rewritten
    // while the receiver may still read it.
    for (const SSeen& seen : Seen())
        EXPECT_TRUE(seen.bHadEvent) << seen.nCode;
    EXPECT_EQ(Codes(), (std::vector<int>{5, 7, 9, 11, 0}));
    EXPECT_EQ(Final(), "1 copy.  Queue position 1.");
    EXPECT_EQ(Reservations(), (std::vector<std::string>{"B1/T1//20270430"}));
}

// A rule the operator may let go: the second button writes nothing, the
// first reserves with the summary.
struct SRuleCase
{
    const char* pszName;
    int nCode; // the question
    const char* pszText;
    const char* pszLine2;
    const char* pszSummary; // after the first button
};

class CReservationRuleTest : public CReservationWorkerTest, public ::testing::WithParamInterface<SRuleCase>
{
};

// Both runs use the same library. The refused run must leave the tables as they were, because the
// second run's summary and row count build on them.
TEST_P(CReservationRuleTest, StoppedThenLetGo)
{
    const SRuleCase& c = GetParam();
    SRun run;
    if (c.nCode == 3)
    {
        run.bGrabMode = run.bFuture = true;
        run.pszBRLK = "T9";
        run.pszBarcode = "";
    }
    resvtest::AddQuestionFixture(m_library, c.nCode);
    // 1 for the case already reserved, whose fixture adds a reservation, and 0 for the others.
    const size_t nBefore = Reservations().size();

    run.mapAnswers = {{c.nCode, CCirculationPrompt::ANSWER_SECOND}};
    Run(run);
    const std::vector<SSeen> seen = Seen();
    // Guards the index below: size() is unsigned, so subtracting 2 from a shorter list would wrap
    // round. The question is the last entry but one, as the second button leads straight to the
    // final message.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2].nCode, c.nCode);
    EXPECT_EQ(seen[seen.size() - 2].strLine1, c.pszText);
    EXPECT_EQ(seen[seen.size() - 2].strLine2, c.pszLine2);
    EXPECT_EQ(Final(), "") << "refused: no summary";
    EXPECT_EQ(Reservations().size(), nBefore);

    run.mapAnswers = {};
    Run(run);
    EXPECT_EQ(Final(), c.pszSummary);
    EXPECT_EQ(Reservations().size(), nBefore + 1);
}

// The queue position counts reservations already on the title, so B1's second reservation of T1
// stands at 2. The future title reports 0 copies because T9 has none.
const SRuleCase s_aRuleCases[] = {
    {"CopyOnTheShelf", 10, "Copies currently available.", "", "1 copy.  Queue position 1."},
    {"AlreadyReserved", 8, "This reservation already recorded.", "Multiple reservations not normally permitted.",
     "1 copy.  Queue position 2."},
    {"BoxContents", 6, "Reservation of resource box contents not normally permitted.", "",
     "1 copy.  Queue position 1."},
    {"FutureTitle", 3, "Future resource.  No copies available", "", "0 copies.  Queue position 1."},
};
// The names become part of the test names, so they must be unique and made of letters and digits
// without spaces.
INSTANTIATE_TEST_SUITE_P(Rules, CReservationRuleTest, ::testing::ValuesIn(s_aRuleCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(CReservationWorkerTest, RefusalsAtTheDeskAndWithoutAnOperator)
{
    // The sole copy of T1, so no other copy can take its place when this one is turned down.
    m_library.AddCopy("D1", "T1", {{"STATUS", "D"}});
    m_library.AddTitle("T2");
    m_library.AddCopy("X1", "T2", {{"LOANSTATUS", "Z"}}); // no loan rule for category A

    SRun disposed;
    disposed.pszBarcode = "D1";
    Run(disposed);
    EXPECT_EQ(Codes(), (std::vector<int>{5, 4, 0}));
    EXPECT_EQ(Seen()[1].strLine1, "No copy available for reservation");
    // Remote circulation does not rescue this copy: it is refused again, with the outcome added to
    // the text of the refusal.
    disposed.bRemote = true;
    Run(disposed);
    EXPECT_EQ(Seen()[1].strLine1, "No copy available for reservationReservation not made.");
    EXPECT_TRUE(Reservations().empty());

    SRun unauthorised;
    unauthorised.pszBarcode = "X1";
    Run(unauthorised);
    EXPECT_EQ(Codes(), (std::vector<int>{5, 4, 0}));
    EXPECT_EQ(Seen()[1].strLine1, "Unauthorised Item.");
    EXPECT_TRUE(Reservations().empty());
    // Here remote circulation does change the result: the same item that code 4 stopped at the
    // desk passes on to code 7 and is written.
    unauthorised.bRemote = true;
    Run(unauthorised);
    EXPECT_EQ(Seen()[1].nCode, 7) << "without an operator the reservation goes on";
    EXPECT_EQ(Reservations().size(), 1u);
}

TEST_F(CReservationWorkerTest, RemoteCirculationReportsADuplicateAndReservesAnyway)
{
    m_library.AddCopy("C1", "T1");
    m_library.AddLoan("C1", "B2", CDate(20, 3, 2027));
    m_library.AddReservation("B1", "T1");
    SRun run;
    run.bRemote = true;
    run.mapAnswers = {{8, CCirculationPrompt::ANSWER_SECOND}}; // an answer remote circulation ignores
    Run(run);
    // Code 8 comes between 7 and 9 as a mere notice. At the desk the same code carries a second
    // line about multiple reservations; here that line is empty.
    EXPECT_EQ(Codes(), (std::vector<int>{5, 7, 8, 9, 11, 0}));
    EXPECT_EQ(Seen()[2].strLine1, "This reservation already recorded.");
    EXPECT_EQ(Seen()[2].strLine2, "");
    // The reservation added above and the new one.
    EXPECT_EQ(Reservations().size(), 2u);
    // A remote run posts neither of the desk's messages, although a record was written.
    EXPECT_EQ(m_window.Count(WM_CIRC_RESERVE_DONE), 0u);
    EXPECT_EQ(m_window.Count(WM_CIRC_RESERVE_REFRESH), 0u);
}

TEST_F(CReservationWorkerTest, CopyTitleAndFutureReservationsAtASatellite)
{
    // With this parameter set, a reservation also leaves a row in the transaction table.
    m_library.SetParameter("MCMobile", "T");
    m_library.AddCopy("C1", "T1");
    m_library.AddLoan("C1", "B2", CDate(20, 3, 2027));

    SRun copy;
    copy.bThisCopy = true;
    Run(copy);
    SRun title;
    // Another borrower than in the first run, so the reservation B1 now has of T1 does not raise
    // the question about duplicates.
    title.pszBorrower = "B2";
    Run(title);
    SRun future;
    future.bGrabMode = future.bFuture = true;
    future.pszBRLK = "T9";
    future.pszBarcode = "";
    Run(future);

    EXPECT_EQ(Reservations(),
              (std::vector<std::string>{"B1/T1/C1/20270430", "B2/T1//20270430", "B1/T9//20270430"}));
    EXPECT_EQ(Transactions(), (std::vector<std::string>{"RESERVE/B1/C1/C", "RESERVE/B2/C1/R", "RESERVE/B1/T9/F"}));
    // The desk hears of each new record with its number.
    ASSERT_EQ(m_window.Count(WM_CIRC_RESERVE_REFRESH), 3u);
    // The third message carries record number 3, as the three runs wrote one record each to an
    // empty table.
    EXPECT_EQ(m_window.Received(WM_CIRC_RESERVE_REFRESH)[2].lParam, 3);
    EXPECT_EQ(m_window.Count(WM_CIRC_RESERVE_DONE), 3u);
}

TEST_F(CReservationWorkerTest, AFailedWriteEndsWithReservationNotMade)
{
    m_library.AddCopy("C1", "T1");
    m_library.AddLoan("C1", "B2", CDate(20, 3, 2027));
    // The change log cannot be written: the table refuses the write.
    m_library.BreakTable("LCHGLOG");
    Run({});
    // The codes are the same as in a successful run; the failed write shows just in the final text
    // and the empty table.
    EXPECT_EQ(Codes(), (std::vector<int>{5, 7, 9, 11, 0}));
    EXPECT_EQ(Final(), "Reservation not made.");
    EXPECT_TRUE(Reservations().empty());
}

TEST_F(CReservationWorkerTest, TheFinalMessageComesAfterAnEngineFault)
{
    m_library.AddCopy("C1", "T1");

    // In the middle of the run.
    Run({}, new CFaultyWorker(9));
    // The fault strikes in place of notice 9, and the run still closes with code 0, which carries
    // the exception's own text.
    EXPECT_EQ(Codes(), (std::vector<int>{5, 7, 0}));
    EXPECT_EQ(Final(), "LReserve: disk I/O error");

    // While the views open: the reservation table is not a table.
    m_library.BreakTable("LReserve");
    Run({});
    // The fault comes before the first notice, so the final message is the sole one. Its text is
    // checked just for the table's name, not word for word.
    EXPECT_EQ(Codes(), (std::vector<int>{0}));
    EXPECT_NE(Final().find("LReserve"), std::string::npos) << Final();
}

} // namespace

} // namespace reservationworkertest
