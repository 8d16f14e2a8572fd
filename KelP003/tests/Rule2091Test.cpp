// Loan recording: a new loan with everything that goes with it, a renewal
// with its history and its fine, reservations and bookings the loan takes
// up, the restricted count, advance bookings through the outside
// components, and the satellite's transaction record of a recorded loan.
#include "rules/2091Component.h"

#include "CircMessages.h"
#include "desk/CirculateDlg.h"
#include "desk/LoanDetail.h"
#include "desk/LoansPanel.h"
#include "rules/CirculationPrompt.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/LogFile.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBooking.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCirtrns.h"
#include "VUMAX32/LFineSch.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LFinevnt.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LReserve.h"
#include "VUMAX32/LTmploan.h"
#include "outside/AdvanceBooking.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/TestWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Takes an rvalue reference so that a test can pass a temporary, as in CountRecords(CLCirtrns());
// the view lives until the call has returned its count. In these tests MustUse gets 1 first where
// the table is then changed or locked, and 0 where it is just read.
long CountRecords(CDBViewOuter&& table)
{
    table.MustUse(0, 1);
    return table.RecCount();
}

class Rule2091Test : public ::testing::Test
{
protected:
    // Sets up one ordinary loan: B1 borrows C1 from the 15th to the 29th of June. Tests change the
    // detail from here, so whatever they leave alone has these values.
    void SetUp() override
    {
        // Today is fixed because expected results hang on it: the overdue days of a renewal, the
        // renewal date and the history's sent date.
        m_lib.SetToday(CDate(15, 6, 2026));
        m_lib.AddBorrower("B1", {{"RCATEGORY", "A"}, {"RLOANS", "5"}, {"SCHYEAR", "07"}, {"SEX", "F"}});
        m_lib.AddTitle("T000001", "A title");
        m_lib.AddCopy("C1", "T000001", {{"CALLNO", "823 ABC"}, {"COPYNUM", "2"}});
        // The same 10 in each category makes a change to one of them stand out. Limit category "2"
        // is index 1, and with the cost of 1 set below a new loan leaves 9 there.
        for (double& d : m_adAmounts)
            d = 10;
        // The window stands in for the desk: its handlers note what the recorder sends, so tests
        // can check that a message came or that none did.
        m_desk.OnMessage(WM_CIRC_SECURITY_COMMAND, [this](WPARAM w, LPARAM) -> LRESULT {
            m_security.push_back(static_cast<char>(w));
            return 0;
        });
        m_desk.OnMessage(WM_CIRC_NOTICE, [this](WPARAM, LPARAM l) -> LRESULT {
            m_notices.push_back(reinterpret_cast<CCirculationPrompt*>(l)->GetMessage1().str());
            return 0;
        });
        // The text arrives as a heap pointer that the receiver owns, so it is copied and then
        // deleted here. The notice handler above deletes nothing; it just reads the prompt.
        m_desk.OnMessage(WM_CIRC_REMOVE_LOAN, [this](WPARAM, LPARAM l) -> LRESULT {
            auto* pText = reinterpret_cast<CText*>(l);
            m_removed.push_back(pText->str());
            delete pText;
            return 0;
        });
        // The detail works on the fixture's own arrays, so a lowered allowance is read straight
        // from m_adAmounts after a run.
        m_detail.SetCategoryArrays(m_adAmounts, m_anCounts);
        m_detail.SetBorrower("B1");
        m_detail.SetBarcode("C1");
        m_detail.SetLoanDate(CDate(15, 6, 2026));
        m_detail.SetDueDate(CDate(29, 6, 2026));
        m_detail.SetLoanType("A");
        m_detail.SetLimitCat("2");
        m_detail.SetBorrCat("A");
        m_detail.SetCost(1);
    }
    // A test that replaces a booking component puts the process's own back:
    // the tests after it in this process reach both by number.
    void TearDown() override
    {
        CMakeBookingStandIn::Register();
        CExtendBookingStandIn::Register();
    }

