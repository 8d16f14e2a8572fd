// Dispatch of advance bookings at the desk, over fixture bookings: the item
// scanned in dispatch mode is located through "959", checked (picked, not on
// loan, not over, category authorised) and recorded as loans with the
// booking marked despatched. Every recorded loan is checked field by field.
#include "CirculateDlgTestSupport.h"

#include "desk/DispatchPanel.h"

#include "QORDB32/LType.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LLoan.h"

#include <filesystem>

using namespace desktest;

namespace
{

// A desk that keeps every text shown on its message line.
class CMessageDesk : public CCirculateDlg
{
public:
    using CCirculateDlg::CCirculateDlg;
    // Keeps each text before the base class handles it, with a null pointer stored as "". The list
    // therefore holds messages that a later one replaces on the desk, which GetMessageText() alone
    // could not show.
    void ShowMessage(const char* pszText, int nIcon) override
    {
        m_messages.emplace_back(pszText ? pszText : "");
        CCirculateDlg::ShowMessage(pszText, nIcon);
    }
    std::vector<std::string> m_messages;
};

// Each test starts from one borrower B1, one title T1 and its copy C1, then adds its own bookings.
// The usual order is AddBooking, OpenDispatchDesk, Scan of the item, and then checks of the desk
// state and of the records read back from the tables.
class CDispatchTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        // The prompts' sounds, as the host ships them.
        const std::filesystem::path source = std::filesystem::path(KELP003_LAYOUT_SOURCE_DIR) / ".." / "LangEnglish";
        const std::filesystem::path home = std::filesystem::path(m_library.GetHome()) / "LangEnglish";
        std::filesystem::create_directories(home);
        // copy_file without options throws when the target already exists, and it does not copy
        // directories. The library home must therefore start without these files, and the source
        // folder has to hold plain files.
        for (const auto& entry : std::filesystem::directory_iterator(source))
            std::filesystem::copy_file(entry.path(), home / entry.path().filename());

