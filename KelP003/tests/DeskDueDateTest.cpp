// The loans panel's "Date due" at the desk: the new date goes into the loan,
// its box's loans and its list line; an advance-booking loan is either
// renewed through the loan chain or has its booking moved by "948", "949"
// and "958". The chain's links are the desk tests' pass-through stand-ins.
#include "CirculateDlgTestSupport.h"

#include "dialogs/DueDateDlg.h"

#include "QORDB32/QorButton.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LAdvseg.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LLoan.h"
#include "outside/AdvanceBooking.h"

using namespace desktest;

namespace
{

// Tests open the desk first, then add loans with AddLoanLine, select a line, queue the dialog's
// answer and start the date change. Results are read from the loan table, the list and the booking
// tables.
class CDueDateChangeTest : public CDeskTest
{
protected:
    void SetUp() override
    {
        CDeskTest::SetUp();
        m_library.AddLoanCategory("A");
        m_library.AddBorrowerCategory("A");
        m_library.AddDueDateRule("A", "A", 14);
        m_library.AddBorrower("B1");
        m_library.AddTitle("T1", "Rivers");
        for (const char* pszItem : {"C1", "C2", "C3", "I1", "I2"})
            m_library.AddCopy(pszItem, "T1");
    }
    void TearDown() override
    {
        CGenerateSegmentsStandIn::Register();
        CDeskTest::TearDown();
    }

    CCirculateDlg& OpenLoanDesk()
    {
        CCirculateDlg& desk = OpenDesk(CCirculateDlg::MODE_LOANS);
        Scan("B1");
        EXPECT_EQ(desk.GetBorrowerState(), 7);
        return desk;
    }

    // A loan to B1 and its line in the loans list.
    void AddLoanLine(const char* pszItem, const CDate& dDue, const CFieldValues& aMore = {})
    {
        // Writes the loan and its list line separately, so the desk must already be open. The line
        // has to match the text built by Line(), which the tests compare with. A loan added with
        // AddLoan alone, such as a box item's, has no line.
        m_library.AddLoan(pszItem, "B1", dDue, aMore);
        Loans().AddString((std::string(pszItem) + "\t" + dDue.Export(-2).str() + "\t500 SMI\t1\tA\tRivers").c_str());
    }

    // A despatched booking of C1 for B1, sent today, with two segments.
    long AddSentBooking(const CDate& dReturn)
    {
        CLAdvbook bookings;
        const long nRecord = CLibraryBuilder::AddRecord(
            bookings,
            {{"BOOKNUM", "1"}, {"BRLK", "T1"}, {"BORRCODE", "B1"}, {"BARCODE", "C1"}, {"FROM", kToday.DtoS()},
             {"TO", dReturn.DtoS()}, {"SENT", kToday.DtoS()}, {"RETURN", dReturn.DtoS()}, {"DESPATCHED", "T"},
             {"PICKSLIP", "T"}},
            {});
        CLAdvseg segments;
        // Gives two seven-day segments, 10 to 16 March and 17 to 23 March. They do not depend on
        // dReturn.
        for (const CDate& dFrom : {kToday, kToday + 7})
            CLibraryBuilder::AddRecord(segments,
                                       {{"BOOKNUM", "1"}, {"FROM", dFrom.DtoS()}, {"TO", (dFrom + 6).DtoS()},
                                        {"BRLK", "T1"}, {"BARCODE", "C1"}},
                                       {});
        return nRecord;
    }

    // The operator's answer to the due-date dialog.
    void Answer(const CDate& dDate, bool bAll)
    {
        // Only queues the answer; it must be called before the command that opens the dialog. The
        // date and the flag are captured by value, because the handler runs after Answer has
        // returned.
        m_user.OnModal(IDD_DUEDATE, [dDate, bAll](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CDueDateDlg*>(pWnd);
            pDlg->SetDlgItemText(IDC_DUEDATE_DATE, dDate.Export(-2).c_str());
            if (bAll)
                GetDlgItemAs<CButton>(pDlg, IDC_DUEDATE_ALL_LOANS)->Click();
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->GetResult();
        });
    }

    CListBox& Loans() { return m_pDesk->GetLoansPanel()->m_lbLoans; }

    static CDate DueOf(const char* pszItem)
    {
        CLoanBarcode loans;
        loans.MustUse(0, 1);
        // The key includes borrower B1. An item without such a loan gives an empty date, which the
        // box test uses to show that I2 received no loan.
        if (!loans.Seek(loans.Key(pszItem, "B1")))
            return CDate();
        return loans.GetDate("DUEDATE");
    }

    static std::vector<std::pair<std::string, std::string>> Segments()
    {
        std::vector<std::pair<std::string, std::string>> segments;
        CSegBookNumFrom view;
        view.MustUse(0, 1);
        // Collects the segments of every booking in the view's order, so the exact comparisons
        // suit tests with one booking. Dates are in DtoS form: 10 March 2027 is "20270310".
        for (int b = view.GoTop(); b; b = view.Skip())
            segments.emplace_back(view.GetDate("FROM").DtoS().str(), view.GetDate("TO").DtoS().str());
        return segments;
    }