    // Positions the detail's views as the loan chain leaves them.
    void Position()
    {
        // ASSERT_TRUE needs a function returning void, which Position is and Record is not. A
        // failed seek ends Position alone; the test goes on with the failure noted.
        CBorrBarcode borrowers;
        borrowers.MustUse(0, 1);
        ASSERT_TRUE(borrowers.Seek(borrowers.Key("B1")));
        m_detail.SetBorrowerRecord(&borrowers);
        CCopyBarcode copies;
        copies.MustUse(0, 1);
        ASSERT_TRUE(copies.Seek(copies.Key("C1")));
        m_detail.SetCopyRecord(&copies);
        CLoanBarcode loans;
        loans.MustUse(0, 1);
        // The result is not checked, because a new loan has no record to find yet. The view is
        // handed over either way, and a renewal finds its loan here.
        loans.Seek(loans.Key("C1"));
        m_detail.SetLoanRecord(&loans);
    }

    // As the desk: Do(true) on this thread; the worker deletes itself.
    bool Record()
    {
        // Positions again for each run, since tests empty the loans or change the borrower between
        // two calls and the detail must not keep the records of the run before.
        Position();
        auto* pWorker = new C2091Component;
        pWorker->SetLoanDetail(&m_detail);
        // True means the run went through, not that a loan was written: a renewal of a locked loan
        // and a copy already lent both return true. Tests therefore check the tables, the loan
        // line and the messages as well.
        return pWorker->Do(true);
    }

    // Uses EXPECT_TRUE since it returns a value, so a missing loan is reported and the view still
    // comes back. The caller has to hold the pointer for as long as it uses the view.
    static std::unique_ptr<CLoanBarcode> LoanOf(const char* pszBarcode)
    {
        auto pLoans = std::make_unique<CLoanBarcode>();
        pLoans->MustUse(0, 1);
        EXPECT_TRUE(pLoans->Seek(pLoans->Key(pszBarcode))) << pszBarcode;
        return pLoans;
    }

    CTestLibrary m_lib;
    CTestWindow m_desk;
    // Takes the window's handle when it is constructed, so m_desk has to be declared before it.
    CLoanDetail m_detail{m_desk.GetSafeHwnd(), false, nullptr};
    // Limit category n is held at index n - 1.
    double m_adAmounts[CLoanDetail::kCategories]{};
    int m_anCounts[CLoanDetail::kCategories]{};
    std::vector<char> m_security;
    std::vector<std::string> m_notices;
    std::vector<std::string> m_removed;
};

TEST_F(Rule2091Test, NewLoanIsWrittenWithItsAllowanceSecurityCommandAndLine)
{
    ASSERT_TRUE(Record());
    CLoanBarcode loans;
    loans.MustUse(0, 1);
    ASSERT_TRUE(loans.Seek(loans.Key("C1")));
    EXPECT_EQ(loans.GetString("BORRCODE"), "B1");
    // Empty because the loan is in the borrower's own name; a loan to the master puts the borrower
    // here instead.
    EXPECT_EQ(loans.GetString("MEMBER"), "");
    EXPECT_EQ(loans.GetDate("LENT"), CDate(15, 6, 2026));
    EXPECT_EQ(loans.GetDate("DUEDATE"), CDate(29, 6, 2026));
    EXPECT_EQ(loans.GetString("LOANTYPE"), "A");
    EXPECT_EQ(loans.GetString("LIMITCAT"), "2");
    EXPECT_EQ(loans.GetString("SEX"), "F");
    EXPECT_EQ(loans.GetString("UPDATED"), "N");
    EXPECT_DOUBLE_EQ(m_adAmounts[1], 9);
    EXPECT_EQ(m_security, (std::vector<char>{'-'}));
    const std::string strLine = m_detail.GetLoanLine().str();
    // The first five fields are compared exactly, with the date exported by the same call form the
    // line is expected to use. The title is searched for after them, so text around it does not
    // matter.
    const std::string strStart = "C1\t" + CDate(29, 6, 2026).Export(-2).str() + "\t823 ABC\t2\tA\t";
    EXPECT_EQ(strLine.substr(0, strStart.size()), strStart);
    EXPECT_NE(strLine.find("A title", strStart.size()), std::string::npos) << strLine;
    EXPECT_TRUE(m_removed.empty());
    // MCMobile is not set in this test, so no transaction record may appear.
    EXPECT_EQ(CountRecords(CLCirtrns()), 0);
}