        m_library.AddLoanCategory("A", "Standard", {{"FICTION", "T"}});
        // Category R gets no due-date rule below; only the pair A and A has one. The
        // unauthorised-loan test gives its items this category.
        m_library.AddLoanCategory("R", "Reference");
        m_library.AddBorrowerCategory("A");
        m_library.AddDueDateRule("A", "A", 14);
        // The school year and sex matter here: ExpectLoan requires "07" and "F" on the loan, so a
        // borrower checked through it needs these same values.
        m_library.AddBorrower("B1", {{"SCHYEAR_CODE", "07"}, {"SEX", "F"}});
        m_library.AddBorrower("B2");
        m_library.AddTitle("T1", "Rivers", {{"GMDCODE", "BK"}});
        m_library.AddCopy("C1", "T1", {{"CALLNO", "500 SMI"}});
    }

    // Adds an undespatched booking of T1 that starts today, and returns the record number that
    // tests later pass to GoTo. SENT and BARCODE are left out, because writing them is part of the
    // dispatch under test. aMore adds fields such as MEMBER or takes the place of a default: the
    // refused-loan test relies on its BRLK "T2" replacing "T1".
    long AddBooking(const char* pszNumber, const char* pszBorrower, const CDate& dReturn, bool bPicked,
                    const CFieldValues& aMore = {})
    {
        CLAdvbook bookings;
        CFieldValues aFields = {{"BOOKNUM", pszNumber},    {"BRLK", "T1"},
                                {"BORRCODE", pszBorrower}, {"FROM", kToday.DtoS()},
                                {"TO", dReturn.DtoS()},    {"SEND", kToday.DtoS()},
                                {"RETURN", dReturn.DtoS()}, {"PICKSLIP", bPicked ? "T" : "F"},
                                {"DESPATCHED", "F"}};
        return CLibraryBuilder::AddRecord(bookings, aFields, aMore);
    }

    // Opens a fresh desk in dispatch mode and scans the borrower, so that the next scan is taken
    // as an item. Settings, operator and bookings are prepared before this call. The checks are
    // EXPECT because ASSERT returns without a value and cannot be used in a function that returns
    // a reference.
    CCirculateDlg& OpenDispatchDesk(const char* pszBorrower = "B1")
    {
        m_pDesk = std::make_unique<CMessageDesk>(nullptr, nullptr, CCirculateDlg::MODE_DISPATCH, 0);
        EXPECT_TRUE(m_pDesk->Create());
        Scan(pszBorrower);
        EXPECT_EQ(m_pDesk->GetBorrowerState(), 7);
        return *m_pDesk;
    }

    // The cast holds only for a desk made by OpenDispatchDesk, which creates a CMessageDesk. The
    // reference ends with m_pDesk.
    std::vector<std::string>& Messages() { return static_cast<CMessageDesk&>(*m_pDesk).m_messages; }

    // The loan of the item, or false.
    static bool FindLoan(CLoanBarcode& loans, const char* pszItem)
    {
        loans.MustUse(0, 1);
        // A successful Seek leaves the caller's table on the loan found, and ExpectLoan and the
        // master test then read the fields from that position.
        return loans.Seek(loans.Key(pszItem)) != 0;
    }

    // Every field the dispatch writes, for the booked item (bBooked) or an
    // item of its box.
    static void ExpectLoan(const char* pszItem, const char* pszBorrower, const char* pszMember, bool bBooked)
    {
        SCOPED_TRACE(pszItem);
        CLoanBarcode loan;
        // ASSERT leaves only this helper, not the calling test. It keeps the field checks from
        // reading a record that was not found.
        ASSERT_TRUE(FindLoan(loan, pszItem));
        EXPECT_EQ(loan.GetString("BORRCODE"), pszBorrower);
        EXPECT_EQ(loan.GetString("MEMBER"), pszMember);
        EXPECT_EQ(loan.GetString("BARCODE"), pszItem);
        EXPECT_EQ(loan.GetDate("LENT"), kToday);
        // The due date has to equal the booking's return date, so this helper fits bookings made
        // with kReturn.
        EXPECT_EQ(loan.GetDate("DUEDATE"), kReturn);
        EXPECT_EQ(loan.GetString("LOANTYPE"), "A");
        EXPECT_EQ(loan.GetLong("ODNOTICE"), 0);
        EXPECT_EQ(loan.GetString("UPDATED"), "N");
        // The one field that differs between the booked item and the items of its box: true for
        // the first, false for the others.
        EXPECT_EQ(loan.GetBool("ADVBOOK"), bBooked);
        EXPECT_EQ(loan.GetString("GMDCODE"), "BK");
        EXPECT_EQ(loan.GetString("LIMITCAT"), "T");
        EXPECT_EQ(loan.GetString("BLC"), "A");
        EXPECT_EQ(loan.GetString("RLC"), "A");
        EXPECT_EQ(loan.GetString("SCHYEAR"), "07");
        EXPECT_EQ(loan.GetString("SEX"), "F");
    }

    static void ExpectDespatched(long nBooking, bool bDespatched)
    {
        CAdvBooking booking;
        booking.MustUse(0, 1);
        ASSERT_TRUE(booking.GoTo(nBooking));
        EXPECT_EQ(booking.GetBool("DESPATCHED"), bDespatched);
        // A despatched booking must have PICKSLIP set even if it began as "F", as in the override
        // test, where the dispatch itself has to set it. For an undespatched booking either value
        // is accepted.
        EXPECT_EQ(booking.GetBool("PICKSLIP"), bDespatched || booking.GetBool("PICKSLIP"));
        if (bDespatched)
        {
            EXPECT_EQ(booking.GetDate("SENT"), kToday);
            // Fixed to C1, so a test may pass true only when C1 was the item scanned. AddBooking
            // leaves BARCODE unset, so the value must come from the dispatch.
            EXPECT_EQ(booking.GetString("BARCODE"), "C1");
        }
        else
            EXPECT_TRUE(booking.GetDate("SENT").IsEmpty());
    }

    // Tests call this after asserting that one prompt is queued. The reference belongs to the
    // current desk and must be fetched again once that desk is replaced.
    COverrideBar& Bar()
    {
        COverrideBar* pBar = m_pDesk->GetOverrideBar();
        EXPECT_NE(pBar, nullptr);
        return *pBar;
    }

    int DispatchLines() { return m_pDesk->GetDispatchPanel()->m_lbDispatched.GetCount(); }

    // LENT and SENT are compared with this fixed day, so the desk must take 10 March 2027 as
    // today.
    static inline const CDate kToday{10, 3, 2027};
    // Fourteen days after kToday, the same length as the A and A due-date rule.
    static inline const CDate kReturn{24, 3, 2027};
};

