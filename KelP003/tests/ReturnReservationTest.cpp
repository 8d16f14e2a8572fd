// Reservations waiting for a returned copy (2105), through the whole chain:
// the copy R1 of the title T000001 comes back without being on loan
// (2100, 2105, 2106), and the desk's due dates allow borrower category A
// the loan category A.
#include "ReturnChainFixture.h"

#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LReserve.h"

using namespace returnchain;

namespace {

// Returns the copy R1, which is not on loan, and checks what becomes of the reservations and
// bookings for its title. Reserve fills the queue, ReturnR1 sends the copy through the chain, and
// Reservations reads the queue back as short strings to compare. A reservation that already holds
// the copy is dealt with first; otherwise the waiting ones are taken by start date, passing over
// those the copy cannot fill, and the prompt's answer decides whether the copy is held. Dates are
// offsets from kToday, which must be the day the chain takes as today.
const CDate kToday(15, 6, 2026);

class ReturnReservationTest : public ReturnChainTest
{
protected:
    void SetUp() override
    {
        ReturnChainTest::SetUp();
        for (const char* psz : {"B2", "B3"})
            m_lib.AddBorrower(psz);
        m_lib.AddCopy("R1", "T000001", {{"LOANSTATUS", "A"}});
        // R2 is not returned by these tests; it is there so that a reservation can ask for another
        // copy of the same title.
        m_lib.AddCopy("R2", "T000001", {{"LOANSTATUS", "A"}});
        // The key is the borrower category followed by the loan category. ReturnR1 hands this map
        // to the detail, and a pair without an entry, such as Z with A, cannot be offered the
        // copy.
        m_dueDates[CText("AA")] = kToday + 14;
    }

    // A reservation of the title, first in the queue by its start date.
    void Reserve(const char* pszBorrower, const CDate& dStart, const CDate& dEnd, const char* pszCopy = "",
                 bool bHeld = false)
    {
        // An empty BARCODE waits for any copy of the title, a BARCODE with AVAIL F waits for that
        // copy, and AVAIL T means that the copy is being held for the borrower.
        m_lib.AddReservation(pszBorrower, "T000001",
                             {{"STARTDATE", dStart.DtoS()}, {"ENDDATE", dEnd.DtoS()}, {"BARCODE", pszCopy},
                              {"AVAIL", bHeld ? "T" : "F"}});
    }

    // The reservations of the title as "borrower:copy:held", in queue order.
    static std::vector<std::string> Reservations()
    {
        CRsvResource reservations;
        reservations.MustUse(0, 1);
        std::vector<std::string> v;
        // GoTop and Skip return zero when there is no record to stand on, so an empty file gives
        // an empty list. The loop does not filter by title, which works because Reserve writes
        // T000001 alone.
        for (int bOn = reservations.GoTop(); bOn; bOn = reservations.Skip(1))
            v.push_back((reservations.GetString("BORRCODE") + ":" + reservations.GetString("BARCODE") + ":" +
                         (reservations.GetBool("AVAIL") ? "T" : "F"))
                            .str());
        return v;
    }

    // The borrower must be on file; the name is read from there so that the expected prompt
    // matches its stored format.
    static std::string NameOf(const char* pszBorrower)
    {
        CBorrBarcode borrowers;
        borrowers.MustUse(0, 1);
        EXPECT_TRUE(borrowers.Seek(borrowers.Key(pszBorrower)));
        return borrowers.GetString("BORROWER_NAME_ROLLCLASS").str();
    }

    // Builds the detail itself because it needs the self-circulation flag and the due dates as
    // context, both set before the chain starts. The order 2100, 2105, 2106 is part of the check:
    // a copy that is not on loan skips the workers in between. A second call in one test needs
    // ClearReceived first, or the order would hold both runs.
    void ReturnR1(bool bSelfCirculation = false)
    {
        auto pDetail = std::make_unique<CReturnDetail>(m_desk.GetSafeHwnd(), bSelfCirculation);
        pDetail->SetPanelHWnd(m_panel.GetSafeHwnd());
        pDetail->SetHelper(&m_helper);
        pDetail->SetBarcode("R1");
        pDetail->SetContext(&m_dueDates);
        ReturnAtDesk(*pDetail);
        EXPECT_FALSE(pDetail->IsFailed());
        EXPECT_EQ(WorkerOrder(), (std::vector<int>{2100, 2105, 2106}));
    }