// The line the recorder gives the desk's loans list stands under the list's
// headings, one field a column: the loan category under "RLC", the title
// under "Title", in either of the panel's templates.
TEST_F(Rule2091Test, TheLoanLineFieldsStandUnderTheLoansListHeadings)
{
    ASSERT_TRUE(Record());
    // Keeps empty fields, so positions still match columns. After the last tab nTab is npos, and
    // substr cuts the oversized length down to the rest of the string.
    const auto split = [](const std::string& str) {
        std::vector<std::string> vec;
        for (size_t nFrom = 0;;)
        {
            const size_t nTab = str.find('\t', nFrom);
            vec.push_back(str.substr(nFrom, nTab - nFrom));
            if (nTab == std::string::npos)
                return vec;
            nFrom = nTab + 1;
        }
    };
    const std::vector<std::string> vecLine = split(m_detail.GetLoanLine().str());
    // The build number is static and shared by the whole process, so the old value is kept and put
    // back after the loop.
    const unsigned nOld = CQorComponent::m_nCurrentBuild;
    // Runs once with bit 2 of the build number clear and once with it set, whatever it was before;
    // this is what brings up the two templates.
    for (const unsigned nBuild : {nOld & ~2u, nOld | 2u})
    {
        CQorComponent::m_nCurrentBuild = nBuild;
        CLoansPanel panel(nullptr, CCirculateDlg::MODE_LOANS, nullptr, nullptr);
        ASSERT_TRUE(panel.Create(nullptr));
        const std::vector<std::string> vecHeadings = split(panel.m_lbLoans.GetHeadings().str());
        EXPECT_EQ(vecHeadings,
                  (std::vector<std::string>{"Barcode", "Date due", "Call No.", "#", "RLC", "Title"}));
        // Stops here if the counts differ, because the checks below index fields 4 and 5.
        ASSERT_EQ(vecLine.size(), vecHeadings.size()) << m_detail.GetLoanLine().str();
        EXPECT_EQ(vecLine[4], "A");
        // rfind from position 0 can match only at the start, so this asks whether the field begins
        // with the title.
        EXPECT_EQ(vecLine[5].rfind("A title", 0), 0u) << vecLine[5];
        panel.DestroyWindow();
    }
    CQorComponent::m_nCurrentBuild = nOld;
}

TEST_F(Rule2091Test, LoansToTheMasterAndLimitCategoriesWithoutAnAllowance)
{
    // The parameter and the detail's master are both set. The loan then stands under M1 in
    // BORRCODE, with B1 moved to MEMBER.
    m_lib.SetParameter("LoansToMaster", "T");
    m_detail.SetMaster("M1");
    m_detail.SetLimitCat("9"); // outside 1 to 5: nothing to lower
    ASSERT_TRUE(Record());
    auto pLoan = LoanOf("C1");
    CLoanBarcode& loans = *pLoan;
    EXPECT_EQ(loans.GetString("BORRCODE"), "M1");
    EXPECT_EQ(loans.GetString("MEMBER"), "B1");
    for (double d : m_adAmounts)
        EXPECT_DOUBLE_EQ(d, 10);
}