TEST_F(CDispatchTest, ItemNotBookedForTheBorrowerIsNotFound)
{
    // C2 is a copy of the booked title, so the title matches and only the borrower differs. The
    // search has to compare both.
    m_library.AddCopy("C2", "T1");
    AddBooking("1", "B2", kReturn, true); // another borrower's
    CCirculateDlg& desk = OpenDispatchDesk();
    Scan("C2");
    EXPECT_EQ(desk.GetMessageText(), "Booking not found");
    // A booking that is not found gives a message and no prompt, so the desk is back at 0 and
    // ready for the next scan without an answer from the operator.
    EXPECT_EQ(desk.GetDispatchState(), 0);
    EXPECT_EQ(desk.GetQueuedPromptCount(), 0u);
    CLoanBarcode loans;
    EXPECT_FALSE(FindLoan(loans, "C2"));
}

TEST_F(CDispatchTest, PickedBookingIsRecordedWithEveryLoanFieldAndMarkedSent)
{
    const long nBooking = AddBooking("1", "B1", kReturn, true);
    CCirculateDlg& desk = OpenDispatchDesk();
    Scan("C1");
    EXPECT_EQ(desk.GetQueuedPromptCount(), 0u);
    EXPECT_EQ(desk.GetDispatchState(), 0);
    ExpectLoan("C1", "B1", "", true);
    ExpectDespatched(nBooking, true);
    EXPECT_EQ(desk.GetLoansCounted(), 1);
    CText strLine;
    ASSERT_EQ(DispatchLines(), 1);
    desk.GetDispatchPanel()->m_lbDispatched.GetText(0, strLine);
    // The line is barcode, due date, call number and title, separated by tabs. "500 SMI" is C1's
    // CALLNO and "Rivers" is T1's title from SetUp.
    EXPECT_EQ(strLine, "C1\t" + kReturn.Export(-2) + "\t500 SMI\tRivers");
}

TEST_F(CDispatchTest, BookingNotPickedPromptsAndOverrideRecordsTheDispatch)
{
    const long nBooking = AddBooking("1", "B1", kReturn, false);
    CCirculateDlg& desk = OpenDispatchDesk();
    Scan("C1");
    ASSERT_EQ(desk.GetQueuedPromptCount(), 1u);
    EXPECT_EQ(Bar().GetMessage1(), "Booking has not been picked");
    EXPECT_TRUE(Bar().m_btnOverride.IsWindowEnabled());
    const std::vector<std::string> sounds = m_user.Sounds();
    // back() on an empty vector is undefined, so the test stops here if no sound was played. Only
    // the last sound is checked, since earlier scans may have played others.
    ASSERT_FALSE(sounds.empty());
    EXPECT_NE(sounds.back().find("AdvBookingNotPicked.wav"), std::string::npos);
    EXPECT_EQ(desk.GetDispatchState(), 2);
    // While the prompt waits, the booking must still be unmarked. The loan and the DESPATCHED mark
    // may come only after the override.
    ExpectDespatched(nBooking, false);

    desk.OnOverride();
    EXPECT_EQ(desk.GetDispatchState(), 0);
    ExpectLoan("C1", "B1", "", true);
    ExpectDespatched(nBooking, true);
}