    static std::string Line(const char* pszItem, const CDate& dDue)
    {
        return std::string(pszItem) + "\t" + dDue.Export(-2).str() + "\t500 SMI\t1\tA\tRivers";
    }

    static inline const CDate kToday{10, 3, 2027};
    static inline const CDate kDue{24, 3, 2027};
};

TEST_F(CDueDateChangeTest, NoSelectedLineDoesNothing)
{
    CCirculateDlg& desk = OpenLoanDesk();
    AddLoanLine("C1", kDue);
    // Selecting -1 clears the selection of a list box. With no line chosen, the command must
    // return before it opens the dialog.
    Loans().SetCurSel(-1);
    desk.OnDateDue();
    EXPECT_TRUE(m_user.Dialogs().empty());
    EXPECT_EQ(desk.GetMessageText(), "");
    EXPECT_EQ(DueOf("C1"), kDue);
}

TEST_F(CDueDateChangeTest, SelectedLoanOnAClosedDayGetsTheNextOpenDayWithItsBox)
{
    // The 27th and 28th are a Saturday and a Sunday, both closed, so a due date of the 27th has to
    // move two days to Monday the 29th.
    m_library.CloseDay(CDate(27, 3, 2027));
    m_library.CloseDay(CDate(28, 3, 2027), "W");
    CLGroupl boxes;
    for (const char* pszItem : {"I1", "I2"})
        CLibraryBuilder::AddRecord(boxes, {{"OWNING", "C1"}, {"OWNED", pszItem}}, {});
    m_library.AddLoan("I1", "B1", kDue); // I2 is not on loan
    CCirculateDlg& desk = OpenLoanDesk();
    AddLoanLine("C2", kDue);
    AddLoanLine("C1", kDue);
    // Index 1 is C1, because C2 was added first. C2 shows that a line outside the selection keeps
    // its date.
    Loans().SetCurSel(1);

    Answer(CDate(27, 3, 2027), false);
    // As the button sends it.
    desk.GetLoansPanel()->m_btnDueDate.EnableWindow(TRUE);
    desk.GetLoansPanel()->m_btnDueDate.Click();

    const CDate dMonday(29, 3, 2027);
    EXPECT_EQ(DueOf("C1"), dMonday);
    EXPECT_EQ(DueOf("I1"), dMonday);
    EXPECT_TRUE(DueOf("I2").IsEmpty());
    EXPECT_EQ(DueOf("C2"), kDue);
    EXPECT_EQ(LoanLines(), (std::vector<std::string>{Line("C2", kDue), Line("C1", dMonday)}));
    // Replacing a list line can lose the selection, so the desk has to leave the changed line
    // selected.
    EXPECT_EQ(Loans().GetCurSel(), 1);
}

TEST_F(CDueDateChangeTest, AllLoansChangesEveryLine)
{
    CCirculateDlg& desk = OpenLoanDesk();
    for (const char* pszItem : {"C1", "C2", "C3"})
        AddLoanLine(pszItem, kDue);
    Loans().SetCurSel(0);
    const CDate dNew(31, 3, 2027);
    Answer(dNew, true);
    desk.OnDateDue();
    for (const char* pszItem : {"C1", "C2", "C3"})
        EXPECT_EQ(DueOf(pszItem), dNew) << pszItem;
    EXPECT_EQ(LoanLines(), (std::vector<std::string>{Line("C1", dNew), Line("C2", dNew), Line("C3", dNew)}));
    // Ordinary loans are changed directly, even when all lines are chosen; the loan chain is not
    // run for them.
    EXPECT_TRUE(RecordedBarcodes().empty());
}

TEST_F(CDueDateChangeTest, ShortenedBookingLoanMovesTheBookingAndItsSegmentsWithoutAChain)
{
    const long nBooking = AddSentBooking(kDue);
    CCirculateDlg& desk = OpenLoanDesk();
    AddLoanLine("C1", kDue, {{"ADVBOOK", "T"}});
    Loans().SetCurSel(0);
    // Earlier than the 24th, so the loan is shortened, not renewed. The segments 10 to 16 and 17
    // to 23 March must become one, 10 to 20 March.
    const CDate dNew(20, 3, 2027);
    Answer(dNew, false);
    desk.OnDateDue();

    EXPECT_EQ(DueOf("C1"), dNew);
    CAdvBooking booking;
    booking.MustUse(0, 1);
    ASSERT_TRUE(booking.GoTo(nBooking));
    EXPECT_EQ(booking.GetDate("RETURN"), dNew);
    EXPECT_EQ(Segments(), (std::vector<std::pair<std::string, std::string>>{{"20270310", "20270320"}}));
    EXPECT_TRUE(RecordedBarcodes().empty());
    EXPECT_EQ(desk.GetRunningWorkerCount(), 0u);
}

TEST_F(CDueDateChangeTest, ExtendedBookingLoanIsRenewedThroughTheChainWithItsOpenDays)
{
    AddSentBooking(kDue);
    // The loan worker's rule fills these through references, so they must outlive the renewal. The
    // start values -1 and false show when the rule was not reached.
    std::atomic<int> nExtendDays{-1};
    std::atomic<bool> bGiven{false};
    SetRule(2081, [&](CLoanWorker& worker, bool&) {
        nExtendDays = worker.GetLoanDetail()->GetExtendDays();
        bGiven = worker.GetLoanDetail()->IsGivenDueDate();
    });
    CCirculateDlg& desk = OpenLoanDesk();
    AddLoanLine("C1", kDue, {{"ADVBOOK", "T"}});
    Loans().SetCurSel(0);
    const CDate dNew(28, 3, 2027); // the 25th, 26th and 27th are added
    Answer(dNew, false);
    desk.OnDateDue();

    EXPECT_EQ(RecordedBarcodes(), std::vector<std::string>{"C1"});
    // The 28th is four days after the 24th, but the new due day itself is not counted, which
    // leaves three.
    EXPECT_EQ(nExtendDays, 3);
    EXPECT_TRUE(bGiven);
    EXPECT_EQ(DueOf("C1"), dNew);
    EXPECT_EQ(LoanLines(), std::vector<std::string>{Line("C1", dNew)});
    EXPECT_FALSE(desk.IsBusy());
}

TEST_F(CDueDateChangeTest, RefusedRenewalKeepsItsLineAndTheLaterLinesChange)
{
    // Setting bOk to false makes this rule refuse the renewal. C1 stands first, so C2 receives its
    // new date only if the desk carries on after the refusal.
    SetRule(2081, [](CLoanWorker&, bool& bOk) { bOk = false; });
    CCirculateDlg& desk = OpenLoanDesk();
    AddLoanLine("C1", kDue, {{"ADVBOOK", "T"}});
    AddLoanLine("C2", kDue);
    Loans().SetCurSel(0);
    const CDate dNew(31, 3, 2027);
    Answer(dNew, true);
    desk.OnDateDue();

    EXPECT_EQ(DueOf("C1"), kDue);
    EXPECT_EQ(DueOf("C2"), dNew);
    EXPECT_EQ(LoanLines(), (std::vector<std::string>{Line("C1", kDue), Line("C2", dNew)}));
}

// "958" whose run finds nothing to do.
class CFailingSegments : public CGenerateSegmentsStandIn
{
public:
    void Run() override
    {
        // Reports failure without touching the segments. The reason set here is the text that the
        // "run fails" case expects in the message box.
        m_bSucceeded = 0;
        SetReason("The booking's segments are in use");
    }
};

TEST_F(CDueDateChangeTest, SegmentComponentThatCannotRunLeavesTheBookingAndItsSegments)
{
    // The three ways the step can fail: the factory gives no object, gives an object of another
    // component, or gives one whose run reports failure. Each has its own message.
    const struct
    {
        const char* pszCase;
        CMenuComponents::Factory fnFactory;
        const char* pszMessage;
    } aCases[] = {
        {"missing", [] { return nullptr; }, "No start Generate segments component"},
        {"no interface", [] { return new CExtendBookingStandIn; }, "no convert Generate segments interface"},
        {"run fails", [] { return new CFailingSegments; }, "The booking's segments are in use"},
    };
    // Created once for all cases. Each case must leave the booking and its segments unchanged, and
    // so also checks the state the next one starts from.
    const long nBooking = AddSentBooking(kDue);
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszCase);
        CMenuComponents::RegisterFactory("958", c.fnFactory);
        CCirculateDlg& desk = OpenLoanDesk();
        AddLoanLine("C1", kDue, {{"ADVBOOK", "T"}});
        Loans().SetCurSel(0);
        Answer(CDate(20, 3, 2027), false);
        // Registered before the command, since the box appears while SendMessage is still running.
        m_user.ExpectMessageBox(c.pszMessage, IDOK, "Generate segments Error");
        // Sends the command to the desk window itself, so the call passes through its message
        // handling and does not depend on the button being enabled.
        desk.SendMessage(WM_COMMAND, MAKEWPARAM(CLoansPanel::IDC_DATE_DUE, BN_CLICKED), 0);

        EXPECT_EQ(Segments(), (std::vector<std::pair<std::string, std::string>>{{"20270310", "20270316"},
                                                                               {"20270317", "20270323"}}));
        CAdvBooking booking;
        booking.MustUse(0, 1);
        ASSERT_TRUE(booking.GoTo(nBooking));
        EXPECT_EQ(booking.GetDate("RETURN"), kDue);
        // The loan and its line keep the old date too: a failed segment step must not leave the
        // loan at the 20th while its booking still returns on the 24th.
        EXPECT_EQ(DueOf("C1"), kDue);
        EXPECT_EQ(LoanLines(), std::vector<std::string>{Line("C1", kDue)});
        m_pDesk.reset();
    }
}

} // namespace