TEST_F(Rule2091Test, RestrictedCategoryCountStopsAt999)
{
    // The first two cases rise by one, 5 to 6 and 998 to 999; the third is already at 999 and has
    // to stay there.
    const std::pair<const char*, long> aCases[] = {{"5", 6}, {"998", 999}, {"999", 999}};
    for (const auto& [pszBefore, nAfter] : aCases)
    {
        SCOPED_TRACE(pszBefore);
        {
            // Removes the loan of the round before, as C1 would otherwise count as already lent.
            // The block closes both views before the recorder opens the tables.
            CLLoan loans;
            loans.MustUse(1, 1);
            loans.Zap();
            CBorrBarcode borrowers;
            borrowers.MustUse(1, 1);
            ASSERT_TRUE(borrowers.Seek(borrowers.Key("B1")));
            // The record is locked before it is changed and the log file is open around the write.
            // The lock is released before the recorder runs, which has to update this same
            // borrower.
            ASSERT_TRUE(borrowers.Lock(1, -1));
            ASSERT_TRUE(borrowers.OpenLogFile("B1"));
            borrowers.Replace("RLOANS", pszBefore);
            borrowers.ReplaceRecord();
            borrowers.CloseLogFile();
            borrowers.Unlock(-1);
        }
        ASSERT_TRUE(Record());
        CBorrBarcode borrowers;
        borrowers.MustUse(0, 1);
        ASSERT_TRUE(borrowers.Seek(borrowers.Key("B1")));
        EXPECT_EQ(borrowers.GetLong("RLOANS"), nAfter);
    }
}

TEST_F(Rule2091Test, ReservationFilledIsDeletedOtherwiseReleased)
{
    for (bool bFills : {true, false})
    {
        SCOPED_TRACE(bFills);
        {
            CLLoan loans;
            loans.MustUse(1, 1);
            loans.Zap();
        }
        // Both rounds reserve C1 with AVAIL and PRINTED set, so the released case has something to
        // clear. The record number returned is how the detail refers to the reservation.
        const long nRec = m_lib.AddReservation(bFills ? "B1" : "B2", "T000001",
                                               {{"BARCODE", "C1"}, {"AVAIL", "T"}, {"PRINTED", "T"}});
        m_detail.SetReservationRec(static_cast<int>(nRec));
        m_detail.SetFillsReservation(bFills);
        ASSERT_TRUE(Record());
        CLReserve reservations;
        reservations.MustUse(0, 1);
        // A deleted reservation can still be reached by its number, so the delete is checked as a
        // mark on the record and not as a missing one.
        ASSERT_TRUE(reservations.GoTo(nRec));
        EXPECT_EQ(reservations.IsDeleted(), bFills);
        if (!bFills)
        {
            EXPECT_FALSE(reservations.GetBool("AVAIL"));
            EXPECT_FALSE(reservations.GetBool("PRINTED"));
        }
        // The run clears the flag, so the next loan made with the same detail does not act on this
        // reservation again.
        EXPECT_FALSE(m_detail.IsFillsReservation());
    }
}

TEST_F(Rule2091Test, LoanTakesUpItsPartDayBooking)
{
    CLBooking bookings;
    const long nRec = CTestLibrary::AddRecord(
        bookings,
        {{"BORRCODE", "B1"}, {"BARCODE", "C1"}, {"BOOKDATE", CTestLibrary::Day(15, 6, 2026)}, {"STARTSLOT", "3"},
         {"ENDSLOT", "5"}, {"PLACED", CTestLibrary::Day(1, 6, 2026)}},
        {});
    m_detail.SetFillsBooking(true);
    m_detail.SetBookingRec(static_cast<int>(nRec));
    ASSERT_TRUE(Record());
    auto pLoan = LoanOf("C1");
    CLoanBarcode& loans = *pLoan;
    // The slots and the placed date move from the booking to the loan, and the booking itself must
    // no longer be counted.
    EXPECT_EQ(loans.GetLong("STARTSLOT"), 3);
    EXPECT_EQ(loans.GetLong("ENDSLOT"), 5);
    EXPECT_EQ(loans.GetDate("PLACED"), CDate(1, 6, 2026));
    EXPECT_EQ(CountRecords(CLBooking()), 0);
}