// Each case passes the picked check, so the message comes from the loan or the date. None of them
// can be overridden, and finishing must leave both the loan count and the booking as they were.
TEST_F(CDispatchTest, ItemOnLoanOrBookingOverOffersOnlyFinish)
{
    const struct
    {
        const char* pszCase;
        const char* pszLoanTo;   // the item's loan, or null
        CDate dReturn;
        const char* pszMessage1;
        const char* pszMessage2;
        int nState;
    } aCases[] = {
        {"on loan to this borrower", "B1", kReturn, "Item already on loan to this borrower", "", 2},
        {"on loan to another", "B2", kReturn, "Item already on loan", "", 2},
        {"return date today", nullptr, kToday, "Booking return date has passed.", "New booking is required.", 3},
    };
    long nRecord = 0;
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszCase);
        // The counter gives every case its own booking number and barcode: "1" with "D1", "2" with
        // "D2", "3" with "D3".
        const std::string strNumber = std::to_string(++nRecord);
        const std::string strItem = "D" + strNumber;
        m_library.AddCopy(strItem.c_str(), "T1");
        CAdvBooking bookings;
        // Tables that are about to be locked or changed are opened with (1, 1) here, and those
        // that are only read with (0, 1).
        bookings.MustUse(1, 1);
        // Only this case's booking is open for the title.
        for (int b = bookings.GoTop(); b; b = bookings.Skip())
        {
            // The record is locked before Replace and released after ReplaceRecord, so that the
            // desk opened below does not meet a booking still held by the test.
            bookings.Lock(0, -1);
            bookings.Replace("DESPATCHED", true);
            bookings.ReplaceRecord();
            bookings.Unlock(-1);
        }
        const long nBooking = AddBooking(strNumber.c_str(), "B1", c.dReturn, true);
        if (c.pszLoanTo)
            m_library.AddLoan(strItem.c_str(), c.pszLoanTo, kReturn);

        CCirculateDlg& desk = OpenDispatchDesk();
        Scan(strItem.c_str());
        ASSERT_EQ(desk.GetQueuedPromptCount(), 1u);
        EXPECT_EQ(Bar().GetMessage1(), c.pszMessage1);
        EXPECT_EQ(Bar().GetMessage2(), c.pszMessage2);
        EXPECT_FALSE(Bar().m_btnOverride.IsWindowEnabled());
        EXPECT_TRUE(Bar().m_btnFinish.IsWindowEnabled());
        EXPECT_EQ(desk.GetDispatchState(), c.nState);

        desk.OnFinish();
        EXPECT_EQ(desk.GetDispatchState(), 0);
        EXPECT_EQ(desk.GetLoansCounted(), 0);
        CAdvBooking booking;
        booking.MustUse(0, 1);
        ASSERT_TRUE(booking.GoTo(nBooking));
        EXPECT_FALSE(booking.GetBool("DESPATCHED"));
        // Drops the desk with its borrower and panels, so the next case begins with a new one. The
        // desk reference is invalid from here on.
        m_pDesk.reset();
    }
}

TEST_F(CDispatchTest, UnauthorisedCategoryIsOverriddenOnlyByTheGroupThatMayAllowIt)
{
    // Names the group that may override. "STAFF,MGR" contains MGR and enables the button, while
    // "STAFF" alone leaves only Finish.
    m_library.SetParameter("OverUnAuth", "MGR");
    const struct
    {
        const char* pszGroups;
        bool bMayOverride;
    } aCases[] = {{"STAFF,MGR", true}, {"STAFF", false}};
    int nCase = 0;
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszGroups);
        m_library.SetOperator("OP", 1, c.pszGroups);
        const std::string strItem = "R" + std::to_string(++nCase);
        m_library.AddCopy(strItem.c_str(), "T1", {{"LOANSTATUS", "R"}});
        CAdvBooking bookings;
        bookings.MustUse(1, 1);
        // A declined case leaves its booking open for T1. Marking earlier bookings despatched
        // keeps each case to its own booking, whatever order the cases stand in.
        for (int b = bookings.GoTop(); b; b = bookings.Skip())
        {
            bookings.Lock(0, -1);
            bookings.Replace("DESPATCHED", true);
            bookings.ReplaceRecord();
            bookings.Unlock(-1);
        }
        const long nBooking = AddBooking(std::to_string(nCase).c_str(), "B1", kReturn, true);

        CCirculateDlg& desk = OpenDispatchDesk();
        Scan(strItem.c_str());
        ASSERT_EQ(desk.GetQueuedPromptCount(), 1u);
        EXPECT_EQ(Bar().GetMessage1(), "Unauthorised loan.  Resource loan category: Reference");
        EXPECT_EQ(Bar().m_btnOverride.IsWindowEnabled(), c.bMayOverride);
        EXPECT_EQ(desk.GetDispatchState(), 9);
        if (c.bMayOverride)
        {
            desk.OnOverride();
            CLoanBarcode loans;
            EXPECT_TRUE(FindLoan(loans, strItem.c_str()));
        }
        else
            desk.OnFinish();
        CAdvBooking booking;
        booking.MustUse(0, 1);
        ASSERT_TRUE(booking.GoTo(nBooking));
        // The mark follows the operator's right: set after the override, still clear after Finish.
        EXPECT_EQ(booking.GetBool("DESPATCHED"), c.bMayOverride);
        EXPECT_EQ(desk.GetDispatchState(), 0);
        m_pDesk.reset();
    }
}