    const std::string kNotReady = "Not Available: Not ready for reservation";
};

TEST_F(ReturnReservationTest, LapsedHoldIsDeletedAndTheQueueGoesOnToTheNextReservation)
{
    Reserve("B2", kToday - 20, kToday - 1, "R1", true); // held, expired yesterday
    Reserve("B3", kToday - 10, kToday + 30);
    ReturnR1();
    // The lapsed hold of B2 is gone, not merely released. B3 was offered the copy but has none, as
    // this test sets no accepting answer.
    EXPECT_EQ(Reservations(), (std::vector<std::string>{"B3::F"}));
    ASSERT_EQ(m_prompts.size(), 1u);
    EXPECT_EQ(m_prompts[0].GetMessage1(), "Item reserved for borrower\n B3 : " + NameOf("B3"));
}

TEST_F(ReturnReservationTest, HoldExpiringTodayNamesWhoCollectsIt)
{
    // The last day still counts: a hold ending on kToday stands, while one ending on kToday - 1
    // has lapsed.
    Reserve("B2", kToday - 20, kToday, "R1", true);
    Reserve("B3", kToday - 10, kToday + 30);
    // The accepting answer is given on purpose: the queue must stay as it was even so, because the
    // copy is already held for B2 and the first button is not shown.
    m_nAnswer = CCirculationPrompt::ANSWER_FIRST;
    ReturnR1();
    ASSERT_EQ(m_prompts.size(), 1u);
    const CCirculationPrompt& prompt = m_prompts[0];
    EXPECT_EQ(prompt.GetMessage1(), "Item to be collected by " + NameOf("B2"));
    EXPECT_EQ(prompt.GetMessage2(), "");
    EXPECT_EQ(prompt.GetSound1(), "2BCollectedBy.wav");
    EXPECT_EQ(prompt.m_nIcon, CCirculationPrompt::ICON_STOP);
    EXPECT_FALSE(prompt.m_bButton1Shown);
    EXPECT_EQ(prompt.GetButton2Text(), kNotReady);
    EXPECT_EQ(Reservations(), (std::vector<std::string>{"B2:R1:T", "B3::F"}));
}

TEST_F(ReturnReservationTest, FirstWaitingReservationThatCanTakeTheCopyIsOfferedIt)
{
    struct Case
    {
        const char* pszName;
        int nAnswer;
        std::vector<std::string> aAfter;
    };
    // B1 is first in the queue but waits for R2 and is passed over. B2 is offered R1: accepting
    // turns "B2::F" into "B2:R1:T", declining leaves it alone. B3 is not asked in either case,
    // hence the single prompt.
    const Case aCases[] = {
        {"accepted", CCirculationPrompt::ANSWER_FIRST, {"B1:R2:F", "B2:R1:T", "B3::F"}},
        {"declined", CCirculationPrompt::ANSWER_SECOND, {"B1:R2:F", "B2::F", "B3::F"}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        {
            // Clears the reservations of the previous case, where B2 may already hold R1;
            // otherwise the queue would grow by three with each case.
            CLReserve all;
            all.MustUse(1, 1);
            all.Zap();
        }
        Reserve("B1", kToday - 30, kToday + 30, "R2"); // waits for another copy
        Reserve("B2", kToday - 20, kToday + 30);
        Reserve("B3", kToday - 10, kToday + 30);
        ClearReceived();
        m_nAnswer = c.nAnswer;
        ReturnR1();
        ASSERT_EQ(m_prompts.size(), 1u);
        const CCirculationPrompt& prompt = m_prompts[0];
        EXPECT_EQ(prompt.GetMessage1(), "Item reserved for borrower\n B2 : " + NameOf("B2"));
        EXPECT_EQ(prompt.GetSound1(), "ReservedFor.wav");
        EXPECT_TRUE(prompt.m_bButton1Shown);
        EXPECT_EQ(prompt.GetButton1Text(), "Available: Ready for reservation");
        EXPECT_EQ(prompt.GetButton2Text(), kNotReady);
        EXPECT_EQ(Reservations(), c.aAfter);
    }
}

TEST_F(ReturnReservationTest, ReservationsTheCopyCannotFillAreNotOffered)
{
    m_lib.AddBorrower("B4", {{"BORRCAT", "Z"}});        // no due date for Z + A
    Reserve("B1", kToday - 30, kToday + 30, "R2");       // another copy
    Reserve("B2", kToday - 20, kToday - 1);              // expired
    Reserve("B4", kToday - 10, kToday + 30);
    ReturnR1();
    EXPECT_TRUE(m_prompts.empty());
    // Passing over deletes nothing: even the expired reservation of B2 stays, since it held no
    // copy, unlike the lapsed hold in the first test.
    EXPECT_EQ(Reservations().size(), 3u);
}

TEST_F(ReturnReservationTest, SelfCirculationDeskNamesNobody)
{
    Reserve("B2", kToday - 20, kToday + 30);
    ReturnR1(true);
    ASSERT_EQ(m_prompts.size(), 1u);
    // At a staffed desk the same reservation would give the text with B2 and the name; here the
    // prompt stops after the first words.
    EXPECT_EQ(m_prompts[0].GetMessage1(), "Item reserved");
}

TEST_F(ReturnReservationTest, AdvanceBookingDueOutSoonIsWarnedOfAlsoWithoutWindow)
{
    const std::string kWarning =
        "This resource is required for an Advance Booking due to be dispatched during the look ahead period.";
    CAdvBooking bookings;
    // Sent out 8 days from today, one day past the look-ahead of 7, so this booking must not raise
    // the warning.
    CTestLibrary::AddRecord(bookings, {{"BOOKNUM", "1"}, {"BRLK", "T000001"}, {"SEND", (kToday + 8).DtoS()}}, {});
    auto pLater = NewDetail(true, "R1");
    ReturnAtDesk(*pLater);
    EXPECT_EQ(pLater->GetWarningMessage(), ""); // after the look-ahead of 7 days

    // The second booking goes out today and lies inside the period. The first stays on file, so
    // the warning can come just from this one.
    CTestLibrary::AddRecord(bookings, {{"BOOKNUM", "2"}, {"BRLK", "T000001"}, {"SEND", kToday.DtoS()}}, {});
    ClearReceived();
    auto pToday = NewDetail(true, "R1");
    ReturnAtDesk(*pToday);
    EXPECT_EQ(pToday->GetWarningMessage(), kWarning);
    auto pNoWindow = NewDetail(false, "R1");
    ReturnWithoutWindow(*pNoWindow);
    // Without a window both notices share one text, in the order the chain adds them: not on loan
    // first, then the booking.
    EXPECT_EQ(pNoWindow->GetNoWindowMessage(), "Item not currently loaned.  " + kWarning);
}

TEST_F(ReturnReservationTest, ImportReturnPassesWaitingReservationsOver)
{
    Reserve("B2", kToday - 20, kToday + 30);
    auto pDetail = NewImportDetail("R1");
    ReturnAtDesk(*pDetail);
    EXPECT_FALSE(pDetail->IsFailed());
    EXPECT_TRUE(m_prompts.empty());
    // Unchanged, although the statuses below show that 2105 did run: the worker itself leaves the
    // reservation alone on import.
    EXPECT_EQ(Reservations(), (std::vector<std::string>{"B2::F"}));
    EXPECT_EQ(StatusesOf(2105), (std::vector<long>{0, 0, 1}));
}

} // namespace