// Whether written blank and then with its fields, or once with its fields,
// a new loan's change log is its append followed by one edit of the new
// record for every field it was given, in the table's field order; a loan
// that takes up a booking has the booking's delete between the two.
void ExpectLoggedAsAppendThenEdits(CLoanBarcode& loan, bool bBooking)
{
    // The fields a blank record would not have, in the table's order.
    std::vector<std::string> expected;
    // The expected list is worked out from the finished loan, so it follows whatever fields the
    // recorder fills. A field counts as given when it differs from blank for its type: a number
    // other than 0, a true logical, a non-empty date or text.
    for (int i = 0; i < loan.GetFieldCount(); ++i)
    {
        const CText strName = loan.GetFieldName(i);
        const char* psz = strName.c_str();
        bool bGiven = false;
        switch (loan.GetFieldType(psz))
        {
        case 'N': bGiven = loan.GetDouble(psz) != 0; break;
        case 'L': bGiven = loan.GetBool(psz); break;
        case 'D': bGiven = !loan.GetDate(psz).IsEmpty(); break;
        default: bGiven = !loan.GetString(psz).IsEmpty(); break;
        }
        if (bGiven)
            expected.push_back(strName.Upper().str());
    }

    CDBViewOuter log(CChangeLog::Definition());
    log.MustUse(0, 1);
    std::string strLoans;
    // These are positions in the log, with -1 for not seen. A missing booking delete or edit
    // therefore fails the order checks below, since -1 is never greater than the append's
    // position.
    int nAppend = -1;
    int nBookingDelete = -1;
    int nFirstEdit = -1;
    std::vector<std::string> edited;
    int n = 0;
    for (int b = log.GoTop(); b; b = log.Skip(1), ++n)
    {
        const CText strType = log.GetString("TYPE");
        const std::string strTable = log.GetString("FNAME").str();
        // The first append with the loan's record number gives the table name as the log writes
        // it. Edits are matched against that name, so changes to other tables, such as the
        // borrower's, are passed over.
        if (strType == "A" && log.GetLong("RECNO") == loan.RecNo() && strLoans.empty())
        {
            nAppend = n;
            strLoans = strTable;
        }
        else if (strType == "D")
            nBookingDelete = n;
        else if (strType == "E" && !strLoans.empty() && strTable == strLoans)
        {
            EXPECT_EQ(log.GetLong("RECNO"), loan.RecNo());
            if (nFirstEdit < 0)
                nFirstEdit = n;
            edited.push_back(log.GetString("FLDNAME").Upper().str());
        }
    }
    ASSERT_GE(nAppend, 0);
    EXPECT_EQ(edited, expected);
    EXPECT_LT(nAppend, nFirstEdit);
    if (bBooking)
    {
        EXPECT_LT(nAppend, nBookingDelete);
        EXPECT_LT(nBookingDelete, nFirstEdit);
    }
    else
    {
        EXPECT_EQ(nBookingDelete, -1);
    }
}

TEST_F(Rule2091Test, NewLoanIsLoggedAsItsAppendThenAnEditForEachGivenField)
{
    ASSERT_TRUE(Record());
    ExpectLoggedAsAppendThenEdits(*LoanOf("C1"), false);
}

TEST_F(Rule2091Test, LoanTakingUpABookingIsLoggedWithTheBookingsDeleteBeforeItsFields)
{
    CLBooking bookings;
    // No ENDSLOT is given, so the loan's own stays blank and must not appear among the logged
    // edits.
    m_detail.SetBookingRec(static_cast<int>(CTestLibrary::AddRecord(
        bookings,
        {{"BORRCODE", "B1"}, {"BARCODE", "C1"}, {"BOOKDATE", CTestLibrary::Day(15, 6, 2026)}, {"STARTSLOT", "3"}},
        {})));
    m_detail.SetFillsBooking(true);
    ASSERT_TRUE(Record());
    ExpectLoggedAsAppendThenEdits(*LoanOf("C1"), true);
}