TEST_F(CDispatchTest, ResourceBoxItemsNotOnLoanGetLoansWithoutBookingAndNoLine)
{
    const long nBooking = AddBooking("1", "B1", kReturn, true);
    CLGroupl boxes;
    for (const char* pszItem : {"I1", "I2", "I3"})
    {
        m_library.AddCopy(pszItem, "T1");
        CLibraryBuilder::AddRecord(boxes, {{"OWNING", "C1"}, {"OWNED", pszItem}}, {});
    }
    // I2 is already on loan, so the box pass has to step over it without a prompt and without
    // stopping before I3.
    m_library.AddLoan("I2", "B1", kReturn);
    CCirculateDlg& desk = OpenDispatchDesk();
    // Drops what was shown while the desk opened and B1 was scanned, leaving only the messages of
    // the C1 scan.
    Messages().clear();
    Scan("C1");

    ExpectLoan("C1", "B1", "", true);
    ExpectLoan("I1", "B1", "", false);
    ExpectLoan("I3", "B1", "", false);
    ExpectDespatched(nBooking, true);
    EXPECT_EQ(DispatchLines(), 1);
    // Three loans are recorded, for C1, I1 and I3, but the count and the list take only the booked
    // item.
    EXPECT_EQ(desk.GetLoansCounted(), 1);
    std::vector<std::string> shown;
    for (const std::string& str : Messages())
        if (!str.empty())
            shown.push_back(str);
    // The number counts the items given a loan, not their places in the box: I1 is item 1 and I3
    // is item 2, because I2 takes no number. Empty texts that clear the line are filtered out
    // above.
    const std::vector<std::string> expected = {"Processing resource box", "Processing resource box item 1",
                                               "Processing resource box item 2"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(desk.GetMessageText(), "");
}

TEST_F(CDispatchTest, LoansToMasterDecidesTheLoansBorrowerAndMember)
{
    m_library.AddBorrower("M1", {{"SCHYEAR_CODE", "07"}, {"SEX", "F"}});
    const struct
    {
        const char* pszSetting;
        const char* pszBorrower;
        const char* pszMember;
    } aCases[] = {{"T", "M1", "B1"}, {"F", "B1", ""}};
    int nCase = 0;
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszSetting);
        m_library.SetParameter("LoansToMaster", c.pszSetting);
        const std::string strItem = "L" + std::to_string(++nCase);
        m_library.AddCopy(strItem.c_str(), "T1");
        CAdvBooking bookings;
        bookings.MustUse(1, 1);
        for (int b = bookings.GoTop(); b; b = bookings.Skip())
        {
            bookings.Lock(0, -1);
            bookings.Replace("DESPATCHED", true);
            bookings.ReplaceRecord();
            bookings.Unlock(-1);
        }
        AddBooking(std::to_string(nCase).c_str(), "M1", kReturn, true, {{"MEMBER", "B1"}});
        // The desk is opened for M1 even when the loan ends up with B1, because the booking is
        // found under its own borrower.
        OpenDispatchDesk("M1");
        Scan(strItem.c_str());
        CLoanBarcode loan;
        ASSERT_TRUE(FindLoan(loan, strItem.c_str()));
        EXPECT_EQ(loan.GetString("BORRCODE"), c.pszBorrower);
        EXPECT_EQ(loan.GetString("MEMBER"), c.pszMember);
        m_pDesk.reset();
    }
}

TEST_F(CDispatchTest, LoanThatCannotBeWrittenLeavesTheBookingUnmarkedAndFree)
{
    AddBooking("1", "B1", kReturn, true);
    m_library.AddTitle("T2", "Lakes");
    m_library.AddCopy("C2", "T2");
    const long nBooking = AddBooking("2", "B1", kReturn, true, {{"BRLK", "T2"}});
    CCirculateDlg& desk = OpenDispatchDesk();
    Scan("C1");
    ASSERT_EQ(desk.GetLoansCounted(), 1);

    // Has to come after the C1 scan, whose loan must succeed. That gives a count and a list length
    // of 1, which the refused C2 must leave unchanged.
    m_library.RefuseAppends("LLoan");
    Scan("C2");
    EXPECT_EQ(desk.GetMessageText(), "No loan could be recorded for item C2.");
    EXPECT_EQ(desk.GetDispatchState(), 0);
    EXPECT_EQ(desk.GetLoansCounted(), 1);
    EXPECT_EQ(DispatchLines(), 1);
    CAdvBooking booking;
    booking.MustUse(1, 1);
    ASSERT_TRUE(booking.GoTo(nBooking));
    EXPECT_FALSE(booking.GetBool("DESPATCHED"));
    EXPECT_TRUE(booking.GetDate("SENT").IsEmpty());
    // Lock succeeds only if the desk released the record when the loan failed. A lock left behind
    // would keep others from dispatching or editing this booking.
    EXPECT_TRUE(booking.Lock(0, -1)); // the desk let go of it
    booking.Unlock(-1);
}

} // namespace