TEST_F(Rule2091Test, RenewalRaisesRenewedWritesHistoryAndChargesTheOverdueFine)
{
    CLFineSch schedules;
    CTestLibrary::AddRecord(schedules, {{"FINETYPE", "O"}, {"FINECODE", "A"}, {"FINEDAILY", "0.50"}}, {});
    CLFinevnt rules;
    CTestLibrary::AddRecord(rules, {{"EVENTID", "O"}, {"FINECODE", "A"}}, {});
    // Due on the 12th and renewed on the 15th is three days late; at 0.50 a day the fine is 1.50,
    // the sum in the message box, the ledger and the detail.
    m_lib.AddLoan("C1", "B1", CDate(12, 6, 2026), {{"LENT", CTestLibrary::Day(1, 6, 2026)}});
    m_detail.SetRenewal(true);
    CScriptedUser user;
    // The answer has to be scripted before the run, because the message box comes up inside
    // Record.
    user.ExpectMessageBox("The loan was overdue and a fine has been recorded: 1.50", IDOK, "Renew");

    ASSERT_TRUE(Record());
    auto pLoan = LoanOf("C1");
    CLoanBarcode& loans = *pLoan;
    EXPECT_EQ(loans.GetLong("RENEWED"), 1);
    EXPECT_EQ(loans.GetDate("DUEDATE"), CDate(29, 6, 2026));
    CLLoanhis history;
    history.MustUse(0, 1);
    ASSERT_EQ(history.RecCount(), 1);
    history.GoTop();
    // The history carries the new due date, while the ledger entry below keeps the old one, the
    // 12th, for which the fine was charged.
    EXPECT_EQ(history.GetDate("DUEDATE"), CDate(29, 6, 2026));
    EXPECT_EQ(history.GetDate("RENEWDATE"), CDate(15, 6, 2026));
    EXPECT_EQ(history.GetDate("SENT"), CDate(15, 6, 2026));
    EXPECT_EQ(history.GetString("BRLK"), "T000001");
    CLFineled ledger;
    ledger.MustUse(0, 1);
    ASSERT_EQ(ledger.RecCount(), 1);
    ledger.GoTop();
    EXPECT_DOUBLE_EQ(ledger.GetDouble("DEBIT"), 1.5);
    EXPECT_EQ(ledger.GetString("CONTEXT"), "O");
    EXPECT_EQ(ledger.GetDate("DUEDATE"), CDate(12, 6, 2026));
    EXPECT_DOUBLE_EQ(m_detail.GetRenewalFine(), 1.5);
    EXPECT_TRUE(m_security.empty());
    // A renewal sends no security command but tells the desk to remove the loan's barcode from its
    // list.
    EXPECT_EQ(m_removed, (std::vector<std::string>{"C1"}));
    // A renewal leaves the allowance alone.
    EXPECT_DOUBLE_EQ(m_adAmounts[1], 10);
}

TEST_F(Rule2091Test, RenewalOfALoanHeldByAnotherDeskIsNotRecordedAndSaysSo)
{
    // Due after today, so no fine or message box gets in the way of the lock being tested.
    m_lib.AddLoan("C1", "B1", CDate(20, 6, 2026));
    m_detail.SetRenewal(true);
    // A second view holding the record lock plays the other desk. It lets go before the checks,
    // which then find the loan unchanged.
    CLoanBarcode otherDesk;
    otherDesk.MustUse(1, 1);
    ASSERT_TRUE(otherDesk.Seek(otherDesk.Key("C1")));
    ASSERT_TRUE(otherDesk.Lock(1, -1));

    ASSERT_TRUE(Record()); // the run succeeds; the renewal is not recorded
    otherDesk.Unlock(-1);
    EXPECT_EQ(LoanOf("C1")->GetLong("RENEWED"), 0);
    EXPECT_EQ(CountRecords(CLLoanhis()), 0);
    EXPECT_EQ(m_detail.GetLoanLine(), "");
    EXPECT_TRUE(m_removed.empty());
    EXPECT_EQ(m_detail.GetErrorMessage(), "The loan is in use elsewhere or no longer on file and was not renewed.  ");
}

TEST_F(Rule2091Test, SatelliteRecordsOnlyALoanThatHappened)
{
    m_lib.SetParameter("MCMobile", "T");
    m_lib.AddBorrower("B2");
    // C1 is already lent to B2 and the detail is not marked as a renewal, so the recorder has to
    // refuse. Emptying the loans afterwards lets the same detail go through and leave exactly one
    // transaction.
    m_lib.AddLoan("C1", "B2", CDate(20, 6, 2026));
    {
        CScriptedUser user;
        user.ExpectMessageBox("This copy has been loaned elsewhere during this transaction", IDOK, "Loan failed");
        ASSERT_TRUE(Record()); // the run itself succeeds; the loan is not recorded
    }
    EXPECT_EQ(CountRecords(CLCirtrns()), 0);
    EXPECT_TRUE(m_security.empty());
    EXPECT_EQ(m_detail.GetLoanLine(), "");

    {
        CLLoan loans;
        loans.MustUse(1, 1);
        loans.Zap();
    }
    ASSERT_TRUE(Record());
    CLCirtrns transactions;
    transactions.MustUse(0, 1);
    ASSERT_EQ(transactions.RecCount(), 1);
    transactions.GoTop();
    EXPECT_EQ(transactions.GetString("COMMAND"), "LOAN");
    EXPECT_EQ(transactions.GetString("BORRCODE"), "B1");
    EXPECT_EQ(transactions.GetString("BARCODE"), "C1");
}

TEST_F(Rule2091Test, AdvanceBookingMadeFromTheLoanOrTheLoanFailsWithoutItsComponent)
{
    CMakeBookingStandIn::Register();
    m_detail.SetMakeBooking(true);
    ASSERT_TRUE(Record());
    EXPECT_FALSE(m_detail.IsMakeBooking());
    CAdvBooking bookings;
    bookings.MustUse(0, 1);
    ASSERT_EQ(bookings.RecCount(), 1);
    bookings.GoTop();
    EXPECT_EQ(bookings.GetString("BARCODE"), "C1");
    EXPECT_EQ(bookings.GetString("BORRCODE"), "B1");
    EXPECT_EQ(bookings.GetString("BRLK"), "T000001");
    // Both ends count: 29 - 15 + 1 = 15.
    EXPECT_EQ(bookings.GetLong("DAYS"), 15); // the 15th to the 29th
    EXPECT_TRUE(bookings.GetBool("PICKSLIP"));
    EXPECT_TRUE(bookings.GetBool("DESPATCHED"));
    EXPECT_TRUE(LoanOf("C1")->GetBool("ADVBOOK"));

    // Makes the component's creation yield nothing. TearDown registers the usual one again.
    CMenuComponents::RegisterFactory("956", [] { return nullptr; });
    {
        CLLoan loans;
        loans.MustUse(1, 1);
        loans.Zap();
    }
    // The first run cleared the flag, so it is set again. The line and the security list are
    // emptied too, or leftovers from the first loan would hide what the second run did.
    m_detail.SetMakeBooking(true);
    m_detail.SetLoanLine("");
    m_security.clear();
    EXPECT_FALSE(Record());
    // The loan and its booking are one change: the operator reads why it failed.
    EXPECT_EQ(m_detail.GetLoanLine(), "");
    EXPECT_TRUE(m_security.empty());
    EXPECT_EQ(m_detail.GetErrorMessage(), "Unable to create \"Make advance booking\" component.  ");
}

// Two desks lending at once: the one that finds the loans (or, for a
// temporary item, the temporary items) held by the other records nothing and
// says why; once they are free the same loan goes through.
TEST_F(Rule2091Test, LoanIsRecordedOnlyUnderTheLogicalLocks)
{
    struct Case
    {
        const char* pszWhy;
        bool bTempItem;
        bool bHoldTemps;
    };
    const Case aCases[] = {
        {"loans held", false, false},
        {"temporary items held", true, true},
    };
    int n = 0;
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        // An ordinary copy keeps C1; the temporary item gets a new barcode, here TMP1, which has
        // no copy record.
        const std::string strItem = c.bTempItem ? "TMP" + std::to_string(++n) : "C1";
        m_detail.SetBarcode(strItem.c_str());
        m_detail.SetTempItem(c.bTempItem ? 1 : 0);
        m_detail.SetTempTitle("Borrowed from the town");
        m_detail.SetTempLoanType("A");
        m_detail.SetLoanLine("");
        m_security.clear();
        // The amounts carry over from the round before, where the successful loan lowered one, so
        // they go back to 10 for the checks on both runs.
        for (double& d : m_adAmounts)
            d = 10;
        std::unique_ptr<CDBViewOuter> pOtherDesk;
        if (c.bHoldTemps)
            pOtherDesk = std::make_unique<CLTmploan>();
        else
            pOtherDesk = std::make_unique<CLLoan>();
        pOtherDesk->MustUse(1, 1);
        // This is a lock on the table as a whole, unlike the record lock in the renewal test. The
        // temporary item's round locks the temporary items and leaves the loans free.
        ASSERT_TRUE(pOtherDesk->LogicalLock(1));

        EXPECT_FALSE(Record());
        EXPECT_EQ(CountRecords(CLLoan()), 0);
        EXPECT_EQ(CountRecords(CLTmploan()), 0);
        EXPECT_TRUE(m_security.empty());
        EXPECT_EQ(m_detail.GetLoanLine(), "");
        // Looks for the sentence within the message, so other text around it is allowed.
        EXPECT_NE(m_detail.GetErrorMessage().str().find(
                      "The loans are held at another workstation; the loan was not recorded.  "),
                  std::string::npos);
        EXPECT_DOUBLE_EQ(m_adAmounts[1], 10);

        pOtherDesk->LogicalUnlock();
        ASSERT_TRUE(Record());
        // Called for its own check that the loan is on file; the view returned is dropped.
        LoanOf(strItem.c_str());
        EXPECT_EQ(m_security, (std::vector<char>{'-'}));
        CLLoan loans;
        loans.MustUse(1, 1);
        loans.Zap();
        CLTmploan temps;
        temps.MustUse(1, 1);
        temps.Zap();
    }
}

TEST_F(Rule2091Test, RenewalExtendsTheBookingOfItsLoan)
{
    CExtendBookingStandIn::Register();
    CAdvBooking bookings;
    CTestLibrary::AddRecord(bookings,
                            {{"BOOKNUM", "00000001"}, {"BORRCODE", "B1"}, {"BARCODE", "C1"},
                             {"TO", CTestLibrary::Day(20, 6, 2026)}},
                            {});
    // The loan and its booking both end on the 20th. The renewal is due on the 29th, and the
    // booking's TO has to move to that date.
    m_lib.AddLoan("C1", "B1", CDate(20, 6, 2026));
    m_detail.SetRenewal(true);
    m_detail.SetExtendBooking(true);
    ASSERT_TRUE(Record());
    bookings.MustUse(0, 1);
    bookings.GoTop();
    EXPECT_EQ(bookings.GetDate("TO"), CDate(29, 6, 2026));
}

} // namespace
